// The advanced search dialog a search command opens.
// The application registers the dialog with the user interface; without one
// the dialog answers Cancel.
#pragma once

#include "search/UnitCode_SearchCriteria.h"
#include "store/UnitCode_TaskPaneNotify.h"

#include <functional>
#include <string>
#include <vector>

namespace lintara {

class TTranscriptList;
class TWordList;

// Posted to the main window by the advanced search dialog: run "Rebuild Word Index".
inline constexpr int UM_REBUILDWORDINDEX = WM_USER_BASE + 9;

// One row of the advanced search dialog's preview list.
struct TSearchPreviewEntry {
    std::string Name;
    int HitCount = 0;
    int TranscriptID = 0;
};

// What the search command hands the advanced search dialog.
struct TAdvancedSearchSetup {
    // Called whenever the user changes the criteria.
    std::function<void()> OnCriteriaChanged;
    // Runs a preview of the criteria and returns its rows in name order; empty
    // when the dialog offers no preview.
    std::function<std::vector<TSearchPreviewEntry>(const TSearchCriteria &)> OnPreview;
    TTranscriptList *TranscriptList = nullptr;
    TWordList *WordList = nullptr;
    // The case's ignore list: a phrase may hold its words.
    std::vector<std::string> IgnoreWords;
};

class ISearchDialogs {
public:
    virtual ~ISearchDialogs() = default;
    // The advanced search dialog, shown modally with the criteria filled in;
    // true (criteria replaced by the user's) when the user started a search.
    virtual bool ShowAdvancedSearch(const TAdvancedSearchSetup &setup, TSearchCriteria &criteria) = 0;
};

// The registered dialog's answer, or false (Cancel) when none is registered.
bool ShowAdvancedSearch(const TAdvancedSearchSetup &setup, TSearchCriteria &criteria);

} // namespace lintara
