#include "index/UnitCode_Concordance.h"

#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>

namespace lintara {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The page:line a line is cited by: its own number, or that of the numbered line above it.
TConcordanceRef RefOfLine(const TTranscriptData &data, int lineIndex)
{
    TConcordanceRef ref;
    ref.Page = data.PageNumOfLine(lineIndex);
    try {
        ref.Line = data.LineNumOf(lineIndex);
    } catch (const std::exception &) {
        // A line number that is not a number: the line's place on its page.
        ref.Line = lineIndex - data.FirstLineOfPage(data.PageIndexOfLine(lineIndex)) + 1;
    }
    return ref;
}

} // namespace

bool ConcordanceWordLess(const std::string &a, const std::string &b)
{
    const bool na = !a.empty() && IsDigit(a[0]);
    const bool nb = !b.empty() && IsDigit(b[0]);
    if (na != nb)
        return nb;
    if (na) {
        // By the value of the leading digits (leading zeros aside), then by the whole text.
        auto digits = [](const std::string &s) {
            size_t end = 0;
            while (end < s.size() && IsDigit(s[end]))
                ++end;
            size_t start = 0;
            while (start < end && s[start] == '0')
                ++start;
            return std::string_view(s).substr(start, end - start);
        };
        const std::string_view da = digits(a), db = digits(b);
        if (da.size() != db.size())
            return da.size() < db.size();
        if (da != db)
            return da < db;
    }
    // The words are lower case already; byte order is code-point order.
    return a < b;
}

TConcordance BuildConcordance(const TTranscriptData &data, const std::vector<std::string> &ignoreWords)
{
    TTranscriptIndexer indexer;
    indexer.SetIgnoreWords(ignoreWords);
    int wordCounter = 0;
    for (int l = 0; l < data.LineCount(); ++l)
        indexer.ExtractWords(data.LineText(l), l, wordCounter);

    const TWordDataList &list = indexer.WordDataList();
    // Occurrences grouped by word number, in line order within a word.
    std::vector<std::vector<int>> lines(static_cast<size_t>(list.WordCount()));
    for (const TWordData &w : list.ItemVector()) {
        auto &of = lines[w.WordNo];
        if (of.empty() || of.back() != w.TranscriptLineID)
            of.push_back(w.TranscriptLineID);
    }
    TConcordance result;
    result.TranscriptName = data.Name();
    result.Entries.reserve(lines.size());
    for (std::uint32_t no = 0; no < lines.size(); ++no) {
        TConcordanceEntry entry;
        entry.Word = list.Words(no);
        for (int line : lines[no]) {
            const TConcordanceRef ref = RefOfLine(data, line);
            // Unnumbered lines cite the numbered line above: one reference for them all.
            if (entry.Refs.empty() || !(entry.Refs.back() == ref))
                entry.Refs.push_back(ref);
        }
        result.Entries.push_back(std::move(entry));
    }
    std::sort(result.Entries.begin(), result.Entries.end(), [](const TConcordanceEntry &a, const TConcordanceEntry &b) {
        return ConcordanceWordLess(a.Word, b.Word);
    });
    return result;
}

std::vector<TConcordance> BuildCaseConcordance(TDataModule_Lintara &dm, const std::vector<int> &ids)
{
    const std::vector<std::string> ignoreWords = LoadIgnoreWords(dm);
    TTranscriptList &list = dm.TranscriptList();
    if (list.NeedsRefresh())
        list.Load();
    std::vector<TConcordance> result;
    for (int i = 0; i < list.Count(); ++i) {
        const int id = list.IDs(i);
        if (!ids.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
            continue;
        TTranscriptData data;
        data.SetTranscriptID(id);
        if (!dm.LoadTranscript(data))
            continue;
        result.push_back(BuildConcordance(data, ignoreWords));
    }
    return result;
}

std::string FormatConcordanceRefs(const std::vector<TConcordanceRef> &refs)
{
    std::string text;
    for (const TConcordanceRef &ref : refs) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(ref.Page) + ":" + std::to_string(ref.Line);
    }
    return text;
}

} // namespace lintara
