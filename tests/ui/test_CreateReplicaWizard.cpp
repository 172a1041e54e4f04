/*
 * Tests the replica wizard against a scripted user interface that records messages and answers
 * file dialogs. Each test first creates and closes a new case file. The first test starts a
 * TCaseReplica on that file and drives the wizard: its option page, the warning check box, and two
 * Finish clicks, one with a destination that cannot be written and one with a good one. The second
 * test forces the exclusive-access step to fail, then checks the message and that no modal window
 * is left open.
 */
#include "tests/ui/UiTestMain.h"

#include "maintenance/UnitCode_MaintenanceSteps.h"
#include "maintenance/UnitForm_CreateReplica.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

#include <filesystem>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::TTempDir;

std::string MakeCaseFile(const TTempDir &dir)
{
    test::UseBuildInstallDir();
    std::string file = dir.File("Smith.ln2");
    TDataModule_Lintara dm;
    EXPECT_TRUE(dm.CreateCase(file));
    // The case is closed before the path is returned, so the later steps start from a file this
    // data module no longer holds.
    dm.CloseCase();
    return file;
}

TEST(CreateReplicaWizard, FinishNeedsAnOptionAndSavesTheReplica)
{
    TTempDir dir;
    // The scripted interface is created before anything shows a message, so every message and file
    // dialog in the test goes through it.
    TScriptedUserInterface ui;
    const std::string file = MakeCaseFile(dir);
    TCaseReplica replica(file);
    ASSERT_TRUE(replica.Start());
    TForm_CreateReplica wizard(replica);
    EXPECT_EQ(wizard.windowTitle(), "Create Replica Wizard");
    wizard.show();
    wizard.next();
    ASSERT_EQ(wizard.currentPage()->title(), "Select Replica Output Options");
    // The option page is not complete until one of the option radio buttons is chosen, so Finish
    // cannot be used yet.
    EXPECT_FALSE(wizard.currentPage()->isComplete());
    EXPECT_TRUE(wizard.CheckBox_DeleteWordIndex->isChecked());

    // The first click on the check box warns; the second does not.
    wizard.CheckBox_DeleteWordIndex->click();
    wizard.CheckBox_DeleteWordIndex->click();
    // Two clicks return the box to checked, but only one message is recorded.
    EXPECT_EQ(ui.Messages().size(), 1u);

    wizard.RadioButton_Options[0]->click();
    EXPECT_TRUE(wizard.currentPage()->isComplete());
    // SelectedOption counts from one: clicking RadioButton_Options[0] gives 1.
    EXPECT_EQ(wizard.SelectedOption(), 1);

    // A destination that cannot be written: the message, and the wizard stays.
    ui.QueueFileNames({dir.File("no-such-folder/replica.ln2")});
    wizard.button(QWizard::FinishButton)->click();
    EXPECT_TRUE(wizard.isVisible());
    // rfind(prefix, 0) returns 0 only when the message starts with the prefix.
    EXPECT_EQ(ui.LastMessage().rfind("Lintara could not save the new replica file to the following location:", 0), 0u);

    const std::string dest = dir.File("replica.ln2");
    ui.QueueFileNames({dest});
    wizard.button(QWizard::FinishButton)->click();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_TRUE(fs::exists(dest));
}

TEST(CreateReplicaWizard, IsNotShownForACaseHeldElsewhere)
{
    TTempDir dir;
    TScriptedUserInterface ui;
    const std::string file = MakeCaseFile(dir);
    // The forced failure is reset right after the call so it cannot reach later tests.
    SetFailStep("replica.exclusive");
    CreateReplica(file);
    SetFailStep("");
    EXPECT_EQ(
        ui.LastMessage().rfind("Lintara requires exclusive access to a case file in order to create a replica.", 0),
        0u);
    // With no modal widget active, the wizard was never shown.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace lintara
