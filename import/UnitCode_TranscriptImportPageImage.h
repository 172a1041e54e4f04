// Page-image files reproduce the printed page: double-spaced, here with a form
// feed after every page.
#pragma once

#include "import/UnitCode_TranscriptImportBase.h"

namespace lintara {

// Double spacing leaves up to four unnumbered lines between numbered ones.
class TPageImagePage : public TTranscriptPage {
public:
    using TTranscriptPage::TTranscriptPage;
    int MaxNumberGap() const override { return 4; }
};

class TTranscriptImportPageImage : public TTranscriptImportText {
public:
    std::string GetFormatName() const override { return "Page Image Format - Page Feeds"; }
    int Priority() const override { return 3; }
    const char *ClassName() const override { return "TTranscriptImportPageImage"; }
    bool CanImport(const TTranscriptImportText &probe) const override;
    bool IsPageTooLong(int lineCount, int lastLineNumber, int typicalLength) const override;
    void SetDefaultLinesPerPage() override;
    std::unique_ptr<TTranscriptPage> NewPage() const override;
};

} // namespace lintara
