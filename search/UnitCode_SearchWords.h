// What the words a user types stand for in a case: cut and folded as the index
// cuts and folds the words of a line ("Hr’g" is hr'g, "DON’T" is don't), then
// found in the word list, or on the ignore list ("it's" is ignored as "its"),
// or in neither. Every place that takes words to search (the advanced search,
// the word search pane, the command line) asks here, so all of them say the
// same about a word.
#pragma once

#include "index/UnitCode_IgnoreWords.h"

#include <string>
#include <string_view>
#include <vector>

namespace lintara {

class TWordList;
struct TSearchCriteria;

enum class TTypedWordKind { Indexed, Ignored, Unknown };

struct TTypedWord {
    std::string Typed; // as it stands in what was typed
    std::string Word;  // as the index holds it: folded, lower case, at most 30 characters
    TTypedWordKind Kind = TTypedWordKind::Unknown;
    int WordID = 0;        // Indexed
    std::string IgnoredAs; // Ignored: the entry of the ignore list
    int Start = 0;         // where Typed starts in the text, in characters from 0
    int Length = 0;        // its length in characters
};

// "The word "%s" is not in the index word list ..." (one %s: the word).
extern const char *const SWordNotInIndex;
// A word on the ignore list searched on its own (the word, then what it is ignored as).
extern const char *const SWordIgnored;
extern const char *const SWordIgnoredAsItself;
// A phrase of ignored words only (the phrase).
extern const char *const SPhraseOnlyIgnored;

class TSearchWords {
public:
    TSearchWords(TWordList &words, const std::vector<std::string> &ignoreWords);

    // Each word of the text, in order.
    std::vector<TTypedWord> Resolve(std::string_view text) const;
    // Why a word that is not indexed cannot be searched on its own.
    static std::string Refusal(const TTypedWord &word);

    // The IDs of the words of the text; throws Exception with the refusal of
    // the first word that is not indexed.
    std::vector<int> WordIDs(std::string_view text) const;
    // An exact phrase: every word of the text (ignored ones count), the IDs of
    // its indexed words in order. Throws Exception for an unknown word, or for
    // a phrase whose every word is ignored.
    void Phrase(std::string_view text, TSearchCriteria &criteria) const;

private:
    TWordList &m_words;
    TIgnoreList m_ignore;
};

// The refusal of a phrase whose every word is ignored; empty when one is indexed.
std::string PhraseRefusal(const std::vector<TTypedWord> &words);

} // namespace lintara
