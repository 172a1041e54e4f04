/*
 * Translates a search's criteria between word IDs and word texts through the case's WordList
 * table, so a search kept across an index rebuild can run again with the new IDs. WordsOfCriteria
 * swaps the IDs for texts and copies the other fields as they are. CriteriaOfWords looks each text
 * up again, drops what the case no longer has, and reports whether anything is left to search for.
 */
#include "app/UnitCode_ReaderPlace.h"

#include "search/UnitCode_SearchDialogs.h"
#include "store/UnitCode_Database.h"

namespace lintara {

namespace {

// One prepared statement serves every lookup and is reset before each bind. An ID with no row is
// dropped, so the result can be shorter than ids but keeps their order.
std::vector<std::string> TextsOf(TStatement &st, const std::vector<int> &ids)
{
    std::vector<std::string> texts;
    for (int id : ids) {
        st.Reset();
        st.Bind("WordID", id);
        if (st.Step())
            texts.push_back(st.Text(0));
    }
    return texts;
}

// The reverse lookup by text, with the same statement reuse and the same dropping of words not
// found.
std::vector<int> IDsOf(TStatement &st, const std::vector<std::string> &texts)
{
    std::vector<int> ids;
    for (const std::string &text : texts) {
        st.Reset();
        st.Bind("WordText", text);
        if (st.Step())
            ids.push_back(st.Int(0));
    }
    return ids;
}

} // namespace

TSearchByWords WordsOfCriteria(TDatabase &db, const TSearchCriteria &criteria)
{
    TStatement st(db, "Select WordText From WordList Where WordID = :WordID");
    TSearchByWords words;
    words.AllWords = TextsOf(st, criteria.AllWords);
    words.AnyWords = TextsOf(st, criteria.AnyWords);
    words.NotWords = TextsOf(st, criteria.NotWords);
    words.PhraseWords = TextsOf(st, criteria.PhraseWords);
    words.NearWords = TextsOf(st, criteria.NearWords);
    words.PhraseTexts = criteria.PhraseTexts;
    words.Transcripts = criteria.Transcripts;
    words.NearDistance = criteria.NearDistance;
    return words;
}

bool CriteriaOfWords(TDatabase &db, const TSearchByWords &words, TSearchCriteria &criteria)
{
    TStatement st(db, "Select WordID From WordList Where WordText = :WordText");
    // The output is reset first, so nothing from the caller's earlier criteria survives.
    criteria = TSearchCriteria();
    criteria.AllWords = IDsOf(st, words.AllWords);
    criteria.AnyWords = IDsOf(st, words.AnyWords);
    criteria.NotWords = IDsOf(st, words.NotWords);
    criteria.PhraseWords = IDsOf(st, words.PhraseWords);
    criteria.NearWords = IDsOf(st, words.NearWords);
    // A phrase or a near group with a word gone would find something else.
    if (criteria.PhraseWords.size() == words.PhraseWords.size())
        criteria.PhraseTexts = words.PhraseTexts;
    else
        criteria.PhraseWords.clear();
    if (criteria.NearWords.size() == words.NearWords.size())
        criteria.NearDistance = words.NearDistance;
    else
        criteria.NearWords.clear();
    // Each chosen transcript is kept only if its row still exists.
    TStatement transcript(db, "Select TranscriptID From Transcript Where TranscriptID = :TranscriptID");
    for (int id : words.Transcripts) {
        transcript.Reset();
        transcript.Bind("TranscriptID", id);
        if (transcript.Step())
            criteria.Transcripts.push_back(id);
    }
    // No transcript left of those chosen: an empty choice would mean every one.
    if (!words.Transcripts.empty() && criteria.Transcripts.empty())
        return false;
    // NotWords alone is not a search: with AllWords, AnyWords, phrase and near lists all empty,
    // the result is false even when NotWords remain.
    return !criteria.AllWords.empty() || !criteria.AnyWords.empty() || !criteria.PhraseWords.empty() ||
           !criteria.PhraseTexts.empty() || !criteria.NearWords.empty();
}

} // namespace lintara
