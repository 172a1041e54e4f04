/*
 * Passes the request to the search dialogs the user interface has registered, and answers false as
 * Cancel when there are none.
 */
#include "search/UnitCode_SearchDialogs.h"

#include "platform/UnitCode_UserInterface.h"

namespace lintara {

bool ShowAdvancedSearch(const TAdvancedSearchSetup &setup, TSearchCriteria &criteria)
{
    ISearchDialogs *dialogs = UI().Dialogs<ISearchDialogs>();
    return dialogs && dialogs->ShowAdvancedSearch(setup, criteria);
}

} // namespace lintara
