// The fact highlight report: per highlight its source label, the transcript
// lines it covers and a table of the linked fact's fields from Corvane.
#pragma once

#include "print/UnitComp_BasePrintControl.h"
#include "store/UnitDataModule_Lintara.h"

#include <memory>
#include <string>
#include <vector>

namespace lintara {

class TTranscriptData;
class THighlightsPrint;

// The transcript's highlights from the case, with their line indexes in data.
std::vector<TFactHighlight> LoadReportHighlights(TDataModule_Lintara &dm, const TTranscriptData &data);

// The source label of a highlight ("Pg: %d Ln: %d", ...).

struct THighlightsPrintData {
    THighlightsPrint *Report = nullptr;
    TFactHighlight Highlight;
    bool Found = false;
    std::vector<std::string> Values;
    int LineCursor = 0;
    int PrintState = 0;
};

class THighlightsPrint : public TBasePrintControl {
public:
    // highlights with their first and last line indexes in data.
    THighlightsPrint(const TTranscriptData &data, const std::string &caseName, std::vector<TFactHighlight> highlights);
    ~THighlightsPrint() override;

    const std::vector<THighlightsPrintData> &Items() const { return m_items; }

    // The name the transcript is cited by; a fact's source that links to the
    // transcript prints as its citation ("Castellane Dep. 17:13-15"). Made
    // from the transcript's name at first; the case's alias, when it has one,
    // is set by the caller (TranscriptCiteName).
    std::string CiteName;

protected:
    bool CanPrint() override;
    void BeginReport() override;
    void PrintHeader() override;
    void PrintFooter() override;
    bool PrintPage(int pageNum) override;
    void AfterPrint() override;

private:
    bool Gather();
    void SkipUnfound();
    // Prints while lines are left; true when the item is done.
    bool PrintItem(THighlightsPrintData &item);
    bool PrintFactTable(THighlightsPrintData &item);
    void PrintSpacer(int fontSlot);
    std::vector<QString> Wrap(const QString &text, double width);

    const TTranscriptData &m_data;
    QString m_caseName;
    std::vector<TFactHighlight> m_highlights;
    std::vector<THighlightsPrintData> m_items;
    std::vector<std::string> m_fieldNames;
    bool m_printUnfound = false;
    size_t m_current = 0;
    double m_pageNumEdge = 0, m_lineNumEdge = 0, m_textStart = 0;
    // The value block: the wrapped lines of the value being printed, and how many went out.
    std::vector<QString> m_valueLines;
    size_t m_valueLinesDone = 0;
    bool m_valuePending = false;
    size_t m_captionLinesDone = 0;
};

} // namespace lintara
