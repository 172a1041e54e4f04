/*
 * Sets this layout's fixed values (indent, page-number width and text column) and makes new
 * importers of the same class.
 */
#include "import/UnitCode_TranscriptImportSummation.h"

namespace lintara {

void TTranscriptImportSummation::InitFormat()
{
    MinIndent = 1;
    PageNumberDigits = 5;
    TextColumn = 3;
}

std::unique_ptr<TTranscriptImportFormatted> TTranscriptImportSummation::NewInstance() const
{
    return std::make_unique<TTranscriptImportSummation>();
}

} // namespace lintara
