/*
 * Reads facts about a case through the session's connection, for callers that report on it. Each
 * reader prepares its own statement, steps it, and copies the columns into the header's plain
 * structs by position, so each Select list and its field assignments must stay in the same order.
 * Every query that reads transcripts leaves out those whose Signature equals kIncompleteSignature.
 */
#include "store/UnitCode_CaseInventory.h"

#include "store/UnitCode_Database.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <cstdlib>

namespace lintara {

std::optional<TCaseInfo> ReadCaseInfo(TDataModule_Lintara &dm)
{
    TCaseInfo info;
    {
        // The row's read lock goes before the count below asks for its own.
        TStatement st(dm.Connection(), "Select CaseID, VersionMajor, VersionMinor, VersionBuild, TranscriptCtr, "
                                       "WordListCtr From CaseData");
        if (!st.Step())
            return std::nullopt;
        info.CaseID = st.Int(0);
        info.VersionMajor = st.Int(1);
        info.VersionMinor = st.Int(2);
        info.VersionBuild = st.Int(3);
        info.TranscriptCtr = st.Int(4);
        info.WordListCtr = st.Int(5);
    }
    // Transcripts carrying kIncompleteSignature are not counted, which matches the filter in the
    // other readers. As a result, TranscriptCount can be lower than the number of Transcript rows.
    info.TranscriptCount = dm.SelectInteger(std::string("Select Count(*) From Transcript Where Signature <> '") +
                                            kIncompleteSignature + "'");
    return info;
}

std::vector<TTranscriptSummary> ListTranscriptSummaries(TDataModule_Lintara &dm)
{
    // The left join keeps a transcript that has no lines: Count(L.TranscriptLineID) counts only
    // joined rows, so it gives 0 there. Group By yields exactly one row per transcript.
    TStatement st(dm.Connection(),
                  "Select T.TranscriptID, T.Name, T.Signature, Count(L.TranscriptLineID), Count(Distinct L.PageNum), "
                  "Min(L.PageNum) From Transcript T Left Join TranscriptLine L On L.TranscriptID = T.TranscriptID "
                  "Where T.Signature <> :Incomplete Group By T.TranscriptID Order By T.Name");
    st.Bind("Incomplete", kIncompleteSignature);
    std::vector<TTranscriptSummary> list;
    while (st.Step()) {
        TTranscriptSummary t;
        t.TranscriptID = st.Int(0);
        t.Name = st.Text(1);
        t.Signature = st.Text(2);
        t.LineCount = st.Int(3);
        t.PageCount = st.Int(4);
        t.FirstPageNumber = st.Int(5);
        list.push_back(std::move(t));
    }
    return list;
}

int FindTranscriptByIDOrName(TDataModule_Lintara &dm, const std::string &key)
{
    char *end = nullptr;
    // An example: for key "12", end stops at the terminator, so it counts as a number; for "12a",
    // end stops at 'a', so it does not. For " 12", strtol skips the leading space and reads 12.
    const long id = std::strtol(key.c_str(), &end, 10);
    const bool isNumber = !key.empty() && end && *end == '\0';
    TStatement st(dm.Connection(), "Select TranscriptID From Transcript Where (TranscriptID = :ID Or Name = :Name) "
                                   "And Signature <> :Incomplete");
    st.Bind("Incomplete", kIncompleteSignature);
    // When key is not a number, 0 is bound as the ID, so only the Name test can pick the row.
    st.Bind("ID", isNumber ? static_cast<int>(id) : 0);
    st.Bind("Name", key);
    return st.Step() ? st.Int(0) : 0;
}

TWordIndexSize ReadWordIndexSize(TDataModule_Lintara &dm)
{
    // These are two separate counts: the distinct words, and their occurrences.
    return {dm.SelectInteger("Select Count(*) From WordList"), dm.SelectInteger("Select Count(*) From WordIndex")};
}

} // namespace lintara
