#include "import/UnitCode_LayoutInference.h"

#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

namespace lintara {

namespace {

constexpr int kMaxLineNumber = 99;
constexpr int kMaxPageNumber = 32767;
constexpr size_t kMaxRowsBetweenLineNumbers = 8;

bool IsDigits(const std::string &s)
{
    return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int ToInt(const std::string &s)
{
    return std::atoi(s.c_str());
}

bool IsAmPm(const std::string &word)
{
    const std::string w = LowerCaseAscii(word);
    return w == "am" || w == "pm" || w == "a.m." || w == "p.m." || w == "a.m" || w == "p.m";
}

// Decorations a page number may stand between: "- 12 -", "[12]", "(12)".
bool IsDecoration(const std::string &word)
{
    return !word.empty() && word.find_first_not_of("-–—[]()*.") == std::string::npos;
}

// Strips decorations glued to a number: "-12-", "(12)", "12." give "12".
std::string Undecorated(const std::string &word)
{
    const size_t a = word.find_first_not_of("-–—[]()*");
    if (a == std::string::npos)
        return {};
    size_t b = word.find_last_not_of("-–—[]()*.");
    if (b == std::string::npos || b < a)
        return {};
    return word.substr(a, b - a + 1);
}

// A row as read: its printed line number, if it has one, and the words of its text.
struct TRead {
    int Number = 0;
    double NumLeft = 0, NumRight = 0;
    size_t TextFirst = 0;
    size_t TextEnd = 0;
    // The number stands after words that overflowed from the line above.
    bool Late = false;
};

bool IsNumberColumnWord(const TSheetRow &row, size_t i);

TRead ReadRow(const TSheetRow &row)
{
    TRead r;
    const auto &w = row.Words;
    r.TextEnd = w.size();
    size_t i = 0;
    if (i < w.size() && IsTimeStampWord(w[i].Text)) {
        ++i;
        if (i < w.size() && IsAmPm(w[i].Text))
            ++i;
    }
    if (i < w.size() && IsDigits(w[i].Text) && w[i].Text.size() <= 2) {
        const int n = ToInt(w[i].Text);
        if (n >= 1 && n <= kMaxLineNumber) {
            r.Number = n;
            r.NumLeft = w[i].Left;
            r.NumRight = w[i].Right;
            r.TextFirst = i + 1;
        }
    }
    // Words a long line pushed over the margin may stand before the number.
    if (r.Number == 0)
        for (size_t k = 1; k < w.size() && k <= 3; ++k)
            if (IsNumberColumnWord(row, k)) {
                r.Number = ToInt(w[k].Text);
                r.NumLeft = w[k].Left;
                r.NumRight = w[k].Right;
                r.TextFirst = k + 1;
                r.Late = true;
                break;
            }
    // A time stamp at the right margin is no part of the text.
    if (r.TextEnd > r.TextFirst + 1) {
        const TSheetWord &last = w[r.TextEnd - 1];
        if (IsTimeStampWord(last.Text) && std::count(last.Text.begin(), last.Text.end(), ':') == 2 &&
            last.Left - w[r.TextEnd - 2].Right >= 3)
            --r.TextEnd;
    }
    return r;
}

// A word that may be a printed line number wherever it stands in a row: it
// starts the row, follows a time stamp, or stands well apart from the word
// before it (the number column of a second page on the sheet).
bool IsNumberColumnWord(const TSheetRow &row, size_t i)
{
    const TSheetWord &w = row.Words[i];
    if (!IsDigits(w.Text) || w.Text.size() > 2 || ToInt(w.Text) < 1)
        return false;
    if (i == 0)
        return true;
    const TSheetWord &before = row.Words[i - 1];
    return IsTimeStampWord(before.Text) || IsAmPm(before.Text) || w.Left - before.Right >= 3;
}

bool Aligned(double leftA, double rightA, double leftB, double rightB)
{
    return std::abs(leftA - leftB) <= 1.5 || std::abs(rightA - rightB) <= 1.5;
}

// The left edges of the number columns on a sheet: clusters of number words
// in which the numbers 1 to 5 stand in order, top to bottom.
std::vector<double> NumberColumns(const TSheet &sheet)
{
    struct TCandidate {
        double Left;
        size_t Row;
        int Value;
    };
    std::vector<TCandidate> all;
    for (size_t r = 0; r < sheet.Rows.size(); ++r)
        for (size_t i = 0; i < sheet.Rows[r].Words.size(); ++i)
            if (IsNumberColumnWord(sheet.Rows[r], i))
                all.push_back({sheet.Rows[r].Words[i].Left, r, ToInt(sheet.Rows[r].Words[i].Text)});
    std::sort(all.begin(), all.end(), [](const TCandidate &a, const TCandidate &b) { return a.Left < b.Left; });
    std::vector<double> columns;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = start + 1;
        while (end < all.size() && all[end].Left - all[end - 1].Left <= 2)
            ++end;
        std::vector<TCandidate> group(all.begin() + static_cast<long>(start), all.begin() + static_cast<long>(end));
        const double left = group.front().Left; // the column's leftmost number
        std::sort(group.begin(), group.end(), [](const TCandidate &a, const TCandidate &b) { return a.Row < b.Row; });
        int expected = 1;
        size_t lastRow = 0;
        for (const TCandidate &c : group) {
            // Line numbers stand a row or a few apart; numbers as far apart as
            // pages (the page numbers at the margin of a file without page
            // breaks) are no column of line numbers.
            const bool near = expected == 1 || c.Row - lastRow <= kMaxRowsBetweenLineNumbers;
            // A number or two the text layer misread may be missing.
            if (near && c.Value >= expected && c.Value - expected <= 2 && expected > 1)
                expected = c.Value + 1;
            else if (near && c.Value == expected)
                ++expected;
            else if (c.Value == 1)
                expected = 2;
            else
                continue;
            lastRow = c.Row;
            if (expected > 5)
                break;
        }
        if (expected > 5)
            columns.push_back(left);
        start = end;
    }
    return columns;
}

// A part of a sheet that may be one transcript page.
struct TPart {
    std::vector<TSheetRow> Rows;
    std::vector<TRead> Reads;
    int SourcePage = 0;
    // Per row: its line number (0 none), and what it is.
    enum TRole { rText, rNumbered, rMerged, rContinuation, rPageNumber, rRepeated, rStamp };
    std::vector<int> Numbers;
    std::vector<TRole> Roles;
    std::vector<int> MergedInto;               // for rMerged: the row it joins
    bool Measured = false;                     // its rows come from a PDF's word boxes
    int FirstNumbered = -1, LastNumbered = -1; // rows
    int LastNumber = 0;
    bool HasRun = false;
    int PageNumber = 0;
    bool Printed = false;
    bool Transcript = true;
    std::string Why;
};

// Which page the rows between two runs go with.
enum TGapRows { gMiddle, gPrevious, gNext };

// Runs of line numbers that start again at 1: each run begins a new part, and
// the rows between two runs go as gap says.
void SplitAtRestarts(std::vector<TSheetRow> rows, int sourcePage, TGapRows gap, bool &gapSeen,
                     std::vector<TPart> &parts)
{
    std::vector<TRead> reads;
    reads.reserve(rows.size());
    for (const TSheetRow &row : rows)
        reads.push_back(ReadRow(row));
    // Rows where a run of at least 3 begins with 1, and where each run ends.
    std::vector<size_t> starts, ends;
    {
        size_t runStart = 0, lastRow = 0;
        int expected = 0;
        int length = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            const int n = reads[r].Number;
            if (n == 0)
                continue;
            // A number outside the run's column (a page number, a number in the text) is no part of it.
            const bool aligned = length > 0 && Aligned(reads[lastRow].NumLeft, reads[lastRow].NumRight,
                                                       reads[r].NumLeft, reads[r].NumRight);
            if (n == 1 && (length == 0 || aligned || length < 3)) {
                // Line 1 after a long run starts a page, however short that page is.
                const bool restart = length >= 5 && aligned;
                runStart = lastRow = r;
                expected = 2;
                length = 1;
                if (restart) {
                    starts.push_back(r);
                    ends.push_back(r);
                    length = 3;
                }
            } else if (aligned && n >= expected && n - expected < 25) {
                // A jump over numbers still continues the run.
                expected = n + 1;
                lastRow = r;
                if (++length == 3) {
                    starts.push_back(runStart);
                    ends.push_back(r);
                } else if (length > 3) {
                    ends.back() = r;
                }
            } else if (length > 0 && !aligned) {
                continue;
            } else {
                expected = 0;
                length = 0;
            }
        }
    }
    std::vector<size_t> cuts{0};
    for (size_t k = 1; k < starts.size(); ++k) {
        const size_t last = ends[k - 1];
        const double middle = (rows[last].Y + rows[starts[k]].Y) / 2;
        size_t cut = last + 1;
        gapSeen = gapSeen || cut < starts[k];
        if (gap == gPrevious)
            cut = starts[k];
        else if (gap == gMiddle)
            while (cut < starts[k] && rows[cut].Y < middle)
                ++cut;
        cuts.push_back(cut);
    }
    cuts.push_back(rows.size());
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        if (cuts[k] == cuts[k + 1] && cuts.size() > 2)
            continue;
        TPart &part = parts.emplace_back();
        part.SourcePage = sourcePage;
        for (size_t r = cuts[k]; r < cuts[k + 1]; ++r) {
            part.Rows.push_back(std::move(rows[r]));
            part.Reads.push_back(reads[r]);
        }
    }
}

std::vector<TPart> PartsOf(const std::vector<TSheet> &sheets, TGapRows gap, bool &gapSeen)
{
    std::vector<TPart> parts;
    for (const TSheet &sheet : sheets) {
        std::vector<double> columns = NumberColumns(sheet);
        // Pages side by side: a second number column well right of the first.
        std::vector<double> bounds;
        for (double c : columns)
            if (bounds.empty() ? c > 0.2 * sheet.Width && c > 10 : c - bounds.back() > 0.2 * sheet.Width)
                bounds.push_back(c);
        if (!columns.empty() && !bounds.empty() && bounds.front() - columns.front() < 0.2 * sheet.Width)
            bounds.erase(bounds.begin());
        if (bounds.empty()) {
            SplitAtRestarts(sheet.Rows, sheet.SourcePage, gap, gapSeen, parts);
            continue;
        }
        bounds.insert(bounds.begin(), -1e9);
        for (size_t s = 0; s < bounds.size(); ++s) {
            const double from = bounds[s] - 0.5;
            const double to = s + 1 < bounds.size() ? bounds[s + 1] - 0.5 : 1e18;
            std::vector<TSheetRow> rows;
            for (const TSheetRow &row : sheet.Rows) {
                TSheetRow strip;
                strip.Y = row.Y;
                for (const TSheetWord &w : row.Words)
                    if (w.Left >= from && w.Left < to) {
                        TSheetWord moved = w;
                        if (s > 0) {
                            moved.Left -= bounds[s];
                            moved.Right -= bounds[s];
                        }
                        strip.Words.push_back(std::move(moved));
                    }
                if (!strip.Words.empty())
                    rows.push_back(std::move(strip));
            }
            SplitAtRestarts(std::move(rows), sheet.SourcePage, gap, gapSeen, parts);
        }
    }
    return parts;
}

// The longest chain of rows whose numbers run n, n+1, n+2, ... top to bottom
// in one aligned column, starting at 3 or less.
void FindRun(TPart &part)
{
    const size_t n = part.Rows.size();
    part.Numbers.assign(n, 0);
    part.Roles.assign(n, TPart::rText);
    part.MergedInto.assign(n, -1);
    // A step to the next number scores 1; a jump over numbers (a page that
    // prints only some of its lines) scores less, so a run without one wins.
    std::vector<double> score(n, 0);
    std::vector<int> length(n, 0), before(n, -1);
    std::unordered_map<int, std::vector<size_t>> byValue;
    int best = -1;
    for (size_t r = 0; r < n; ++r) {
        const TRead &read = part.Reads[r];
        if (read.Number == 0)
            continue;
        if (read.Number <= 3) {
            score[r] = 1;
            length[r] = 1;
        }
        auto consider = [&](size_t p, double step) {
            if (length[p] > 0 && score[p] + step > score[r] &&
                Aligned(part.Reads[p].NumLeft, part.Reads[p].NumRight, read.NumLeft, read.NumRight)) {
                score[r] = score[p] + step;
                length[r] = length[p] + 1;
                before[r] = static_cast<int>(p);
            }
        };
        auto it = byValue.find(read.Number - 1);
        if (it != byValue.end())
            for (size_t p : it->second)
                consider(p, 1);
        for (int k = read.Number - 2; k >= std::max(1, read.Number - 25); --k) {
            auto jump = byValue.find(k);
            if (jump != byValue.end())
                consider(jump->second.back(), 0.5);
        }
        byValue[read.Number].push_back(r);
        if (length[r] > 0 && (best < 0 || score[r] > score[static_cast<size_t>(best)]))
            best = static_cast<int>(r);
    }
    if (best < 0 || length[static_cast<size_t>(best)] < 3)
        return;
    part.HasRun = true;
    part.LastNumbered = best;
    part.LastNumber = part.Reads[static_cast<size_t>(best)].Number;
    for (int r = best; r >= 0; r = before[static_cast<size_t>(r)]) {
        part.Numbers[static_cast<size_t>(r)] = part.Reads[static_cast<size_t>(r)].Number;
        part.Roles[static_cast<size_t>(r)] = TPart::rNumbered;
        part.FirstNumbered = r;
    }
}

// Rows inside the run without a number: on a line slot whose number the text
// layer lost (by their height), a piece of a numbered row the extraction
// split off, or a continuation of the line above.
// The height of one line number on a numbered part; 0 when it cannot be told.
double LineSpacing(const TPart &part)
{
    std::vector<double> spacing;
    int previous = -1;
    for (size_t r = 0; r < part.Rows.size(); ++r) {
        if (part.Roles[r] != TPart::rNumbered)
            continue;
        if (previous >= 0) {
            const int dn = part.Numbers[r] - part.Numbers[static_cast<size_t>(previous)];
            if (dn > 0)
                spacing.push_back((part.Rows[r].Y - part.Rows[static_cast<size_t>(previous)].Y) / dn);
        }
        previous = static_cast<int>(r);
    }
    return PositiveMedian(std::move(spacing), 0);
}

void PlaceRows(TPart &part, int linesPerPage, bool measured)
{
    if (!part.HasRun)
        return;
    const double h = LineSpacing(part);
    if (h <= 0)
        return;
    std::map<int, size_t> rowOfNumber;
    for (size_t r = 0; r < part.Rows.size(); ++r)
        if (part.Roles[r] == TPart::rNumbered)
            rowOfNumber[part.Numbers[r]] = r;
    // The reference row for a row at r: the nearest numbered row above it,
    // else the first numbered row.
    const double slack = 0.3 * h;
    const int first = part.FirstNumbered, last = part.LastNumbered;
    for (size_t r = 0; r < part.Rows.size(); ++r) {
        if (part.Roles[r] != TPart::rText)
            continue;
        const bool above = static_cast<int>(r) < first;
        const bool below = static_cast<int>(r) > last;
        size_t ref = static_cast<size_t>(first);
        for (int k = static_cast<int>(r) - 1; k >= first; --k)
            if (part.Roles[static_cast<size_t>(k)] == TPart::rNumbered) {
                ref = static_cast<size_t>(k);
                break;
            }
        const double dy = part.Rows[r].Y - part.Rows[ref].Y;
        const int k = part.Numbers[ref] + static_cast<int>(std::lround(dy / h));
        const double off = std::abs(dy - (k - part.Numbers[ref]) * h);
        auto used = rowOfNumber.find(k);
        if (used != rowOfNumber.end()) {
            // The extraction split one printed row in two.
            if (measured && std::abs(part.Rows[r].Y - part.Rows[used->second].Y) < 0.5 * h) {
                part.Roles[r] = TPart::rMerged;
                part.MergedInto[r] = static_cast<int>(used->second);
            } else if (!above && !below) {
                part.Roles[r] = TPart::rContinuation;
            }
            continue;
        }
        if (off > slack || k < 1 || k > std::max(linesPerPage, part.LastNumber))
            continue;
        // Below the run only a measured page shows where its slots are.
        if (below && !measured)
            continue;
        if (above && k >= part.Numbers[static_cast<size_t>(first)])
            continue;
        const TRead &read = part.Reads[r];
        if (read.Number != 0 && read.Number != k)
            continue;
        part.Roles[r] = TPart::rNumbered;
        part.Numbers[r] = k;
        rowOfNumber[k] = r;
        if (above)
            part.FirstNumbered = static_cast<int>(r);
        if (below) {
            part.LastNumbered = static_cast<int>(r);
            part.LastNumber = k;
        }
    }
    for (size_t r = 0; r < part.Rows.size(); ++r)
        if (part.Roles[r] == TPart::rNumbered && part.Reads[r].Number == 0) {
            // A slot-placed row's words are text, but for a number the text
            // layer misread ("s" for 5, "1a" for 18) in the number column.
            const TSheetWord &first = part.Rows[r].Words.front();
            const TRead &ref = part.Reads[static_cast<size_t>(part.FirstNumbered)];
            const bool misread =
                first.Text.size() <= 2 && first.Text.find_first_not_of("0123456789lIsSaBOoZz") == std::string::npos &&
                Aligned(ref.NumLeft, ref.NumRight, first.Left, first.Right) && part.Rows[r].Words.size() > 1;
            part.Reads[r].TextFirst = misread ? 1 : 0;
        }
}

bool IsStampRow(const TSheetRow &row)
{
    bool caseWord = false, filing = false;
    for (const TSheetWord &w : row.Words) {
        const std::string s = LowerCaseAscii(w.Text);
        if (s == "case" || s == "case:" || s == "case#" || s == "case#:")
            caseWord = true;
        if (s == "document" || s == "doc" || s == "doc." || s == "doc#" || s == "filed" || s == "pageid" ||
            s == "entered" || s == "dkt" || s == "dkt." || s == "#:")
            filing = true;
    }
    return caseWord && filing;
}

// A label the next number belongs to and that is not the page's number.
bool IsIdLabel(const std::string &word)
{
    const std::string s = LowerCaseAscii(word);
    return s == "pageid" || s == "pageid#" || s == "pageid#:" || s == "#:" || s == "id" || s == "id#:" || s == "id:" ||
           s == "#" || s == "doc" || s == "doc." || s == "document" || s == "dkt" || s == "dkt." || s == "no." ||
           s == "no" || s == "filed" || s == "of" || s == "exhibit" || s == "ex." || s == "vol." || s == "volume";
}

bool IsPageIdLabel(const std::string &word)
{
    const std::string s = LowerCaseAscii(word);
    return s == "pageid" || s == "pageid#" || s == "pageid#:" || s == "#:" || s == "id#:" || s == "id:";
}

bool IsPageWord(const std::string &word)
{
    const std::string s = LowerCaseAscii(word);
    return s == "page" || s == "page:" || s == "pg" || s == "pg." || s == "p." || s == "pages";
}

// A row compared with the others as the user's header and footer rows are, case aside.
std::string Shape(const TSheetRow &row)
{
    std::string words;
    for (const TSheetWord &w : row.Words)
        (words += words.empty() ? "" : " ") += w.Text;
    return LowerCaseAscii(EdgeRowKey(words));
}

// Where a candidate page number stands.
enum TSlot { sLone, sPageWord, sLast, sFirst, sGlued, sSlots };

struct TCandidate {
    int Slot = 0; // TSlot * 2 + bottom
    std::vector<int> Values;
    size_t Row = 0;
    size_t Word = 0;
    bool Suffix = false; // the number ends the word rather than being it
};

std::vector<TCandidate> PageNumberCandidates(const TPart &part)
{
    std::vector<TCandidate> out;
    const size_t n = part.Rows.size();
    std::vector<size_t> top, bottom;
    if (part.HasRun) {
        for (size_t r = 0; r < static_cast<size_t>(part.FirstNumbered); ++r)
            if (part.Roles[r] == TPart::rText)
                top.push_back(r);
        for (size_t r = static_cast<size_t>(part.LastNumbered) + 1; r < n; ++r)
            if (part.Roles[r] == TPart::rText)
                bottom.push_back(r);
    } else {
        for (size_t r = 0; r < std::min<size_t>(n, 3); ++r)
            top.push_back(r);
        for (size_t r = n > 6 ? n - 3 : 3; r < n; ++r)
            bottom.push_back(r);
    }
    auto scan = [&](size_t r, int edge) {
        const TSheetRow &row = part.Rows[r];
        const bool stamp = IsStampRow(row);
        // A number alone on the row after a stamp that ends with its label is the stamp's.
        const bool stampTail = r > 0 && IsStampRow(part.Rows[r - 1]) && IsIdLabel(part.Rows[r - 1].Words.back().Text);
        size_t words = 0, numberAt = 0;
        for (size_t i = 0; i < row.Words.size(); ++i)
            if (!IsDecoration(row.Words[i].Text)) {
                ++words;
                numberAt = i;
            }
        for (size_t i = 0; i < row.Words.size(); ++i) {
            const std::string digits = Undecorated(row.Words[i].Text);
            if (!IsDigits(digits)) {
                // The extraction may glue a page number at the end of a row to
                // the mark before it: "(Volume 1)144", "ROUGH***12".
                const std::string &word = row.Words[i].Text;
                const size_t tail = word.find_last_not_of("0123456789");
                if (i + 1 == row.Words.size() && tail != std::string::npos && tail + 1 < word.size() &&
                    word.size() - tail - 1 <= 5 && !std::isalnum(static_cast<unsigned char>(word[tail])) &&
                    static_cast<unsigned char>(word[tail]) < 0x80) {
                    const int glued = ToInt(word.substr(tail + 1));
                    if (glued >= 1 && glued <= kMaxPageNumber) {
                        TCandidate c;
                        c.Row = r;
                        c.Word = i;
                        c.Slot = sLast * 2 + edge;
                        c.Values.push_back(glued);
                        c.Suffix = true;
                        out.push_back(c);
                    }
                }
                continue;
            }
            const int value = ToInt(digits);
            const bool afterLabel = i > 0 && IsIdLabel(row.Words[i - 1].Text);
            const bool ofNext = i + 1 < row.Words.size() && LowerCaseAscii(row.Words[i + 1].Text) == "of";
            TCandidate c;
            c.Row = r;
            c.Word = i;
            if (afterLabel || stampTail) {
                // A filing system's id with the page number glued on.
                const bool idLabel = stampTail || IsPageIdLabel(row.Words[i - 1].Text);
                if (idLabel && (stamp || stampTail) && digits.size() >= 2) {
                    c.Slot = sGlued * 2 + edge;
                    for (size_t k = 1; k <= 4 && k < digits.size(); ++k)
                        c.Values.push_back(ToInt(digits.substr(digits.size() - k)));
                    out.push_back(c);
                }
                continue;
            }
            if (value < 1 || value > kMaxPageNumber)
                continue;
            c.Values.push_back(value);
            if (words == 1 && numberAt == i) {
                c.Slot = sLone * 2 + edge;
            } else if (i > 0 && IsPageWord(row.Words[i - 1].Text)) {
                if (stamp && ofNext)
                    continue; // the filing's own page count
                c.Slot = sPageWord * 2 + edge;
            } else if (i + 1 == row.Words.size()) {
                if (stamp && !(i > 0 && row.Words[i].Left - row.Words[i - 1].Right >= 2) && digits.size() > 4)
                    continue;
                c.Slot = sLast * 2 + edge;
            } else if (i == 0 && !stamp) {
                c.Slot = sFirst * 2 + edge;
            } else {
                continue;
            }
            out.push_back(c);
        }
    };
    for (size_t r : top)
        scan(r, 0);
    for (size_t r : bottom)
        scan(r, 1);
    return out;
}

// The slot whose numbers rise by one from part to part most often.
int ChooseSlot(const std::vector<TPart> &parts, const std::vector<std::vector<TCandidate>> &candidates,
               double &bestScore)
{
    bestScore = 0;
    int bestSlot = -1;
    for (int slot = 0; slot < sSlots * 2; ++slot) {
        double score = 0;
        const std::vector<int> *previous = nullptr;
        int present = 0;
        for (size_t p = 0; p < parts.size(); ++p) {
            const std::vector<int> *values = nullptr;
            for (const TCandidate &c : candidates[p])
                if (c.Slot == slot) {
                    values = &c.Values;
                    break;
                }
            if (values) {
                ++present;
                if (previous) {
                    bool rise = false, up = false;
                    for (int a : *previous)
                        for (int b : *values) {
                            rise = rise || b == a + 1;
                            up = up || b > a;
                        }
                    score += rise ? 1 : up ? 0.25 : 0;
                }
            }
            previous = values;
        }
        // A lone number is the usual place, and breaks ties.
        score += present * 0.01 + (slot / 2 == sLone ? 0.005 : 0);
        if (parts.size() == 1 && present == 1 && (slot / 2 == sLone || slot / 2 == sPageWord))
            score += 1;
        if (score >= 1 && score > bestScore) {
            bestScore = score;
            bestSlot = slot;
        }
    }
    return bestSlot;
}

std::vector<std::vector<TCandidate>> AllCandidates(const std::vector<TPart> &parts)
{
    std::vector<std::vector<TCandidate>> candidates(parts.size());
    for (size_t p = 0; p < parts.size(); ++p)
        candidates[p] = PageNumberCandidates(parts[p]);
    return candidates;
}

// Takes each part's printed page number from the best slot.
void FindPageNumbers(std::vector<TPart> &parts)
{
    const std::vector<std::vector<TCandidate>> candidates = AllCandidates(parts);
    double bestScore = 0;
    const int bestSlot = ChooseSlot(parts, candidates, bestScore);
    if (bestSlot < 0)
        return;
    // Each part's value in the slot; a glued number takes the reading that continues the one before.
    std::vector<int> values(parts.size(), 0);
    std::vector<const TCandidate *> chosen(parts.size(), nullptr);
    int previous = 0;
    for (size_t p = 0; p < parts.size(); ++p)
        for (const TCandidate &c : candidates[p]) {
            if (c.Slot != bestSlot)
                continue;
            int value = c.Values.front();
            for (int v : c.Values)
                if (v == previous + 1)
                    value = v;
            values[p] = previous = value;
            chosen[p] = &c;
            break;
        }
    // The longest rising sequence of them is printed; a number out of it is a misprint the sequence replaces.
    std::vector<size_t> tails, before(parts.size(), SIZE_MAX);
    for (size_t p = 0; p < parts.size(); ++p) {
        if (!chosen[p])
            continue;
        auto it =
            std::lower_bound(tails.begin(), tails.end(), values[p], [&](size_t q, int v) { return values[q] < v; });
        if (it != tails.begin())
            before[p] = *(it - 1);
        if (it == tails.end())
            tails.push_back(p);
        else
            *it = p;
    }
    std::vector<bool> keep(parts.size(), false);
    for (size_t p = tails.empty() ? SIZE_MAX : tails.back(); p != SIZE_MAX; p = before[p])
        keep[p] = true;
    const int kind = bestSlot / 2;
    for (size_t p = 0; p < parts.size(); ++p) {
        TPart &part = parts[p];
        if (!keep[p]) {
            if (chosen[p] && kind == sLone)
                part.Roles[chosen[p]->Row] = TPart::rPageNumber;
            continue;
        }
        const TCandidate &c = *chosen[p];
        part.PageNumber = values[p];
        part.Printed = true;
        TSheetRow &row = part.Rows[c.Row];
        size_t words = 0;
        for (const TSheetWord &w : row.Words)
            words += IsDecoration(w.Text) ? 0 : 1;
        if (kind == sLone || (kind == sPageWord && words == 2)) {
            part.Roles[c.Row] = TPart::rPageNumber;
            continue;
        }
        if (kind == sGlued)
            continue;
        // The number goes; the rest of the row may be a header.
        if (c.Suffix) {
            std::string &word = row.Words[c.Word].Text;
            word.erase(word.find_last_not_of("0123456789") + 1);
        } else {
            row.Words.erase(row.Words.begin() + static_cast<long>(c.Word));
            if (kind == sPageWord)
                row.Words.erase(row.Words.begin() + static_cast<long>(c.Word) - 1);
        }
        part.Reads[c.Row] = ReadRow(row);
        part.Reads[c.Row].Number = 0;
        part.Reads[c.Row].TextFirst = 0;
        if (row.Words.empty())
            part.Roles[c.Row] = TPart::rPageNumber;
    }
}

bool IsEdgeRow(const TPart &part, size_t r)
{
    if (!part.HasRun)
        return r < 3 || r + 3 >= part.Rows.size();
    return static_cast<int>(r) < part.FirstNumbered || static_cast<int>(r) > part.LastNumbered;
}

// Rows that stand, but for their numbers, on many pages are headers, footers
// and stamps; a court filing system's stamp goes even where it is not repeated.
void RemoveRepeatedRows(std::vector<TPart> &parts, TInferredLayout &out)
{
    std::map<std::string, int> pagesWith;
    for (const TPart &part : parts) {
        std::set<std::string> seen;
        for (size_t r = 0; r < part.Rows.size(); ++r)
            if (part.Roles[r] == TPart::rText || part.Roles[r] == TPart::rContinuation)
                seen.insert(Shape(part.Rows[r]));
        for (const std::string &s : seen)
            ++pagesWith[s];
    }
    const int threshold = std::max(2, static_cast<int>(std::ceil(parts.size() * 0.4)));
    std::set<std::string> headerSeen, footerSeen;
    for (TPart &part : parts) {
        for (size_t r = 0; r < part.Rows.size(); ++r) {
            if (part.Roles[r] != TPart::rText && part.Roles[r] != TPart::rContinuation)
                continue;
            const TSheetRow &row = part.Rows[r];
            const std::string shape = Shape(row);
            const bool edge = IsEdgeRow(part, r);
            const bool stamp = IsStampRow(row) || (r > 0 && part.Roles[r - 1] == TPart::rStamp &&
                                                   row.Words.size() == 1 && IsDigits(Undecorated(row.Words[0].Text)));
            const bool repeated = parts.size() >= 2 && pagesWith[shape] >= threshold &&
                                  (edge || part.Roles[r] == TPart::rContinuation || !part.HasRun);
            if (!stamp && !repeated)
                continue;
            part.Roles[r] = stamp ? TPart::rStamp : TPart::rRepeated;
            const bool top = !part.HasRun ? r < part.Rows.size() / 2 : static_cast<int>(r) < part.FirstNumbered;
            std::set<std::string> &seen = top ? headerSeen : footerSeen;
            if (seen.insert(shape).second)
                (top ? out.HeaderLines : out.FooterLines)
                    .push_back(RowText(row, row.Words.front().Left, part.Measured));
        }
    }
}

// On a numbered page, text clear below its last line (the reporter's name at
// the foot) and, between two numbered pages, text above the first line (a
// section's running head) is no testimony: a line's overflow stands right
// under it. What stands before the first page may be a title, and stays.
void RemoveEdgeRows(std::vector<TPart> &parts, TInferredLayout &out)
{
    std::set<std::string> seen;
    for (size_t p = 0; p < parts.size(); ++p) {
        TPart &part = parts[p];
        if (!part.HasRun)
            continue;
        const bool afterPage = p > 0 && parts[p - 1].HasRun;
        const double h = LineSpacing(part);
        if (h <= 0)
            continue;
        const double lastY = part.Rows[static_cast<size_t>(part.LastNumbered)].Y;
        for (size_t r = 0; r < part.Rows.size(); ++r) {
            if (part.Roles[r] != TPart::rText)
                continue;
            const bool top = afterPage && static_cast<int>(r) < part.FirstNumbered;
            const bool foot = static_cast<int>(r) > part.LastNumbered && part.Rows[r].Y - lastY > 1.5 * h;
            if (!top && !foot)
                continue;
            part.Roles[r] = TPart::rRepeated;
            const TSheetRow &row = part.Rows[r];
            if (seen.insert(Shape(row)).second)
                (top ? out.HeaderLines : out.FooterLines)
                    .push_back(RowText(row, row.Words.front().Left, part.Measured));
        }
    }
}

bool LooksLikeWordIndex(const TPart &part)
{
    int words = 0, refs = 0;
    for (size_t r = 0; r < part.Rows.size(); ++r) {
        if (part.Roles[r] != TPart::rText)
            continue;
        for (const TSheetWord &w : part.Rows[r].Words) {
            ++words;
            const std::string &t = w.Text;
            const size_t colon = t.find_first_of(":/");
            if (colon != std::string::npos && colon > 0 && colon + 1 < t.size() &&
                std::isdigit(static_cast<unsigned char>(t[0])) &&
                std::isdigit(static_cast<unsigned char>(t[colon + 1])))
                ++refs;
        }
    }
    return words > 0 && refs * 4 >= words;
}

int TextRows(const TPart &part)
{
    int n = 0;
    for (size_t r = 0; r < part.Rows.size(); ++r)
        n += part.Roles[r] == TPart::rText || part.Roles[r] == TPart::rNumbered || part.Roles[r] == TPart::rContinuation
                 ? 1
                 : 0;
    return n;
}

// Which parts are transcript pages, and the numbers of those without a printed one.
void NumberPages(std::vector<TPart> &parts)
{
    for (TPart &part : parts) {
        if (part.HasRun)
            continue;
        if (TextRows(part) == 0) {
            part.Transcript = false;
            part.Why = "a blank sheet";
        } else if (LooksLikeWordIndex(part)) {
            part.Transcript = false;
            part.Why = "a word index";
        }
    }
    int firstPrinted = -1, lastPrinted = -1;
    for (size_t p = 0; p < parts.size(); ++p)
        if (parts[p].Transcript && parts[p].Printed) {
            if (firstPrinted < 0)
                firstPrinted = static_cast<int>(p);
            lastPrinted = static_cast<int>(p);
        }
    if (firstPrinted < 0) {
        int number = 1;
        for (TPart &part : parts)
            if (part.Transcript)
                part.PageNumber = number++;
        return;
    }
    // Before the first printed number: the sequence counts back from it. A
    // sheet there without line numbers is a page only when such sheets fill
    // the numbers before it exactly (a caption and appearances before page 4,
    // not a cover sheet before an excerpt's page 9).
    {
        int number = parts[static_cast<size_t>(firstPrinted)].PageNumber;
        int candidates = 0;
        for (int p = 0; p < firstPrinted; ++p)
            candidates += parts[static_cast<size_t>(p)].Transcript ? 1 : 0;
        if (candidates != number - 1)
            for (int p = 0; p < firstPrinted; ++p) {
                TPart &part = parts[static_cast<size_t>(p)];
                if (part.Transcript && !part.HasRun) {
                    part.Transcript = false;
                    part.Why = "a sheet before the transcript";
                }
            }
        for (int p = firstPrinted - 1; p >= 0; --p) {
            TPart &part = parts[static_cast<size_t>(p)];
            if (!part.Transcript)
                continue;
            if (number - 1 < 1) {
                part.Transcript = false;
                part.Why = "a sheet before page 1";
                continue;
            }
            if (!part.HasRun && p == 0 && TextRows(part) <= 3) {
                part.Transcript = false;
                part.Why = "a cover sheet";
                continue;
            }
            part.PageNumber = --number;
        }
    }
    // Between printed numbers: unnumbered pages fill the room the numbers leave.
    for (int p = firstPrinted + 1; p <= lastPrinted; ++p) {
        if (parts[static_cast<size_t>(p)].Printed || !parts[static_cast<size_t>(p)].Transcript)
            continue;
        int prev = p - 1;
        while (!parts[static_cast<size_t>(prev)].Transcript)
            --prev;
        int next = p + 1;
        while (!parts[static_cast<size_t>(next)].Printed || !parts[static_cast<size_t>(next)].Transcript)
            ++next;
        int unnumbered = 0;
        for (int q = p; q < next; ++q)
            unnumbered += parts[static_cast<size_t>(q)].Transcript ? 1 : 0;
        const int room = parts[static_cast<size_t>(next)].PageNumber - parts[static_cast<size_t>(prev)].PageNumber - 1;
        TPart &part = parts[static_cast<size_t>(p)];
        if (room >= unnumbered || part.HasRun) {
            part.PageNumber = parts[static_cast<size_t>(prev)].PageNumber + 1;
        } else {
            part.Transcript = false;
            part.Why = "a sheet between pages " + std::to_string(parts[static_cast<size_t>(prev)].PageNumber) +
                       " and " + std::to_string(parts[static_cast<size_t>(next)].PageNumber);
        }
    }
    // After the last printed number: pages that carry line numbers go on the sequence.
    int number = parts[static_cast<size_t>(lastPrinted)].PageNumber;
    for (size_t p = static_cast<size_t>(lastPrinted) + 1; p < parts.size(); ++p) {
        TPart &part = parts[p];
        if (!part.Transcript)
            continue;
        if (part.HasRun) {
            part.PageNumber = ++number;
        } else {
            part.Transcript = false;
            part.Why = "a sheet after the transcript";
        }
    }
    // Numbers only rise.
    int previous = 0;
    for (TPart &part : parts) {
        if (!part.Transcript)
            continue;
        if (part.PageNumber <= previous) {
            part.PageNumber = previous + 1;
            part.Printed = false;
        }
        previous = part.PageNumber;
    }
}

// The rows the extraction split off each row, by the row they join.
std::vector<std::vector<size_t>> MergedRows(const TPart &part)
{
    std::vector<std::vector<size_t>> merged(part.Rows.size());
    for (size_t m = 0; m < part.Rows.size(); ++m)
        if (part.MergedInto[m] >= 0)
            merged[static_cast<size_t>(part.MergedInto[m])].push_back(m);
    return merged;
}

std::string LineText(const TPart &part, const std::vector<std::vector<size_t>> &merged, size_t r, double from)
{
    const TRead &read = part.Reads[r];
    TSheetRow text;
    text.Y = part.Rows[r].Y;
    const auto &words = part.Rows[r].Words;
    const size_t first = read.Late && part.Roles[r] != TPart::rNumbered ? 0 : read.TextFirst;
    for (size_t i = first; i < read.TextEnd && i < words.size(); ++i)
        text.Words.push_back(words[i]);
    for (size_t m : merged[r])
        for (size_t i = part.Reads[m].TextFirst; i < part.Reads[m].TextEnd; ++i)
            text.Words.push_back(part.Rows[m].Words[i]);
    std::stable_sort(text.Words.begin(), text.Words.end(),
                     [](const TSheetWord &a, const TSheetWord &b) { return a.Left < b.Left; });
    if (text.Words.empty())
        return {};
    // Overflow before the number pushed the row right: its text starts at the text column.
    if (read.Late && first > 0)
        from = text.Words.front().Left;
    return RowText(text, std::min(from, text.Words.front().Left), part.Measured);
}

void Emit(const std::vector<TPart> &parts, TInferredLayout &out)
{
    int previousPrinted = 0;
    for (const TPart &part : parts) {
        for (size_t r = 0; r < part.Rows.size(); ++r)
            if (part.Roles[r] != TPart::rText)
                ++out.ExplainedRows;
        out.Rows += static_cast<int>(part.Rows.size());
        if (!part.Transcript) {
            out.LeftOut.push_back({part.SourcePage, part.Why});
            out.ExplainedRows += static_cast<int>(std::count(part.Roles.begin(), part.Roles.end(), TPart::rText));
            continue;
        }
        TInferredPage &page = out.Pages.emplace_back();
        page.PageNumber = part.PageNumber;
        page.Printed = part.Printed;
        page.SourcePage = part.SourcePage;
        page.Numbered = part.HasRun;
        if (part.Printed) {
            // Pages rise, so a page between the two would stand just before this one.
            if (previousPrinted > 0 && part.PageNumber > previousPrinted + 1 &&
                out.Pages[out.Pages.size() - 2].PageNumber == previousPrinted)
                out.Gaps.emplace_back(previousPrinted, part.PageNumber);
            previousPrinted = part.PageNumber;
        }
        // The text column: where the numbered rows' text begins.
        double from = 1e18;
        for (size_t r = 0; r < part.Rows.size(); ++r)
            if ((part.Roles[r] == TPart::rNumbered || (!part.HasRun && part.Roles[r] == TPart::rText)) &&
                part.Reads[r].TextFirst < part.Reads[r].TextEnd)
                from = std::min(from, part.Rows[r].Words[part.Reads[r].TextFirst].Left);
        if (from > 1e17)
            from = 0;
        const std::vector<std::vector<size_t>> merged = MergedRows(part);
        int position = 0;
        for (size_t r = 0; r < part.Rows.size(); ++r) {
            switch (part.Roles[r]) {
            case TPart::rNumbered:
                out.NumberedRows += part.Reads[r].Number != 0 ? 1 : 0;
                if (part.Reads[r].Late && !page.Lines.empty())
                    for (size_t i = 0; i + 1 < part.Reads[r].TextFirst; ++i)
                        page.Lines.back().Text += ' ' + part.Rows[r].Words[i].Text;
                page.Lines.push_back({LineText(part, merged, r, from), part.Numbers[r]});
                break;
            case TPart::rContinuation:
            case TPart::rText: {
                std::string text = LineText(part, merged, r, from);
                if (part.HasRun || part.Roles[r] == TPart::rContinuation) {
                    if (!text.empty())
                        page.Lines.push_back({std::move(text), 0});
                } else {
                    page.Lines.push_back({std::move(text), ++position});
                }
                break;
            }
            default:
                break;
            }
        }
    }
}

} // namespace

bool IsTimeStampWord(const std::string &word)
{
    // h:mm, hh:mm, h:mm:ss, hh:mm:ss, then an optional am/pm glued on.
    size_t i = 0;
    auto digits = [&](size_t min, size_t max) {
        size_t n = 0;
        while (i < word.size() && n < max && word[i] >= '0' && word[i] <= '9') {
            ++i;
            ++n;
        }
        return n >= min;
    };
    if (!digits(1, 2) || i >= word.size() || word[i] != ':')
        return false;
    const int hour = std::atoi(word.c_str());
    ++i;
    const size_t minuteAt = i;
    if (!digits(2, 2) || std::atoi(word.c_str() + minuteAt) > 59 || hour > 24)
        return false;
    if (i < word.size() && word[i] == ':') {
        ++i;
        const size_t secondAt = i;
        if (!digits(2, 2) || std::atoi(word.c_str() + secondAt) > 59)
            return false;
    }
    if (i == word.size())
        return true;
    const std::string rest = LowerCaseAscii(word.substr(i));
    return rest == "am" || rest == "pm" || rest == "a" || rest == "p" || rest == "a.m." || rest == "p.m.";
}

TInferredLayout InferLayout(const std::vector<TSheet> &sheets, int linesPerPage)
{
    TInferredLayout out;
    bool measured = false;
    for (const TSheet &sheet : sheets)
        for (const TSheetRow &row : sheet.Rows)
            measured = measured || row.Y != std::floor(row.Y);
    // Rows between two pages on one sheet go where the page numbers fit best.
    std::vector<TPart> parts;
    double bestScore = -1;
    int bestLinesPerPage = 0;
    for (TGapRows gap : {gMiddle, gPrevious, gNext}) {
        bool gapSeen = false;
        std::vector<TPart> tried = PartsOf(sheets, gap, gapSeen);
        std::map<int, int> lastNumbers;
        for (TPart &part : tried) {
            FindRun(part);
            if (part.HasRun)
                ++lastNumbers[part.LastNumber];
        }
        int lines = linesPerPage;
        if (lines <= 0) {
            int most = 0;
            for (const auto &[n, count] : lastNumbers)
                if (count > most) {
                    most = count;
                    lines = n;
                }
        }
        if (lines <= 0)
            lines = 25;
        for (TPart &part : tried)
            PlaceRows(part, lines, measured);
        double score = 0;
        ChooseSlot(tried, AllCandidates(tried), score);
        if (score > bestScore + 1e-9) {
            bestScore = score;
            bestLinesPerPage = lines;
            parts = std::move(tried);
        }
        if (!gapSeen)
            break;
    }
    out.LinesPerPage = bestLinesPerPage;
    for (TPart &part : parts)
        part.Measured = measured;
    FindPageNumbers(parts);
    RemoveRepeatedRows(parts, out);
    RemoveEdgeRows(parts, out);
    NumberPages(parts);
    Emit(parts, out);
    return out;
}

} // namespace lintara
