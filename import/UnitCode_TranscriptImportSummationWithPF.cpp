/*
 * Uses the same fixed columns as the five-digit layout. It accepts only text with form feeds, no
 * empty lines, no indentation and at most 40 lines per segment, and it indents each page's first
 * line.
 */
#include "import/UnitCode_TranscriptImportSummationWithPF.h"

namespace lintara {

void TTranscriptImportSummationWithPF::InitFormat()
{
    MinIndent = 1;
    PageNumberDigits = 5;
    TextColumn = 3;
}

std::unique_ptr<TTranscriptImportFormatted> TTranscriptImportSummationWithPF::NewInstance() const
{
    return std::make_unique<TTranscriptImportSummationWithPF>();
}

bool TTranscriptImportSummationWithPF::MeetsPreconditions(const TTranscriptImportText &probe) const
{
    return probe.EmptyLineCount == 0 && probe.MinIndent == 0 && !probe.PageBreaks.empty() &&
           probe.LinesPerSegment() <= 40;
}

void TTranscriptImportSummationWithPF::InsertPageBreaks()
{
    // The first raw line, and each line right after a line that is a lone "\f", gets thirty
    // leading spaces.
    const std::string pad(30, ' ');
    for (size_t i = 0; i < RawLines.size(); ++i)
        if (i == 0 || RawLines[i - 1] == "\f")
            RawLines[i].insert(0, pad);
}

} // namespace lintara
