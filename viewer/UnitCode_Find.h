// The find-in-transcripts state shared by the Find dialog and the find
// commands, its messages, and the order in which a search walks the case's
// transcripts.
#pragma once

#include <string>
#include <vector>

namespace lintara {

struct TFindState {
    std::string FindText;
    bool MatchCase = false;
    bool WholeWord = false;
    // Where the next search starts, or -1 when it is a new one.
    int SearchPosition = -1;
    // The transcript at which a search through all transcripts ends, or -1.
    int StopTranscriptID = -1;
    // The text and the options stay for the life of the program.
    void Reset()
    {
        SearchPosition = -1;
        StopTranscriptID = -1;
    }
};

inline constexpr const char *kFinishedThisTranscript = "Lintara has finished searching this transcript.";
inline constexpr const char *kFinishedAllTranscripts = "Lintara has finished searching all transcripts.";
inline constexpr const char *kSearchNextTranscript =
    "Lintara has finished searching this transcript.\nDo you want to search the next transcript?";

// The transcript listed just before the current one (the last one when the
// current one is first, or is not listed); -1 when the list holds at most one.
int StopTranscriptOf(const std::vector<int> &order, int currentID);
// The transcript listed after the current one (the first after the last); -1
// for an empty list.
int NextTranscriptOf(const std::vector<int> &order, int currentID);

} // namespace lintara
