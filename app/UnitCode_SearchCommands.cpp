/*
 * Runs the advanced search dialog for both commands. A new preview over the search's own
 * transcript and word lists backs the dialog's live preview. When the user starts the search, that
 * preview passes to the search with the chosen criteria.
 */
#include "app/UnitCode_SearchCommands.h"

#include "index/UnitCode_IgnoreWords.h"
#include "platform/UnitCode_UserInterface.h"
#include "search/UnitCode_Search.h"
#include "search/UnitCode_SearchDialogs.h"

#include <memory>
#include <utility>

namespace lintara {

namespace {

bool RunAdvancedSearchDialog(TIndexSearch &search, bool edit)
{
    auto fresh = std::make_unique<TIndexSearchPreview>(search.TranscriptList(), search.WordList());
    TIndexSearchPreview *preview = fresh.get();
    TAdvancedSearchSetup setup;
    // The lambdas hold a plain pointer; the preview stays at that address after its unique_ptr is
    // moved into SearchWith.
    setup.OnCriteriaChanged = [preview] { preview->Invalidate(); };
    setup.OnPreview = [preview](const TSearchCriteria &criteria) { return preview->RunPreview(criteria); };
    setup.TranscriptList = &search.TranscriptList();
    setup.WordList = &search.WordList();
    setup.IgnoreWords = LoadIgnoreWords(search.Connection());
    TSearchCriteria criteria;
    if (edit)
        criteria = search.Criteria();
    // On Cancel the search's state is never touched, and the unused preview is freed along with
    // fresh.
    if (!ShowAdvancedSearch(setup, criteria))
        return false;

    // The panes show that a search runs before it blocks.
    search.SetState(TSearchState::ssSearching);
    UI().ProcessMessages();
    TWaitCursor wait;
    search.SearchWith(std::move(fresh), criteria);
    return true;
}

} // namespace

bool NewSearch(TIndexSearch &search)
{
    return RunAdvancedSearchDialog(search, false);
}

bool EditSearch(TIndexSearch &search)
{
    return RunAdvancedSearchDialog(search, true);
}

} // namespace lintara
