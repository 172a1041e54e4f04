#include "search/UnitCode_SearchWords.h"

#include "index/UnitCode_TranscriptIndex.h"
#include "index/UnitCode_WordParser.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_TypographicFolding.h"
#include "search/UnitCode_SearchDialogs.h"
#include "store/UnitCode_WordList.h"

namespace lintara {

const char *const SWordNotInIndex =
    "The word \"%s\" is not in the index word list for this case.\n\nPlease remove this word from the search.  "
    "Valid words are displayed as you type in the edits.  Many common words, i.e. if, they, and the, are not "
    "included in the index word list.";
const char *const SWordIgnored =
    "The word \"%s\" reads as \"%s\", which is on the ignore list of this case.  Words on the ignore list are not "
    "indexed, so they cannot be searched on their own.\n\nPlease remove this word from the search, or search for "
    "it inside an exact phrase.";
const char *const SWordIgnoredAsItself =
    "The word \"%s\" is on the ignore list of this case.  Words on the ignore list are not indexed, so they cannot "
    "be searched on their own.\n\nPlease remove this word from the search, or search for it inside an exact phrase.";
const char *const SPhraseOnlyIgnored =
    "Every word of the exact phrase \"%s\" is on the ignore list of this case.  Words on the ignore list are not "
    "indexed, and a phrase is found through its indexed words, so this phrase cannot be searched.\n\nPlease add a "
    "word to the phrase that is not on the ignore list.";

TSearchWords::TSearchWords(TWordList &words, const std::vector<std::string> &ignoreWords)
    : m_words(words), m_ignore(ignoreWords)
{}

std::vector<TTypedWord> TSearchWords::Resolve(std::string_view text) const
{
    std::vector<TTypedWord> out;
    for (const TParsedWord &parsed : ParseWords(text)) {
        TTypedWord w;
        w.Start = parsed.Column - 1;
        w.Length = PrintedLength(text, parsed.Column, static_cast<int>(Utf8Length(parsed.Text)));
        w.Typed = std::string(Utf8Mid(text, static_cast<size_t>(w.Start), static_cast<size_t>(w.Length)));
        // Cut as the indexer cuts a word it stores.
        w.Word = std::string(Utf8Mid(parsed.Text, 0, kMaxWordLength));
        int index = 0;
        if (m_words.FindText(w.Word, index)) {
            w.Kind = TTypedWordKind::Indexed;
            w.WordID = m_words.IDs(index);
        } else if (std::string as = m_ignore.Match(parsed.Text); !as.empty()) {
            w.Kind = TTypedWordKind::Ignored;
            w.IgnoredAs = std::move(as);
        }
        out.push_back(std::move(w));
    }
    return out;
}

std::string TSearchWords::Refusal(const TTypedWord &word)
{
    if (word.Kind == TTypedWordKind::Ignored)
        return word.IgnoredAs == word.Typed ? FormatStr(SWordIgnoredAsItself, word.Typed.c_str())
                                            : FormatStr(SWordIgnored, word.Typed.c_str(), word.IgnoredAs.c_str());
    return FormatStr(SWordNotInIndex, word.Typed.c_str());
}

std::vector<int> TSearchWords::WordIDs(std::string_view text) const
{
    std::vector<int> ids;
    for (const TTypedWord &w : Resolve(text)) {
        if (w.Kind != TTypedWordKind::Indexed)
            throw Exception(Refusal(w));
        ids.push_back(w.WordID);
    }
    return ids;
}

void TSearchWords::Phrase(std::string_view text, TSearchCriteria &criteria) const
{
    const std::vector<TTypedWord> words = Resolve(text);
    criteria.PhraseWords.clear();
    criteria.PhraseTexts.clear();
    for (const TTypedWord &w : words) {
        if (w.Kind == TTypedWordKind::Unknown)
            throw Exception(Refusal(w));
        if (w.Kind == TTypedWordKind::Indexed)
            criteria.PhraseWords.push_back(w.WordID);
        criteria.PhraseTexts.push_back(w.Word);
    }
    if (const std::string refusal = PhraseRefusal(words); !refusal.empty())
        throw Exception(refusal);
}

std::string PhraseRefusal(const std::vector<TTypedWord> &words)
{
    std::string phrase;
    for (const TTypedWord &w : words) {
        if (w.Kind != TTypedWordKind::Ignored)
            return {};
        phrase += (phrase.empty() ? "" : " ") + w.Typed;
    }
    return phrase.empty() ? std::string() : FormatStr(SPhraseOnlyIgnored, phrase.c_str());
}

} // namespace lintara
