/*
 * Gives the transcript window its texts without any widget code, mapping row indices to pages and
 * lines through TTranscriptData. The citation and copy functions share PageLineOfRow, whose line
 * falls back to 0 when the line number cannot be read. FindWordHit walks the linked search hits of
 * one transcript to find the hit a caret position falls on.
 */
#include "viewer/UnitCode_TextWindow.h"

#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_SearchResults.h"
#include "store/UnitCode_TranscriptData.h"

#include <algorithm>
#include <stdexcept>

namespace lintara {

namespace {

int Utf8Length(const std::string &text)
{
    // Counts only bytes that are not UTF-8 continuation bytes (10xxxxxx), so "café" in UTF-8, five
    // bytes, counts as 4.
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

TPageLine PageLineOfRow(const TTranscriptData &data, int row)
{
    TPageLine p;
    p.Page = data.PageNumOfLine(row);
    try {
        p.Line = data.LineNumOf(row);
    } catch (const std::exception &) {
        // A line-number text that is no number names no line.
        p.Line = 0;
    }
    return p;
}

std::string PageLineCitation(const TPageLine &start, const TPageLine &end)
{
    if (start == end)
        return FormatStr("pg=%d ln=%d", start.Page, start.Line);
    if (start.Page == end.Page)
        return FormatStr("pg=%d ln=%d - ln=%d", start.Page, start.Line, end.Line);
    return FormatStr("pg=%d ln=%d - pg=%d ln=%d", start.Page, start.Line, end.Page, end.Line);
}

std::string PageLineCopyText(const TTranscriptData &data, int firstRow, const std::string &selectedText)
{
    std::string out;
    size_t at = 0;
    int row = firstRow;
    while (at < selectedText.size()) {
        // Splits at LF only and drops one CR just before it, so "a\r\nb" gives lines "a" and "b";
        // "a\r\n" gives just "a", because the loop stops when nothing follows the break.
        size_t br = selectedText.find('\n', at);
        size_t end = br == std::string::npos ? selectedText.size() : br;
        size_t textEnd = end > at && selectedText[end - 1] == '\r' ? end - 1 : end;
        // Rows outside the transcript are printed as "0:0" rather than looked up.
        const TPageLine p = row >= 0 && row < data.LineCount() ? PageLineOfRow(data, row) : TPageLine{};
        out += FormatStr("%d:%d  ", p.Page, p.Line);
        out.append(selectedText, at, textEnd - at);
        out += "\r\n";
        ++row;
        if (br == std::string::npos)
            break;
        at = br + 1;
    }
    return out;
}

std::string QuoteWithCitation(const std::string &selectedText, const std::string &citation)
{
    std::string text = TrimRight(selectedText);
    // An all-blank selection gives the citation in parentheses alone.
    return text.empty() ? "(" + citation + ")" : text + " (" + citation + ")";
}

std::string SourceLinkText(int transcriptID, const std::string &citation, const std::string &name)
{
    return FormatStr("Lintara [id=%d %s] %s", transcriptID, citation.c_str(), name.c_str());
}

std::string CaretStatusText(const TTranscriptData &data, int row, int column, int rowCount)
{
    if (row < 0 || rowCount <= 0 || data.LineCount() == 0)
        return {};
    // With rowCount 50 and 40 transcript lines, row 45 is capped to row 39.
    row = std::min(row, std::min(rowCount, data.LineCount()) - 1);
    const TPageLine p = PageLineOfRow(data, row);
    return FormatStr("Page %d   Line %d   Col %d", p.Page, p.Line, column);
}

std::string PagesInViewText(int firstPage, int lastPage)
{
    if (firstPage == lastPage)
        return FormatStr("Page %d", firstPage);
    return FormatStr("Pages %d - %d", firstPage, lastPage);
}

std::string PageRangeText(const TTranscriptData &data)
{
    // Without pages there is no first or last page to report, so the label is empty.
    if (data.PageCount() == 0)
        return {};
    return FormatStr("of %d - %d", data.FirstPageNum(), data.LastPageNum());
}

namespace {

bool HitAnswers(const TSearchHit *hit, int row, int position, int &hitPos, int &hitLength)
{
    // The output values are written only on a match, so a failed search leaves the caller's values
    // as they were.
    if (hit->LineIndex == row && hit->LinePos >= position) {
        hitPos = hit->LinePos;
        hitLength = hit->Word ? Utf8Length(hit->Word->Text) : 0;
        return true;
    }
    return false;
}

} // namespace

bool FindWordHit(const TSearchTranscript *entry, int row, int position, int &hitPos, int &hitLength)
{
    if (!entry)
        return false;
    // The hits are in (line, position) order, so the walk ends past the row.
    for (const TSearchHit *hit = entry->FirstHit; hit; hit = hit->NextHit) {
        if (HitAnswers(hit, row, position, hitPos, hitLength))
            return true;
        // A top-level hit on a later row ends the search, since no later hit can be on this row.
        if (hit->LineIndex > row)
            return false;
        // A phrase's further words may lie on later rows than the hit that starts it; reaching one
        // ends only this inner walk, and the next top-level hit is still tried.
        for (const TSearchHit *word = hit->NextWord; word; word = word->NextWord) {
            if (HitAnswers(word, row, position, hitPos, hitLength))
                return true;
            if (word->LineIndex > row)
                break;
        }
    }
    return false;
}

} // namespace lintara
