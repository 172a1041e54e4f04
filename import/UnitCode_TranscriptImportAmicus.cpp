#include "import/UnitCode_TranscriptImportAmicus.h"

namespace lintara {

void TTranscriptImportAmicus::InitFormat()
{
    MinIndent = 0;
    PageNumberDigits = 4;
    TextColumn = 3;
}

std::unique_ptr<TTranscriptImportFormatted> TTranscriptImportAmicus::NewInstance() const
{
    return std::make_unique<TTranscriptImportAmicus>();
}

} // namespace lintara
