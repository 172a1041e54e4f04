#include "import/UnitCode_TranscriptImportOld.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"

#include <algorithm>

namespace lintara {

namespace {

struct TOldLine {
    std::string Text;
    bool Marker = false;
    int PageNum = 0; // of a marker; 0 when none was found
};

bool IsPositiveInt(std::string_view s, int &v)
{
    return TryStrToInt(s, v) && v > 0;
}

// Removes every "page", whatever its case.
std::string RemovePageWord(const std::string &s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (i + 4 <= s.size() && LowCaseAscii(s[i]) == 'p' && LowCaseAscii(s[i + 1]) == 'a' &&
            LowCaseAscii(s[i + 2]) == 'g' && LowCaseAscii(s[i + 3]) == 'e') {
            i += 4;
            continue;
        }
        out += s[i++];
    }
    return out;
}

std::string Encode(std::u32string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        AppendUtf8(out, c);
    return out;
}

// Cuts a line longer than limit at the last blank after column w, the rest
// going to new lines indented by w.
void WrapLine(const std::string &text, size_t w, size_t limit, std::vector<TOldLine> &out)
{
    if (Utf8Length(text) <= limit) {
        out.push_back({text});
        return;
    }
    const std::u32string chars = DecodeUtf8(text);
    size_t pre = 0; // blanks standing before chars[off]
    size_t off = 0;
    auto at = [&](size_t k) { return k < pre ? U' ' : chars[off + k - pre]; };
    for (;;) {
        const size_t len = pre + (chars.size() - off);
        if (len <= limit)
            break;
        size_t cut = limit; // 0-based index of column limit + 1
        for (size_t k = std::min(limit, len - 1) + 1; k-- > w;) {
            if (at(k) == U' ') {
                cut = k;
                break;
            }
        }
        size_t rest = cut;
        while (rest < len && at(rest) == U' ')
            ++rest;
        if (w + (len - rest) >= len) { // no progress: cut hard
            cut = limit;
            rest = cut;
            while (rest < len && at(rest) == U' ')
                ++rest;
        }
        std::u32string left;
        left.reserve(cut);
        for (size_t k = 0; k < cut; ++k)
            left += at(k);
        out.push_back({Encode(left)});
        const size_t newOff = rest >= pre ? off + (rest - pre) : off;
        pre = w;
        off = newOff;
    }
    std::u32string last(pre, U' ');
    last.append(chars, off, std::u32string::npos);
    out.push_back({Encode(last)});
}

} // namespace

void TTrancriptImportOld::Parse()
{
    TTranscriptData &data = *m_data;
    data.LinesPerPage = kPageLines;
    const std::vector<std::string> &in = RawLines;
    const size_t n = in.size();
    SetProgressMax(static_cast<int>(n) + 1);

    // 1-2. Page-break markers.
    std::vector<TOldLine> lines;
    lines.reserve(n + n / 20);
    size_t i = 0;
    auto makeMarker = [&]() {
        const std::string trimmed = Trim(in[i]);
        int v = 0;
        if (!trimmed.empty()) {
            if (IsPositiveInt(Trim(RemovePageWord(trimmed)), v)) {
                lines.push_back({"", true, v});
                ++i;
            } else {
                lines.push_back({"", true, 0}); // the line itself stays, after the marker
            }
            return;
        }
        ++i;
        while (i < n && in[i].empty())
            ++i;
        if (i < n && IsPositiveInt(Trim(in[i]), v)) {
            lines.push_back({"", true, v});
            ++i;
        } else {
            lines.push_back({"", true, 0});
        }
    };
    auto isPageNumberLine = [&](size_t a) {
        const std::string trimmed = Trim(in[a]);
        int v = 0;
        if (!IsPositiveInt(trimmed, v))
            return false;
        if (trimmed.size() < 4 && LeadingSpaces(in[a]) < 29)
            return false;
        for (size_t k = a + 1; k <= a + 10; ++k) {
            if (k >= n || in[k] == "\f")
                return false;
            if (!in[k].empty())
                return true;
        }
        return true;
    };
    if (n > 0)
        makeMarker();
    while (i < n) {
        if (in[i] == "\f") {
            ++i;
            if (i < n)
                makeMarker();
        } else if (isPageNumberLine(i)) {
            makeMarker();
        } else if (in[i].empty()) {
            ++i;
        } else {
            lines.push_back({in[i]});
            ++i;
        }
    }
    while (!lines.empty() && lines.back().Marker)
        lines.pop_back();
    SetProgressPosition(static_cast<int>(n) / 2);

    // 3. Common indentation and the width of the line-number area.
    int indent = INT_MAX;
    for (const TOldLine &line : lines)
        if (!line.Marker && !line.Text.empty())
            indent = std::min(indent, LeadingSpaces(line.Text));
    if (indent == INT_MAX)
        indent = 0;
    int width = INT_MAX;
    for (const TOldLine &line : lines) {
        if (line.Marker || line.Text.empty())
            continue;
        const std::string_view tail = Utf8Mid(line.Text, static_cast<size_t>(indent));
        const std::string_view three = Utf8Mid(tail, 0, 3);
        if (Utf8Length(three) < 3)
            continue;
        if (three.back() != ' ') {
            width = 0;
            break;
        }
        // From the third column after the indentation, the first non-blank.
        int col = 0;
        for (size_t b = 0; b < tail.size(); ++b) {
            const unsigned char c = static_cast<unsigned char>(tail[b]);
            if ((c & 0xC0) == 0x80)
                continue;
            if (col >= 2 && c != ' ') {
                width = std::min(width, col);
                break;
            }
            ++col;
        }
    }
    if (width == INT_MAX)
        width = 0;
    // An area that holds no line number anywhere is text ("Q. ", "A. "), not numbers.
    if (width > 0) {
        bool anyNumber = false;
        const size_t area = static_cast<size_t>(indent + width);
        for (const TOldLine &line : lines) {
            int v = 0;
            if (!line.Marker && TryStrToInt(Trim(Utf8Mid(line.Text, 0, area)), v) && v >= 1) {
                anyNumber = true;
                break;
            }
        }
        if (!anyNumber)
            width = 0;
    }

    // 4. Wrap long lines.
    const size_t w = static_cast<size_t>(indent + width);
    const size_t limit = w == 0 ? 65 : w + 70;
    {
        std::vector<TOldLine> wrapped;
        wrapped.reserve(lines.size());
        for (TOldLine &line : lines) {
            if (line.Marker)
                wrapped.push_back(std::move(line));
            else
                WrapLine(line.Text, w, limit, wrapped);
        }
        lines = std::move(wrapped);
    }

    // 5-6. Pages of 25 lines: long runs between markers get markers of their own.
    struct TOldPage {
        std::vector<std::string> Lines;
        int MarkerNum = 0;
    };
    std::vector<TOldPage> pages;
    for (size_t k = 0; k < lines.size();) {
        // lines[k] is a marker: the lines up to the next one form its run.
        TOldPage first;
        first.MarkerNum = lines[k].Marker ? lines[k].PageNum : 0;
        if (lines[k].Marker)
            ++k;
        size_t e = k;
        while (e < lines.size() && !lines[e].Marker)
            ++e;
        const size_t run = e - k;
        const size_t chunk = run > 51 ? static_cast<size_t>(kPageLines) : run;
        pages.push_back(std::move(first));
        for (size_t j = 0; j < run; ++j) {
            if (j > 0 && chunk > 0 && j % chunk == 0)
                pages.push_back(TOldPage{});
            pages.back().Lines.push_back(std::move(lines[k + j].Text));
        }
        k = e;
    }
    // Nothing at all still makes one (empty) page.
    if (pages.empty())
        pages.push_back(TOldPage{});
    for (TOldPage &page : pages)
        while (page.Lines.size() < static_cast<size_t>(kPageLines))
            page.Lines.emplace_back();
    const int firstPageNum = pages.front().MarkerNum > 0 ? pages.front().MarkerNum : 1;

    // 7-8. Line numbers from the number area, checked page by page.
    const size_t area = static_cast<size_t>(indent + width);
    for (size_t p = 0; p < pages.size(); ++p) {
        std::vector<std::string> &texts = pages[p].Lines;
        std::vector<int> numbers(texts.size(), 0);
        for (size_t k = 0; k < texts.size(); ++k) {
            std::string &text = texts[k];
            if (width > 0) {
                int v = 0;
                if (TryStrToInt(Trim(Utf8Mid(text, 0, area)), v) && v >= 1)
                    numbers[k] = v;
            }
            if (area > 0)
                text = TrimRight(Utf8Mid(text, area));
        }
        bool valid = true;
        int last = 0;
        int unnumbered = 0;
        for (int v : numbers) {
            if (v == 0) {
                if (++unnumbered >= 2) {
                    valid = false;
                    break;
                }
                continue;
            }
            unnumbered = 0;
            if (v != last + 1) {
                valid = false;
                break;
            }
            last = v;
        }
        if (!valid || last != kPageLines) {
            const long e = static_cast<long>(texts.size()) - kPageLines;
            int number = 0;
            for (long k = 0; k < static_cast<long>(texts.size()); ++k)
                numbers[k] = (k < 2 * e && (k % 2) == 1) ? 0 : ++number;
        }
        for (size_t k = 0; k < texts.size(); ++k)
            data.AddLine(std::move(texts[k]), numbers[k] ? std::to_string(numbers[k]) : std::string());
        data.AddPage(data.LineCount() - 1, firstPageNum + static_cast<int>(p));
    }
    // 9.
    FirstPageNumber = firstPageNum;
    SetProgressPosition(static_cast<int>(n));
}

} // namespace lintara
