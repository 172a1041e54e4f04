/*
 * Runs a report from the print command to its destination. Print or PrintPages set the page range
 * and call RunReport, which prepares a PDF renderer when needed, calls Generate and sends the
 * result to the preview, the printer or the renderer. Generate drives the report's hooks page by
 * page into a page writer, then keeps the pages that the range selects. The writer and status
 * window live only during Generate, and m_aborted, set by cancel or failure, tells each stage to
 * stop.
 */
#include "print/UnitComp_BasePrintControl.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_OutputFile.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "print/UnitComp_RenderPDF.h"
#include "print/UnitForm_PrintDlg.h"
#include "print/UnitForm_PrintPreview.h"
#include "print/UnitForm_PrintStatus.h"
#include "store/UnitDataModule_Lintara.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace lintara {

namespace {

const char *const SPageRangeExceeds = "The page range you have selected exceeds the number of\npages available to "
                                      "print.\n\nPlease adjust this setting, and try again.";
constexpr double kPdfDpi = 1200;

// False when the user cancelled in the status window.
bool PlayAll(QPainter &painter, QPagedPaintDevice &device, const TGeneratedReport &report, double dpi,
             TForm_PrintStatus *status = nullptr)
{
    for (size_t i = 0; i < report.Pages.size(); ++i) {
        if (status) {
            status->SetStatus(QStringLiteral("Printing page %p"), report.PageNumbers[i]);
            // Lets the Cancel click in the status window be seen between pages.
            QApplication::processEvents();
            if (status->Cancelled())
                return false;
        }
        // The first page exists once the painter begins, so only later pages need newPage.
        if (i > 0 && !device.newPage())
            throw Exception("A new page could not be started.");
        TPageWriter::PlayPage(painter, report.Pages[i], dpi, report.PageNumbers[i], report.TotalPages);
    }
    return true;
}

// The last bytes of a whole PDF file hold its end-of-file marker.
bool EndsWithPdfTrailer(const std::string &fileName)
{
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    // Reads the last 32 bytes, or all of a shorter file: for 1000 bytes it seeks to 968.
    file.seek(std::max<qint64>(0, file.size() - 32));
    return file.readAll().contains("%%EOF");
}

} // namespace

TPrinterSettings &PrinterSettings()
{
    static TPrinterSettings settings;
    return settings;
}

void RenderPagesToPdf(const TGeneratedReport &report, const QString &fileName)
{
    const std::string name = fileName.toStdString();
    // Written to out's temporary name; Commit at the end follows only a passed check.
    TOutputFile out(name, {.Cases = {report.CaseFile}});
    {
        // Ending this block destroys the writer, so the file is closed before its trailer is read.
        QPdfWriter pdf(QString::fromStdString(out.TempFileName()));
        // 1200 dpi on Letter with no margins; PlayPage is given the same dpi.
        pdf.setResolution(static_cast<int>(kPdfDpi));
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(report.Title);
        pdf.setCreator(QStringLiteral("Lintara 2 by Brennix"));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw Exception("The file " + name + " could not be written.");
        // With no status window PlayAll cannot be cancelled, so its result is not needed.
        PlayAll(painter, pdf, report, kPdfDpi);
        if (!painter.end())
            throw Exception("The file " + name + " could not be written.");
    }
    // The writer does not report a short write (a full disk): a document
    // without its trailer is never put in place of the old one.
    if (!EndsWithPdfTrailer(out.TempFileName()))
        throw Exception("The file " + name + " could not be written.");
    out.Commit();
}

void PrintPagesToPrinter(const TGeneratedReport &report, const TPrinterSettings &settings)
{
    QPrinter printer(QPrinter::HighResolution);
    // An empty name keeps QPrinter's default printer.
    if (!settings.PrinterName.isEmpty())
        printer.setPrinterName(settings.PrinterName);
    printer.setDocName(report.Title);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setCopyCount(settings.Copies);
    printer.setCollateCopies(settings.Collate);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception("The printer " + printer.printerName().toStdString() + " could not be opened.");
    std::unique_ptr<TForm_PrintStatus> status;
    // Only a QApplication can show the status window; otherwise printing runs without one.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        status = std::make_unique<TForm_PrintStatus>();
        status->Open();
    }
    // A cancel aborts the print job and raises EPrintAbort, which RunReport catches.
    if (!PlayAll(painter, printer, report, printer.resolution(), status.get())) {
        printer.abort();
        throw EPrintAbort();
    }
    painter.end();
}

TBasePrintControl::TBasePrintControl()
{
    // The case file is taken once, when the control is built.
    if (DataModule_Lintara && DataModule_Lintara->IsCaseOpen())
        CaseFile = DataModule_Lintara->CaseFileName();
}
TBasePrintControl::~TBasePrintControl() = default;

void TBasePrintControl::SetPageRange(const QString &text)
{
    m_pageRange.SetText(text.toStdString());
}

void TBasePrintControl::FillDateTimeTexts()
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    m_dateTimeTexts[0] = locale.toString(now.date(), QLocale::LongFormat);
    m_dateTimeTexts[1] = locale.toString(now.date(), QLocale::ShortFormat);
    m_dateTimeTexts[2] = locale.toString(now.time(), QLocale::LongFormat);
    m_dateTimeTexts[3] = locale.toString(now.time(), QLocale::ShortFormat);
    // Index 4 joins the short date and short time with a space.
    m_dateTimeTexts[4] = m_dateTimeTexts[1] + QChar(' ') + m_dateTimeTexts[3];
}

TPageWriter &TBasePrintControl::Writer()
{
    // m_writer exists only inside Generate, and is reset before AfterPrint runs.
    if (!m_writer)
        throw Exception("The report has no page writer outside a run.");
    return *m_writer;
}

void TBasePrintControl::Abort()
{
    m_aborted = true;
}

void TBasePrintControl::Print(TPrintDestination destination, const QString &presetFileName)
{
    // Marked aborted until a run clears it, so a refused CanPrint or a cancelled dialog leaves it
    // set.
    m_aborted = true;
    if (!CanPrint())
        return;
    if (destination == TPrintDestination::Ask) {
        TForm_PrintDlg dlg(PreviewHost ? PreviewHost->GetHostForm() : nullptr);
        if (dlg.exec() != QDialog::Accepted)
            return;
        SetPageRange(dlg.PageRangeText());
        RunReport(dlg.Destination(), presetFileName);
        return;
    }
    // A direct destination prints every page, and sets the shared printer settings to one copy.
    SetPageRange(QStringLiteral("A"));
    PrinterSettings().Copies = 1;
    RunReport(destination, presetFileName);
}

void TBasePrintControl::PrintPages(TPrintDestination destination, const QString &pageRange,
                                   const QString &presetFileName)
{
    m_aborted = true;
    if (!CanPrint())
        return;
    SetPageRange(pageRange);
    RunReport(destination, presetFileName);
}

void TBasePrintControl::RunPages()
{
    // The writer's first page opens before the loop; each later page opens at the top of its turn.
    m_writer->NewPage();
    for (int n = 1;; ++n) {
        if (n > 1)
            m_writer->NewPage();
        if (m_status) {
            m_status->SetStatus(QStringLiteral("Generating page %p"), n);
            QApplication::processEvents();
            if (m_status->Cancelled())
                m_aborted = true;
        }
        // BeginReport runs once, on the first page, and the cursor then starts at the section's
        // top left.
        if (!m_pageBegun) {
            BeginReport();
            m_pageBegun = true;
            m_writer->LineTop = m_writer->SectionTop();
            m_writer->CursorX = m_writer->SectionLeft();
        }
        if (m_aborted)
            throw EPrintAbort();
        NewPage();
        PrintHeader();
        const bool more = PrintPage(n);
        PrintFooter();
        // A cancel during the page ends the run after its footer.
        if (m_aborted)
            throw EPrintAbort();
        if (!more)
            break;
    }
}

bool TBasePrintControl::Generate()
{
    FillDateTimeTexts();
    // Every run starts from an empty report and a fresh writer.
    m_report = TGeneratedReport();
    m_report.Title = ReportTitle;
    m_report.CaseFile = CaseFile;
    m_pageBegun = false;
    m_aborted = false;
    m_writer = std::make_unique<TPageWriter>();
    if (ShowStatusWindow && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_status = std::make_unique<TForm_PrintStatus>();
        m_status->Open();
    }
    // Resets the writer and status window however Generate ends, including by exception.
    struct TDetach {
        TBasePrintControl &self;
        ~TDetach()
        {
            self.m_writer.reset();
            self.m_status.reset();
        }
    } detach{*this};
    BeforePrint();
    if (m_aborted)
        return false;
    try {
        RunPages();
    } catch (const EPrintAbort &) {
        m_aborted = true;
    }
    std::vector<TRecordedPage> pages = m_writer->TakePages();
    // TotalPages counts every generated page, not just the selected ones: ten pages printed as "O"
    // keep numbers 1, 3, 5, 7, 9 with total 10.
    m_report.TotalPages = static_cast<int>(pages.size());
    if (!m_aborted) {
        for (size_t i = 0; i < pages.size(); ++i) {
            const int pageNum = static_cast<int>(i) + 1;
            if (!m_pageRange.Includes(pageNum))
                continue;
            m_report.Pages.push_back(std::move(pages[i]));
            m_report.PageNumbers.push_back(pageNum);
        }
    }
    m_writer.reset();
    AfterPrint();
    if (m_aborted)
        return false;
    // A range beyond the last page leaves nothing, e.g. "20-30" on a ten-page report; the warning
    // depends on WarnIfNoPages.
    if (m_report.Pages.empty()) {
        if (WarnIfNoPages())
            WarningBox(SPageRangeExceeds);
        m_aborted = true;
        return false;
    }
    return true;
}

void TBasePrintControl::ShowPreview()
{
    TForm_PrintPreview::Run(m_report, PreviewHost);
}

void TBasePrintControl::RunReport(TPrintDestination destination, const QString &presetFileName)
{
    std::unique_ptr<TRenderPDFBase> renderer;
    try {
        if (destination == TPrintDestination::PdfFile)
            renderer = std::make_unique<TRenderPDFToFile>();
        else if (destination == TPrintDestination::PdfEmail)
            renderer = std::make_unique<TRenderPDFToEmail>();
        if (renderer)
            renderer->SetCaseFile(CaseFile);
        // A renderer that declines in Prepare ends the run before any page is generated.
        if (renderer && !renderer->Prepare(ReportTitle, presetFileName))
            return;
        if (!Generate())
            return;
        switch (destination) {
        case TPrintDestination::Preview:
            ShowPreview();
            break;
        case TPrintDestination::Printer:
            PrintPagesToPrinter(m_report, PrinterSettings());
            break;
        case TPrintDestination::PdfFile:
        case TPrintDestination::PdfEmail:
            renderer->Render(m_report);
            renderer->Finish();
            break;
        // Ask is only valid before the dialog; here it is reported as an error.
        case TPrintDestination::Ask:
            throw Exception("The print dialog answered no destination.");
        }
    } catch (const EPrintAbort &) {
        m_aborted = true;
    } catch (const EAbort &) {
        m_aborted = true;
    } catch (const std::exception &e) {
        m_aborted = true;
        // A silent renderer passes the error to its caller instead of a box.
        if (renderer && renderer->IsSilent())
            throw;
        ErrorBox(std::string(ExceptionClassName(e)) + "\n\n" + e.what());
    }
}

} // namespace lintara
