/*
 * Drives the main window through its File actions and a macro service, then checks the data
 * module, the window title, the panels and the task-pane notifications that follow. The fixture
 * points the settings store and the user interface at test doubles and creates the data module,
 * and it tears them down in reverse order. Answers for file dialogs are queued in ui.FileAnswers
 * before an action fires. The dialogs and messages the code shows are read back afterward from
 * ui.Dialogs and ui.Messages. Macro tests pass text through a DDE service and a host wrapped
 * around the window.
 */
#include "tests/ui/UiTestMain.h"

#include "app/UnitCode_DdeService.h"
#include "app/UnitCode_Preferences.h"
#include "app/UnitComp_DdeMainHost.h"
#include "app/UnitForm_Main.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_Settings.h"
#include "store/UnitCode_TaskPaneNotify.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/TestUserInterface.h"

#include <QAction>
#include <QTest>

#include <deque>

namespace lintara {
namespace {

using TTestUserInterface = test::TTestUserInterface;

// Records the opening and closing notifications of the task panes.
class TRecordingPane : public ITaskPaneListener {
public:
    // Holds only the case open and close messages, in the order they arrived; tests clear it
    // before a step so they can check that step's messages on their own.
    std::vector<int> Received;
    std::string PaneCaption() const override { return "Recorder"; }
    void TaskPaneNotify(int message) override
    {
        // The range test keeps every message from UM_CASECLOSING to UM_CASEOPENED and drops any
        // other notification, so it relies on those constants lying in that numeric order.
        if (message >= UM_CASECLOSING && message <= UM_CASEOPENED)
            Received.push_back(message);
    }
};

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        test::UseBuildInstallDir();
        // Points XDG_DATA_HOME into the test's temp directory, so anything written under the XDG
        // data folder stays inside that directory.
        setenv("XDG_DATA_HOME", dir.File("xdg-data").c_str(), 1);
        SetSettingsStore(&settings);
        SetUserInterface(&ui);
        // The pane is registered only after the data module has been created, and the test stops
        // here if creation fails.
        ASSERT_TRUE(CreateDataModule());
        RegisterTaskPane(&pane);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the pane leaves before the data module is destroyed, and
        // the global settings store and user interface are reset to null last.
        UnregisterTaskPane(&pane);
        DestroyDataModule();
        FreePreferences();
        SetUserInterface(nullptr);
        SetSettingsStore(nullptr);
    }
    // A case made by the data module and closed again.
    std::string MakeCase(const std::string &name)
    {
        // Creating the case and then closing it leaves a case file on disk with no case open, so a
        // test can then open it through the window. It uses EXPECT rather than ASSERT because
        // gtest's ASSERT cannot be used in a function that returns a value.
        std::string file = dir.File(name);
        EXPECT_TRUE(DataModule_Lintara->CreateCase(file));
        DataModule_Lintara->CloseCase();
        return file;
    }
    bool Open() const { return DataModule_Lintara->IsCaseOpen(); }

    test::TTempDir dir;
    TMemorySettingsStore settings;
    TTestUserInterface ui;
    TRecordingPane pane;
};

TEST_F(MainWindowTest, NewCaseCreatesAndOpensTheCase)
{
    // Built with no start parameter, so nothing is opened until an action fires.
    TForm_Main main;
    EXPECT_EQ(main.windowTitle(), "Lintara 2");
    EXPECT_FALSE(main.Action_FileClose->isEnabled());
    const std::string file = dir.File("Smith v Jones.ln2");
    // The test user interface returns this queued path for the save dialog that the New action
    // shows, without asking anyone.
    ui.FileAnswers.push_back({file});
    main.Action_FileNew->trigger();

    ASSERT_EQ(ui.Dialogs.size(), 1u);
    const auto &d = ui.Dialogs[0];
    EXPECT_EQ(d.Title, "Select Name and Location for New Case");
    EXPECT_EQ(d.Filter, "Lintara Cases (*.ln2)|*.ln2|All Files (*.*)|*.*");
    EXPECT_EQ(d.DefaultExt, ".ln2");
    EXPECT_EQ(d.FileName, "New Case");
    EXPECT_TRUE(d.Save);
    // There is no overwrite prompt; an existing name is met by the warning checked in the next
    // test.
    EXPECT_FALSE(d.OverwritePrompt);
    EXPECT_EQ(d.InitialDir, DocumentsFolder());

    ASSERT_TRUE(Open());
    EXPECT_EQ(DataModule_Lintara->CaseFileName(), file);
    EXPECT_NE(DataModule_Lintara->CaseID(), 0);
    EXPECT_EQ(main.windowTitle(), "Lintara 2 - Smith v Jones");
    EXPECT_TRUE(main.Panel_Main->isVisibleTo(&main));
    EXPECT_TRUE(main.Action_FileClose->isEnabled());
    EXPECT_EQ(main.NewDialogDir(), dir.Path().string()) << "the dialog's folder follows the file";
    // No case was open, yet New still produces a closing/closed pair first. Unlike the Open path,
    // there is no UM_CASEOPENING before UM_CASEOPENED.
    EXPECT_EQ(pane.Received, (std::vector<int>{UM_CASECLOSING, UM_CASECLOSED, UM_CASEOPENED}));

    // An empty case reminds the user how to add transcripts, a little later.
    EXPECT_TRUE(ui.Messages.empty());
    // The reminder arrives later through the event loop; qWaitFor keeps the loop running for up to
    // 5000 ms until a message appears.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ui.Messages.empty(); }, 5000));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "There are no transcripts in this Lintara case.\n\nTo add transcripts, select "
                                   "Import on the Transcript menu.");
    EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Information);
}

TEST_F(MainWindowTest, NewCaseOnAnExistingNameWarnsAndAsksAgain)
{
    TForm_Main main;
    const std::string existing = dir.File("Old.ln2");
    // A file that is not a case takes the name; reading it back below shows that New left it
    // untouched.
    test::WriteFile(existing, "keep me");
    // Only one answer is queued, so the repeated dialog finds none. The test double treats that as
    // a cancel, as in CancelledOrFailedOpenLeavesNoCase, and the loop ends with no case open.
    ui.FileAnswers.push_back({existing});
    main.Action_FileNew->trigger();

    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "The case name, \"Old,\" you have entered has already been used.  \n\nPlease "
                                   "enter a unique name for your new case. ");
    EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Warning);
    ASSERT_EQ(ui.Dialogs.size(), 2u) << "the dialog comes again";
    // The second dialog starts from the name that was rejected.
    EXPECT_EQ(ui.Dialogs[1].FileName, existing);
    EXPECT_EQ(test::ReadFile(existing), "keep me");
    EXPECT_FALSE(Open());
    EXPECT_EQ(main.windowTitle(), "Lintara 2");
}

TEST_F(MainWindowTest, OpenAndCloseCase)
{
    const std::string file = MakeCase("Brown.ln2");
    TForm_Main main;
    // Turns off the delayed empty-case reminder, so ui.Messages stays empty for the check below.
    main.SetEmptyReminder(false);
    ui.FileAnswers.push_back({file});
    main.Action_FileOpen->trigger();

    ASSERT_EQ(ui.Dialogs.size(), 1u);
    const auto &d = ui.Dialogs[0];
    EXPECT_EQ(d.Title, "Select Case to Open");
    EXPECT_EQ(
        d.Filter,
        "Lintara Cases|*.ln2;*.lnt|Lintara 2 Cases (*.ln2)|*.ln2|Lintara 1 Cases (*.lnt)|*.lnt|All Files (*.*)|*.*");
    EXPECT_EQ(d.DefaultExt, ".ln2");
    EXPECT_FALSE(d.Save);
    EXPECT_TRUE(d.FileName.empty());

    ASSERT_TRUE(Open());
    EXPECT_EQ(main.windowTitle(), "Lintara 2 - Brown");
    EXPECT_TRUE(main.Panel_Main->isVisibleTo(&main));
    EXPECT_EQ(main.OpenDialogDir(), dir.Path().string());
    // The list still holds every notification since SetUp, including those from MakeCase, which is
    // why it is cleared before the close is checked.
    EXPECT_EQ(pane.Received, (std::vector<int>{UM_CASECLOSING, UM_CASECLOSED, UM_CASECLOSING, UM_CASECLOSED,
                                               UM_CASEOPENING, UM_CASEOPENED}));
    EXPECT_TRUE(ui.Messages.empty());

    pane.Received.clear();
    main.Action_FileClose->trigger();
    EXPECT_FALSE(Open());
    EXPECT_EQ(main.windowTitle(), "Lintara 2");
    EXPECT_FALSE(main.Panel_Main->isVisibleTo(&main));
    EXPECT_FALSE(main.Action_FileClose->isEnabled());
    EXPECT_EQ(pane.Received, (std::vector<int>{UM_CASECLOSING, UM_CASECLOSED}));
}

TEST_F(MainWindowTest, CancelledOrFailedOpenLeavesNoCase)
{
    TForm_Main main;
    // With no answer queued, the test double cancels the dialog, and a cancel shows no message at
    // all.
    main.Action_FileOpen->trigger(); // the dialog is cancelled
    EXPECT_FALSE(Open());
    EXPECT_TRUE(ui.Messages.empty());

    // DoOpenCase returns false on failure and shows the error message itself.
    EXPECT_FALSE(main.DoOpenCase(dir.File("missing.ln2")));
    EXPECT_FALSE(Open());
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "Lintara cannot find the selected case file.");
    EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Error);
    EXPECT_FALSE(main.Panel_Main->isVisibleTo(&main));
    EXPECT_EQ(WaitCount(), 0) << "the wait cursor ends on every exit";
}

TEST_F(MainWindowTest, AMacroNamingAFileThatIsNoCaseLeavesTheOpenCaseOpen)
{
    const std::string file = MakeCase("Brown.ln2");
    const std::string next = MakeCase("Green.ln2");
    const std::string passwd = dir.File("passwd");
    // A plain text file that is not a case; the check after the loop confirms that the failed
    // opens left its contents unchanged.
    test::WriteFile(passwd, "root:x:0:0:root:/root:/bin/bash\n");
    TForm_Main main;
    main.SetEmptyReminder(false);
    ASSERT_TRUE(main.DoOpenCase(file));
    // Each macro below names this ID plus one, so every macro asks for a case other than the open
    // one.
    const int caseID = DataModule_Lintara->CaseID();
    TDdeMainHost host(main);
    TDdeService service(host);

    // As Corvane's script sends it: the open, then the lines. The second line
    // still runs, on the case that stayed open (this one has no transcript 5).
    const std::string openError =
        "Lintara has encountered an error while trying to open this case.\n\nIf you continue to have this problem, "
        "please contact our Technical Support team and reference error code OC-2.\n\nFile Name:  " +
        passwd +
        "\n\nError (-1):  EDatabaseError\nMessage:  The file is not a Lintara case file, or it is damaged (file is "
        "not a database).";
    // Each macro names something that cannot be opened: a file that is not a case, a missing file,
    // a folder path, and an ID with no file name. Every one must leave Brown open and produce
    // exactly the listed messages, in order. The first macro holds two commands joined by {sep}.
    const struct {
        std::string macro;
        std::vector<std::string> messages;
    } cases[] = {
        {"OpenCaseFile id=" + std::to_string(caseID + 1) + " fn=\"" + passwd + "\"{sep}SelectPageLines ID=5 PG=1 LN=2",
         {openError, "Cannot find Transcript ID = 5."}},
        {"OpenCaseFile id=" + std::to_string(caseID + 1) + " fn=\"" + dir.File("gone.ln2"),
         {"Lintara cannot find the selected case file."}},
        {"OpenCaseFile fn=\"" + dir.Path().string(), {"Lintara cannot find the selected case file."}},
        {"OpenCaseFile id=" + std::to_string(caseID + 1), {"Lintara cannot find the selected case file."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.macro);
        pane.Received.clear();
        ui.Messages.clear();
        // The checks follow directly with no wait, so the test expects all of Execute's messages
        // and notifications to be in place when it returns.
        service.Execute(c.macro);
        std::vector<std::string> said;
        for (const auto &m : ui.Messages)
            said.push_back(m.Text);
        EXPECT_EQ(said, c.messages);
        EXPECT_TRUE(pane.Received.empty()) << "the open case was never closed";
        ASSERT_TRUE(Open());
        EXPECT_EQ(DataModule_Lintara->CaseFileName(), file);
        EXPECT_EQ(DataModule_Lintara->CaseID(), caseID);
        EXPECT_EQ(main.windowTitle(), "Lintara 2 - Brown");
        EXPECT_TRUE(main.Panel_Main->isVisibleTo(&main));
    }
    EXPECT_EQ(test::ReadFile(passwd), "root:x:0:0:root:/root:/bin/bash\n");

    // A case still takes the open one's place.
    ui.Messages.clear();
    // The same form of macro with a real case file does replace Brown, which shows that the
    // failures above came from the named files and not from the macro's form.
    service.Execute("OpenCaseFile id=" + std::to_string(caseID + 1) + " fn=\"" + next + "\"");
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(DataModule_Lintara->CaseFileName(), next);
    EXPECT_EQ(main.windowTitle(), "Lintara 2 - Green");
}

TEST_F(MainWindowTest, StartParameterIsOpenedAtFirstShowAndClosingTheWindowClosesIt)
{
    const std::string file = MakeCase("Start.ln2");
    // The case is handed over as the start parameter, and the window opens it only on its first
    // show.
    TForm_Main main(file);
    main.SetEmptyReminder(false);
    EXPECT_FALSE(Open()) << "nothing happens before the window is shown";
    main.show();
    // Waits until the first-show work has run and the case is open, keeping the event loop running
    // for up to 5000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstShowDone() && Open(); }, 5000));
    EXPECT_EQ(DataModule_Lintara->CaseFileName(), file);
    EXPECT_EQ(main.windowTitle(), "Lintara 2 - Start");

    // Closing the window is expected to close the open case as well.
    main.close();
    EXPECT_FALSE(Open());
}

TEST_F(MainWindowTest, QuickStartOpensNothing)
{
    // "/quick" is not treated as a case file name: after the first show no case is open and no
    // message, such as the missing-file error, is shown.
    TForm_Main main("/quick");
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstShowDone(); }, 5000));
    // One more pass of the event loop, so that anything queued by the first show runs before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Open());
    EXPECT_TRUE(ui.Messages.empty());
}

} // namespace
} // namespace lintara
