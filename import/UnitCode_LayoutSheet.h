// A page of a source file as rows of words with their positions: what layout
// inference reads. Text files and PDFs both come to this form, so inference
// never needs to know where a page came from.
#pragma once

#include "platform/UnitCode_PdfText.h"

#include <string>
#include <vector>

namespace lintara {

struct TSheetWord {
    std::string Text; // UTF-8, as printed
    // In columns from the sheet's left edge: a text file's character columns
    // (0-based, Right one past the last); a PDF's points over the document's
    // typical glyph width.
    double Left = 0;
    double Right = 0;
};

struct TSheetRow {
    std::vector<TSheetWord> Words; // left to right, none empty
    // In lines from the top of the sheet: a text file's row index; a PDF's
    // row middle over the document's typical distance between rows.
    double Y = 0;
};

struct TSheet {
    std::vector<TSheetRow> Rows; // top to bottom; a row holds at least one word
    int SourcePage = 0;          // 1-based, as a PDF viewer or the form feeds count
    double Width = 0;            // the right edge of the widest row, in columns
};

// The words of a row laid out at their columns, from column `from` on: a word
// starting left of `from` starts the text; at least one blank stays between
// two words. With oneBlank (a PDF's words, whose columns come from type of
// varying width) the first word keeps its indentation and one blank stands
// between words.
std::string RowText(const TSheetRow &row, double from = 0, bool oneBlank = false);

// Text lines as sheets: a line holding a single form feed ends a sheet, blank
// lines only advance Y, and words are runs of non-blank characters.
std::vector<TSheet> SheetsFromLines(const std::vector<std::string> &lines);

// A PDF's pages as sheets, one a page. A row is the words whose boxes mostly
// overlap vertically, whatever baselines or runs the text flow gave them; a
// word far from the page's usual type size (a stamp, a superscript) joins the
// row its middle falls in and otherwise makes rows of its own, never gluing
// two rows; a row of nothing but line numbers joins the text row it overlaps.
// A row's Y is the middle of its main text, its small words aside.
std::vector<TSheet> SheetsFromPdf(const std::vector<TPdfPage> &pages);

} // namespace lintara
