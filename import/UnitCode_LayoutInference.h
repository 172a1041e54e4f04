// A transcript's page grid inferred from what its sheets show: the column of
// printed line numbers (with or without time stamps before them), the printed
// page number and where it stands, the rows repeated on most pages (headers,
// footers, a court filing system's stamp), rows that continue a line, sheets
// that hold two or four pages, and sheets that are not transcript pages. The
// printed numbers are kept as printed, gaps included.
#pragma once

#include "import/UnitCode_LayoutSheet.h"

#include <string>
#include <vector>

namespace lintara {

struct TInferredLine {
    std::string Text; // as printed, without its line number and time stamps
    int Number = 0;   // 0: a row that continues the line above it
};

struct TInferredPage {
    int PageNumber = 0;
    bool Printed = false; // the number stands on the page; else the sequence gave it
    int SourcePage = 0;
    bool Numbered = false; // its rows carry printed line numbers
    std::vector<TInferredLine> Lines;
};

// A sheet (or part of one) that is not a transcript page.
struct TLeftOutSheet {
    int SourcePage = 0;
    std::string Why;
};

struct TInferredLayout {
    int LinesPerPage = 0;
    std::vector<TInferredPage> Pages;
    std::vector<std::string> HeaderLines;
    std::vector<std::string> FooterLines;
    std::vector<TLeftOutSheet> LeftOut;
    // Where printed page numbers jump, as "from-to" pairs of printed numbers.
    std::vector<std::pair<int, int>> Gaps;
    // Rows of text in all, and how many of them the grid explains: a printed
    // line number, a page number, a repeated row, a continuation.
    int Rows = 0;
    int NumberedRows = 0;
    int ExplainedRows = 0;
};

// linesPerPage above 0 overrides what the sheets show.
TInferredLayout InferLayout(const std::vector<TSheet> &sheets, int linesPerPage = 0);

// Whether a word is a time of day as reporters stamp it: 9:05, 09:05:33,
// 9:05AM, 9:05a (a following "AM" / "PM" word is read by the caller).
bool IsTimeStampWord(const std::string &word);

} // namespace lintara
