// The five-digit page-number layout with a form feed before every page.
#pragma once

#include "import/UnitCode_TranscriptImportFormatted.h"

namespace lintara {

class TTranscriptImportSummationWithPF : public TTranscriptImportFormatted {
public:
    TTranscriptImportSummationWithPF() { TTranscriptImportSummationWithPF::InitFormat(); }
    std::string GetFormatName() const override { return "Summation Format - Form Feeds"; }
    int Priority() const override { return 1; }
    const char *ClassName() const override { return "TTranscriptImportSummationWithPF"; }
    void InitFormat() override;
    // The pages are already separated: only the page-number lines are indented.
    void InsertPageBreaks() override;

protected:
    std::unique_ptr<TTranscriptImportFormatted> NewInstance() const override;
    bool MeetsPreconditions(const TTranscriptImportText &probe) const override;
};

} // namespace lintara
