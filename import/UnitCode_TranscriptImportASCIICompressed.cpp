#include "import/UnitCode_TranscriptImportASCIICompressed.h"

#include "platform/UnitCode_StringUtils.h"

#include <algorithm>

namespace lintara {

bool TTranscriptImportASCIICompressed::CanImport(const TTranscriptImportText &probe) const
{
    return probe.BlankLinePercentage() <= 30 && !probe.PageBreaks.empty() && probe.LinesPerSegment() <= 40;
}

bool TTranscriptImportASCIICompressed::IsPageTooLong(int lineCount, int lastLineNumber, int typicalLength) const
{
    if (lastLineNumber <= 0)
        return lineCount > 2 * typicalLength;
    return TTranscriptImportText::IsPageTooLong(lineCount, lastLineNumber, typicalLength);
}

void TTranscriptImportASCIICompressed::SetDefaultLinesPerPage()
{
    // The typical page still counted its page-number line.
    m_data->LinesPerPage = TypicalPageLength - (PageNumberLinesFound ? 1 : 0);
}

void TTranscriptImportASCIICompressed::Parse()
{
    // The first line of the file and of every page.
    std::vector<size_t> heads;
    if (!RawLines.empty())
        heads.push_back(0);
    for (size_t i = 0; i + 1 < RawLines.size(); ++i)
        if (RawLines[i] == "\f")
            heads.push_back(i + 1);

    std::vector<int> values(heads.size(), -1);
    std::vector<bool> isNumber(heads.size(), false);
    int smallestIndent = INT_MAX;
    for (size_t k = 0; k < heads.size(); ++k) {
        const std::string &line = RawLines[heads[k]];
        int v = 0;
        if (TryStrToInt(Trim(line), v)) {
            values[k] = v;
            isNumber[k] = true;
        }
        smallestIndent = std::min(smallestIndent, LeadingSpaces(line));
    }
    size_t followed = 0;
    for (size_t k = 0; k + 1 < heads.size(); ++k)
        if (isNumber[k] && isNumber[k + 1] && values[k + 1] == values[k] + 1)
            ++followed;
    // A quarter of fewer than four pages is none: at least one page must be
    // followed by the next number, or a numbered empty line 1 reads as a page number.
    const bool holdPageNumbers = !heads.empty() && followed >= std::max<size_t>(1, heads.size() / 4);

    if (holdPageNumbers && static_cast<long long>(Indent()) + 20 >= smallestIndent) {
        PageNumberLinesFound = true;
        // Far enough right not to be read as a line number.
        const std::string pad(static_cast<size_t>(Indent()) + 30, ' ');
        for (size_t k = 0; k < heads.size(); ++k)
            if (isNumber[k])
                RawLines[heads[k]] = pad + Trim(RawLines[heads[k]]);
        int indent = INT_MAX;
        for (size_t i = 1; i < RawLines.size(); ++i) {
            const std::string &line = RawLines[i];
            if (line.empty() || line == "\f" || RawLines[i - 1] == "\f")
                continue;
            indent = std::min(indent, LeadingSpaces(line));
        }
        if (indent != INT_MAX)
            MinIndent = indent;
    } else {
        PageNumberLinesFound = false;
    }
    TTranscriptImportText::Parse();
}

} // namespace lintara
