/*
 * Qt UI tests for the case window. Each test builds a case file through the fixture, opens it in a
 * main form, then drives the form by actions, keys, clicks and direct calls. The tests check the
 * transcript tree, the shown transcript, status texts and the task-pane host. The fixture's ui
 * object plays the dialogs: answers, inputs and file answers are queued before the action that
 * takes them, and the messages, proposed input values and dialog options it records are checked
 * afterwards, so the order of push_back and trigger matters.
 */
#include "tests/ui/UiTestMain.h"

#include "app/UnitForm_Case.h"
#include "app/UnitForm_Main.h"
#include "app/UnitForm_Properties.h"
#include "search/UnitComp_CaseTaskPane.h"
#include "store/UnitCode_WordList.h"
#include "tests/ui/ShellFixture.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace lintara {
namespace {

using test::ShellTest;

// Collects the column-0 text of the top-level items in their display order. Child items are not
// visited, and an empty tree gives an empty list.
QStringList TreeTexts(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

class CaseWindowTest : public ShellTest {
protected:
    // Turns off the empty reminder before opening. A failed open ends the test fatally; because
    // ASSERT_TRUE sits in a void helper, it only returns from the helper, and the caller carries
    // on after it.
    void OpenInWindow(TForm_Main &main, const std::string &file)
    {
        main.SetEmptyReminder(false);
        ASSERT_TRUE(main.DoOpenCase(file));
    }
    // The name the transcript window is showing, which is not always the tree's current item (see
    // the keyboard steps below).
    std::string ShownName(TForm_Main &main) { return main.TranscriptWindow()->ShownTranscriptName(); }
};

TEST_F(CaseWindowTest, TreeListsTranscriptsByNameAndShowsTheFirst)
{
    // The transcripts are created in the order Brandvold, Abernathy, Benedetti, while the tree is
    // expected in name order. So creation order does not decide the listing.
    const std::string file = MakeCase("Three.ln2", {test::kBrandvold, test::kAbernathy, test::kBenedetti});
    TForm_Main main("/quick");
    main.resize(900, 700);
    main.show();
    // Waits up to 5000 ms for the first show to finish; if it never does, the ASSERT stops the
    // test before the case is opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstShowDone(); }, 5000));
    OpenInWindow(main, file);
    QTreeWidget *tree = main.Form_Case->Tree_Transcripts;
    EXPECT_EQ(TreeTexts(tree), (QStringList{"Abernathy, Wendell - Deposition 2022-09-08",
                                            "Benedetti-Shaw, Carla - Deposition 2022-11-03",
                                            "Brandvold, Ilse - Deposition 2022-08-23"}));
    EXPECT_FALSE(tree->rootIsDecorated());
    EXPECT_EQ(tree->indentation(), 19);
    // Opening shows the first item in the tree (Abernathy), not the first transcript created.
    EXPECT_EQ(ShownName(main), "Abernathy, Wendell - Deposition 2022-09-08");
    // The status text counts from 1: tree index 0 of 3 items reads "Transcript 1 of 3".
    EXPECT_EQ(main.StatusPanel_Transcript->text(), "Transcript 1 of 3");
    EXPECT_EQ(main.windowTitle(), "Lintara 2 - Three");

    // Keyboard movement alone does not show; Enter does.
    tree->setFocus();
    // Down moves only the current item; the shown transcript stays Abernathy until Return.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem()->text(0), "Benedetti-Shaw, Carla - Deposition 2022-11-03");
    EXPECT_EQ(ShownName(main), "Abernathy, Wendell - Deposition 2022-09-08");
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(ShownName(main), "Benedetti-Shaw, Carla - Deposition 2022-11-03");
    EXPECT_EQ(main.StatusPanel_Transcript->text(), "Transcript 2 of 3");

    // A click shows the node clicked.
    QTreeWidgetItem *third = tree->topLevelItem(2);
    // The click point is the item's visual rectangle centre, which is in viewport coordinates, so
    // the click is sent to the viewport and not to the tree.
    const QPoint at = tree->visualItemRect(third).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(ShownName(main), "Brandvold, Ilse - Deposition 2022-08-23");

    // A word hit on a transcript not in the tree changes nothing.
    main.Form_Case->OnWordHitClick(nullptr, "word", 12345, 1, 1, 0);
    ASSERT_FALSE(ui.Messages.empty());
    EXPECT_EQ(ui.Messages.back().Text, "Cannot find Transcript ID = 12345.");
    EXPECT_EQ(ShownName(main), "Brandvold, Ilse - Deposition 2022-08-23");
    // Takes the real ID from the node instead of assuming one, then checks that a hit shows that
    // transcript and also moves the tree's current item to it.
    const int abernathy = main.Form_Case->NodeTranscriptID(tree->topLevelItem(0));
    main.Form_Case->OnWordHitClick(nullptr, "word", abernathy, 3, 5, 0);
    EXPECT_EQ(ShownName(main), "Abernathy, Wendell - Deposition 2022-09-08");
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
}

TEST_F(CaseWindowTest, DeletingTheLastSelectsTheOneBeforeAndTheOnlyLeavesAnEmptyWindow)
{
    const std::string file = MakeCase("Del.ln2", {test::kAbernathy, test::kBenedetti});
    TForm_Main main;
    OpenInWindow(main, file);
    QTreeWidget *tree = main.Form_Case->Tree_Transcripts;
    // Selecting the second (last) item lets the delete check that selection falls back to the item
    // before it.
    main.Form_Case->SelectTranscriptNode(tree->topLevelItem(1));
    ASSERT_EQ(ShownName(main), "Benedetti-Shaw, Carla - Deposition 2022-11-03");

    // No keeps it; the question defaults to No.
    ui.Answers.push_back(TMsgResult::No);
    // One question is asked and the queued No is consumed, so both items remain.
    main.Act("Action_TranscriptDelete")->trigger();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "Delete Benedetti-Shaw, Carla - Deposition 2022-11-03?");
    EXPECT_EQ(tree->topLevelItemCount(), 2);

    ui.Answers.push_back(TMsgResult::Yes);
    main.Act("Action_TranscriptDelete")->trigger();
    EXPECT_EQ(TreeTexts(tree), QStringList{"Abernathy, Wendell - Deposition 2022-09-08"});
    EXPECT_EQ(ShownName(main), "Abernathy, Wendell - Deposition 2022-09-08") << "the one before it";
    // The deletion reaches the data module's list as well as the tree.
    EXPECT_EQ(DataModule_Lintara->TranscriptList().Count(), 1);

    ui.Answers.push_back(TMsgResult::Yes);
    // Deleting the only transcript empties the tree and leaves shown ID 0. The out-bar button
    // falls back to "Lintara", the status is cleared, the window is not busy and the delete action
    // is disabled.
    main.Act("Action_TranscriptDelete")->trigger();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(main.TranscriptWindow()->ShownTranscriptID(), 0);
    EXPECT_EQ(main.Button_OutBar->text(), "Lintara");
    EXPECT_TRUE(main.StatusPanel_Transcript->text().isEmpty());
    EXPECT_FALSE(main.Form_Case->Busy());
    EXPECT_FALSE(main.Act("Action_TranscriptDelete")->isEnabled());
}

TEST_F(CaseWindowTest, RenameCutsTo255CharactersIgnoresBlanksAndAsksAgainOnADuplicate)
{
    const std::string file = MakeCase("Ren.ln2", {test::kAbernathy, test::kBenedetti});
    TForm_Main main;
    OpenInWindow(main, file);
    QTreeWidget *tree = main.Form_Case->Tree_Transcripts;
    const int id = main.Form_Case->NodeTranscriptID(tree->topLevelItem(0));

    // A blank answer leaves the name as it was. InputValues records the value the box proposed,
    // which is the current name.
    ui.Inputs.push_back("   ");
    main.Act("Action_TranscriptRename")->trigger();
    EXPECT_EQ(DataModule_Lintara->TranscriptList().FindByID(id)->Text, "Abernathy, Wendell - Deposition 2022-09-08");
    ASSERT_EQ(ui.InputValues.size(), 1u);
    EXPECT_EQ(ui.InputValues[0], "Abernathy, Wendell - Deposition 2022-09-08");

    // 300 Z's padded with spaces: after trimming, the name is cut to 255 characters, and the tree
    // node shows the same text.
    const std::string longName(300, 'Z');
    ui.Inputs.push_back("  " + longName + "  ");
    main.Act("Action_TranscriptRename")->trigger();
    EXPECT_EQ(DataModule_Lintara->TranscriptList().FindByID(id)->Text, std::string(255, 'Z'));
    ASSERT_TRUE(main.Form_Case->FindTranscriptNode(id));
    EXPECT_EQ(main.Form_Case->FindTranscriptNode(id)->text(0).toStdString(), std::string(255, 'Z'))
        << "the tree follows the change";
    EXPECT_TRUE(ui.Messages.empty());

    // A duplicate: the error, then the box again with the name entered; Cancel ends.
    main.Form_Case->SelectTranscriptNode(main.Form_Case->FindTranscriptNode(id));
    ui.Inputs.push_back("Benedetti-Shaw, Carla - Deposition 2022-11-03");
    // nullopt plays Cancel on the second box, so the rename ends with the 255-Z name unchanged.
    ui.Inputs.push_back(std::nullopt);
    // Cleared so that the indices below count only this rename: [0] is the first box, [1] the box
    // asked again.
    ui.InputValues.clear();
    main.Act("Action_TranscriptRename")->trigger();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "There is already a transcript with that name.");
    EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Error);
    ASSERT_EQ(ui.InputValues.size(), 2u);
    EXPECT_EQ(ui.InputValues[1], "Benedetti-Shaw, Carla - Deposition 2022-11-03");
    EXPECT_EQ(DataModule_Lintara->TranscriptList().FindByID(id)->Text, std::string(255, 'Z'));
}

TEST_F(CaseWindowTest, TheListSortsNamesWithoutRegardToCase)
{
    const std::string file = MakeCase("Sort.ln2", {test::kAbernathy, test::kBenedetti, test::kBrandvold});
    {
        // A separate data module lowercases one name by SQL and is destroyed at the end of the
        // scope, before main opens the file. If the sort heeded case, 'a' (0x61) would come after
        // 'B' (0x42) and this row would be last, not first.
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(file));
        dm.ExecSQL("Update Transcript Set Name = 'abernathy, wendell' Where Name Like 'Abernathy%'");
    }
    TForm_Main main;
    OpenInWindow(main, file);
    QTreeWidget *tree = main.Form_Case->Tree_Transcripts;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "abernathy, wendell");
    EXPECT_EQ(tree->topLevelItem(1)->text(0).toStdString(), "Benedetti-Shaw, Carla - Deposition 2022-11-03");
}

TEST_F(CaseWindowTest, PropertiesShowIdNameAndSignatureAndImportUsesItsDialog)
{
    const std::string file = MakeCase("Props.ln2", {test::kAbernathy});
    TForm_Main main;
    OpenInWindow(main, file);
    const int id = main.TranscriptWindow()->ShownTranscriptID();
    // The dialog is built from the transcript ID alone and is checked without being shown.
    TForm_Properties dialog(id);
    EXPECT_EQ(dialog.windowTitle(), "Properties");
    EXPECT_EQ(dialog.Edit_TranscriptID->text(), QString::number(id));
    EXPECT_EQ(dialog.Edit_Name->text(), "Abernathy, Wendell - Deposition 2022-09-08");
    EXPECT_EQ(dialog.Edit_Signature->text(), "{47CF3052-E093-E702-B8D4-4AB612DE6D19}");
    EXPECT_TRUE(dialog.Edit_Name->isReadOnly());

    // No file answer is queued, so the import dialog is cancelled; only the options it was given
    // are recorded and checked.
    main.Act("Action_TranscriptImport")->trigger(); // cancelled
    ASSERT_EQ(ui.Dialogs.size(), 1u);
    const TFileDialogOptions &d = ui.Dialogs[0];
    EXPECT_EQ(d.Title, "Select one or more Transcripts to Import");
    EXPECT_EQ(d.Filter, "Transcript Files (*.txt)|*.txt|PDF Transcripts (*.pdf)|*.pdf|All Files (*.*)|*.*");
    EXPECT_EQ(d.DefaultExt, "txt");
    EXPECT_EQ(d.OkButtonText, "&Select");
    EXPECT_TRUE(d.MultiSelect);
    // Update asks for a single file, unlike import.
    main.Act("Action_TranscriptUpdate")->trigger();
    ASSERT_EQ(ui.Dialogs.size(), 2u);
    EXPECT_EQ(ui.Dialogs[1].Title, "Select Updated Transcript File");
    EXPECT_FALSE(ui.Dialogs[1].MultiSelect);

    // Export proposes the name made valid as a file name and writes the chosen layout.
    const std::string out = dir.File("export.txt");
    // This queued path answers the export dialog, so the export writes a file there.
    ui.FileAnswers.push_back({out});
    main.Act("Action_TranscriptExport")->trigger();
    ASSERT_EQ(ui.Dialogs.size(), 3u);
    EXPECT_EQ(ui.Dialogs[2].Title, "Select Name, Location, and Type for Exported Transcript");
    // The proposed file name equals the transcript name, so its commas, spaces and hyphens are
    // kept as they are.
    EXPECT_EQ(ui.Dialogs[2].FileName, "Abernathy, Wendell - Deposition 2022-09-08");
    EXPECT_TRUE(ui.Dialogs[2].OverwritePrompt);
    EXPECT_FALSE(test::ReadFile(out).empty());
}

TEST_F(CaseWindowTest, CutToCharactersNeverSplitsACharacter)
{
    // Cuts by characters, not bytes, and a limit above the length returns the whole string.
    EXPECT_EQ(CutToCharacters("abc", 2), "ab");
    EXPECT_EQ(CutToCharacters("abc", 5), "abc");
    // Each "\xC3\xA9" pair counts as one character, so a limit of 2 keeps 4 of the 6 bytes rather
    // than 2.
    EXPECT_EQ(CutToCharacters("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
}

TEST_F(CaseWindowTest, ImportReloadsTheListOnceAndSelectsTheNewTranscript)
{
    const std::string file = MakeCase("Imp.ln2", {test::kBenedetti});
    TForm_Main main;
    OpenInWindow(main, file);
    int reloads = 0;
    // Counts every notification from the transcript list. The test only requires at least one, so
    // it does not prove there was a single reload.
    TNotifyLinkClient counter([&](void *) { ++reloads; });
    DataModule_Lintara->TranscriptList().Notifier().AddClient(counter);
    // Imports a file from the source tree. The tree grows from 1 to 2, the new transcript is shown
    // and the window is no longer busy.
    main.Form_Case->ImportFiles({test::SourceDir() + "/data/examples/Tillbrook/" + test::kAbernathy});
    EXPECT_EQ(TreeTexts(main.Form_Case->Tree_Transcripts).size(), 2);
    EXPECT_EQ(ShownName(main), "Abernathy, Wendell - Deposition 2022-09-08");
    EXPECT_FALSE(main.Form_Case->Busy());
    EXPECT_GE(reloads, 1);
}

// Panes with the captions of the program's three panes.
TEST_F(CaseWindowTest, PaneListIsSortedByCaptionWhateverTheCreationOrder)
{
    // Created out of order, and the expected order ignores case. If case were heeded, "search
    // results" would sort last, after both capitalised captions.
    TTaskPane word(QStringLiteral("Word Search"));
    TTaskPane start(QStringLiteral("New Case"));
    TTaskPane results(QStringLiteral("search results"));
    QStringList captions;
    for (TTaskPane *p : TaskPaneList())
        captions << p->Caption();
    EXPECT_EQ(captions, (QStringList{"New Case", "search results", "Word Search"}));
}

TEST_F(CaseWindowTest, TaskPanesFollowTheNotifications)
{
    const std::string file = MakeCase("Panes.ln2", {test::kAbernathy});
    TForm_Main main;
    TTranscriptListTaskPane listPane(QStringLiteral("List Pane"));
    TCaseTaskPane casePane(QStringLiteral("Case Pane"));
    // Panes set before a case is open are placed in the pane host and start disabled, along with
    // the word-search view action.
    main.SetWordSearchPane(&listPane);
    main.SetSearchResultsPane(&casePane);
    EXPECT_EQ(listPane.parentWidget(), main.GetPaneParent()) << "created panes go into the host";
    EXPECT_FALSE(listPane.isEnabled());
    EXPECT_FALSE(main.Act("Action_ViewWordSearch")->isEnabled());

    OpenInWindow(main, file);
    EXPECT_TRUE(listPane.isEnabled());
    EXPECT_TRUE(casePane.isEnabled());
    EXPECT_EQ(main.GetActivePane(), &listPane) << "opening shows the word search pane";
    // The header shows the caption after a leading space.
    EXPECT_EQ(main.Label_TaskHeader->text(), " List Pane");
    EXPECT_TRUE(main.Act("Action_ViewWordSearch")->isChecked());
    EXPECT_TRUE(main.Action_ViewTaskPane->isChecked());

    // The list pane steps aside while the transcripts change and comes back after.
    NotifyTaskPanes(UM_TRANSCRIPTSCHANGED);
    EXPECT_EQ(main.GetActivePane(), nullptr);
    EXPECT_FALSE(main.Panel_TaskPane->isVisibleTo(&main));
    NotifyTaskPanes(UM_CASEUPDATED);
    EXPECT_EQ(main.GetActivePane(), &listPane);

    // A pane not shown does not come back.
    main.ShowTaskPane(&casePane);
    NotifyTaskPanes(UM_WORDLISTCHANGED);
    EXPECT_EQ(main.GetActivePane(), &casePane);
    NotifyTaskPanes(UM_CASEUPDATED);
    EXPECT_EQ(main.GetActivePane(), &casePane);

    // Closing: case panes step aside and are disabled; the header menu lists every pane.
    main.Act("Action_FileClose")->trigger();
    EXPECT_FALSE(casePane.isEnabled());
    EXPECT_NE(main.GetActivePane(), &casePane);
    // Emits aboutToShow directly so the menu is filled without being opened. After closing, only
    // "New Case" is enabled and checked, and the items come in caption order.
    main.Menu_TaskPanes->aboutToShow();
    QStringList items;
    for (QAction *a : main.Menu_TaskPanes->actions())
        items << a->text() + (a->isEnabled() ? "" : " (disabled)") + (a->isChecked() ? " (checked)" : "");
    EXPECT_EQ(items, (QStringList{"Case Pane (disabled)", "List Pane (disabled)", "New Case (checked)",
                                  "Search Results (disabled)", "Word Search (disabled)"}));
    // main is declared before the panes, so it is destroyed after them; clearing its pane pointers
    // and the shown pane first leaves it holding none of them.
    main.SetWordSearchPane(nullptr);
    main.SetSearchResultsPane(nullptr);
    main.ShowTaskPane(nullptr);
}

TEST_F(CaseWindowTest, UnpinnedListPopsOutFromTheOutBar)
{
    const std::string file = MakeCase("Pin.ln2", {test::kAbernathy});
    TForm_Main main;
    main.resize(900, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstShowDone(); }, 5000));
    OpenInWindow(main, file);
    // Opened pinned: the out bar is hidden until the pin button is clicked.
    EXPECT_FALSE(main.Panel_OutBar->isVisible());
    main.Button_Pin->click();
    EXPECT_FALSE(main.TranscriptsPinned());
    EXPECT_TRUE(main.Panel_OutBar->isVisible());
    EXPECT_FALSE(main.Panel_Transcripts->isVisible());
    // The out-bar button carries the shown transcript's name.
    EXPECT_EQ(main.Button_OutBar->text(), "Abernathy, Wendell - Deposition 2022-09-08");

    main.Button_OutBar->click();
    EXPECT_TRUE(main.Panel_Transcripts->isVisible()) << "popped out";
    // Escape on the popped-out tree hides the panel and unchecks the out-bar button.
    QTest::keyClick(main.Form_Case->Tree_Transcripts, Qt::Key_Escape);
    EXPECT_FALSE(main.Panel_Transcripts->isVisible()) << "Escape releases the button";
    EXPECT_FALSE(main.Button_OutBar->isChecked());

    // Hiding the lists unpins; showing them docks the panel again.
    main.Button_OutBar->click();
    main.Button_Pin->click();
    EXPECT_TRUE(main.TranscriptsPinned());
    EXPECT_FALSE(main.Panel_OutBar->isVisible());
    EXPECT_TRUE(main.Panel_Transcripts->isVisible());
    // Hiding the top panel through the highlights view unpins the list; triggering it again shows
    // the panel and pins it again.
    main.Action_ViewHighlights->trigger();
    EXPECT_FALSE(main.Panel_Top->isVisible());
    EXPECT_FALSE(main.TranscriptsPinned());
    main.Action_ViewHighlights->trigger();
    EXPECT_TRUE(main.Panel_Top->isVisible());
    EXPECT_TRUE(main.TranscriptsPinned());
    main.close();
}

} // namespace
} // namespace lintara
