// The main window's maintenance commands on a real case: the case optimizer
// (on the open case, from its file dialog, refused for a case in use), the word
// index rebuild and deletion, the search dialog's offer to rebuild, and the
// ignore-word dialogs; and the screenshot of the optimizer's window.
#include "tests/ui/UiTestMain.h"

#include "app/UnitForm_Main.h"
#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitForm_IgnoreWords.h"
#include "maintenance/UnitCode_CaseSynchronize.h"
#include "maintenance/UnitForm_CaseCompaction.h"
#include "platform/UnitCode_Globals.h"
#include "search/UnitCode_Search.h"
#include "tests/support/MaintenanceSupport.h"
#include "tests/ui/ShellFixture.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <filesystem>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::ShellTest;

// The error text expected when another holder has the case open.
const char *kInUse = "This case is currently in use by one or more users.\nEach user must close the case before "
                     "you can perform\ncase optimization.";
const char *kRebuildQuestion = "Are you sure you want to rebuild the word index?\n\nWARNING:  This process may take "
                               "some time to complete, depending on the number of transcripts in this case.";
// The warning expected when deleting the word index cannot be followed by the optimizer.
const char *kCannotOptimize = "Lintara is unable to compress this case file with the Case Optimizer utility because "
                              "one or more other users are currently connected to this case.  You should manually "
                              "run the Case Optimizer when no one is using this case file.";

// What the optimizer's window looked like when it came up.
struct TSeenWindow {
    // Each default is the opposite of what the optimizer's window should show, so a window never
    // noted fails those checks. Count holds distinct windows, not timer ticks.
    int Count = 0;
    QString Title;
    bool CompactingShown = false;
    bool UpdatingShown = true;
    bool WaitCursor = false;
    bool CloseButton = true;
};

// Each test runs a main window with its own temporary folder and a 5 ms timer. The timer notes the
// optimizer's modal window while a triggered command runs.
class MainMaintenanceTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A temporary folder of the test's own shows every file an operation leaves behind.
        fs::create_directories(TempFolder());
        // The earlier TMPDIR is saved so TearDown can restore it or unset it.
        const char *old = std::getenv("TMPDIR");
        m_hadTmp = old != nullptr;
        m_oldTmp = old ? old : "";
        // Set before the main window is built, so files that the window places in the temporary
        // folder land in the test's own folder.
        setenv("TMPDIR", TempFolder().c_str(), 1);
        main = std::make_unique<TForm_Main>("/quick");
        main->SetEmptyReminder(false);
        watch.setInterval(5);
        // The timer still fires inside the modal window's event loop, so Look sees the window even
        // though the triggering command has not returned.
        QObject::connect(&watch, &QTimer::timeout, [this] { Look(); });
        watch.start();
    }
    void TearDown() override
    {
        // The timer stops first so Look never runs during teardown; the window goes before TMPDIR
        // is restored.
        watch.stop();
        main.reset();
        if (m_hadTmp)
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        ShellTest::TearDown();
    }
    std::string TempFolder() const { return dir.File("tmp"); }
    // A case in a folder of its own, with two example transcripts, indexed.
    std::string MakeCase()
    {
        fs::create_directories(dir.File("cases"));
        // Calls the base class's MakeCase, which this one-argument version hides, with a path
        // under cases.
        return ShellTest::MakeCase("cases/Maint.ln2", {test::kAbernathy, test::kBenedetti});
    }
    // The case file and anything else in its folder but the lock file.
    std::vector<std::string> CaseFolderFiles() const
    {
        std::vector<std::string> names;
        for (const auto &name : test::FilesIn(dir.File("cases")))
            if (!name.ends_with(".lck"))
                names.push_back(name);
        return names;
    }
    // The temporary files of the maintenance operations (the open case's
    // transcript cache keeps files of its own there).
    std::vector<std::string> LeftInTemp() const
    {
        std::vector<std::string> names;
        for (const auto &name : test::FilesIn(TempFolder()))
            if (!name.starts_with("txc"))
                names.push_back(name);
        return names;
    }
    void Trigger(const char *action)
    {
        QAction *a = main->Act(action);
        // Unlike the highlight tests, this helper fails the test on a missing or disabled action.
        // The fatal assertion only returns from the helper.
        ASSERT_NE(a, nullptr) << action;
        main->UpdateActions();
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    // The transcripts in which a search for the word finds it.
    static int TranscriptsWith(const char *word)
    {
        // Coalesce(Max(WordID), 0) gives 0 when the word is not in the list, so a missing word
        // counts as zero transcripts without a search.
        const int wordID = DataModule_Lintara->SelectInteger(
            std::string("Select Coalesce(Max(WordID), 0) From WordList Where WordText = '") + word + "'");
        if (wordID == 0)
            return 0;
        TIndexSearch &search = DataModule_Lintara->IndexSearch();
        // Only the word ID is given; the other four criteria lists are empty.
        search.SetCriteria({wordID}, {}, {}, {}, {});
        search.Search();
        return search.Results().Count();
    }
    static int Count(const char *sql) { return DataModule_Lintara->SelectInteger(sql); }
    // Empty when no case is open, so a comparison with the file name also checks that a case is
    // open.
    std::string OpenFile() const { return Open() ? DataModule_Lintara->CaseFileName() : std::string(); }

    // Notes the optimizer's window while it is up (it closes itself).
    void Look()
    {
        // Only a visible modal window of the optimizer's type is noted. m_lastWindow keeps the
        // same window from being counted again on each later tick.
        auto *form = qobject_cast<QWidget *>(QApplication::activeModalWidget());
        auto *window = dynamic_cast<TForm_CaseCompaction *>(form);
        if (!window || !window->isVisible() || window == m_lastWindow)
            return;
        m_lastWindow = window;
        ++seen.Count;
        seen.Title = window->windowTitle();
        seen.CompactingShown = window->Label_Compacting->isVisible();
        seen.UpdatingShown = window->Label_Updating->isVisible();
        seen.WaitCursor = window->cursor().shape() == Qt::WaitCursor;
        seen.CloseButton = window->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    }

    std::unique_ptr<TForm_Main> main;
    QTimer watch;
    TSeenWindow seen;

private:
    // Only compared by address, never dereferenced.
    QWidget *m_lastWindow = nullptr;
    bool m_hadTmp = false;
    std::string m_oldTmp;
};

TEST_F(MainMaintenanceTest, OptimizerOnTheOpenCaseCompactsItInItsWindowAndOpensItAgain)
{
    const std::string file = MakeCase();
    ASSERT_TRUE(main->DoOpenCase(file));
    // A deleted transcript leaves free pages that the optimizer gives back.
    const int deleted = DataModule_Lintara->SelectInteger("Select Max(TranscriptID) From Transcript");
    DataModule_Lintara->DeleteTranscript(deleted);
    const auto before = fs::file_size(file);

    Trigger("Action_ToolsCompact");
    EXPECT_EQ(seen.Count, 1);
    EXPECT_EQ(seen.Title, "Case Optimizer");
    EXPECT_TRUE(seen.CompactingShown);
    EXPECT_FALSE(seen.UpdatingShown);
    EXPECT_TRUE(seen.WaitCursor);
    EXPECT_FALSE(seen.CloseButton);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "The case optimization is complete.") << "said once the case is open again";
    EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Information);

    EXPECT_EQ(OpenFile(), file);
    // The file is smaller and nothing is left in the case folder or the temporary folder. The
    // remaining transcript can still be searched, and the integrity check returns no row other
    // than "ok".
    EXPECT_LT(fs::file_size(file), before);
    EXPECT_EQ(CaseFolderFiles(), std::vector<std::string>{"Maint.ln2"});
    EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});
    EXPECT_EQ(Count("Select Count(*) From Transcript"), 1);
    EXPECT_EQ(TranscriptsWith("orchards"), 1);
    EXPECT_EQ(DataModule_Lintara->SelectInteger("Select Count(*) From pragma_integrity_check Where "
                                                "integrity_check <> 'ok'"),
              0);
}

TEST_F(MainMaintenanceTest, OptimizerWithoutACaseAsksForTheFileAndReportsCompletion)
{
    const std::string file = MakeCase();
    Trigger("Action_ToolsCompact"); // the file dialog is cancelled
    ASSERT_EQ(ui.Dialogs.size(), 1u);
    EXPECT_EQ(ui.Dialogs[0].Title, "Select Case to Optimize");
    EXPECT_EQ(ui.Dialogs[0].Filter, "Lintara Cases (*.ln2)|*.ln2|All Files (*.*)|*.*");
    EXPECT_EQ(ui.Dialogs[0].DefaultExt, ".ln2");
    // The dialog starts in the main window's open-dialog folder.
    EXPECT_EQ(ui.Dialogs[0].InitialDir, main->OpenDialogDir());
    EXPECT_EQ(seen.Count, 0) << "no window without a file";
    EXPECT_TRUE(ui.Messages.empty());

    // The second attempt gets the file. The case is optimized without being opened, so no case is
    // open afterwards.
    ui.FileAnswers.push_back({file});
    Trigger("Action_ToolsCompact");
    EXPECT_EQ(seen.Count, 1);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "The case optimization is complete.");
    EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Information);
    EXPECT_FALSE(Open());
    EXPECT_EQ(CaseFolderFiles(), std::vector<std::string>{"Maint.ln2"});
    EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});
}

// Another program holds the case: the optimizer refuses it and the case comes
// back; deleting the word index then warns instead of starting the optimizer.
TEST_F(MainMaintenanceTest, ACaseInUseElsewhereIsNotOptimizedButOpenedAgain)
{
    const std::string file = MakeCase();
    // The holder keeps the case open from outside while the window opens it too.
    test::TCaseHolder holder(file);
    ASSERT_TRUE(holder.Ready());
    ASSERT_TRUE(main->DoOpenCase(file));
    // The bytes are kept to show below that the refused optimizer left the file untouched.
    const std::string bytes = test::ReadFile(file);

    Trigger("Action_ToolsCompact");
    // The optimizer's window still comes up once before the refusal.
    EXPECT_EQ(seen.Count, 1);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, kInUse);
    EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(OpenFile(), file);
    EXPECT_TRUE(test::ReadFile(file) == bytes);
    EXPECT_EQ(CaseFolderFiles(), std::vector<std::string>{"Maint.ln2"});
    EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});

    ui.Messages.clear();
    Trigger("Action_WordIndexDelete"); // Yes to the question
    ASSERT_EQ(ui.Messages.size(), 2u);
    EXPECT_EQ(ui.Messages[0].Text.rfind("Are you sure you want to delete the word index for this case?", 0), 0u);
    EXPECT_EQ(ui.Messages[1].Text, kCannotOptimize);
    EXPECT_EQ(ui.Messages[1].Icon, TMsgIcon::Warning);
    EXPECT_EQ(seen.Count, 1) << "no second optimizer window";
    // The deletion itself went through and the word list is empty; only the optimizer that would
    // follow is refused.
    EXPECT_EQ(Count("Select Count(*) From WordList"), 0);
    EXPECT_EQ(OpenFile(), file);
}

TEST_F(MainMaintenanceTest, RebuildWordIndexAsksThenRebuildsOnACopyAndOpensTheCaseAgain)
{
    const std::string file = MakeCase();
    ASSERT_TRUE(main->DoOpenCase(file));
    const int entries = Count("Select Count(*) From WordIndex");
    ASSERT_GT(entries, 0);
    // An ignored word leaves the index at the rebuild.
    AddIgnoreWords(*DataModule_Lintara, {"orchards"});
    ASSERT_EQ(TranscriptsWith("orchards"), 2);

    ui.Answers.push_back(TMsgResult::No);
    Trigger("Action_WordIndexRebuild");
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, kRebuildQuestion);
    EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(ui.Messages[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(OpenFile(), file) << "No leaves the case as it was";
    EXPECT_EQ(TranscriptsWith("orchards"), 2);

    ui.Messages.clear();
    // With no answer queued the question is answered Yes, as in the deletion above.
    Trigger("Action_WordIndexRebuild");
    ASSERT_EQ(ui.Messages.size(), 2u) << "the question and the completion, no failure";
    EXPECT_EQ(ui.Messages[1].Text, "The word index has been rebuilt.");
    EXPECT_EQ(ui.Messages[1].Icon, TMsgIcon::Information);
    EXPECT_EQ(OpenFile(), file);
    EXPECT_EQ(TranscriptsWith("orchards"), 0);
    // The ignored word is gone from both transcripts while others stay, and the index has fewer
    // entries.
    EXPECT_EQ(TranscriptsWith("deposition"), 2);
    EXPECT_LT(Count("Select Count(*) From WordIndex"), entries);
    EXPECT_EQ(CaseFolderFiles(), std::vector<std::string>{"Maint.ln2"});
    EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});
}

// Shift+Ctrl+D held while an index pass sorts its words: the main window offers
// the word list as a file.
TEST_F(MainMaintenanceTest, ShiftCtrlDDuringARebuildOffersTheWordListAsAFile)
{
    const std::string file = MakeCase();
    ASSERT_TRUE(main->DoOpenCase(file));
    // The probe reports Shift, Control and D as down whenever it is asked, so the chord counts as
    // held for the whole rebuild.
    SetKeyDownProbe([](Qt::Key key) { return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_D; });
    const std::string words = dir.File("words.txt");
    // Answers are used in order: first the rebuild question, then the offer to save the words.
    ui.Answers.push_back(TMsgResult::Yes); // rebuild
    ui.Answers.push_back(TMsgResult::Yes); // save the words
    ui.FileAnswers.push_back({words});
    Trigger("Action_WordIndexRebuild");
    SetKeyDownProbe(nullptr);
    ASSERT_EQ(ui.Messages.size(), 3u);
    EXPECT_EQ(ui.Messages[1].Text, "Would you like to save the word index to a text file?");
    ASSERT_EQ(ui.Dialogs.size(), 1u);
    EXPECT_EQ(ui.Dialogs[0].Title, "Save Word List");
    EXPECT_EQ(ui.Messages[2].Text, "The word index has been rebuilt.");
    // The list is written with CRLF line ends, with "orchards" on a line of its own.
    EXPECT_NE(test::ReadFile(words).find("\r\norchards\r\n"), std::string::npos);
}

TEST_F(MainMaintenanceTest, AFailedRebuildOpensTheCaseAgainWithTheOriginalInPlace)
{
    const std::string file = MakeCase();
    ASSERT_TRUE(main->DoOpenCase(file));
    const std::string bytes = test::ReadFile(file);
    // Makes the rebuild fail at the step named "reindex.copyback"; it is cleared at once so later
    // operations run normally.
    SetFailStep("reindex.copyback");
    Trigger("Action_WordIndexRebuild");
    SetFailStep("");
    ASSERT_EQ(ui.Messages.size(), 2u);
    EXPECT_EQ(
        ui.Messages[1].Text.rfind("Lintara cannot rebuild the Word Index because an unexpected error occurred.", 0),
        0u);
    EXPECT_EQ(OpenFile(), file);
    // The case reopens with its bytes unchanged.
    EXPECT_TRUE(test::ReadFile(file) == bytes);
}

// Deleting the index starts the optimizer; the search dialog then offers the
// rebuild, which reaches the main window's command as a posted message.
TEST_F(MainMaintenanceTest, DeleteWordIndexOptimizesAndTheSearchDialogOffersTheRebuild)
{
    const std::string file = MakeCase();
    ASSERT_TRUE(main->DoOpenCase(file));
    const auto before = fs::file_size(file);
    // The question answered No leaves the index and starts no optimizer.
    ui.Answers.push_back(TMsgResult::No);
    Trigger("Action_WordIndexDelete");
    EXPECT_GT(Count("Select Count(*) From WordList"), 0) << "No keeps the index";
    EXPECT_EQ(seen.Count, 0);

    ui.Messages.clear();
    Trigger("Action_WordIndexDelete");
    ASSERT_EQ(ui.Messages.size(), 2u) << "the question and the optimizer's completion";
    EXPECT_EQ(ui.Messages[1].Text, "The case optimization is complete.");
    EXPECT_EQ(seen.Count, 1) << "the optimizer ran";
    EXPECT_EQ(OpenFile(), file);
    EXPECT_EQ(Count("Select Count(*) From WordList"), 0);
    EXPECT_EQ(Count("Select Count(*) From WordIndex"), 0);
    // Compacted: the index's pages are gone from the file, not left free in it.
    EXPECT_LT(fs::file_size(file), before * 3 / 4);
    EXPECT_EQ(Count("PRAGMA freelist_count"), 0);

    // The search dialog's question, answered Yes, posts the rebuild to the main window.
    ui.SetMainWindow(main.get());
    ui.Messages.clear();
    Trigger("Action_SearchNew");
    // Waits up to 20 s for the posted rebuild: the case open again with a filled word list. It
    // then waits for the completion message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Open() && Count("Select Count(*) From WordList") > 0; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.Messages.size() == 3u; }, 5000));
    EXPECT_EQ(ui.Messages[1].Text, kRebuildQuestion);
    EXPECT_EQ(ui.Messages[2].Text, "The word index has been rebuilt.");
    EXPECT_EQ(OpenFile(), file);
    // Both transcripts have the word again, since nothing added it to the ignore list in this
    // test.
    EXPECT_EQ(TranscriptsWith("orchards"), 2);
    ui.SetMainWindow(nullptr);
}

TEST_F(MainMaintenanceTest, IgnoreWordDialogsOfTheCaseAndTheDefaultsSaveTheirChanges)
{
    const std::string file = MakeCase();
    ASSERT_TRUE(main->DoOpenCase(file));
    const int entries = Count("Select Count(*) From WordIndex");
    {
        // The driver runs the lambda on the next modal dialog; a fatal assertion there only
        // returns from the lambda.
        test::TModalDriver driver([](QWidget *w) {
            auto *form = dynamic_cast<TForm_IgnoreWords *>(w);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), "Ignore Words");
            form->AddWord("orchards");
            form->Button_OKClick();
        });
        Trigger("Action_WordIndexIgnoreCase");
        EXPECT_TRUE(driver.Done());
    }
    const auto words = LoadIgnoreWords(*DataModule_Lintara);
    EXPECT_NE(std::find(words.begin(), words.end(), "orchards"), words.end());
    // Saving the ignore words leaves the index unchanged and tells the user to rebuild it.
    EXPECT_EQ(Count("Select Count(*) From WordIndex"), entries) << "the index waits for a rebuild";
    EXPECT_EQ(ui.Messages.back().Text.rfind("You must rebuild the word index", 0), 0u);

    // The default list is a file of the install folder: a copy of it here.
    fs::create_directories(dir.File("install/Bin"));
    test::WriteFile(dir.File("install/Bin/ignore.txt"), "the\nand\n");
    setenv("LINTARA_INSTALL_DIR", dir.File("install").c_str(), 1);
    // Re-reads the install folder after the environment variable changes.
    ResolveInstallDir();
    ui.Messages.clear();
    {
        test::TModalDriver driver([](QWidget *w) {
            auto *form = dynamic_cast<TForm_IgnoreWords *>(w);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), "Ignore Words - Default");
            form->AddWord("whereas");
            form->Button_OKClick();
        });
        // The case is closed before the default list is edited.
        main->DoCloseCase();
        Trigger("Action_WordIndexIgnoreDefault");
        EXPECT_TRUE(driver.Done());
    }
    // Restores the build's install folder before the checks, so an early return from an assertion
    // cannot leave the copy in use.
    test::UseBuildInstallDir();
    ASSERT_GE(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text.rfind("When you create a new case in Lintara, the default ignore word list", 0), 0u);
    // Saved sorted with CRLF line ends, with the new word added to the file's two.
    EXPECT_EQ(test::ReadFile(dir.File("install/Bin/ignore.txt")), "and\r\nthe\r\nwhereas\r\n");
}

TEST_F(MainMaintenanceTest, CreateReplicaRunsOnTheClosedCaseAndOpensItAgain)
{
    const std::string file = MakeCase();
    ASSERT_TRUE(main->DoOpenCase(file));
    bool caseWasClosed = false;
    test::TModalDriver driver([&](QWidget *w) {
        // Notes whether the case was closed when the wizard came up, then rejects the wizard.
        caseWasClosed = !Open();
        EXPECT_EQ(w->windowTitle(), "Create Replica Wizard");
        static_cast<QDialog *>(w)->reject();
    });
    Trigger("Action_FileSyncReplica");
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(caseWasClosed);
    EXPECT_EQ(OpenFile(), file);
}

TEST_F(MainMaintenanceTest, SynchronizeCopiesTheOtherCasesTranscripts)
{
    // Registered before the command is triggered.
    TCaseSynchronize::Register();
    // The other case has one transcript, so after the synchronize there are three.
    const std::string other = ShellTest::MakeCase("Other.ln2", {test::kBrandvold});
    const std::string file = MakeCase();
    ASSERT_TRUE(main->DoOpenCase(file));
    ui.FileAnswers.push_back({other});
    Trigger("Action_FileSynchronize");
    EXPECT_EQ(OpenFile(), file);
    EXPECT_EQ(Count("Select Count(*) From Transcript"), 3);
    EXPECT_EQ(TranscriptsWith("orchards"), 3);
}

TEST_F(MainMaintenanceTest, ScreenshotOfTheOptimizerWindow)
{
    // The optimizer points at a file that does not exist, so only the window is used.
    TCaseOptimizer optimizer(dir.File("none.ln2"), false);
    TForm_CaseCompaction form(optimizer, main.get());
    // Shown without its timer: the steps are not wanted here.
    form.Timer_Start->setInterval(60 * 60 * 1000);
    form.show();
    QCoreApplication::processEvents();
    QDir().mkpath(QString::fromStdString(test::BuildDir() + "/screenshots"));
    ASSERT_TRUE(form.grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/case-optimizer.png")));
    form.ShowUpdating();
    EXPECT_FALSE(form.Label_Compacting->isVisible());
    EXPECT_TRUE(form.Label_Updating->isVisible());
    // Both labels share one geometry, so switching texts does not move the layout.
    EXPECT_EQ(form.Label_Updating->geometry(), form.Label_Compacting->geometry()) << "one place for both texts";
    form.HideView();
}

} // namespace
} // namespace lintara
