// The concordance of a transcript: every word the index holds for it, in
// alphabetical order (numbers after words), each with the page:line of every
// line it stands on, as court reporters bind it at the back of a transcript.
#pragma once

#include <string>
#include <vector>

namespace lintara {

class TDataModule_Lintara;
class TTranscriptData;

struct TConcordanceRef {
    int Page = 0;
    int Line = 0;
    bool operator==(const TConcordanceRef &) const = default;
};

struct TConcordanceEntry {
    std::string Word;
    std::vector<TConcordanceRef> Refs; // in transcript order, a line once
};

struct TConcordance {
    std::string TranscriptName;
    std::vector<TConcordanceEntry> Entries;
};

// The words are cut as the index cuts them (lower case, at most 30
// characters); the ignored words are left out.
TConcordance BuildConcordance(const TTranscriptData &data, const std::vector<std::string> &ignoreWords);

// The transcripts of the case (all of them when ids is empty), in the order of
// the transcript list, each with the case's ignore list.
std::vector<TConcordance> BuildCaseConcordance(TDataModule_Lintara &dm, const std::vector<int> &ids);

// "12:4, 12:19, 48:7".
std::string FormatConcordanceRefs(const std::vector<TConcordanceRef> &refs);

// Words before numbers; words by their text, numbers by value.
bool ConcordanceWordLess(const std::string &a, const std::string &b);

} // namespace lintara
