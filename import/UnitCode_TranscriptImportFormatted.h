// Fixed text layouts exported by litigation-support systems: every page opens
// with a line holding only the page number, followed by lines whose number
// stands right-aligned in a two-column field. Page-number lines become page
// breaks and the generic analysis does the rest.
#pragma once

#include "import/UnitCode_TranscriptImportBase.h"

namespace lintara {

class TTranscriptImportFormatted : public TTranscriptImportText {
public:
    bool CanImport(const TTranscriptImportText &probe) const override;
    bool IsPageTooLong(int lineCount, int lastLineNumber, int typicalLength) const override;
    void Parse() override;

    // An instance of this layout configured for detection in the probe.
    virtual std::unique_ptr<TTranscriptImportFormatted> CreateForDetection(const TTranscriptImportText &probe) const;
    virtual bool IsPageNumberLine(const std::string &text, int &number) const;
    virtual void InsertPageBreaks();
    // Sets the layout constants: MinIndent (leading characters ignored on every
    // line), PageNumberDigits, and TextColumn as the width of the number area.
    virtual void InitFormat() = 0;

    // The exact length of a page-number line.
    int PageNumberDigits = 0;

protected:
    virtual std::unique_ptr<TTranscriptImportFormatted> NewInstance() const = 0;
    virtual bool MeetsPreconditions(const TTranscriptImportText &probe) const = 0;
    // The two characters after the first MinIndent: a blank or 1-9, then 0-9.
    bool LineNumberField(std::string_view line, int &number) const;
    // The detection walk over the probe's lines, with this instance's constants.
    bool DetectLayout(const TTranscriptImportText &probe) const;
};

// Layouts without form feeds and without blank lines.
class TTranscriptImportFormattedNoPageFeeds : public TTranscriptImportFormatted {
protected:
    bool MeetsPreconditions(const TTranscriptImportText &probe) const override;
};

} // namespace lintara
