#include "import/UnitCode_TranscriptImportPageImage.h"

namespace lintara {

bool TTranscriptImportPageImage::CanImport(const TTranscriptImportText &probe) const
{
    return probe.BlankLinePercentage() >= 31 && !probe.PageBreaks.empty() && probe.LinesPerSegment() <= 85;
}

bool TTranscriptImportPageImage::IsPageTooLong(int lineCount, int lastLineNumber, int typicalLength) const
{
    if (lastLineNumber <= 0)
        return lineCount > RoundDiv(static_cast<long long>(typicalLength) * 5, 4);
    return TTranscriptImportText::IsPageTooLong(lineCount, lastLineNumber, typicalLength);
}

void TTranscriptImportPageImage::SetDefaultLinesPerPage()
{
    // Double-spaced: half the typical page, rounded up.
    m_data->LinesPerPage = (TypicalPageLength + 1) / 2;
}

std::unique_ptr<TTranscriptPage> TTranscriptImportPageImage::NewPage() const
{
    return std::make_unique<TPageImagePage>(*this);
}

} // namespace lintara
