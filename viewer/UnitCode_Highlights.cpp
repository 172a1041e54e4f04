/*
 * Builds the display texts and list order of a transcript's fact highlights and runs the two
 * link-back commands. HighlightSourceLabel and SetHighlightRows derive shown fields from a
 * highlight's page and line range; SetHighlightRows needs the transcript data to turn pages and
 * lines into row indices. A THighlightSortStates array is written by ClickHighlightColumn and read
 * by HighlightSortColumn and CompareHighlights to order the list. The link-back functions ask the
 * ICorvane service for the record linked to a key, then either show it or warn.
 */
#include "viewer/UnitCode_Highlights.h"

#include "corvane/UnitCode_Corvane.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_TranscriptData.h"

#include <cstring>
#include <utility>

namespace lintara {

std::string HighlightSourceLabel(const TFactHighlight &h)
{
    std::string label;
    // One page and one line gives the short form; start 3:5 and end 3:9 gives "Pg: 3 Ln: 5 - 9";
    // different pages spell out both ends.
    if (h.PageStart == h.PageEnd && h.LineStart == h.LineEnd)
        label = FormatStr("Pg: %d Ln: %d", h.PageStart, h.LineStart);
    else if (h.PageStart == h.PageEnd)
        label = FormatStr("Pg: %d Ln: %d - %d", h.PageStart, h.LineStart, h.LineEnd);
    else
        label = FormatStr("Pg: %d Ln: %d - Pg: %d Ln: %d", h.PageStart, h.LineStart, h.PageEnd, h.LineEnd);
    if (h.TextLost)
        label += kHighlightTextLostMark;
    return label;
}

void SetHighlightRows(const TTranscriptData &data, TFactHighlight &h)
{
    h.FirstLineIndex = data.LineIndexOf(h.PageStart, h.LineStart, true);
    h.LastLineIndex = data.LineIndexOf(h.PageEnd, h.LineEnd, false);
    // The swap keeps FirstLineIndex at or below LastLineIndex even when the two lookups land out
    // of order.
    if (h.LastLineIndex < h.FirstLineIndex)
        std::swap(h.FirstLineIndex, h.LastLineIndex);
    // An index outside the transcript, such as a negative one from a failed lookup, leaves the
    // first row's text empty.
    h.FirstLineText =
        h.FirstLineIndex >= 0 && h.FirstLineIndex < data.LineCount() ? data.LineText(h.FirstLineIndex) : std::string();
}

void ClickHighlightColumn(THighlightSortStates &states, int column)
{
    // at() throws std::out_of_range for a column outside 0..2 before any state is cleared.
    int previous = states.at(static_cast<std::size_t>(column));
    states.fill(-1);
    // Only an ascending column flips to descending; a column that was off or descending becomes
    // ascending. {1,-1,-1} clicked on 0 gives {0,-1,-1}; clicked on 2 it gives {-1,-1,1}.
    states[static_cast<std::size_t>(column)] = previous == 1 ? 0 : 1;
}

int HighlightSortColumn(const THighlightSortStates &states, bool &ascending)
{
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i] != -1) {
            ascending = states[i] == 1;
            return static_cast<int>(i);
        }
    ascending = true;
    return 0;
}

namespace {

int CompareColumn(const TFactHighlight &a, const TFactHighlight &b, int column)
{
    switch (column) {
    case 0:
        // Orders by page first and by line within a page.
        return a.PageStart != b.PageStart ? a.PageStart - b.PageStart : a.LineStart - b.LineStart;
    case 1:
        // Never equal: the stamp alone cannot tell two highlights apart.
        return a.CreationTimeStamp >= b.CreationTimeStamp ? 1 : -1;
    default: {
        // strcmp compares bytes, so the text column orders by byte value, and the result is
        // narrowed to -1, 0 or 1.
        int c = std::strcmp(a.FirstLineText.c_str(), b.FirstLineText.c_str());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

} // namespace

int CompareHighlights(const TFactHighlight &a, const TFactHighlight &b, const THighlightSortStates &states)
{
    bool ascending = true;
    int column = HighlightSortColumn(states, ascending);
    // Descending order is made by swapping the operands, so the tie-break below also runs in
    // reverse.
    const TFactHighlight &x = ascending ? a : b;
    const TFactHighlight &y = ascending ? b : a;
    int result = CompareColumn(x, y, column);
    // Only columns 0 and 2 can tie, since column 1 never answers 0; their ties fall back to the
    // time stamp.
    if (result == 0)
        result = CompareColumn(x, y, column == 1 ? 0 : 1);
    return result;
}

void ShowLinkedRecordDetail(ICorvane &corvane, int recordKind, int key, const char *notFoundWarning,
                            std::uintptr_t windowHandle)
{
    // When record detail is unavailable the command does nothing and shows no warning.
    if (!corvane.RecordDetailAvailable())
        return;
    if (!corvane.LocateRecord(LinkedApplicationIdentity(windowHandle), recordKind, key)) {
        WarningBox(notFoundWarning);
        return;
    }
    corvane.ShowRecordDetail();
}

void GoToLinkedRecord(ICorvane &corvane, int recordKind, int key, const char *notFoundWarning,
                      std::uintptr_t windowHandle)
{
    TCvLinkLookup found = corvane.LookupLink(LinkedApplicationIdentity(windowHandle), recordKind, key);
    // A failed lookup counts as record 0, so only a found record number above 0 is shown.
    int record = found.Found ? found.RecordNumber : 0;
    if (record > 0) {
        // When NavigationTest answers true, the kind and record are not selected; the window is
        // still shown and raised.
        if (!corvane.NavigationTest()) {
            corvane.SelectRecordKind(recordKind);
            corvane.GoToRecord(record);
        }
        corvane.Show();
        corvane.BringToForeground();
    } else if (corvane.IsCaseOpen()) {
        WarningBox(notFoundWarning);
    }
}

} // namespace lintara
