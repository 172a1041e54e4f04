// What the transcript window says about the transcript on show, free of any
// toolkit: the page and line of a row, citations, the copy texts, the status
// and header labels, and the search hit a row holds.
#pragma once

#include <string>

namespace lintara {

class TTranscriptData;
struct TSearchTranscript;

struct TPageLine {
    int Page = 0;
    int Line = 0;
    bool operator==(const TPageLine &) const = default;
};

// The page number and line number of a row; an unnumbered row takes the
// number of the nearest numbered row above it on its page, 1 at a page top.
TPageLine PageLineOfRow(const TTranscriptData &data, int row);

// "pg=%d ln=%d", "pg=%d ln=%d - ln=%d" or "pg=%d ln=%d - pg=%d ln=%d".
std::string PageLineCitation(const TPageLine &start, const TPageLine &end);

// Each line of the selected text (rows joined by CR LF) as "page:line  text",
// the first one belonging to firstRow; every line ends in CR LF. A line break
// that ends the text starts no further line.
std::string PageLineCopyText(const TTranscriptData &data, int firstRow, const std::string &selectedText);

// The selected text, without the blanks and line breaks that end it, followed
// by the citation in parentheses: "... my office. (Castellane Dep. 17:13-15)".
std::string QuoteWithCitation(const std::string &selectedText, const std::string &citation);

// "Lintara [id=%d %s] %s".
std::string SourceLinkText(int transcriptID, const std::string &citation, const std::string &name);

// "Page %d   Line %d   Col %d" for the caret's row (capped at the last row);
// empty when there is no row.
std::string CaretStatusText(const TTranscriptData &data, int row, int column, int rowCount);

// "Page %d" or "Pages %d - %d".
std::string PagesInViewText(int firstPage, int lastPage);

// "of %d - %d", empty for a transcript without pages.
std::string PageRangeText(const TTranscriptData &data);

// The first hit found on the row at or after position (1-based), walking the
// entry's hits and each hit's further phrase words; its position and the
// length of its word in characters (0 when the hit does not know its word).
bool FindWordHit(const TSearchTranscript *entry, int row, int position, int &hitPos, int &hitLength);

} // namespace lintara
