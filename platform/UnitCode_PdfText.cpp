#include "platform/UnitCode_PdfText.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <memory>
#include <zlib.h>

namespace lintara {

namespace {

// The library reports every damaged object on stderr; the caller's message is the one that counts.
void QuietPoppler()
{
    static const bool once = [] {
        poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr);
        return true;
    }();
    (void)once;
}

// A word on its way to the grid: where its row is decided.
struct TBox {
    const TPdfWord *Word = nullptr;
    double Middle = 0, Height = 0;
};

// The page's boxes in rows: a box joins the row whose middle is within half a box height of its own.
std::vector<std::vector<TBox>> Rows(const TPdfPage &page)
{
    std::vector<TBox> boxes;
    boxes.reserve(page.Words.size());
    for (const TPdfWord &word : page.Words)
        boxes.push_back({&word, (word.Top + word.Bottom) / 2, word.Bottom - word.Top});
    std::stable_sort(boxes.begin(), boxes.end(), [](const TBox &a, const TBox &b) { return a.Middle < b.Middle; });
    std::vector<std::vector<TBox>> rows;
    double rowMiddle = 0, rowHeight = 0;
    for (const TBox &box : boxes) {
        if (rows.empty() || box.Middle - rowMiddle > std::min(rowHeight, box.Height) / 2) {
            rows.emplace_back();
            rowMiddle = box.Middle;
            rowHeight = box.Height;
        }
        rows.back().push_back(box);
    }
    for (auto &row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const TBox &a, const TBox &b) { return a.Word->Left < b.Word->Left; });
    return rows;
}

// The column of a position. A page is a few hundred columns wide; a position
// far past that (damage, or a document made to exhaust memory) would only pad
// its line with blanks.
long ColumnOf(double left, double column)
{
    constexpr double kFarthest = 2000;
    const double c = left / column;
    return std::lround(c > kFarthest ? kFarthest : c > -kFarthest ? c : -kFarthest);
}

} // namespace

double TypicalGlyphWidth(const std::vector<TPdfPage> &pages)
{
    std::vector<double> glyphWidths;
    for (const TPdfPage &page : pages)
        for (const TPdfWord &word : page.Words) {
            const size_t chars = Utf8Length(word.Text);
            if (chars > 0 && word.Right > word.Left)
                glyphWidths.push_back((word.Right - word.Left) / static_cast<double>(chars));
        }
    return PositiveMedian(std::move(glyphWidths), 6);
}

// A column is the typical glyph width, a line the typical distance between
// rows. The library's own layout mode sizes its grid page by page, so a footer
// drawn at the same place on every page could land one column apart on a short
// page, and blank space between rows is lost.
std::vector<TPdfPageLines> LayOutPdfWords(const std::vector<TPdfPage> &pdfPages)
{
    const double column = TypicalGlyphWidth(pdfPages);

    std::vector<std::vector<std::vector<TBox>>> pageRows;
    pageRows.reserve(pdfPages.size());
    std::vector<double> gaps;
    for (const TPdfPage &page : pdfPages) {
        pageRows.push_back(Rows(page));
        const auto &rows = pageRows.back();
        for (size_t r = 1; r < rows.size(); ++r)
            gaps.push_back(rows[r].front().Middle - rows[r - 1].front().Middle);
    }
    const double lineSpacing = PositiveMedian(gaps, 12);

    // Columns counted from the leftmost text of the document.
    long firstColumn = LONG_MAX;
    for (const auto &rows : pageRows)
        for (const auto &row : rows)
            firstColumn = std::min(firstColumn, ColumnOf(row.front().Word->Left, column));

    std::vector<TPdfPageLines> pages;
    pages.reserve(pageRows.size());
    for (const auto &rows : pageRows) {
        TPdfPageLines &lines = pages.emplace_back();
        for (size_t r = 0; r < rows.size(); ++r) {
            if (r > 0) {
                const long blanks =
                    std::lround((rows[r].front().Middle - rows[r - 1].front().Middle) / lineSpacing) - 1;
                for (long b = 0; b < std::min(blanks, 200L); ++b)
                    lines.emplace_back();
            }
            std::string line;
            size_t length = 0; // in characters
            bool spaceAfter = false;
            for (const TBox &box : rows[r]) {
                const TPdfWord &word = *box.Word;
                const long at = std::max(0L, ColumnOf(word.Left, column) - firstColumn);
                size_t target = static_cast<size_t>(at);
                if (length > 0 && target <= length)
                    target = length + (spaceAfter ? 1 : 0);
                line.append(target - length, ' ');
                line += word.Text;
                length = target + Utf8Length(word.Text);
                spaceAfter = word.SpaceAfter;
            }
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            lines.push_back(std::move(line));
        }
    }
    return pages;
}

namespace {

[[noreturn]] void ThrowTooLarge(const std::string &what)
{
    throw EPdfText(TPdfFault::TooLarge, what);
}

bool IsZlibHeader(const unsigned char *b)
{
    return (b[0] & 0x0F) == 8 && (b[0] >> 4) <= 7 && ((b[0] << 8) + b[1]) % 31 == 0;
}

// The size of what data inflates to, up to limit (more means past it), and
// how many bytes of data the deflate stream took. Data that holds a zlib
// stream once inflated (a flate filter applied twice) counts at its innermost.
uint64_t InflatedSize(std::string_view data, uint64_t limit, size_t &consumed, int depth = 0)
{
    consumed = 0;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return 0;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = static_cast<uInt>(std::min<size_t>(data.size(), UINT_MAX));
    unsigned char buf[1 << 16];
    uint64_t size = 0;
    bool nested = false;
    std::string inner;
    for (;;) {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        const int r = inflate(&z, Z_NO_FLUSH);
        const size_t got = sizeof buf - z.avail_out;
        if (size == 0 && got >= 2 && depth < 3 && IsZlibHeader(buf))
            nested = true;
        if (nested)
            inner.append(reinterpret_cast<const char *>(buf), got);
        size += got;
        // Past the limit, or not (or no longer) deflate data: the library
        // reads no more than this either.
        if (size > limit || r != Z_OK)
            break;
    }
    consumed = static_cast<size_t>(z.total_in);
    inflateEnd(&z);
    if (nested && size <= limit) {
        size_t innerConsumed = 0;
        size = std::max(size, InflatedSize(inner, limit, innerConsumed, depth + 1));
    }
    return size;
}

// The dictionary that ends at data[end - 1] (its ">>"), searched back no
// further than from; empty when it does not start there.
std::string_view DictionaryBefore(std::string_view data, size_t end, size_t from)
{
    int depth = 0;
    size_t i = end;
    while (i >= from + 2) {
        const std::string_view two = data.substr(i - 2, 2);
        if (two == ">>" || two == "<<") {
            depth += two == ">>" ? 1 : -1;
            if (depth == 0)
                return data.substr(i - 2, end - (i - 2));
            i -= 2;
        } else {
            --i;
        }
    }
    return {};
}

bool IsPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsImageDictionary(std::string_view dict)
{
    for (size_t at = dict.find("/Subtype"); at != std::string_view::npos; at = dict.find("/Subtype", at + 1)) {
        size_t v = at + 8;
        while (v < dict.size() && IsPdfSpace(dict[v]))
            ++v;
        if (dict.substr(v, 6) == "/Image" &&
            (v + 6 == dict.size() || !std::isalnum(static_cast<unsigned char>(dict[v + 6]))))
            return true;
    }
    return false;
}

// Inflates every stream the text is read from (all but images) and refuses
// the document when one of them, or all of them together, expand past the
// limits: reading such a stream's page would take seconds to minutes.
// Whatever the filter names, data that inflates is counted, so a filter the
// dictionary hides behind a reference still counts. Each byte is inflated at
// most once, so the check is linear in the document's size.
void CheckStreamSizes(std::string_view pdf, const TPdfLimits &limits)
{
    uint64_t total = 0;
    size_t pos = 0;
    for (;;) {
        const size_t at = pdf.find("stream", pos);
        if (at == std::string_view::npos)
            return;
        const size_t previous = pos;
        pos = at + 6;
        if (at >= 3 && pdf.substr(at - 3, 3) == "end")
            continue;
        size_t data = at + 6;
        if (data < pdf.size() && pdf[data] == '\r')
            ++data;
        if (data < pdf.size() && pdf[data] == '\n')
            ++data;
        if (data == at + 6)
            continue; // not the keyword: it ends its line
        size_t end = at;
        while (end > previous && IsPdfSpace(pdf[end - 1]))
            --end;
        if (end < previous + 2 || pdf.substr(end - 2, 2) != ">>")
            continue;
        if (IsImageDictionary(DictionaryBefore(pdf, end, previous)))
            continue;
        size_t consumed = 0;
        const uint64_t size = InflatedSize(pdf.substr(data), limits.MaxStreamBytes, consumed);
        if (size > limits.MaxStreamBytes)
            ThrowTooLarge(FormatStr("a compressed part of it expands to more than %s, the most Lintara reads from one "
                                    "part of a PDF document.",
                                    ByteSizeText(limits.MaxStreamBytes).c_str()));
        total += size;
        if (total > limits.MaxAllStreamsBytes)
            ThrowTooLarge(FormatStr("its compressed parts expand to more than %s, the most Lintara reads from one PDF "
                                    "document.",
                                    ByteSizeText(limits.MaxAllStreamsBytes).c_str()));
        pos = std::max(pos, data + consumed);
    }
}

} // namespace

bool IsPdfData(std::string_view bytes)
{
    return bytes.substr(0, 5) == "%PDF-";
}

std::vector<TPdfPage> ReadPdfWords(std::string_view bytes, const TPdfLimits &limits)
{
    QuietPoppler();
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        ThrowTooLarge(FormatStr("it is larger than %s, the most Lintara reads from one PDF document.",
                                ByteSizeText(INT_MAX).c_str()));
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!doc)
        throw EPdfText(TPdfFault::Damaged, "The document is damaged or is not a PDF document.");
    if (doc->is_locked())
        throw EPdfText(TPdfFault::Encrypted, "The document is protected by a password.");
    const int count = doc->pages();
    if (count > limits.MaxPages)
        ThrowTooLarge(FormatStr("it has %s pages, and Lintara reads PDF documents of up to %s pages.",
                                FormatNumberGrouped(count).c_str(), FormatNumberGrouped(limits.MaxPages).c_str()));
    CheckStreamSizes(bytes, limits);
    std::vector<TPdfPage> pages(static_cast<size_t>(std::max(count, 0)));
    uint64_t textBytes = 0, words = 0;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page)
            continue;
        TPdfPage &out = pages[static_cast<size_t>(i)];
        const poppler::rectf area = page->page_rect();
        const poppler::page::orientation_enum turn = page->orientation();
        const bool across = turn == poppler::page::landscape || turn == poppler::page::seascape;
        out.Width = across ? area.height() : area.width();
        out.Height = across ? area.width() : area.height();
        for (const poppler::text_box &box : page->text_list(poppler::page::text_list_include_font)) {
            const poppler::rectf r = box.bbox();
            const std::vector<char> utf8 = box.text().to_utf8();
            textBytes += utf8.size();
            if (utf8.empty())
                continue;
            out.Words.push_back({std::string(utf8.begin(), utf8.end()), r.left(), r.top(), r.right(), r.bottom(),
                                 box.has_space_after(), box.has_font_info() ? box.get_font_size() : 0});
        }
        words += out.Words.size();
        if (textBytes > limits.MaxTextBytes)
            ThrowTooLarge(FormatStr("its text is larger than %s, the most Lintara reads from one PDF document.",
                                    ByteSizeText(limits.MaxTextBytes).c_str()));
        if (words > limits.MaxWords)
            ThrowTooLarge(FormatStr("it has more than %s words, the most Lintara reads from one PDF document.",
                                    FormatNumberGrouped(static_cast<long long>(limits.MaxWords)).c_str()));
    }
    return pages;
}

std::vector<TPdfPageLines> ReadPdfTextPages(std::string_view bytes, const TPdfLimits &limits)
{
    return LayOutPdfWords(ReadPdfWords(bytes, limits));
}

} // namespace lintara
