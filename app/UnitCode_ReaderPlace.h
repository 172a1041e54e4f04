// The reader's place in the open case: the transcript on show, the rows in
// view and the selection, and the current search with the hit chosen in its
// results. The main window takes it before anything reloads the lists or the
// case (another program's change, a rename, an import, the maintenance
// commands) and gives it back afterwards.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lintara {

class TDatabase;
struct TSearchCriteria;

// A search's criteria by word text: rebuilding the index gives every word a new ID.
struct TSearchByWords {
    std::vector<std::string> AllWords;
    std::vector<std::string> AnyWords;
    std::vector<std::string> NotWords;
    std::vector<std::string> PhraseWords;
    std::vector<std::string> NearWords;
    std::vector<std::string> PhraseTexts;
    std::vector<int> Transcripts;
    int NearDistance = 0;
    bool operator==(const TSearchByWords &) const = default;
};

// A hit of the results pane by where it lies; Page 0: the transcript's own node.
struct THitPlace {
    int TranscriptID = 0;
    int Page = 0;
    int Line = 0;
    int LinePos = 0;
    bool operator==(const THitPlace &) const = default;
};

struct TReaderPlace {
    int TranscriptID = 0; // 0: none on show
    int TopRow = 0;
    int SelStart = 0; // positions in the viewer's text
    int SelEnd = 0;
    std::optional<TSearchByWords> Search; // none: no search had run
    bool ResultsShown = false;            // the results pane was the task pane on show
    std::optional<THitPlace> Hit;         // the node chosen in the results pane
};

// The words of the criteria as the case's word list spells them.
TSearchByWords WordsOfCriteria(TDatabase &db, const TSearchCriteria &criteria);
// The criteria again, with the word IDs the case has now: a word no longer
// indexed is left out, and so is a transcript no longer in the case. False
// when nothing is left to search for.
bool CriteriaOfWords(TDatabase &db, const TSearchByWords &words, TSearchCriteria &criteria);

} // namespace lintara
