// Single-spaced text with form feeds; each page may open with its page number.
#pragma once

#include "import/UnitCode_TranscriptImportBase.h"

namespace lintara {

class TTranscriptImportASCIICompressed : public TTranscriptImportText {
public:
    std::string GetFormatName() const override { return "ASCII Compressed Format - Form Feeds"; }
    int Priority() const override { return 2; }
    const char *ClassName() const override { return "TTranscriptImportASCIICompressed"; }
    bool CanImport(const TTranscriptImportText &probe) const override;
    bool IsPageTooLong(int lineCount, int lastLineNumber, int typicalLength) const override;
    void SetDefaultLinesPerPage() override;
    void Parse() override;

    // Set when the first line of the pages holds their page number.
    bool PageNumberLinesFound = false;
};

} // namespace lintara
