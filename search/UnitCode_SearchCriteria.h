// The criteria of a search and the rules they keep. The advanced search dialog
// and lintara-cli's search check them by the same rules with the same texts.
#pragma once

#include "platform/UnitCode_Exceptions.h"

#include <string>
#include <vector>

namespace lintara {

inline constexpr int kMaxAllWords = 18;
inline constexpr int kMaxPhraseWords = 4;

// The case has nothing to search: no transcript, or no word index.
extern const char *const SNoTranscriptsToSearch;
extern const char *const SNotIndexedToSearch;

// The criterion a rule was broken in, so that the dialog can point at its edit.
enum class TSearchCriterion { AllWords, PhraseWords, NearWords, NearDistance };

class ESearchCriteria : public Exception {
public:
    ESearchCriteria(const std::string &message, TSearchCriterion criterion) : Exception(message), Criterion(criterion)
    {}
    const char *ClassName() const override { return "ESearchCriteria"; }

    TSearchCriterion Criterion;
};

// The five criteria lists of a search: word IDs (a phrase in reading order)
// and the transcript IDs to search (empty = all).
struct TSearchCriteria {
    std::vector<int> AllWords;
    std::vector<int> AnyWords;
    std::vector<int> NotWords;
    // The IDs of the phrase's indexed words, in reading order.
    std::vector<int> PhraseWords;
    std::vector<int> Transcripts;
    // Every word of the exact phrase as the index cuts words, ignored ones
    // too; empty: the phrase is the words of PhraseWords.
    std::vector<std::string> PhraseTexts;
    // Words within NearDistance printed words of each other (none: no such criterion).
    std::vector<int> NearWords;
    int NearDistance = 0;
    bool operator==(const TSearchCriteria &) const = default;

    // The engine's limits, in this order: at most 18 all words, at most 4
    // phrase words, a "within" group (words or a distance given) of 2 to 4
    // words within 1 to 100 words, and at least one word that is not a
    // without word. Throws ESearchCriteria with the first rule broken.
    void Validate() const;
};

} // namespace lintara
