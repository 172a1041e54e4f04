// Single-spaced text without form feeds whose pages open with a page-number
// line; the page-number width and indentation are read from the file.
#pragma once

#include "import/UnitCode_TranscriptImportFormatted.h"

namespace lintara {

class TTranscriptImportCompressFormatted : public TTranscriptImportFormatted {
public:
    TTranscriptImportCompressFormatted() { TTranscriptImportCompressFormatted::InitFormat(); }
    std::string GetFormatName() const override { return "ASCII Compressed Format - No Form Feeds"; }
    int Priority() const override { return 2; }
    const char *ClassName() const override { return "TTranscriptImportCompressFormatted"; }
    void InitFormat() override;
    void Parse() override;
    std::unique_ptr<TTranscriptImportFormatted> CreateForDetection(const TTranscriptImportText &probe) const override;
    bool IsPageNumberLine(const std::string &text, int &number) const override;

    // Reads the page-number layout and the line-number indentation from lines.
    void AnalyseLines(const std::vector<std::string> &lines);

    int PageNumberIndent = 0;
    bool PageNumbersZeroPadded = false;

protected:
    std::unique_ptr<TTranscriptImportFormatted> NewInstance() const override;
    bool MeetsPreconditions(const TTranscriptImportText &probe) const override;
};

} // namespace lintara
