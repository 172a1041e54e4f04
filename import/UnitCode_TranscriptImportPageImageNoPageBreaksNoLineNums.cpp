#include "import/UnitCode_TranscriptImportPageImageNoPageBreaksNoLineNums.h"

namespace lintara {

bool TTranscriptImportPageImageNoPageBreaksNoLineNums::CanImport(const TTranscriptImportText &probe) const
{
    if (probe.BlankLinePercentage() < 31 || !(probe.PageBreaks.empty() || probe.LinesPerSegment() > 85))
        return false;
    TTranscriptImportPageImageNoPageBreaksNoLineNums instance;
    instance.MinIndent = probe.MinIndent;
    return instance.AnalyseLines(probe.RawLines);
}

bool TTranscriptImportPageImageNoPageBreaksNoLineNums::AnalyseLines(const std::vector<std::string> &lines)
{
    BreakPositions.clear();
    struct TRun {
        int Start;
        int Length;
    };
    std::vector<TRun> runs;
    TIntegerList lengths;
    const int count = static_cast<int>(lines.size());
    for (int j = 0; j < count;) {
        if (!lines[j].empty()) {
            ++j;
            continue;
        }
        const int start = j;
        while (j < count && lines[j].empty())
            ++j;
        // A run that reaches the end of the file ends no page.
        if (j - start >= 5 && j < count) {
            runs.push_back({start, j - start});
            lengths.Add(j - start);
        }
    }
    const int t = lengths.TypicalValue();
    if (t <= 4)
        return false;

    const int shortest = RoundDiv(static_cast<long long>(t) * 7, 10);
    std::vector<int> positions;
    for (const TRun &run : runs)
        if (run.Length >= shortest)
            positions.push_back(run.Start + run.Length - t / 2 - 1);

    TIntegerList distances;
    for (size_t i = 1; i < positions.size(); ++i)
        distances.Add(positions[i] - positions[i - 1]);
    const int g = distances.TypicalValue();
    if (g >= 35 && g <= 85) {
        int previous = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            const bool close = positions[i] - previous < g * 8 / 10;
            const bool nextClose = i + 1 < positions.size() && positions[i + 1] - positions[i] < g * 12 / 10;
            if (close && nextClose)
                continue;
            BreakPositions.push_back(positions[i]);
            previous = positions[i];
        }
    }
    if (BreakPositions.empty() || count / static_cast<int>(BreakPositions.size()) > 85) {
        BreakPositions.clear();
        return false;
    }
    return true;
}

void TTranscriptImportPageImageNoPageBreaksNoLineNums::Parse()
{
    RemovePageBreakLines();
    if (AnalyseLines(RawLines))
        InsertPageBreaksBefore(BreakPositions);
    TTranscriptImportPageImage::Parse();
}

} // namespace lintara
