/*
 * Checks a search's criteria against the engine's limits and holds the texts shown when a case
 * cannot be searched. Each broken rule throws ESearchCriteria naming the criterion, so the dialog
 * can point at that edit.
 */
#include "search/UnitCode_SearchCriteria.h"

#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_Proximity.h"

namespace lintara {

const char *const SNoTranscriptsToSearch =
    "You do not have any transcripts loaded into this case.  Therefore you cannot perform a transcript search.";
const char *const SNotIndexedToSearch =
    "You cannot perform a search because the transcripts in this case are not indexed.\n\nYou can rebuild the word "
    "index for this case by selecting \"Word Index\" on the Tools menu.";

namespace {

const char *const kTooManyAll = "The maximum number of words you can have in an \"all words\" search is 18.\n\n"
                                "Please remove %d word(s) from your \"all words\" search.";
const char *const kTooManyPhrase = "The maximum number of words you can have in an \"exact phrase\" search is 4.\n\n"
                                   "Please remove %d word(s) from your \"exact phrase\" search.";
const char *const kNoWords = "You must enter at least one word in any of the top three search edits.";

} // namespace

void TSearchCriteria::Validate() const
{
    // For example, 20 all words gives "Please remove 2 word(s)". The excess is counted after the
    // cast to int.
    if (AllWords.size() > kMaxAllWords)
        throw ESearchCriteria(FormatStr(kTooManyAll, static_cast<int>(AllWords.size()) - kMaxAllWords),
                              TSearchCriterion::AllWords);
    if (PhraseWords.size() > kMaxPhraseWords)
        throw ESearchCriteria(FormatStr(kTooManyPhrase, static_cast<int>(PhraseWords.size()) - kMaxPhraseWords),
                              TSearchCriterion::PhraseWords);
    // A within group is checked only when it has words or a distance, so an unset one passes.
    if (!NearWords.empty() || NearDistance != 0)
        CheckNearCriterion(NearWords.size(), NearDistance);
    // Without words and transcripts do not count, so a search of only without words fails here,
    // reported against the all words edit.
    if (AllWords.empty() && PhraseWords.empty() && AnyWords.empty() && NearWords.empty())
        throw ESearchCriteria(kNoWords, TSearchCriterion::AllWords);
}

} // namespace lintara
