// Page-image files without form feeds whose lines are numbered: a page starts
// before each line 1.
#pragma once

#include "import/UnitCode_TranscriptImportPageImage.h"

#include <utility>
#include <vector>

namespace lintara {

class TTranscriptImportPageImageNoPageBreaks : public TTranscriptImportPageImage {
public:
    std::string GetFormatName() const override { return "Page Image Format - No Page Feeds"; }
    int Priority() const override { return 4; }
    const char *ClassName() const override { return "TTranscriptImportPageImageNoPageBreaks"; }
    bool CanImport(const TTranscriptImportText &probe) const override;
    void Parse() override;

    // Whether lines are numbered in runs 1, 2, ... that look like pages; sets
    // the lines per page to the most frequent run length.
    bool AnalyseLines(const std::vector<std::string> &lines);

    // (line number, raw line index), in raw-line order.
    std::vector<std::pair<int, int>> LineNumberMap;
};

} // namespace lintara
