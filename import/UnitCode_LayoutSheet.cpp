#include "import/UnitCode_LayoutSheet.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"

#include <algorithm>
#include <cmath>

namespace lintara {

std::string RowText(const TSheetRow &row, double from, bool oneBlank)
{
    std::string text;
    size_t length = 0; // in characters
    for (const TSheetWord &word : row.Words) {
        const double at = std::max(0.0, word.Left - from);
        size_t target = static_cast<size_t>(std::lround(at));
        if (!text.empty() && (target <= length || oneBlank))
            target = length + 1;
        text.append(target - length, ' ');
        text += word.Text;
        length = target + Utf8Length(word.Text);
    }
    return text;
}

std::vector<TSheet> SheetsFromLines(const std::vector<std::string> &lines)
{
    std::vector<TSheet> sheets;
    sheets.emplace_back().SourcePage = 1;
    int y = 0;
    for (const std::string &line : lines) {
        if (line == "\f") {
            sheets.emplace_back().SourcePage = static_cast<int>(sheets.size()) + 1;
            y = 0;
            continue;
        }
        TSheetRow row;
        row.Y = y++;
        size_t column = 0; // in characters
        size_t i = 0;
        while (i < line.size()) {
            if (line[i] == ' ' || line[i] == '\t') {
                ++i;
                ++column;
                continue;
            }
            const size_t start = i;
            const size_t startColumn = column;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                // A UTF-8 sequence is one column.
                const unsigned char c = static_cast<unsigned char>(line[i]);
                i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                ++column;
            }
            i = std::min(i, line.size());
            row.Words.push_back(
                {line.substr(start, i - start), static_cast<double>(startColumn), static_cast<double>(column)});
        }
        if (row.Words.empty())
            continue;
        TSheet &sheet = sheets.back();
        sheet.Width = std::max(sheet.Width, row.Words.back().Right);
        sheet.Rows.push_back(std::move(row));
    }
    return sheets;
}

} // namespace lintara

namespace lintara {

namespace {

// A row of a PDF page while it is gathered, in points.
struct TPdfRow {
    std::vector<const TPdfWord *> Words;
    // The mean box of its main words: where the row's text stands.
    double Top = 0, Bottom = 0;
    int MainWords = 0;

    double Middle() const { return (Top + Bottom) / 2; }
    void AddMain(const TPdfWord &word)
    {
        ++MainWords;
        Top += (word.Top - Top) / MainWords;
        Bottom += (word.Bottom - Bottom) / MainWords;
        Words.push_back(&word);
    }
};

double HeightOf(const TPdfWord &word)
{
    return word.Bottom - word.Top;
}

// How much of the lower of two heights the two extents share.
double OverlapShare(double top1, double bottom1, double top2, double bottom2)
{
    const double lower = std::max(std::min(bottom1 - top1, bottom2 - top2), 1e-6);
    return (std::min(bottom1, bottom2) - std::max(top1, top2)) / lower;
}

// Rows of words taken in order of their middles: a word joins one of the last
// two rows when it mostly overlaps that row's box, else it starts a row. Two
// rows are looked at, as a row split in runs on slightly different baselines
// can interleave with its neighbour's words in that order.
void GatherRows(std::vector<const TPdfWord *> words, std::vector<TPdfRow> &rows)
{
    std::stable_sort(words.begin(), words.end(),
                     [](const TPdfWord *a, const TPdfWord *b) { return a->Top + a->Bottom < b->Top + b->Bottom; });
    const size_t first = rows.size();
    for (const TPdfWord *word : words) {
        TPdfRow *best = nullptr;
        double bestShare = 0.5;
        for (size_t r = std::max(first, rows.size() >= 2 ? rows.size() - 2 : 0); r < rows.size(); ++r) {
            const double share = OverlapShare(word->Top, word->Bottom, rows[r].Top, rows[r].Bottom);
            if (share > bestShare) {
                bestShare = share;
                best = &rows[r];
            }
        }
        if (!best)
            best = &rows.emplace_back();
        best->AddMain(*word);
    }
}

bool IsLineNumber(const std::string &text)
{
    return !text.empty() && text.size() <= 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsNumbersOnly(const TPdfRow &row)
{
    return std::all_of(row.Words.begin(), row.Words.end(), [](const TPdfWord *w) { return IsLineNumber(w->Text); });
}

// Whether a line number of `numbers` would stand where `row` already has one.
bool NumberClashes(const TPdfRow &numbers, const TPdfRow &row)
{
    for (const TPdfWord *n : numbers.Words)
        for (const TPdfWord *w : row.Words)
            if (IsLineNumber(w->Text) && w->Left < n->Right + (n->Right - n->Left) &&
                n->Left < w->Right + (w->Right - w->Left))
                return true;
    return false;
}

// A row's box from its text alone when it has more than line numbers: a number
// printed off its row's baseline must not move the row.
void SettleOnText(std::vector<TPdfRow> &rows)
{
    for (TPdfRow &row : rows) {
        double top = 0, bottom = 0;
        int count = 0;
        for (const TPdfWord *word : row.Words)
            if (!IsLineNumber(word->Text)) {
                top += word->Top;
                bottom += word->Bottom;
                ++count;
            }
        if (count > 0 && count < static_cast<int>(row.Words.size())) {
            row.Top = top / count;
            row.Bottom = bottom / count;
        }
    }
}

// A row of nothing but line numbers whose box touches a text row's box is that
// row's number, printed a little above or below its text: it joins the row it
// overlaps most that has no number of its own there.
void JoinLineNumbers(std::vector<TPdfRow> &rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!IsNumbersOnly(rows[r]))
            continue;
        TPdfRow *best = nullptr;
        double bestShare = 0;
        for (size_t n : {r - 1, r + 1}) {
            if (n >= rows.size() || rows[n].Words.empty() || IsNumbersOnly(rows[n]) || NumberClashes(rows[r], rows[n]))
                continue;
            const double share = OverlapShare(rows[r].Top, rows[r].Bottom, rows[n].Top, rows[n].Bottom);
            if (share > bestShare) {
                bestShare = share;
                best = &rows[n];
            }
        }
        if (!best)
            continue;
        best->Words.insert(best->Words.end(), rows[r].Words.begin(), rows[r].Words.end());
        rows[r].Words.clear();
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const TPdfRow &row) { return row.Words.empty(); }),
               rows.end());
}

// A page's rows, top to bottom. Words of the page's usual type size make the
// rows; the others (small type, superscripts, tall rotated stamps) join the row
// their middle falls in, or make rows among themselves.
std::vector<TPdfRow> PageRows(const TPdfPage &page)
{
    std::vector<double> heights;
    heights.reserve(page.Words.size());
    for (const TPdfWord &word : page.Words)
        heights.push_back(HeightOf(word));
    const double usual = PositiveMedian(heights, 1);
    std::vector<const TPdfWord *> main, odd;
    for (const TPdfWord &word : page.Words) {
        const double h = HeightOf(word);
        (h >= 0.75 * usual && h <= 1.6 * usual ? main : odd).push_back(&word);
    }
    std::vector<TPdfRow> rows;
    GatherRows(std::move(main), rows);
    SettleOnText(rows);
    std::vector<const TPdfWord *> apart;
    for (const TPdfWord *word : odd) {
        const double middle = (word->Top + word->Bottom) / 2;
        auto in = std::find_if(rows.begin(), rows.end(),
                               [&](const TPdfRow &row) { return middle >= row.Top && middle <= row.Bottom; });
        if (in != rows.end())
            in->Words.push_back(word);
        else
            apart.push_back(word);
    }
    GatherRows(std::move(apart), rows);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TPdfRow &a, const TPdfRow &b) { return a.Middle() < b.Middle(); });
    JoinLineNumbers(rows);
    return rows;
}

// A row's words left to right as sheet words; glyph runs the text flow set
// side by side without a blank are one word, as in a text file.
std::vector<TSheetWord> SheetWords(TPdfRow &row, double column)
{
    std::stable_sort(row.Words.begin(), row.Words.end(),
                     [](const TPdfWord *a, const TPdfWord *b) { return a->Left < b->Left; });
    std::vector<TSheetWord> words;
    const TPdfWord *previous = nullptr;
    for (const TPdfWord *word : row.Words) {
        if (previous && !previous->SpaceAfter && word->Left - previous->Right < 0.3 * column && !words.empty()) {
            words.back().Text += word->Text;
            words.back().Right = std::max(words.back().Right, word->Right / column);
        } else {
            words.push_back({word->Text, word->Left / column, word->Right / column});
        }
        previous = word;
    }
    return words;
}

} // namespace

std::vector<TSheet> SheetsFromPdf(const std::vector<TPdfPage> &pages)
{
    const double column = TypicalGlyphWidth(pages);
    std::vector<std::vector<TPdfRow>> pageRows;
    pageRows.reserve(pages.size());
    std::vector<double> gaps;
    for (const TPdfPage &page : pages) {
        pageRows.push_back(PageRows(page));
        const auto &rows = pageRows.back();
        for (size_t r = 1; r < rows.size(); ++r)
            gaps.push_back(rows[r].Middle() - rows[r - 1].Middle());
    }
    const double pitch = PositiveMedian(std::move(gaps), 12);

    std::vector<TSheet> sheets(pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        TSheet &sheet = sheets[p];
        sheet.SourcePage = static_cast<int>(p) + 1;
        sheet.Rows.reserve(pageRows[p].size());
        for (TPdfRow &row : pageRows[p]) {
            TSheetRow &out = sheet.Rows.emplace_back();
            out.Y = row.Middle() / pitch;
            out.Words = SheetWords(row, column);
            sheet.Width = std::max(sheet.Width, out.Words.back().Right);
        }
    }
    return sheets;
}

} // namespace lintara
