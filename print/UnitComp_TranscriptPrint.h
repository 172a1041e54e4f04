// The transcript reports: one transcript page per sheet, framed with the line
// numbers in the margin; and the condensed form, page 1 alone and then four
// pages per sheet.
#pragma once

#include "print/UnitComp_BasePrintControl.h"

namespace lintara {

class TTranscriptData;

class TTranscriptPrint : public TBasePrintControl {
public:
    explicit TTranscriptPrint(const TTranscriptData &data);

protected:
    void BeginReport() override;
    bool PrintPage(int pageNum) override;
    void PrintFooter() override;
    virtual void DrawPageFrame();

    // Draws transcript page index m_currentPage as one framed sheet.
    void PrintFullPage();

    const TTranscriptData &m_data;
    int m_currentPage = 0;
};

class TTranscriptPrintCondensed : public TTranscriptPrint {
public:
    explicit TTranscriptPrintCondensed(const TTranscriptData &data);

protected:
    bool PrintPage(int pageNum) override;
    void PrintFooter() override;
    void DrawPageFrame() override;

private:
    void PrintQuarter(int pageIndex, int k);

    int m_sheet = 0;
    double m_boxLeft = 0, m_boxRight = 0, m_boxTop = 0, m_boxBottom = 0;
    int m_firstPageOnSheet = 0, m_lastPageOnSheet = 0;
};

} // namespace lintara
