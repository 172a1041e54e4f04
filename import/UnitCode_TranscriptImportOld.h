// The fallback for files no other layout claims: an older procedure that
// assumes pages of 25 lines instead of the generic analysis.
#pragma once

#include "import/UnitCode_TranscriptImportBase.h"

namespace lintara {

class TTrancriptImportOld : public TTranscriptImportText {
public:
    std::string GetFormatName() const override { return "Unrecognized Format"; }
    const char *ClassName() const override { return "TTrancriptImportOld"; }
    bool CanImport(const TTranscriptImportText &) const override { return true; }
    void Parse() override;

    static constexpr int kPageLines = 25;
};

} // namespace lintara
