// Page-number lines of five digits; line numbers in columns two and three.
#pragma once

#include "import/UnitCode_TranscriptImportFormatted.h"

namespace lintara {

class TTranscriptImportSummation : public TTranscriptImportFormattedNoPageFeeds {
public:
    TTranscriptImportSummation() { TTranscriptImportSummation::InitFormat(); }
    std::string GetFormatName() const override { return "Summation Format"; }
    int Priority() const override { return 1; }
    const char *ClassName() const override { return "TTranscriptImportSummation"; }
    void InitFormat() override;

protected:
    std::unique_ptr<TTranscriptImportFormatted> NewInstance() const override;
};

} // namespace lintara
