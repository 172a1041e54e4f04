#include "import/UnitCode_TranscriptImportPageImageNoPageBreaks.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"

#include <algorithm>
#include <map>

namespace lintara {

bool TTranscriptImportPageImageNoPageBreaks::CanImport(const TTranscriptImportText &probe) const
{
    if (probe.BlankLinePercentage() < 31 || !(probe.PageBreaks.empty() || probe.LinesPerSegment() > 85))
        return false;
    TTranscriptImportPageImageNoPageBreaks instance;
    instance.MinIndent = probe.MinIndent;
    return instance.AnalyseLines(probe.RawLines);
}

bool TTranscriptImportPageImageNoPageBreaks::AnalyseLines(const std::vector<std::string> &lines)
{
    LineNumberMap.clear();
    const size_t indent = static_cast<size_t>(Indent());
    size_t badPrefixes = 0;
    for (size_t j = 0; j < lines.size(); ++j) {
        const std::string_view head = Utf8Mid(lines[j], indent, 3);
        const size_t chars = Utf8Length(head);
        if (chars == 0)
            continue;
        const std::string prefix = (chars < 3 || head.back() == ' ') ? Trim(head) : std::string(head);
        if (prefix.empty())
            continue;
        int n = 0;
        if (TryStrToInt(prefix, n) && n > 0)
            LineNumberMap.emplace_back(n, static_cast<int>(j));
        else
            ++badPrefixes;
    }
    if (LineNumberMap.size() < lines.size() / 4 || badPrefixes >= LineNumberMap.size()) {
        LineNumberMap.clear();
        return false;
    }

    std::map<int, int> runLengths;
    int previous = 0;
    size_t runStarts = 0;
    size_t breaks = 0;
    for (const auto &[number, index] : LineNumberMap) {
        if (number == 1) {
            if (previous > 0)
                ++runLengths[previous];
            ++runStarts;
            previous = 1;
        } else if (number == previous + 1) {
            previous = number;
        } else {
            ++breaks;
        }
    }
    if (previous > 0)
        ++runLengths[previous];

    const size_t entries = LineNumberMap.size();
    if (breaks >= entries / 4 || runStarts == 0)
        return false;
    const size_t perRun = entries / runStarts;
    if (perRun < 10 || perRun > 50)
        return false;
    int best = 0;
    int bestCount = 0;
    for (const auto &[length, count] : runLengths)
        if (count >= bestCount) {
            best = length;
            bestCount = count;
        }
    m_data->LinesPerPage = best;
    return true;
}

void TTranscriptImportPageImageNoPageBreaks::Parse()
{
    RemovePageBreakLines();
    if (AnalyseLines(RawLines)) {
        const int linesPerPage = m_data->LinesPerPage;
        std::vector<int> positions;
        for (size_t k = 0; k < LineNumberMap.size(); ++k) {
            const auto [number, index] = LineNumberMap[k];
            if (number != 1 || index <= linesPerPage)
                continue;
            const int p = index - 1;
            const int afterPrevious = k > 0 ? LineNumberMap[k - 1].second + 1 : 0;
            const int lower = std::max(afterPrevious, p - 15);
            int at = p;
            // A page number above line 1 opens the page.
            for (int r = p; r >= lower && r >= 0; --r) {
                int v = 0;
                if (TryStrToInt(Trim(RawLines[r]), v) && v > 0) {
                    at = r;
                    break;
                }
            }
            if (positions.empty() || at > positions.back())
                positions.push_back(at);
        }
        InsertPageBreaksBefore(positions);
    }
    TTranscriptImportPageImage::Parse();
}

} // namespace lintara
