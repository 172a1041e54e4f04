#include "import/UnitCode_TranscriptImportCompressFormatted.h"

#include "platform/UnitCode_StringUtils.h"

#include <cstdlib>

namespace lintara {

void TTranscriptImportCompressFormatted::InitFormat()
{
    // MinIndent comes from the file.
    PageNumberDigits = 0;
    PageNumberIndent = 0;
    PageNumbersZeroPadded = false;
    TextColumn = 1;
}

std::unique_ptr<TTranscriptImportFormatted> TTranscriptImportCompressFormatted::NewInstance() const
{
    return std::make_unique<TTranscriptImportCompressFormatted>();
}

bool TTranscriptImportCompressFormatted::MeetsPreconditions(const TTranscriptImportText &probe) const
{
    return probe.BlankLinePercentage() <= 30 && (probe.PageBreaks.empty() || probe.LinesPerSegment() > 40);
}

std::unique_ptr<TTranscriptImportFormatted>
TTranscriptImportCompressFormatted::CreateForDetection(const TTranscriptImportText &probe) const
{
    auto instance = std::make_unique<TTranscriptImportCompressFormatted>();
    instance->MinIndent = probe.MinIndent;
    instance->AnalyseLines(probe.RawLines);
    return instance;
}

void TTranscriptImportCompressFormatted::AnalyseLines(const std::vector<std::string> &lines)
{
    if (lines.size() <= 4)
        return;
    const std::string first = Trim(lines[0]);
    int value = 0;
    if (!TryStrToInt(first, value))
        return;
    PageNumberDigits = static_cast<int>(first.size());
    PageNumberIndent = LeadingSpaces(lines[0]);
    PageNumbersZeroPadded = std::to_string(value).size() != first.size();
    if (!PageNumbersZeroPadded)
        PageNumberDigits = 5;
    for (size_t j = 1; j <= 4; ++j) {
        const std::string t = Trim(lines[j]);
        int k = 0;
        if (TryStrToInt(t.substr(0, t.find(' ')), k) && k <= static_cast<int>(j)) {
            MinIndent = std::max(0, LeadingSpaces(lines[j]) - 1);
            break;
        }
    }
}

bool TTranscriptImportCompressFormatted::IsPageNumberLine(const std::string &text, int &number) const
{
    std::string t = Trim(text);
    if (t.empty())
        return false;
    if (std::abs(LeadingSpaces(text) - PageNumberIndent) > 4)
        return false;
    if (!PageNumbersZeroPadded && static_cast<int>(t.size()) < PageNumberDigits)
        t.insert(0, static_cast<size_t>(PageNumberDigits) - t.size(), '0');
    return TTranscriptImportFormatted::IsPageNumberLine(t, number);
}

void TTranscriptImportCompressFormatted::Parse()
{
    InitFormat();
    RemovePageBreakLines();
    AnalyseLines(RawLines);
    InsertPageBreaks();
    // The formatted layout's own steps are the ones above, with the page-break lines removed first.
    TTranscriptImportText::Parse(); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace lintara
