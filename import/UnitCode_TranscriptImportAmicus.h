// Page-number lines of four digits; line numbers in the first two columns.
#pragma once

#include "import/UnitCode_TranscriptImportFormatted.h"

namespace lintara {

class TTranscriptImportAmicus : public TTranscriptImportFormattedNoPageFeeds {
public:
    TTranscriptImportAmicus() { TTranscriptImportAmicus::InitFormat(); }
    std::string GetFormatName() const override { return "AMICUS Format"; }
    int Priority() const override { return 1; }
    const char *ClassName() const override { return "TTranscriptImportAmicus"; }
    void InitFormat() override;

protected:
    std::unique_ptr<TTranscriptImportFormatted> NewInstance() const override;
};

} // namespace lintara
