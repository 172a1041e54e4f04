#include "import/UnitCode_TranscriptImportPageNumberRows.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "store/UnitCode_IntegerList.h"

#include <algorithm>
#include <map>

namespace lintara {

namespace {

// A page number at the left margin has at most this many blanks before it.
constexpr int kLeftMarginBlanks = 2;
// A page number far right ends at this column or further right.
constexpr size_t kFarRightColumn = 40;
// The line-number field is wide when the numbers end at this column or further right.
constexpr int kWideNumberEdge = 7;
// Blank columns that separate a line number from its text, at least.
constexpr size_t kNumberTextGap = 2;
// Pages of this layout hold between these many rows (blank spacer rows included).
constexpr int kFewestRowsPerPage = 10;
constexpr int kMostRowsPerPage = 110;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t SkipBlanks(std::string_view s, size_t i)
{
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i;
}

// Text after a line number: nothing, or at least kNumberTextGap blanks and then
// text, whose 0-based column goes to textStart (npos for none).
bool IsNumberFollowedByText(std::string_view row, size_t afterDigits, size_t &textStart)
{
    if (afterDigits == row.size()) {
        textStart = std::string_view::npos;
        return true;
    }
    const size_t t = SkipBlanks(row, afterDigits);
    if (t - afterDigits < kNumberTextGap || t == row.size())
        return false;
    textStart = t;
    return true;
}

// An overflowed word before a line number: "Acting        17          President".
// Finds the number expected, standing at column edge or further right behind at
// least kNumberTextGap blanks; words: the text before it, rest: the 0-based
// column of the text after it (npos for none).
bool FindOverflowNumber(std::string_view row, int expected, int edge, std::string &words, size_t &rest)
{
    const size_t first = SkipBlanks(row, 0);
    for (size_t i = first + 1; i < row.size(); ++i) {
        if (!IsDigit(row[i]) || row[i - 1] != ' ')
            continue;
        size_t e = i;
        while (e < row.size() && IsDigit(row[e]))
            ++e;
        const size_t digits = e - i;
        if (digits > 2 || static_cast<int>(e) < edge)
            continue;
        size_t blanks = i;
        while (blanks > first && row[blanks - 1] == ' ')
            --blanks;
        if (i - blanks < kNumberTextGap)
            continue;
        int value = 0;
        if (!TryStrToInt(row.substr(i, digits), value) || value != expected)
            continue;
        if (!IsNumberFollowedByText(row, e, rest))
            continue;
        // Everything before it must be plain ASCII, so that columns are bytes.
        if (!IsAscii(row.substr(0, i)))
            return false;
        words = Trim(row.substr(0, blanks));
        return !words.empty();
    }
    return false;
}

// One line while the pages are built: its number (0 for none) and text.
struct TRowLine {
    int Number = 0;
    std::string Text;
};

struct TRowPage {
    int FoundNumber = 0; // the reporter's page number, 0 when none
    std::vector<TRowLine> Unplaced;
    std::vector<TRowLine> Lines;
    int LastNumber = 0;
    bool Empty() const { return Lines.empty() && Unplaced.empty(); }
};

void AppendWords(std::string &text, const std::string &words)
{
    if (!text.empty() && text.back() != ' ')
        text += ' ';
    text += words;
}

} // namespace

int TTranscriptImportPageNumberRows::PageNumberOfRow(std::string_view row)
{
    const size_t lead = SkipBlanks(row, 0);
    size_t i = lead;
    // A stray mark (a non-ASCII character or two) may stand before the number.
    for (int marks = 0; marks < 2 && i < row.size() && static_cast<unsigned char>(row[i]) >= 0x80; ++marks) {
        ++i;
        while (i < row.size() && (static_cast<unsigned char>(row[i]) & 0xC0) == 0x80)
            ++i;
        i = SkipBlanks(row, i);
    }
    const std::string_view digits = row.substr(i);
    if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), IsDigit))
        return 0;
    int value = 0;
    if (!TryStrToInt(digits, value) || value <= 0)
        return 0;
    const bool left = static_cast<int>(lead) <= kLeftMarginBlanks;
    const bool right = Utf8Length(row) >= kFarRightColumn;
    return left || right ? value : 0;
}

int TTranscriptImportPageNumberRows::LineNumberOfRow(std::string_view row, int edge, size_t &textStart)
{
    const size_t lead = SkipBlanks(row, 0);
    size_t e = lead;
    while (e < row.size() && IsDigit(row[e]))
        ++e;
    const size_t digits = e - lead;
    if (digits == 0 || digits > 2 || static_cast<int>(e) != edge)
        return 0;
    if (!IsNumberFollowedByText(row, e, textStart))
        return 0;
    int value = 0;
    return TryStrToInt(row.substr(lead, digits), value) && value > 0 ? value : 0;
}

bool TTranscriptImportPageNumberRows::CanImport(const TTranscriptImportText &probe) const
{
    if (!probe.PageBreaks.empty())
        return false;
    TTranscriptImportPageNumberRows instance;
    return instance.AnalyseLines(probe.RawLines);
}

bool TTranscriptImportPageNumberRows::AnalyseLines(const std::vector<std::string> &lines)
{
    NumberEdge = 0;
    PageNumberRows.clear();
    PageNumbersAtTop = true;
    const int count = static_cast<int>(lines.size());
    int nonBlank = 0;
    // Where the numbers that open rows end, by column.
    std::map<int, int> edges;
    for (const std::string &row : lines) {
        if (row.empty())
            continue;
        ++nonBlank;
        const size_t lead = SkipBlanks(row, 0);
        size_t e = lead;
        while (e < row.size() && IsDigit(row[e]))
            ++e;
        size_t textStart = 0;
        if (e > lead && e - lead <= 2 && lead > 0 && IsNumberFollowedByText(row, e, textStart))
            ++edges[static_cast<int>(e)];
    }
    if (nonBlank == 0)
        return false;
    int edge = 0;
    int numbered = 0;
    for (const auto &[column, rows] : edges)
        if (rows > numbered) {
            edge = column;
            numbered = rows;
        }

    if (edge >= kWideNumberEdge && numbered * 4 >= nonBlank) {
        // Numbered rows run 1, 2, ... and start again at 1 on each page.
        int previous = 0;
        int starts = 0;
        int breaks = 0;
        for (const std::string &row : lines) {
            size_t textStart = 0;
            const int n = row.empty() ? 0 : LineNumberOfRow(row, edge, textStart);
            if (n == 0)
                continue;
            if (n == 1)
                ++starts;
            else if (n != previous + 1)
                ++breaks;
            previous = n;
        }
        if (starts == 0 || breaks * 4 >= numbered || numbered / starts < 10 || numbered / starts > 50)
            return false;
        NumberEdge = edge;
    } else {
        // Without line numbers only double-spaced text rows are taken.
        const int blank = count - nonBlank;
        if (numbered * 10 >= nonBlank || blank * 100 < count * 31)
            return false;
    }

    std::vector<int> values;
    for (int r = 0; r < count; ++r) {
        const std::string &row = lines[r];
        if (row.empty())
            continue;
        size_t textStart = 0;
        if (NumberEdge > 0 && LineNumberOfRow(row, NumberEdge, textStart) > 0)
            continue;
        if (const int v = PageNumberOfRow(row); v > 0) {
            PageNumberRows.push_back(r);
            values.push_back(v);
        }
    }
    // Page numbers mostly follow one another, a page's worth of rows apart.
    if (values.size() < 2)
        return false;
    size_t inSequence = 0;
    TIntegerList distances;
    for (size_t k = 1; k < values.size(); ++k) {
        if (values[k] == values[k - 1] + 1)
            ++inSequence;
        distances.Add(PageNumberRows[k] - PageNumberRows[k - 1]);
    }
    const int distance = distances.TypicalValue();
    if (inSequence * 2 < values.size() - 1 || distance < kFewestRowsPerPage || distance > kMostRowsPerPage) {
        PageNumberRows.clear();
        NumberEdge = 0;
        return false;
    }
    // Numbers at the foot of the page: nothing but blank rows follows the last one.
    PageNumbersAtTop = false;
    for (int r = PageNumberRows.back() + 1; r < count && !PageNumbersAtTop; ++r)
        PageNumbersAtTop = !lines[r].empty();
    return true;
}

void TTranscriptImportPageNumberRows::Parse()
{
    ClearAnomalies();
    HeaderLines.clear();
    FooterLines.clear();
    RemovePageBreakLines();
    if (!AnalyseLines(RawLines)) {
        TTranscriptImportText::Parse();
        return;
    }
    const int count = RawLineCount();
    SetProgressMax(count + 1);
    const bool numbered = NumberEdge > 0;

    // The text column: the leftmost text of the numbered rows, or of all rows.
    std::vector<char> isPageRow(static_cast<size_t>(count), 0);
    for (int r : PageNumberRows)
        isPageRow[r] = 1;
    size_t textColumn = std::string_view::npos;
    for (int r = 0; r < count; ++r) {
        const std::string &row = RawLines[r];
        if (row.empty() || isPageRow[r] || (PageNumbersAtTop && r < PageNumberRows.front()))
            continue;
        size_t textStart = std::string_view::npos;
        if (numbered) {
            if (LineNumberOfRow(row, NumberEdge, textStart) == 0)
                continue;
        } else {
            textStart = SkipBlanks(row, 0);
        }
        textColumn = std::min(textColumn, textStart);
    }
    if (textColumn == std::string_view::npos)
        textColumn = 0;
    // Rows keep their indentation past the text column.
    auto textOf = [&](std::string_view row, size_t from) {
        if (from == std::string_view::npos)
            return std::string();
        return std::string(row.substr(std::min(from, textColumn)));
    };

    std::vector<TRowPage> pages(1);
    std::vector<std::pair<size_t, TImportAnomaly>> notes; // by page index
    bool closePage = false;                               // a foot page number was read: the next row opens a page
    auto newPage = [&]() {
        if (!pages.back().Empty() || pages.back().FoundNumber > 0)
            pages.emplace_back();
        closePage = false;
    };
    auto previousLine = [&]() -> TRowLine * {
        for (size_t p = pages.size(); p-- > 0;)
            if (!pages[p].Lines.empty())
                return &pages[p].Lines.back();
        return nullptr;
    };
    auto unplaced = [&](int r, std::string text) {
        TRowPage &page = pages.back();
        notes.push_back({pages.size() - 1,
                         {TImportAnomaly::akUnplacedRow, 0,
                          FormatStr("Row %d is not on a numbered line: \"%s\"", r + 1, Trim(text).c_str())}});
        page.Unplaced.push_back({0, std::move(text)});
    };

    for (int r = 0; r < count; ++r) {
        const std::string &row = RawLines[r];
        if ((r & 1023) == 0)
            SetProgressPosition(r);
        if (row.empty())
            continue;
        if (isPageRow[r]) {
            if (PageNumbersAtTop) {
                // Rows above the number (a title, a date) stay with its page.
                if (!pages.back().Lines.empty())
                    newPage();
                pages.back().FoundNumber = PageNumberOfRow(row);
            } else {
                pages.back().FoundNumber = PageNumberOfRow(row);
                closePage = true;
            }
            continue;
        }
        if (!numbered) {
            if (closePage)
                newPage();
            TRowPage &page = pages.back();
            // Rows above the first page number (a session title, a date) are on no page.
            if (PageNumbersAtTop && r < PageNumberRows.front()) {
                unplaced(r, Trim(row));
                continue;
            }
            page.Lines.push_back({++page.LastNumber, textOf(row, SkipBlanks(row, 0))});
            continue;
        }

        size_t textStart = 0;
        int n = LineNumberOfRow(row, NumberEdge, textStart);
        std::string words;
        if (n == 0) {
            const int expected = closePage ? 1 : pages.back().LastNumber + 1;
            size_t rest = 0;
            if (FindOverflowNumber(row, expected, NumberEdge, words, rest)) {
                n = expected;
                textStart = rest;
            }
        }
        if (n == 0) {
            // A row without a number continues the line above it on its page.
            if (closePage || pages.back().Lines.empty())
                unplaced(r, Trim(row));
            else
                AppendWords(pages.back().Lines.back().Text, Trim(row));
            continue;
        }
        if (closePage || (pages.back().LastNumber > 0 && n <= pages.back().LastNumber))
            newPage();
        if (!words.empty()) {
            if (TRowLine *above = previousLine())
                AppendWords(above->Text, words);
            else
                unplaced(r, words);
        }
        TRowPage &page = pages.back();
        if (n > page.LastNumber + 1)
            notes.push_back({pages.size() - 1,
                             {TImportAnomaly::akLineNumberJump, 0,
                              FormatStr("Line %d follows line %d on the reporter's page.", n, page.LastNumber)}});
        // The text after a displaced number starts at the text column.
        std::string text = words.empty()                         ? textOf(row, textStart)
                           : textStart == std::string_view::npos ? std::string()
                                                                 : Trim(row.substr(textStart));
        page.Lines.push_back({n, std::move(text)});
        page.LastNumber = n;
    }
    if (pages.size() > 1 && pages.back().Empty() && pages.back().FoundNumber == 0)
        pages.pop_back();

    // Lines per page: the reporter's most common page.
    TIntegerList lengths;
    for (const TRowPage &page : pages)
        lengths.Add(page.LastNumber);
    TTranscriptData &data = *m_data;
    data.LinesPerPage = ChosenLinesPerPage(lengths.TypicalValue());
    if (data.LinesPerPage <= 0)
        data.LinesPerPage = 25;

    int first = 1;
    for (size_t p = 0; p < pages.size(); ++p) {
        if (pages[p].FoundNumber > 0) {
            first = std::max(1, pages[p].FoundNumber - static_cast<int>(p));
            break;
        }
    }
    FirstPageNumber = first;

    for (size_t p = 0; p < pages.size(); ++p) {
        TRowPage &page = pages[p];
        const int pageNum = first + static_cast<int>(p);
        for (TRowLine &line : page.Unplaced)
            data.AddLine(std::move(line.Text), std::string());
        for (TRowLine &line : page.Lines)
            data.AddLine(std::move(line.Text), std::to_string(line.Number));
        for (int k = page.LastNumber + 1; k <= data.LinesPerPage; ++k)
            data.AddLine(std::string(), std::to_string(k));
        data.AddPage(data.LineCount() - 1, pageNum);
        PageLineCounts.push_back(page.LastNumber);
        if (page.FoundNumber > 0 && page.FoundNumber != pageNum)
            AddAnomaly(TImportAnomaly::akPageNumber, pageNum,
                       FormatStr("Page %d is numbered %d by the reporter.", pageNum, page.FoundNumber));
    }
    for (auto &[pageIndex, note] : notes)
        AddAnomaly(note.Kind, first + static_cast<int>(pageIndex), std::move(note.Text));
    SetProgressPosition(count);
}

} // namespace lintara
