// Moving highlights with their text when a transcript is replaced by a new
// version of it: the old and the new lines are aligned by their words, each
// highlight goes to the range its words now occupy, and the source of its
// linked Corvane fact follows.
#pragma once

#include "store/UnitCode_TranscriptData.h"

#include <string>
#include <vector>

namespace lintara {

class ICorvane;
class TDataModule_Lintara;
struct TFactHighlight;

enum class TReanchorOutcome {
    Unchanged, // same text at the same page and lines
    Moved,     // same text at other page and lines
    Changed,   // most of its words found, but its text differs
    Lost       // its text is no longer there: kept where it was
};
const char *ReanchorOutcomeName(TReanchorOutcome outcome);

struct TReanchoredHighlight {
    int HighlightID = 0;
    TReanchorOutcome Outcome = TReanchorOutcome::Lost;
    TPageLineRange Old, New; // New equals Old for a lost highlight
    std::string OldText, NewText;
    bool FactUpdated = false; // its Corvane fact's source now names New
};

struct TReanchorReport {
    std::vector<TReanchoredHighlight> Highlights;
    // Why the facts' sources were not updated (empty when they were or none was linked).
    std::string FactError;
    int Count(TReanchorOutcome outcome) const;
};

// Where each highlight's text lies in the new version. Nothing is stored.
std::vector<TReanchoredHighlight> ReanchorHighlights(const TTranscriptData &oldData, const TTranscriptData &newData,
                                                     const std::vector<TFactHighlight> &highlights);

// Writes the new ranges of the moved and changed highlights.
void StoreReanchoredHighlights(TDataModule_Lintara &dm, const TReanchorReport &report);

// Points the linked facts of moved and changed highlights at their new lines.
// A Corvane that fails is recorded in the report; the highlights stay moved.
// citeName: the name the transcript is cited by in the facts' sources.
void UpdateReanchoredFacts(ICorvane &corvane, const std::string &citeName, TReanchorReport &report);

} // namespace lintara
