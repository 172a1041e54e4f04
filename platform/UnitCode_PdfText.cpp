#include "platform/UnitCode_PdfText.h"

#include "platform/UnitCode_TextCodec.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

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

// One word (or run of glyphs) as the page places it, in points from the top left.
struct TBox {
    std::string Text;
    double Left = 0, Right = 0, Middle = 0, Height = 0;
    bool SpaceAfter = false;
};

double Median(std::vector<double> values, double fallback)
{
    if (values.empty())
        return fallback;
    auto mid = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid > 0 ? *mid : fallback;
}

// The page's boxes in rows: a box joins the row whose middle is within half a box height of its own.
std::vector<std::vector<TBox>> Rows(std::vector<TBox> boxes)
{
    std::stable_sort(boxes.begin(), boxes.end(), [](const TBox &a, const TBox &b) { return a.Middle < b.Middle; });
    std::vector<std::vector<TBox>> rows;
    double rowMiddle = 0, rowHeight = 0;
    for (TBox &box : boxes) {
        if (rows.empty() || box.Middle - rowMiddle > std::min(rowHeight, box.Height) / 2) {
            rows.emplace_back();
            rowMiddle = box.Middle;
            rowHeight = box.Height;
        }
        rows.back().push_back(std::move(box));
    }
    for (auto &row : rows)
        std::stable_sort(row.begin(), row.end(), [](const TBox &a, const TBox &b) { return a.Left < b.Left; });
    return rows;
}

// Lays the pages out as text on one grid for the whole document: a column is
// the typical glyph width, a line the typical distance between rows. The
// library's own layout mode sizes its grid page by page, so a footer drawn at
// the same place on every page could land one column apart on a short page,
// and blank space between rows is lost.
std::vector<TPdfPageLines> LayOut(const std::vector<std::vector<TBox>> &pageBoxes)
{
    std::vector<double> glyphWidths;
    for (const auto &page : pageBoxes)
        for (const TBox &box : page) {
            const size_t chars = Utf8Length(box.Text);
            if (chars > 0 && box.Right > box.Left)
                glyphWidths.push_back((box.Right - box.Left) / static_cast<double>(chars));
        }
    const double column = Median(glyphWidths, 6);

    std::vector<std::vector<std::vector<TBox>>> pageRows;
    std::vector<double> gaps;
    for (const auto &page : pageBoxes) {
        pageRows.push_back(Rows(page));
        const auto &rows = pageRows.back();
        for (size_t r = 1; r < rows.size(); ++r)
            gaps.push_back(rows[r].front().Middle - rows[r - 1].front().Middle);
    }
    const double lineSpacing = Median(gaps, 12);

    // Columns counted from the leftmost text of the document.
    long firstColumn = LONG_MAX;
    for (const auto &rows : pageRows)
        for (const auto &row : rows)
            firstColumn = std::min(firstColumn, std::lround(row.front().Left / column));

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
                const long at = std::max(0L, std::lround(box.Left / column) - firstColumn);
                size_t target = static_cast<size_t>(at);
                if (length > 0 && target <= length)
                    target = length + (spaceAfter ? 1 : 0);
                line.append(target - length, ' ');
                line += box.Text;
                length = target + Utf8Length(box.Text);
                spaceAfter = box.SpaceAfter;
            }
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            lines.push_back(std::move(line));
        }
    }
    return pages;
}

} // namespace

bool IsPdfData(std::string_view bytes)
{
    return bytes.substr(0, 5) == "%PDF-";
}

std::vector<TPdfPageLines> ReadPdfTextPages(std::string_view bytes)
{
    QuietPoppler();
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        throw EPdfText(TPdfFault::Damaged, "The document is too large to be read.");
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!doc)
        throw EPdfText(TPdfFault::Damaged, "The document is damaged or is not a PDF document.");
    if (doc->is_locked())
        throw EPdfText(TPdfFault::Encrypted, "The document is protected by a password.");
    const int count = doc->pages();
    std::vector<std::vector<TBox>> boxes(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page)
            continue;
        for (const poppler::text_box &word : page->text_list()) {
            const poppler::rectf r = word.bbox();
            const std::vector<char> utf8 = word.text().to_utf8();
            TBox box;
            box.Text.assign(utf8.begin(), utf8.end());
            box.Left = r.left();
            box.Right = r.right();
            box.Middle = (r.top() + r.bottom()) / 2;
            box.Height = r.height();
            box.SpaceAfter = word.has_space_after();
            if (!box.Text.empty())
                boxes[static_cast<size_t>(i)].push_back(std::move(box));
        }
    }
    return LayOut(boxes);
}

} // namespace lintara
