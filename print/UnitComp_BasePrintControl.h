// The base of every report: destination, page range, date-time texts, the run
// of the page engine with its events, the status window and the errors. A
// report supplies its gathering and the drawing of its header, footer and pages.
#pragma once

#include "print/UnitCode_PageRange.h"
#include "print/UnitComp_PageWriter.h"

#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace lintara {

class TRenderPDFBase;
class TForm_PrintStatus;

enum class TPrintDestination { Ask = 0, Preview = 2, Printer = 3, PdfFile = 4, PdfEmail = 5 };

// What the main window offers a hosted preview window: the preview stands in
// for it while it is shown.
class IPrintPreviewHost {
public:
    virtual ~IPrintPreviewHost() = default;
    virtual void PreviewClosed(QWidget *preview) = 0;
    virtual void PreviewOpened(QWidget *preview) = 0;
    virtual QWidget *GetHostForm() = 0;
};

// The printer settings a run copies and the dialog writes back.
struct TPrinterSettings {
    QString PrinterName; // empty: the system's default
    int Copies = 1;
    bool Collate = true;
};
TPrinterSettings &PrinterSettings();

// The pages of one finished run, as the preview and the PDF outputs play them.
struct TGeneratedReport {
    QString Title;
    std::vector<TRecordedPage> Pages; // selected pages only, in order
    std::vector<int> PageNumbers;     // each page's number in the whole report
    int TotalPages = 0;               // every page generated
    std::string CaseFile;             // the case they come from: never a PDF's target
};

// Plays the pages into a PDF file, whole or not at all, never over a case or
// its working files; throws on failure (EOutputRefused for such a target).
void RenderPagesToPdf(const TGeneratedReport &report, const QString &fileName);
// Sends the pages to the printer of the settings, in as many copies as set.
void PrintPagesToPrinter(const TGeneratedReport &report, const TPrinterSettings &settings);

// Raised by Abort(); every run swallows it without a message.
class EPrintAbort {};

class TBasePrintControl {
public:
    TBasePrintControl();
    virtual ~TBasePrintControl();
    TBasePrintControl(const TBasePrintControl &) = delete;
    TBasePrintControl &operator=(const TBasePrintControl &) = delete;

    QString ReportTitle;
    QString FontName = QStringLiteral("Arial");
    IPrintPreviewHost *PreviewHost = nullptr;
    // Headless runs (the command line) generate without the status window.
    bool ShowStatusWindow = true;
    // The case the report reads, which no PDF may replace; the open case unless set.
    std::string CaseFile;

    // The single entry point.
    void Print(TPrintDestination destination, const QString &presetFileName);
    // The run the print dialog starts on OK: a destination with a page range.
    void PrintPages(TPrintDestination destination, const QString &pageRange, const QString &presetFileName);

    void SetPageRange(const QString &text);
    const TPageRange &PageRange() const { return m_pageRange; }
    int FirstPage() const { return m_pageRange.FirstPage(); }
    int LastPage() const { return m_pageRange.LastPage(); }
    // 0 long date, 1 short date, 2 time with seconds, 3 time, 4 short date and time.
    QString DateTimeText(int index) const { return m_dateTimeTexts.at(static_cast<size_t>(index)); }
    void FillDateTimeTexts();

    // The pages of the last run (what went to the destination).
    const TGeneratedReport &LastReport() const { return m_report; }
    bool Aborted() const { return m_aborted; }
    // Generates the pages without sending them anywhere; false when the run
    // was aborted or selected no page. Used by Print and by tests.
    bool Generate();

    // Aborts the run in progress (the status window's Cancel, or a report's own stop).
    void Abort();

protected:
    virtual bool CanPrint() { return true; }
    virtual void RunReport(TPrintDestination destination, const QString &presetFileName);
    virtual bool WarnIfNoPages() { return true; }
    virtual void AfterPrint() {}
    virtual void BeforePrint() {}
    virtual void NewPage() {}
    virtual void PrintFooter() {}
    virtual void PrintHeader() {}
    virtual bool PrintPage(int pageNum) = 0;
    virtual void BeginReport() {}

    // The writer, set only while a run is in progress.
    TPageWriter &Writer();

    // The preview window for the generated pages; hosted or modal.
    virtual void ShowPreview();

private:
    void RunPages();

    TPageRange m_pageRange;
    std::array<QString, 5> m_dateTimeTexts;
    std::unique_ptr<TPageWriter> m_writer;
    std::unique_ptr<TForm_PrintStatus> m_status;
    TGeneratedReport m_report;
    bool m_pageBegun = false;
    bool m_aborted = false;
};

} // namespace lintara
