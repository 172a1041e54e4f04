// Typed page images without form feeds whose pages are marked by a row that
// holds nothing but the page number, at the left margin or far right: either
// with line numbers right-aligned in a wide field (the last digit at column 7
// or further right, the text well to the right of it), or with no line numbers
// at all and double-spaced text rows. Overflowing words are joined to the line
// they belong to.
#pragma once

#include "import/UnitCode_TranscriptImportBase.h"

#include <vector>

namespace lintara {

class TTranscriptImportPageNumberRows : public TTranscriptImportText {
public:
    std::string GetFormatName() const override { return "Page Image Format - Page Number Rows"; }
    // Before the page-image layouts without form feeds, which read a wide
    // number field as text.
    int Priority() const override { return 3; }
    const char *ClassName() const override { return "TTranscriptImportPageNumberRows"; }
    bool CanImport(const TTranscriptImportText &probe) const override;
    void Parse() override;

    // Finds the number field, the page-number rows and where they stand; false
    // when the lines do not look like this layout.
    bool AnalyseLines(const std::vector<std::string> &lines);

    // The 1-based column of the line numbers' last digit; 0 without line numbers.
    int NumberEdge = 0;
    // Raw indices of the page-number rows.
    std::vector<int> PageNumberRows;
    bool PageNumbersAtTop = true;

    // The page number of a row that holds only one (and perhaps a stray mark
    // before it) at the left margin or far right; 0 when it holds none.
    static int PageNumberOfRow(std::string_view row);
    // The line number of a row whose number ends at column edge followed by
    // text or nothing; 0 when it has none. textStart: the text's 0-based column.
    static int LineNumberOfRow(std::string_view row, int edge, size_t &textStart);
};

} // namespace lintara
