// Page-image files without form feeds or line numbers: pages end in long runs
// of blank lines, which are split in the middle.
#pragma once

#include "import/UnitCode_TranscriptImportPageImage.h"

#include <vector>

namespace lintara {

class TTranscriptImportPageImageNoPageBreaksNoLineNums : public TTranscriptImportPageImage {
public:
    std::string GetFormatName() const override { return "Page Image Format - No Page Feeds, No Line Numbers"; }
    int Priority() const override { return 5; }
    const char *ClassName() const override { return "TTranscriptImportPageImageNoPageBreaksNoLineNums"; }
    bool CanImport(const TTranscriptImportText &probe) const override;
    void Parse() override;

    // Finds the page-break positions; false (and none) when the blank runs do
    // not look like page ends.
    bool AnalyseLines(const std::vector<std::string> &lines);

    std::vector<int> BreakPositions;
};

} // namespace lintara
