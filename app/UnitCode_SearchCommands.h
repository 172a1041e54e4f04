// The advanced search commands: the dialog over a fresh preview, and the
// search the user starts from it. The engine keeps no dialog of its own.
#pragma once

namespace lintara {

class TIndexSearch;

// The advanced search dialog, empty (NewSearch) or filled with the search's
// criteria (EditSearch). A search the user starts replaces the current one;
// Cancel leaves it untouched. True when the user started a search.
bool NewSearch(TIndexSearch &search);
bool EditSearch(TIndexSearch &search);

} // namespace lintara
