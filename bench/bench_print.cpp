// Printing a transcript to PDF: a generated 500-page transcript (25 numbered
// lines a page) as the one-page-per-sheet report and as the condensed report.
// Each run generates every page, then plays them into a PDF file; reports the
// seconds of each phase and sheets per second (median of 3 runs), and the
// transcript pages per second of the whole run. Then the transcript's PDF is
// imported back (text extraction, then layout detection and parse), and its
// concordance is built and printed to PDF.
// Usage: bench_print [--size small|large] [--build BUILDDIR] [--keep]
#include "BenchOptions.h"

#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_LayoutSheet.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "index/UnitCode_Concordance.h"
#include "index/UnitCode_IgnoreWords.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_PdfText.h"
#include "print/UnitComp_ConcordancePrint.h"
#include "print/UnitComp_TranscriptPrint.h"
#include "store/UnitCode_TranscriptData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace lintara;

namespace {

constexpr int kPages = 500;

TTranscriptData MakeTranscript()
{
    static const char *kTexts[] = {"     Q.   And when did the trailer leave the yard that morning?",
                                   "     A.   A little before five, as far as I remember.",
                                   "          MR. LUSK:  Objection.  Form.",
                                   "     Q.   Did you check the fuel level of the reefer unit before it left?"};
    TTranscriptData data;
    data.SetName("Benchmark Deposition");
    for (int p = 1; p <= kPages; ++p) {
        for (int l = 1; l <= 25; ++l)
            data.AddLine(kTexts[(p + l) % 4], std::to_string(l));
        data.AddPage(data.LineCount() - 1, p);
    }
    return data;
}

struct TRun {
    double Generate = 0, Render = 0;
    size_t Sheets = 0;
};

template <class TReport>
TRun RunOnce(const TTranscriptData &data, const QString &file)
{
    TReport report(data);
    report.ShowStatusWindow = false;
    TRun run;
    QElapsedTimer t;
    t.start();
    if (!report.Generate())
        throw std::runtime_error("the report generated no page");
    run.Generate = t.nsecsElapsed() / 1e9;
    t.restart();
    RenderPagesToPdf(report.LastReport(), file);
    run.Render = t.nsecsElapsed() / 1e9;
    run.Sheets = report.LastReport().Pages.size();
    return run;
}

template <class TReport>
void Measure(const char *name, const TTranscriptData &data, const QString &file)
{
    std::vector<TRun> runs;
    runs.reserve(3);
    for (int i = 0; i < 3; ++i)
        runs.push_back(RunOnce<TReport>(data, file));
    std::sort(runs.begin(), runs.end(),
              [](const TRun &a, const TRun &b) { return a.Generate + a.Render < b.Generate + b.Render; });
    const TRun &m = runs[1];
    const double total = m.Generate + m.Render;
    std::printf("%-10s %6zu sheets  generate %6.2f s  pdf %6.2f s  total %6.2f s  %7.1f sheets/s  %7.1f transcript "
                "pages/s  %6.1f MB\n",
                name, m.Sheets, m.Generate, m.Render, total, m.Sheets / total, kPages / total,
                QFileInfo(file).size() / 1e6);
}

template <class TFunction>
double MedianSeconds(TFunction run)
{
    std::vector<double> seconds;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        seconds.push_back(t.nsecsElapsed() / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[1];
}

// The transcript's own PDF read back: the text layer alone, then the whole
// import, then the rows and columns of the words alone.
void MeasurePdfImport(const TTranscriptData &data, const QString &file)
{
    const std::string name = file.toStdString();
    int pages = 0;
    const double extract = MedianSeconds([&] { ReadTranscriptFile(name); });
    const double import = MedianSeconds([&] {
        auto importer = CreateImporter(name);
        importer->Execute();
        pages = importer->PageCount();
    });
    if (pages != data.PageCount())
        throw std::runtime_error("the PDF imported back as " + std::to_string(pages) + " pages");
    std::printf("pdf import %6d pages  text %6.2f s (%7.1f pages/s)  import %6.2f s (%7.1f pages/s)\n", pages, extract,
                pages / extract, import, pages / import);
    const std::vector<TPdfPage> words = ReadPdfWords(ReadRegularFile(name, UINT64_MAX));
    size_t rows = 0;
    const double sheets = MedianSeconds([&] {
        rows = 0;
        for (const TSheet &sheet : SheetsFromPdf(words))
            rows += sheet.Rows.size();
    });
    std::printf("pdf sheets %6zu pages  %zu rows  SheetsFromPdf %6.3f s (%7.0f pages/s)\n", words.size(), rows, sheets,
                words.size() / sheets);
}

void MeasureConcordance(const TTranscriptData &data, const std::vector<std::string> &ignore, const QString &file)
{
    size_t sheets = 0, words = 0;
    double build = 0;
    const double total = MedianSeconds([&] {
        QElapsedTimer t;
        t.start();
        TConcordance concordance = BuildConcordance(data, ignore);
        build = t.nsecsElapsed() / 1e9;
        words = concordance.Entries.size();
        TConcordancePrint report("Benchmark", {std::move(concordance)});
        report.ShowStatusWindow = false;
        if (!report.Generate())
            throw std::runtime_error("the concordance generated no page");
        RenderPagesToPdf(report.LastReport(), file);
        sheets = report.LastReport().Pages.size();
    });
    std::printf("concordance %5zu words  %4zu sheets  build %6.2f s  total to pdf %6.2f s  %7.1f transcript pages/s\n",
                words, sheets, build, total, kPages / total);
}

} // namespace

int main(int argc, char **argv)
{
    const auto options = bench::ParseBenchOptions(argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const TTranscriptData data = MakeTranscript();
    const QString dir = QDir::tempPath();
    const QString one = dir + QStringLiteral("/bench-transcript.pdf");
    const QString condensed = dir + QStringLiteral("/bench-condensed.pdf");
    const QString concordance = dir + QStringLiteral("/bench-concordance.pdf");
    std::printf("transcript of %d pages, 25 lines a page (median of 3 runs)\n", kPages);
    try {
        Measure<TTranscriptPrint>("transcript", data, one);
        Measure<TTranscriptPrintCondensed>("condensed", data, condensed);
        MeasurePdfImport(data, one);
        MeasureConcordance(data, LoadWordListFile(DefaultIgnoreFileName()), concordance);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_print: %s\n", e.what());
        return 1;
    }
    if (!options.Keep) {
        QFile::remove(one);
        QFile::remove(condensed);
        QFile::remove(concordance);
    }
    return 0;
}
