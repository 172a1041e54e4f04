// Fact highlights of the transcript on show: their source labels, the rows
// they cover, the highlight list's sort order, and the link-back commands
// that find a highlight's fact (or a transcript's record) in Corvane.
#pragma once

#include "store/UnitDataModule_Lintara.h"

#include <array>
#include <cstdint>
#include <string>

namespace lintara {

class ICorvane;
class TTranscriptData;

// "Pg: %d Ln: %d", "Pg: %d Ln: %d - %d" or "Pg: %d Ln: %d - Pg: %d Ln: %d".
// Follows the page and line of a highlight whose text an update of its
// transcript no longer had: it stays where it was, marked.
inline constexpr const char *kHighlightTextLostMark = " (text lost in update)";
std::string HighlightSourceLabel(const TFactHighlight &h);

// Fills the first and last row of a highlight from its pages and lines (the
// two in order), and the text of its first row.
void SetHighlightRows(const TTranscriptData &data, TFactHighlight &h);

// The highlight list's columns: 0 Source, 1 Creation Time Stamp, 2 Text.
// Each column's sort state: -1 not the sort column, 1 ascending, 0 descending.
using THighlightSortStates = std::array<int, 3>;
inline constexpr THighlightSortStates kInitialHighlightSort = {1, -1, -1};
// A click on a column's header.
void ClickHighlightColumn(THighlightSortStates &states, int column);
// The first column whose state is not -1 (column 0 when none), and whether it ascends.
int HighlightSortColumn(const THighlightSortStates &states, bool &ascending);
// The list's order: < 0 when a comes first.
int CompareHighlights(const TFactHighlight &a, const TFactHighlight &b, const THighlightSortStates &states);

inline constexpr const char *kRemoveSelectedQuestion =
    "Are you sure you want to remove the selected highlight(s)?\n\nRemoving highlights from Lintara does not delete "
    "facts in Corvane.";
inline constexpr const char *kRemoveAllQuestion =
    "Are you sure you want to remove ALL highlights from this transcript?\n\nRemoving highlights from Lintara does "
    "not delete facts in Corvane.";
inline constexpr const char *kFactNotFound = "Lintara could not locate a fact in Corvane linked to this highlight.";
inline constexpr const char *kTranscriptRecordNotFound =
    "Lintara could not locate a record in Corvane linked to this transcript.\n\nSend a fact to Corvane from this "
    "transcript to create a link to it.";

// Link back: shows the detail of the record of the kind linked to the key, or
// the warning when the service finds none.
void ShowLinkedRecordDetail(ICorvane &corvane, int recordKind, int key, const char *notFoundWarning,
                            std::uintptr_t windowHandle = 0);
// Link back: makes Corvane show the record of the kind linked to the key and
// come to the front; the warning when none is found while Corvane has a case open.
void GoToLinkedRecord(ICorvane &corvane, int recordKind, int key, const char *notFoundWarning,
                      std::uintptr_t windowHandle = 0);

} // namespace lintara
