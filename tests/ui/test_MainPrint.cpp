// The main window's print commands: every report through its actions to a PDF
// file, the print dialog, the preview standing in for the main window, the
// e-mail output, and when the commands are enabled.
#include "tests/ui/UiTestMain.h"

#include "app/UnitForm_Main.h"
#include "corvane/UnitCode_Corvane.h"
#include "corvane/UnitCode_CorvaneStandIn.h"
#include "print/UnitComp_RenderPDF.h"
#include "print/UnitForm_PrintDlg.h"
#include "print/UnitForm_PrintPreview.h"
#include "search/UnitCode_Search.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedCorvaneDialogs.h"
#include "tests/ui/ReportSupport.h"
#include "tests/ui/ShellFixture.h"
#include "viewer/UnitCode_SendToCorvane.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace lintara {
namespace {

using test::PdfPages;
using test::PdfText;

constexpr TMainReport kAllReports[] = {TMainReport::Transcript,           TMainReport::TranscriptCondensed,
                                       TMainReport::TranscriptHighlights, TMainReport::SearchReport,
                                       TMainReport::TranscriptListing,    TMainReport::Concordance};
// Output tags passed with a report to ReportAction; the enabling test loops over them by value 0
// to 3, so these four must stay the tags of one report's actions.
enum { kPrint, kPreview, kPdf, kEmail };

// Question shown after each PDF save; the tests queue No for it so nothing gets opened.
const char *const kOpenSavedPdf = "The report has been saved as an Adobe PDF file.\nDo you want to open it now?";

class MainPrintTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        TCorvaneStandIn::CreateStore(dir.File("facts.cvc"));
    }
    void TearDown() override
    {
        // SendFact points the case at the store file; clearing it here keeps that setting from
        // leaking into the next test.
        SetCorvaneCaseFile("");
        ShellTest::TearDown();
    }

    // The main window on a case of two transcripts, the first one shown.
    void OpenCase(TForm_Main &main)
    {
        main.SetEmptyReminder(false);
        ASSERT_TRUE(main.DoOpenCase(MakeCase("Print.ln2", {test::kAbernathy, test::kBenedetti})));
        ASSERT_NE(Shown(main), nullptr);
        // The case lists Abernathy first and that transcript is expected on screen after opening;
        // SendFact and the PDF text checks rely on it.
        ASSERT_EQ(Shown(main)->Name(), "Abernathy, Wendell - Deposition 2022-09-08");
        // The highlight list's rows, as the highlight list window reports them.
        main.SetHighlightState([] { return static_cast<int>(DataModule_Lintara->HighlightList().size()); },
                               [] { return false; });
    }
    // Null when the transcript window shows nothing, so callers must have opened a case first.
    static const TTranscriptData *Shown(TForm_Main &main) { return main.TranscriptWindow()->ShownTranscript(); }

    // Page 3, lines 1 to 3 of the shown transcript sent to Corvane as a fact.
    void SendFact(TForm_Main &main)
    {
        const TTranscriptData &data = *Shown(main);
        // first and last are inclusive line indices, since the loop below runs with <=.
        const int first = data.LineIndexOf(3, 1, true), last = data.LineIndexOf(3, 3, false);
        std::string text;
        for (int i = first; i <= last; ++i)
            text += (i > first ? "\r\n" : "") + data.LineText(i);
        TScriptedCorvaneDialogs corvaneDialogs(ui);
        // One confirmation is queued as accepted so the send proceeds without a real dialog.
        corvaneDialogs.QueueConfirm(true);
        TCorvaneStandIn corvane(dir.File("facts.cvc"));
        // A positive HighlightID means the fact became a highlight; the window then reloads its
        // highlights, which is what enables the highlight report.
        ASSERT_GT(SendToCorvane(*DataModule_Lintara, corvane, data, first, last, text, false, false).HighlightID, 0);
        main.TranscriptWindow()->RefreshHighlights();
        SetCorvaneCaseFile(dir.File("facts.cvc"));
    }

    // A completed search for one word of the case; excluding the word as well finds nothing.
    static void SearchFor(const std::string &word, bool excludeItToo = false)
    {
        TIndexSearch &search = DataModule_Lintara->IndexSearch();
        const int wordID =
            DataModule_Lintara->SelectInteger("Select WordID From WordList Where upper(WordText) = '" + word + "'");
        ASSERT_GT(wordID, 0) << word;
        // With excludeItToo the same ID is also placed in the excluding list, so the search
        // completes with no hits, as the last assertion checks.
        search.SetCriteria({wordID}, {}, {}, {}, excludeItToo ? std::vector<int>{wordID} : std::vector<int>{});
        search.Search();
        ASSERT_TRUE(search.IsDone());
        ASSERT_EQ(search.IsEmpty(), excludeItToo);
    }

    QAction *Action(TForm_Main &main, TMainReport report, int tag) const
    {
        // EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; callers
        // dereference the result, so a missing action still ends the test.
        QAction *a = main.Act(ReportAction(report, tag));
        EXPECT_NE(a, nullptr);
        return a;
    }
};

TEST_F(MainPrintTest, EachReportGoesToAPdfFileThroughItsAction)
{
    TForm_Main main;
    OpenCase(main);
    SendFact(main);
    SearchFor("TRAILER");
    main.UpdateActions();
    // Case-wide reports propose file names built from the case name; transcript-bound ones use the
    // transcript's name.
    const std::string caseName = DataModule_Lintara->GetCaseName();
    const std::string abernathy = "Abernathy, Wendell - Deposition 2022-09-08";

    struct TCase {
        TMainReport Report;
        std::string DefaultName; // the save dialog's proposal
        std::vector<std::string> Texts;
        // Defaulted, so the cases with nothing to exclude list only three fields.
        std::vector<std::string> Absent = {};
    };
    const std::vector<TCase> cases = {
        {TMainReport::Transcript, abernathy + ".pdf", {abernathy, "WENDELL ROY ABERNATHY"}},
        {TMainReport::TranscriptCondensed, abernathy + ".pdf", {"Page 2 - Page 5", "WENDELL ROY ABERNATHY"}},
        {TMainReport::TranscriptHighlights,
         "Fact Highlight Report - (" + abernathy + ").pdf",
         {"Lintara Fact Highlight Report", "Pg: 3 Ln: 1 - 3", "Fact Text"}},
        {TMainReport::SearchReport,
         "Transcript Search Report - (" + caseName + ").pdf",
         {"Lintara Search Report", DataModule_Lintara->IndexSearch().GetDescription(), abernathy + " pg "},
         {"Benedetti-Shaw"}}, // no hit in that transcript
        {TMainReport::TranscriptListing,
         "Transcript Listing - (" + caseName + ").pdf",
         {"Lintara Transcript Listing", abernathy, "Benedetti-Shaw, Carla - Deposition 2022-11-03"}},
        {TMainReport::Concordance,
         "Concordance - (" + caseName + ").pdf",
         {"Lintara Concordance", "Transcript: " + abernathy,
          "Transcript: Benedetti-Shaw, Carla - Deposition 2022-11-03"}},
    };
    int n = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.DefaultName);
        // Each report writes its own file: report1.pdf to report6.pdf.
        const std::string pdf = dir.File("report" + std::to_string(++n) + ".pdf");
        QAction *action = Action(main, c.Report, kPdf);
        ASSERT_TRUE(action->isEnabled());
        // One file answer for the save dialog and one message answer for the open-now question are
        // queued per report, and each command uses both.
        ui.FileAnswers.push_back({pdf});
        ui.Answers.push_back(TMsgResult::No); // do not open it
        const size_t messages = ui.Messages.size();
        action->trigger();
        ASSERT_FALSE(ui.Dialogs.empty());
        EXPECT_EQ(ui.Dialogs.back().FileName, c.DefaultName);
        EXPECT_EQ(ui.Dialogs.back().Title, "Save As Adobe PDF");
        // Exactly one message per command: the open-now question, with no error or extra prompt.
        ASSERT_EQ(ui.Messages.size(), messages + 1);
        EXPECT_EQ(ui.Messages.back().Text, kOpenSavedPdf);
        ASSERT_GT(PdfPages(pdf), 0);
        const std::string text = PdfText(pdf);
        for (const std::string &expected : c.Texts)
            EXPECT_NE(text.find(expected), std::string::npos) << expected;
        for (const std::string &absent : c.Absent)
            EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }

    // A cancelled save dialog ends the command quietly and writes nothing.
    const size_t messages = ui.Messages.size();
    // The loop consumed every queued file name, so this save dialog gets no answer and counts as
    // cancelled.
    Action(main, TMainReport::TranscriptListing, kPdf)->trigger();
    EXPECT_EQ(ui.Messages.size(), messages);
    EXPECT_TRUE(ui.FileAnswers.empty());
}

TEST_F(MainPrintTest, PrintAsksWithThePrintDialog)
{
    TForm_Main main;
    OpenCase(main);
    const std::string pdf = dir.File("asked.pdf");
    ui.FileAnswers.push_back({pdf});
    ui.Answers.push_back(TMsgResult::No);
    bool dialogParentIsMain = false;
    // The driver runs this check on the dialog once it is shown modally, and its clicks end the
    // modal loop so trigger can return.
    test::TModalDriver driver([&](QWidget *w) {
        auto *dlg = qobject_cast<TForm_PrintDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        dialogParentIsMain = dlg->parentWidget() == &main;
        dlg->SetDestinationIndex(2);
        // A page range limits the output: "2-3" picks the second and third condensed sheets.
        dlg->Radio_Pages->click();
        dlg->Edit_Pages->setText(QStringLiteral("2-3"));
        dlg->Button_OK->click();
    });
    Action(main, TMainReport::TranscriptCondensed, kPrint)->trigger();
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(dialogParentIsMain);
    // Condensed sheets 2 and 3 of a 15-page transcript: pages 2 to 5 and 6 to 9.
    ASSERT_EQ(PdfPages(pdf), 2);
    EXPECT_NE(PdfText(pdf, 1).find("Page 2 - Page 5"), std::string::npos);
    EXPECT_NE(PdfText(pdf, 2).find("Page 6 - Page 9"), std::string::npos);
}

TEST_F(MainPrintTest, PreviewStandsInForTheMainWindowUntilItIsClosed)
{
    TForm_Main main;
    main.resize(1100, 800);
    main.show();
    // Waits for the first show to finish, so the geometry set below is not overridden by it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstShowDone(); }, 5000));
    // Normal state is needed for setGeometry to take effect and be compared with the preview's
    // placement.
    main.setWindowState(Qt::WindowNoState);
    main.setGeometry(40, 50, 1100, 800);
    OpenCase(main);
    const QString title = main.windowTitle();
    const QRect placement = main.geometry();
    const int pages = Shown(main)->PageCount();

    struct TSeen {
        bool Found = false;
        bool MainVisible = true;
        QString MainTitle;
        QRect Placement;
        int Pages = 0;
    } seen;
    const QString shot = QString::fromStdString(test::BuildDir() + "/screenshots/main-print-preview.png");
    QDir().mkpath(QFileInfo(shot).path());
    QFile::remove(shot);
    // The user looks at the preview, then closes it.
    QTimer look;
    look.setInterval(20);
    // Triggering the preview does not return until the preview closes, so this timer, polling
    // every 20 ms, plays the user while the preview is up.
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *preview = qobject_cast<TForm_PrintPreview *>(w);
            if (!preview || !preview->isVisible())
                continue;
            look.stop();
            seen.Found = true;
            seen.MainVisible = main.isVisible();
            seen.MainTitle = main.windowTitle();
            seen.Placement = preview->geometry();
            seen.Pages = preview->PageCount();
            // Pending events are processed so the preview has painted before it is grabbed.
            QCoreApplication::processEvents();
            preview->grab().save(shot);
            // Closing the preview here is what lets the trigger below return.
            preview->Action_Close->trigger();
            return;
        }
    });
    look.start();
    Action(main, TMainReport::Transcript, kPreview)->trigger();
    look.stop();

    ASSERT_TRUE(seen.Found);
    EXPECT_FALSE(seen.MainVisible) << "the preview stands in for the main window";
    EXPECT_EQ(seen.MainTitle, QStringLiteral("Lintara - Print Preview"));
    // The preview takes the main window's own geometry while it stands in for it.
    EXPECT_EQ(seen.Placement, placement);
    EXPECT_EQ(seen.Pages, pages);
    EXPECT_TRUE(QFileInfo::exists(shot));
    // Closed: the main window is back as it was.
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.windowTitle(), title);
    EXPECT_TRUE(Action(main, TMainReport::Transcript, kPreview)->isEnabled());

    // Closing the program while a preview is up closes the preview first, then the case.
    bool previewClosedFirst = false;
    // Drops the first handler so only the close-the-program check below runs on the next preview.
    QObject::disconnect(&look, nullptr, nullptr, nullptr);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<TForm_PrintPreview *>(w); preview && preview->isVisible()) {
                look.stop();
                main.close();
                // By the time close returns, the preview must already be hidden and the case
                // closed.
                previewClosedFirst = !preview->isVisible() && !Open();
                return;
            }
    });
    look.start();
    Action(main, TMainReport::TranscriptListing, kPreview)->trigger();
    look.stop();
    EXPECT_TRUE(previewClosedFirst);
    EXPECT_FALSE(main.isVisible());
    // Neither preview nor the close raised any message.
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(MainPrintTest, EmailHandsTheMailClientSubjectBodyAndTheAttachedReport)
{
    TForm_Main main;
    OpenCase(main);
    test::TFakeMail mail(0);
    Action(main, TMainReport::TranscriptListing, kEmail)->trigger();
    const std::string title = "Transcript Listing - (" + DataModule_Lintara->GetCaseName() + ")";
    // Expected as three flag and value pairs: subject, body, attachment path.
    const auto args = mail.Args();
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(args[0], "--subject");
    EXPECT_EQ(args[1], title);
    EXPECT_EQ(args[2], "--body");
    EXPECT_EQ(args[3], SEmailBody);
    EXPECT_EQ(args[4], "--attach");
    // The attachment is a temporary PDF named after the report title.
    EXPECT_EQ(std::filesystem::path(args[5]).filename(), title + ".pdf");
    EXPECT_NE(PdfText(mail.Attached()).find("Benedetti-Shaw, Carla - Deposition 2022-11-03"), std::string::npos);
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(MainPrintTest, EnablingFollowsTheShownTranscriptItsHighlightsAndTheSearch)
{
    TForm_Main main;
    main.SetEmptyReminder(false);
    // Which of the six reports can run, in the order of kAllReports; all four outputs agree.
    auto enabled = [&] {
        main.UpdateActions();
        std::vector<bool> on;
        for (TMainReport r : kAllReports) {
            const bool first = Action(main, r, 0)->isEnabled();
            for (int tag = 1; tag < 4; ++tag)
                EXPECT_EQ(Action(main, r, tag)->isEnabled(), first) << ReportAction(r, tag);
            on.push_back(first);
        }
        return on;
    };
    // Every report action, enabled or not, has a handler connected.
    for (TMainReport r : kAllReports)
        for (int tag = 0; tag < 4; ++tag)
            EXPECT_TRUE(main.HasHandler(Action(main, r, tag))) << ReportAction(r, tag);

    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false, false})) << "no case";
    OpenCase(main);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false, true, true}))
        << "shown, no highlights, no search";
    SendFact(main);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, false, true, true})) << "a highlight";
    SearchFor("TRAILER", true);
    // A search that finds nothing leaves the search report off; only hits enable it.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, false, true, true})) << "a search without hits";
    SearchFor("TRAILER");
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, true, true})) << "a search with hits";

    // With no transcript shown, the three transcript-bound reports go off, while the search report
    // stays on as long as the search has hits.
    main.TranscriptWindow()->ClearTranscript();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true, true, true})) << "nothing shown";
    DataModule_Lintara->IndexSearch().Clear();
    // The listing and concordance depend only on an open case.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, true, true})) << "no search";
    main.DoCloseCase();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false, false})) << "closed";
}

TEST_F(MainPrintTest, TranscriptListPrintsTheConcordanceOfTheTranscriptShown)
{
    TForm_Main main;
    OpenCase(main);
    main.UpdateActions();
    // A separate command, reached from the case tree's popup menu, that prints the concordance for
    // one transcript.
    QAction *command = main.Act("Action_TranscriptConcordance");
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(main.Form_Case->Popup_Tree->actions().contains(command));
    ASSERT_TRUE(command->isEnabled());
    const std::string pdf = dir.File("concordance.pdf");
    ui.FileAnswers.push_back({pdf});
    ui.Answers.push_back(TMsgResult::No);
    test::TModalDriver driver([&](QWidget *w) {
        auto *dlg = qobject_cast<TForm_PrintDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->SetDestinationIndex(2);
        // Only a destination is set, with no page range, so the whole concordance is printed.
        dlg->Button_OK->click();
    });
    command->trigger();
    EXPECT_TRUE(driver.Done());
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Transcript: Abernathy, Wendell - Deposition 2022-09-08"), std::string::npos);
    // Unlike the main concordance report, this one leaves out the second transcript.
    EXPECT_EQ(text.find("Benedetti-Shaw"), std::string::npos) << "only the transcript shown";

    main.TranscriptWindow()->ClearTranscript();
    main.UpdateActions();
    // With no transcript shown, the command is disabled once the actions are refreshed.
    EXPECT_FALSE(command->isEnabled());
}

} // namespace
} // namespace lintara
