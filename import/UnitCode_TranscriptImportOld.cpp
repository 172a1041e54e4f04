#include "import/UnitCode_TranscriptImportOld.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"

#include <algorithm>

namespace lintara {

namespace {

// A page number shorter than this must stand far right to count as one.
constexpr size_t kShortPageNumberDigits = 4;
// The leading blanks of a short page number: it starts at column 30 or further right.
constexpr int kShortPageNumberIndent = 29;
// How many lines below a page number are searched for the text it stands above.
constexpr size_t kPageNumberLookahead = 10;
// The text width after the number area, and the width when there is no number area.
constexpr size_t kTextWidth = 70;
constexpr size_t kTextWidthNoNumberArea = 65;
// A run between page breaks longer than this (or than two pages of the chosen
// lines per page) is cut into pages.
constexpr size_t kLongestPageRun = 51;

struct TOldLine {
    std::string Text;
    bool Marker = false;
    int PageNum = 0; // of a marker; 0 when none was found
};

struct TOldPage {
    std::vector<std::string> Lines;
    int MarkerNum = 0;
    int TextLines = 0; // before the page is filled up
};

// The indentation of the text and the width of the line-number area after it.
struct TNumberArea {
    int Indent = 0;
    int Width = 0;
    size_t End() const { return static_cast<size_t>(Indent) + static_cast<size_t>(Width); }
};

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

// The raw lines without empty lines and form feeds, each page break (line 0, the
// line after a form feed, a page-number line) marked by a marker line.
std::vector<TOldLine> MarkPageBreaks(const std::vector<std::string> &in)
{
    const size_t n = in.size();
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
        if (trimmed.size() < kShortPageNumberDigits && LeadingSpaces(in[a]) < kShortPageNumberIndent)
            return false;
        for (size_t k = a + 1; k <= a + kPageNumberLookahead; ++k) {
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
    return lines;
}

TNumberArea FindNumberArea(const std::vector<TOldLine> &lines)
{
    TNumberArea area;
    int indent = INT_MAX;
    for (const TOldLine &line : lines)
        if (!line.Marker && !line.Text.empty())
            indent = std::min(indent, LeadingSpaces(line.Text));
    area.Indent = indent == INT_MAX ? 0 : indent;

    int width = INT_MAX;
    for (const TOldLine &line : lines) {
        if (line.Marker || line.Text.empty())
            continue;
        const std::string_view tail = Utf8Mid(line.Text, static_cast<size_t>(area.Indent));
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
    area.Width = width == INT_MAX ? 0 : width;
    // An area that holds no line number anywhere is text ("Q. ", "A. "), not numbers.
    if (area.Width > 0) {
        const bool anyNumber = std::any_of(lines.begin(), lines.end(), [&](const TOldLine &line) {
            int v = 0;
            return !line.Marker && TryStrToInt(Trim(Utf8Mid(line.Text, 0, area.End())), v) && v >= 1;
        });
        if (!anyNumber)
            area.Width = 0;
    }
    return area;
}

void WrapLongLines(std::vector<TOldLine> &lines, const TNumberArea &area)
{
    const size_t w = area.End();
    const TLineWrap wrap{w == 0 ? kTextWidthNoNumberArea : w + kTextWidth, w, w, false};
    std::vector<TOldLine> wrapped;
    wrapped.reserve(lines.size());
    for (TOldLine &line : lines) {
        if (line.Marker || Utf8Length(line.Text) <= wrap.Width) {
            wrapped.push_back(std::move(line));
            continue;
        }
        for (std::string &piece : WrapLine(line.Text, wrap))
            wrapped.push_back({std::move(piece)});
    }
    lines = std::move(wrapped);
}

// One page per marker, a run too long for one page cut into pages of their
// own, every page padded to pageLines.
std::vector<TOldPage> BuildPages(std::vector<TOldLine> &lines, int pageLines)
{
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
        // Up to two pages' worth of lines (a page double-spaced in part) stays one page.
        const size_t longest = std::max(kLongestPageRun, 2 * static_cast<size_t>(pageLines) + 1);
        const size_t chunk = run > longest ? static_cast<size_t>(pageLines) : run;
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
    for (TOldPage &page : pages) {
        page.TextLines = static_cast<int>(page.Lines.size());
        while (page.Lines.size() < static_cast<size_t>(pageLines))
            page.Lines.emplace_back();
    }
    return pages;
}

// Cuts the number area off the page's lines; the numbers it held.
std::vector<int> SplitLineNumbers(std::vector<std::string> &texts, const TNumberArea &area)
{
    const size_t end = area.End();
    std::vector<int> numbers(texts.size(), 0);
    for (size_t k = 0; k < texts.size(); ++k) {
        std::string &text = texts[k];
        if (area.Width > 0) {
            int v = 0;
            if (TryStrToInt(Trim(Utf8Mid(text, 0, end)), v) && v >= 1)
                numbers[k] = v;
        }
        if (end > 0)
            text = TrimRight(Utf8Mid(text, end));
    }
    return numbers;
}

// Numbers that run 1, 2, ... pageLines, never two unnumbered lines in a row.
bool IsNumberingValid(const std::vector<int> &numbers, int pageLines)
{
    int last = 0;
    int unnumbered = 0;
    for (int v : numbers) {
        if (v == 0) {
            if (++unnumbered >= 2)
                return false;
            continue;
        }
        unnumbered = 0;
        if (v != last + 1)
            return false;
        last = v;
    }
    return last == pageLines;
}

// Double-spaced at the top as far as the page is longer than pageLines.
void NumberByPosition(std::vector<int> &numbers, int pageLines)
{
    const long e = static_cast<long>(numbers.size()) - pageLines;
    int number = 0;
    for (long k = 0; k < static_cast<long>(numbers.size()); ++k)
        numbers[k] = (k < 2 * e && (k % 2) == 1) ? 0 : ++number;
}

} // namespace

void TTrancriptImportOld::Parse()
{
    TTranscriptData &data = *m_data;
    const int pageLines = ChosenLinesPerPage(kPageLines);
    data.LinesPerPage = pageLines;
    const int rawCount = RawLineCount();
    SetProgressMax(rawCount + 1);
    ClearAnomalies();

    std::vector<TOldLine> lines = MarkPageBreaks(RawLines);
    SetProgressPosition(rawCount / 2);
    const TNumberArea area = FindNumberArea(lines);
    WrapLongLines(lines, area);
    std::vector<TOldPage> pages = BuildPages(lines, pageLines);
    const int firstPageNum = pages.front().MarkerNum > 0 ? pages.front().MarkerNum : 1;

    for (size_t p = 0; p < pages.size(); ++p) {
        std::vector<std::string> &texts = pages[p].Lines;
        std::vector<int> numbers = SplitLineNumbers(texts, area);
        if (!IsNumberingValid(numbers, pageLines))
            NumberByPosition(numbers, pageLines);
        for (size_t k = 0; k < texts.size(); ++k)
            data.AddLine(std::move(texts[k]), numbers[k] ? std::to_string(numbers[k]) : std::string());
        // Every page after the first is numbered on from it, whatever its marker says.
        const int pageNum = firstPageNum + static_cast<int>(p);
        data.AddPage(data.LineCount() - 1, pageNum);
        PageLineCounts.push_back(pages[p].TextLines);
        if (pages[p].MarkerNum > 0 && pages[p].MarkerNum != pageNum)
            AddAnomaly(TImportAnomaly::akPageNumber, pageNum,
                       FormatStr("Page %d is numbered %d by the reporter.", pageNum, pages[p].MarkerNum));
    }
    FirstPageNumber = firstPageNum;
    SetProgressPosition(rawCount);
}

} // namespace lintara
