#include "import/UnitCode_Reanchor.h"

#include "corvane/UnitCode_Corvane.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_Citation.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace lintara {

const char *ReanchorOutcomeName(TReanchorOutcome outcome)
{
    switch (outcome) {
    case TReanchorOutcome::Unchanged:
        return "unchanged";
    case TReanchorOutcome::Moved:
        return "moved";
    case TReanchorOutcome::Changed:
        return "changed";
    case TReanchorOutcome::Lost:
        return "lost";
    }
    return "";
}

int TReanchorReport::Count(TReanchorOutcome outcome) const
{
    return static_cast<int>(
        std::count_if(Highlights.begin(), Highlights.end(), [&](const auto &h) { return h.Outcome == outcome; }));
}

namespace {

using THash = std::uint64_t;

bool IsWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

THash HashStep(THash h, unsigned char c)
{
    return (h ^ c) * 1099511628211ULL;
}

// The words of a transcript, in reading order, with the row each comes from.
// A word is compared by the hash of its letters and digits, a-z folded, so
// punctuation, spacing and line breaks do not count.
struct TWordStream {
    std::vector<THash> Words;
    std::vector<int> RowOfWord;
    std::vector<int> FirstWordOfRow; // one more entry than rows: the end
    std::vector<THash> RowKey;       // the hash of the row's words; 0 for a row without words

    explicit TWordStream(const TTranscriptData &data)
    {
        const int rows = data.LineCount();
        FirstWordOfRow.reserve(rows + 1);
        RowKey.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            FirstWordOfRow.push_back(static_cast<int>(Words.size()));
            const std::string &text = data.LineText(r);
            THash row = 14695981039346656037ULL;
            bool any = false;
            for (size_t i = 0; i < text.size();) {
                if (!IsWordByte(static_cast<unsigned char>(text[i]))) {
                    ++i;
                    continue;
                }
                THash word = 14695981039346656037ULL;
                for (; i < text.size() && IsWordByte(static_cast<unsigned char>(text[i])); ++i) {
                    unsigned char c = static_cast<unsigned char>(text[i]);
                    word = HashStep(word, c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                }
                Words.push_back(word);
                RowOfWord.push_back(r);
                row = HashStep(row * 31 + word, ' ');
                any = true;
            }
            RowKey.push_back(any ? row | 1 : 0);
        }
        FirstWordOfRow.push_back(static_cast<int>(Words.size()));
    }
    int WordCount(int row) const { return FirstWordOfRow[row + 1] - FirstWordOfRow[row]; }
};

// The pairs of a longest common subsequence of two sequences, in order
// (Myers' bisection, linear space). A part that needs more than kMaxEdits
// edits is taken as having nothing in common: two transcripts that far apart
// have no highlight worth moving in it, and the cost stays bounded.
class TSequenceMatcher {
public:
    TSequenceMatcher(const std::vector<THash> &a, const std::vector<THash> &b,
                     std::vector<std::pair<int, int>> &matches)
        : m_a(a), m_b(b), m_out(matches)
    {}
    void Match(int a0, int a1, int b0, int b1)
    {
        while (a0 < a1 && b0 < b1 && m_a[a0] == m_b[b0])
            m_out.emplace_back(a0++, b0++);
        int common = 0;
        while (a1 > a0 && b1 > b0 && m_a[a1 - 1] == m_b[b1 - 1]) {
            --a1;
            --b1;
            ++common;
        }
        if (a0 < a1 && b0 < b1) {
            int x = 0, y = 0;
            if (Bisect(a0, a1, b0, b1, x, y)) {
                Match(a0, x, b0, y);
                Match(x, a1, y, b1);
            }
        }
        for (int k = 0; k < common; ++k)
            m_out.emplace_back(a1 + k, b1 + k);
    }

private:
    static constexpr int kMaxEdits = 4000;

    // The middle of a shortest edit path between a[a0, a1) and b[b0, b1), as
    // the split point (x, y); false when there is no common element within the bound.
    bool Bisect(int a0, int a1, int b0, int b1, int &splitX, int &splitY)
    {
        const int n = a1 - a0, m = b1 - b0;
        const int maxD = std::min((n + m + 1) / 2, kMaxEdits);
        const int offset = maxD + 1;
        const int length = 2 * maxD + 3;
        m_v1.assign(length, -1);
        m_v2.assign(length, -1);
        m_v1[offset + 1] = 0;
        m_v2[offset + 1] = 0;
        const int delta = n - m;
        const bool front = (delta % 2) != 0;
        int k1start = 0, k1end = 0, k2start = 0, k2end = 0;
        for (int d = 0; d < maxD; ++d) {
            for (int k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                const int k1o = offset + k1;
                int x1 = (k1 == -d || (k1 != d && m_v1[k1o - 1] < m_v1[k1o + 1])) ? m_v1[k1o + 1] : m_v1[k1o - 1] + 1;
                int y1 = x1 - k1;
                while (x1 < n && y1 < m && m_a[a0 + x1] == m_b[b0 + y1]) {
                    ++x1;
                    ++y1;
                }
                m_v1[k1o] = x1;
                if (x1 > n) {
                    k1end += 2;
                } else if (y1 > m) {
                    k1start += 2;
                } else if (front) {
                    const int k2o = offset + delta - k1;
                    if (k2o >= 0 && k2o < length && m_v2[k2o] != -1 && x1 >= n - m_v2[k2o]) {
                        splitX = a0 + x1;
                        splitY = b0 + y1;
                        return true;
                    }
                }
            }
            for (int k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                const int k2o = offset + k2;
                int x2 = (k2 == -d || (k2 != d && m_v2[k2o - 1] < m_v2[k2o + 1])) ? m_v2[k2o + 1] : m_v2[k2o - 1] + 1;
                int y2 = x2 - k2;
                while (x2 < n && y2 < m && m_a[a1 - x2 - 1] == m_b[b1 - y2 - 1]) {
                    ++x2;
                    ++y2;
                }
                m_v2[k2o] = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!front) {
                    const int k1o = offset + delta - k2;
                    if (k1o >= 0 && k1o < length && m_v1[k1o] != -1) {
                        const int x1 = m_v1[k1o];
                        const int y1 = offset + x1 - k1o;
                        if (x1 >= n - x2) {
                            splitX = a0 + x1;
                            splitY = b0 + y1;
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    const std::vector<THash> &m_a, &m_b;
    std::vector<std::pair<int, int>> &m_out;
    std::vector<int> m_v1, m_v2;
};

// For each word of the old stream, the word of the new stream it became (-1:
// gone). Rows are aligned first, by their words, which keeps the work small and
// the matches sensible; the words of the rows between two aligned rows (a
// re-wrapped paragraph, an edited answer) are then aligned word by word.
std::vector<int> AlignWords(const TWordStream &from, const TWordStream &to)
{
    std::vector<int> result(from.Words.size(), -1);
    auto rowsWithWords = [](const TWordStream &s, std::vector<THash> &keys, std::vector<int> &rows) {
        for (int r = 0; r < static_cast<int>(s.RowKey.size()); ++r)
            if (s.RowKey[r] != 0) {
                keys.push_back(s.RowKey[r]);
                rows.push_back(r);
            }
    };
    std::vector<THash> fromKeys, toKeys;
    std::vector<int> fromRows, toRows;
    rowsWithWords(from, fromKeys, fromRows);
    rowsWithWords(to, toKeys, toRows);
    std::vector<std::pair<int, int>> rowMatches;
    TSequenceMatcher(fromKeys, toKeys, rowMatches)
        .Match(0, static_cast<int>(fromKeys.size()), 0, static_cast<int>(toKeys.size()));

    auto alignGap = [&](int fromWord0, int fromWord1, int toWord0, int toWord1) {
        if (fromWord0 >= fromWord1 || toWord0 >= toWord1)
            return;
        std::vector<std::pair<int, int>> wordMatches;
        TSequenceMatcher(from.Words, to.Words, wordMatches).Match(fromWord0, fromWord1, toWord0, toWord1);
        for (auto [i, j] : wordMatches)
            result[i] = j;
    };
    int fromWord = 0, toWord = 0; // the first words after the last aligned row
    for (auto [fi, ti] : rowMatches) {
        const int fr = fromRows[fi], tr = toRows[ti];
        const int fw = from.FirstWordOfRow[fr], tw = to.FirstWordOfRow[tr];
        alignGap(fromWord, fw, toWord, tw);
        const int count = from.WordCount(fr);
        if (count == to.WordCount(tr)) {
            for (int k = 0; k < count; ++k)
                result[fw + k] = tw + k;
        } else {
            // Equal keys with other word counts: a hash collision; align the two rows' words.
            alignGap(fw, fw + count, tw, tw + to.WordCount(tr));
        }
        fromWord = from.FirstWordOfRow[fr + 1];
        toWord = to.FirstWordOfRow[tr + 1];
    }
    alignGap(fromWord, static_cast<int>(from.Words.size()), toWord, static_cast<int>(to.Words.size()));
    return result;
}

std::string RowsText(const TTranscriptData &data, int first, int last)
{
    std::string text;
    for (int r = first; r <= last; ++r) {
        std::string line = Trim(data.LineText(r));
        if (line.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += line;
    }
    return text;
}

} // namespace

std::vector<TReanchoredHighlight> ReanchorHighlights(const TTranscriptData &oldData, const TTranscriptData &newData,
                                                     const std::vector<TFactHighlight> &highlights)
{
    const TWordStream from(oldData), to(newData);
    const std::vector<int> wordMap = AlignWords(from, to);
    std::vector<TReanchoredHighlight> result;
    result.reserve(highlights.size());
    for (const TFactHighlight &h : highlights) {
        TReanchoredHighlight r;
        r.HighlightID = h.HighlightID;
        r.Old = {h.PageStart, h.LineStart, h.PageEnd, h.LineEnd};
        r.New = r.Old;
        int first = oldData.LineIndexOf(h.PageStart, h.LineStart, true);
        int last = oldData.LineIndexOf(h.PageEnd, h.LineEnd, false);
        if (first < 0 || last < 0) {
            result.push_back(std::move(r)); // its lines were not in the old version either
            continue;
        }
        if (last < first)
            std::swap(first, last);
        r.OldText = RowsText(oldData, first, last);
        const int w0 = from.FirstWordOfRow[first], w1 = from.FirstWordOfRow[last + 1];
        int matched = 0, lowest = -1, highest = -1;
        for (int w = w0; w < w1; ++w) {
            const int mapped = wordMap[w];
            if (mapped < 0)
                continue;
            ++matched;
            lowest = lowest < 0 ? mapped : std::min(lowest, mapped);
            highest = std::max(highest, mapped);
        }
        const int words = w1 - w0;
        // Under half of its words left: the passage is gone, not edited.
        if (words == 0 || matched * 2 < words) {
            result.push_back(std::move(r));
            continue;
        }
        const int newFirst = to.RowOfWord[lowest], newLast = to.RowOfWord[highest];
        r.New = PageLineRangeOf(newData, newFirst, newLast);
        r.NewText = RowsText(newData, newFirst, newLast);
        const bool sameWords = matched == words && highest - lowest + 1 == words;
        if (!sameWords)
            r.Outcome = TReanchorOutcome::Changed;
        else if (r.New.PageStart == r.Old.PageStart && r.New.LineStart == r.Old.LineStart &&
                 r.New.PageEnd == r.Old.PageEnd && r.New.LineEnd == r.Old.LineEnd)
            r.Outcome = TReanchorOutcome::Unchanged;
        else
            r.Outcome = TReanchorOutcome::Moved;
        result.push_back(std::move(r));
    }
    return result;
}

void StoreReanchoredHighlights(TDataModule_Lintara &dm, const TReanchorReport &report)
{
    std::vector<TFactHighlight> moved;
    for (const TReanchoredHighlight &h : report.Highlights)
        if (h.Outcome == TReanchorOutcome::Moved || h.Outcome == TReanchorOutcome::Changed) {
            TFactHighlight f;
            f.HighlightID = h.HighlightID;
            f.PageStart = h.New.PageStart;
            f.LineStart = h.New.LineStart;
            f.PageEnd = h.New.PageEnd;
            f.LineEnd = h.New.LineEnd;
            moved.push_back(f);
        }
    dm.MoveHighlights(moved);
    std::vector<int> lost, found;
    for (const TReanchoredHighlight &h : report.Highlights)
        (h.Outcome == TReanchorOutcome::Lost ? lost : found).push_back(h.HighlightID);
    dm.MarkHighlightsTextLost(lost, found);
}

void UpdateReanchoredFacts(ICorvane &corvane, const std::string &citeName, TReanchorReport &report)
{
    for (TReanchoredHighlight &h : report.Highlights) {
        if (h.Outcome != TReanchorOutcome::Moved && h.Outcome != TReanchorOutcome::Changed)
            continue;
        try {
            h.FactUpdated =
                corvane.UpdateFactSource(LinkedApplicationIdentity(), h.HighlightID, FactCitation(citeName, h.New));
        } catch (const Exception &e) {
            // Corvane not installed or its case not reachable: the rest would fail the same way.
            report.FactError = e.what();
            return;
        }
    }
}

} // namespace lintara
