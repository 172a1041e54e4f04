// What a case holds, read in one place for the tools that report on it: its
// identity and change counters, its transcripts with their sizes, the size of
// its word index. Each reader is one query on the open case.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lintara {

class TDataModule_Lintara;

// The case's row of CaseData and the number of stored transcripts.
struct TCaseInfo {
    int CaseID = 0;
    int VersionMajor = 0;
    int VersionMinor = 0;
    int VersionBuild = 0;
    int TranscriptCtr = 0;
    int WordListCtr = 0;
    int TranscriptCount = 0;
};

// A stored transcript with the size of its text, counted from its lines.
struct TTranscriptSummary {
    int TranscriptID = 0;
    std::string Name;
    std::string Signature;
    int LineCount = 0;
    int PageCount = 0;
    int FirstPageNumber = 0; // 0 for a transcript without lines
};

struct TWordIndexSize {
    int Words = 0;   // entries of the word list
    int Entries = 0; // rows of the word index (one per word occurrence)
};

// Nothing when the file has no CaseData row.
std::optional<TCaseInfo> ReadCaseInfo(TDataModule_Lintara &dm);

// Every stored transcript, in name order (names ignore case).
std::vector<TTranscriptSummary> ListTranscriptSummaries(TDataModule_Lintara &dm);

// The transcript whose ID is the number in key, or whose name is key (ignoring
// case); 0 when there is none.
int FindTranscriptByIDOrName(TDataModule_Lintara &dm, const std::string &key);

TWordIndexSize ReadWordIndexSize(TDataModule_Lintara &dm);

} // namespace lintara
