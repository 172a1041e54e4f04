// PDF transcripts: a transcript printed to PDF by its own report imports back
// as the same pages, line numbers and texts; PDFs without usable text (a scan,
// a password, a condensed print) are refused by name and the next file goes on.
#include "tests/ui/UiTestMain.h"

#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "import/UnitCode_PdfTranscript.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "print/UnitComp_TranscriptPrint.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <nlohmann/json.hpp>

namespace lintara {
namespace {

using test::TTempDir;

std::unique_ptr<TTranscriptImportText> Import(const std::string &file)
{
    auto importer = CreateImporter(file);
    importer->Execute();
    return importer;
}

void PrintToPdf(TTranscriptPrint &report, const std::string &file)
{
    report.ShowStatusWindow = false;
    report.PrintPages(TPrintDestination::PdfFile, QStringLiteral("A"), QString::fromStdString(file));
    ASSERT_TRUE(std::filesystem::exists(file));
}

std::string ExpectRefused(const std::string &file)
{
    try {
        Import(file);
    } catch (const EImportError &e) {
        return e.what();
    }
    ADD_FAILURE() << file << " was not refused";
    return {};
}

// One page holding only a picture of text, as a scanner makes it.
void WriteScannedPdf(const std::string &file)
{
    QImage image(850, 1100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(QFont(QStringLiteral("Courier New"), 12));
        for (int line = 1; line <= 25; ++line)
            p.drawText(60, 40 * line, QStringLiteral("%1  Q. Where were you on the night?").arg(line));
    }
    QPdfWriter writer(QString::fromStdString(file));
    QPainter painter(&writer);
    painter.drawImage(QRect(0, 0, writer.width(), writer.height()), image);
}

TEST(PdfImport, TranscriptReportImportsBackAsTheSameTranscript)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    for (const char *fixture : {"import/page_image.txt", "import/amicus.txt", "import/summation.txt"}) {
        SCOPED_TRACE(fixture);
        const auto text = Import(test::FixturePath(fixture));
        const TTranscriptData &original = text->Data();
        const std::string pdf = dir.File(std::filesystem::path(fixture).stem().string() + ".pdf");
        TTranscriptPrint report(original);
        PrintToPdf(report, pdf);

        const auto back = Import(pdf);
        const TTranscriptData &d = back->Data();
        ASSERT_EQ(d.PageCount(), original.PageCount());
        EXPECT_EQ(back->LinesPerPage(), text->LinesPerPage());
        ASSERT_EQ(d.LineCount(), original.LineCount());
        for (int l = 0; l < d.LineCount(); ++l) {
            ASSERT_EQ(d.PageNumOfLine(l), original.PageNumOfLine(l)) << "line " << l;
            ASSERT_EQ(d.LineNumText(l), original.LineNumText(l)) << "line " << l;
            ASSERT_EQ(d.LineText(l), original.LineText(l)) << "line " << l;
        }
        // The same lines are the same transcript, whichever file brought them.
        EXPECT_EQ(d.Signature(), original.Signature());
        // The importer also holds the PDF's pages as positioned words, one sheet a page; a text file has none.
        EXPECT_TRUE(text->Sheets.empty());
        ASSERT_EQ(back->Sheets.size(), static_cast<size_t>(original.PageCount()));
        EXPECT_EQ(back->Sheets.back().SourcePage, original.PageCount());
        EXPECT_GE(back->Sheets.front().Rows.size(), static_cast<size_t>(back->LinesPerPage()));
    }
}

TEST(PdfImport, CliDryRunReadsAPdf)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    const auto text = Import(test::FixturePath("import/page_image.txt"));
    const std::string pdf = dir.File("deposition.pdf");
    TTranscriptPrint report(text->Data());
    PrintToPdf(report, pdf);

    auto r = test::RunProgram(test::CliPath(), {"import", "--dry-run", "--json", pdf});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const auto j = nlohmann::json::parse(r.Out);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]["pageCount"], text->PageCount());
    EXPECT_EQ(j[0]["linesPerPage"], text->LinesPerPage());
    EXPECT_EQ(j[0]["signature"], text->Signature());
}

TEST(PdfImport, PdfsWithoutUsableTextAreRefusedByName)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    const std::string scan = dir.File("scan.pdf");
    WriteScannedPdf(scan);
    EXPECT_EQ(ExpectRefused(scan), "The file \"" + scan + "\" has no text to import; it may be a scanned image.");

    const std::string locked = test::FixturePath("import/protected.pdf");
    EXPECT_EQ(ExpectRefused(locked), "The file \"" + locked +
                                         "\" is protected by a password and cannot be imported. Import a copy of "
                                         "the transcript without the protection.");

    const std::string damaged = dir.File("damaged.pdf");
    std::string bytes = test::ReadFile(locked);
    test::WriteFile(damaged, bytes.substr(0, bytes.size() / 3));
    EXPECT_EQ(ExpectRefused(damaged),
              "The file \"" + damaged + "\" is damaged or is not a PDF document; it cannot be imported.");
}

TEST(PdfImport, ACondensedTranscriptImportsEachPageUnderItsNumber)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    const auto text = Import(test::FixturePath("import/page_image.txt"));
    const TTranscriptData &original = text->Data();
    const std::string condensed = dir.File("condensed.pdf");
    TTranscriptPrintCondensed report(original);
    PrintToPdf(report, condensed);

    const auto back = Import(condensed);
    const TTranscriptData &d = back->Data();
    ASSERT_EQ(d.PageCount(), original.PageCount());
    EXPECT_EQ(back->LinesPerPage(), text->LinesPerPage());
    for (int l = 0; l < d.LineCount(); ++l) {
        if (d.LineNumText(l).empty())
            continue;
        const int at = original.LineIndexOf(d.PageNumOfLine(l), d.LineNumOf(l), true);
        ASSERT_GE(at, 0) << "line " << l;
        EXPECT_EQ(d.LineText(l), original.LineText(at))
            << "page " << d.PageNumOfLine(l) << " line " << d.LineNumText(l);
    }
}

TEST(PdfImport, RefusedPdfsAreReportedAndTheNextFileIsStored)
{
    TScriptedUserInterface ui;
    TScriptedImportDialogs dialogs{ui};
    TTempDir dir;
    test::UseBuildInstallDir();
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(dir.File("pdf.ln2")));

    const std::string scan = dir.File("scan.pdf");
    WriteScannedPdf(scan);
    const auto text = Import(test::FixturePath("import/page_image.txt"));
    const std::string good = dir.File("Jane Smith.pdf");
    TTranscriptPrint report(text->Data());
    PrintToPdf(report, good);

    dialogs.QueuePreviewAnswer(true, true);
    std::vector<TImportFileResult> results;
    const int id = ImportTranscripts(dm, {scan, test::FixturePath("import/protected.pdf"), good}, {}, &results);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].Kind, TImportResultKind::Failed);
    EXPECT_NE(results[0].Error.find("scanned image"), std::string::npos) << results[0].Error;
    EXPECT_EQ(results[1].Kind, TImportResultKind::Failed);
    EXPECT_NE(results[1].Error.find("protected by a password"), std::string::npos) << results[1].Error;
    ASSERT_EQ(results[2].Kind, TImportResultKind::Stored);
    EXPECT_EQ(id, results[2].TranscriptID);
    EXPECT_EQ(dm.TranscriptList().TextOf(id), "Jane Smith");
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From TranscriptLine"), text->Data().LineCount());
    dm.CloseCase();
}

} // namespace
} // namespace lintara
