// The reader keeps their place across every reload of the case: another copy's
// rename and import, the user's own rename, a cancelled import preview, the
// case optimizer and the word index rebuild (done or refused). The place is the
// transcript on show, its rows in view and its selection, and the current
// search with its results pane and the hit chosen there. Also: the pane sizes
// outlive closing the case and the window.
#include "tests/ui/UiTestMain.h"

#include "app/UnitCode_PersistentStore.h"
#include "app/UnitCode_ReaderPlace.h"
#include "app/UnitForm_Main.h"
#include "import/QtImportDialogs.h"
#include "import/UnitForm_ImportPreview.h"
#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitComp_TranscriptViewer.h"
#include "maintenance/UnitCode_CaseSynchronize.h"
#include "search/UnitCode_Search.h"
#include "search/UnitForm_SearchResults.h"
#include "store/UnitCode_Database.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/MaintenanceSupport.h"
#include "tests/ui/ShellFixture.h"
#include "viewer/UnitForm_Text.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

namespace lintara {
namespace {

namespace fs = std::filesystem;

// Transcript file imported from the examples folder by the import and synchronize reloads;
// bringing it in is what raises the list from three transcripts to four.
const char *kCastellane = "Castellane, Owen - Deposition 2022-05-11.txt";
// New name for the transcript on show in both rename reloads; each finishes only once the viewer
// reports exactly this name.
const char *kRenamed = "Aaronson, Shown - Renamed Deposition";

// Everything the reader would notice if it moved.
struct TSeenPlace {
    // Taken from the text form, so it names the transcript on show rather than whatever the list
    // has selected.
    int TranscriptID = 0;
    // Status bar caption, compared after the reload with what ExpectedStatus builds from the list.
    QString Status;
    // First visible viewer line; TakeAPlace requires it above 0, so a reload that scrolls back to
    // the top cannot pass unnoticed.
    int TopRow = 0;
    // Selection bounds in the viewer; TakeAPlace requires SelStart below SelEnd, so a dropped
    // selection shows as a change.
    int SelStart = 0;
    int SelEnd = 0;
    // Filled only when the search is done, and by words rather than word IDs, so it still compares
    // equal after a rebuild hands out new IDs.
    TSearchByWords Search;
    bool SearchDone = false;
    int Results = 0; // transcripts with hits
    // True only while the search results form is the active task pane.
    bool ResultsShown = false;
    // Stays empty when the results tree has no current item or that item is not a hit.
    std::optional<THitPlace> Hit;
};

// Public: the reloads of the table below drive it.
class ReaderPlaceTest : public test::ShellTest {
public:
    using ShellTest::dir;
    using ShellTest::ui;
    // Builds a case of three transcripts under cases/, shows the main window at a fixed size,
    // waits at most 5 s for its first show to finish, and only then opens the case.
    void SetUp() override
    {
        ShellTest::SetUp();
        fs::create_directories(dir.File("cases"));
        caseFile = ShellTest::MakeCase("cases/Place.ln2", {test::kAbernathy, test::kBenedetti, test::kBrandvold});
        main = std::make_unique<TForm_Main>("/quick");
        main->SetEmptyReminder(false);
        main->resize(1100, 760);
        main->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->FirstShowDone(); }, 5000));
        ASSERT_TRUE(main->DoOpenCase(caseFile));
    }
    void TearDown() override
    {
        // The window goes first, while the fixture's scripted interface and files still exist;
        // then no import dialogs stay registered for the next test.
        main.reset();
        ui.RegisterDialogs<IImportDialogs>(nullptr);
        ShellTest::TearDown();
    }

    QTreeWidget *Tree() const { return main->Form_Case->Tree_Transcripts; }
    TTranscriptViewer *Viewer() const { return main->Form_Text->Viewer; }
    // Action states are refreshed before the check, so enabled reflects the case as it is now. A
    // failed assertion returns only from Trigger, not from its caller.
    void Trigger(const char *action)
    {
        QAction *a = main->Act(action);
        ASSERT_NE(a, nullptr) << action;
        main->UpdateActions();
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    // Coalesce turns a missing word into 0, so an absent word gives 0 rather than no row.
    static int WordID(const char *word)
    {
        return DataModule_Lintara->SelectInteger(
            std::string("Select Coalesce(Max(WordID), 0) From WordList Where WordText = '") + word + "'");
    }

    // A search for "orchards" with its last hit chosen, then the reader moves
    // on: the last transcript of the list, scrolled down, a few lines selected.
    void TakeAPlace()
    {
        TIndexSearch &search = DataModule_Lintara->IndexSearch();
        // The first list holds the all-words IDs, which the rebuild test reads back through
        // Criteria().AllWords.
        search.SetCriteria({WordID("orchards")}, {}, {}, {}, {});
        search.Search();
        // At least two transcripts must hit, so the results pane has more than one transcript in
        // it.
        ASSERT_GT(search.Results().Count(), 1);
        // The texts are refreshed and the pane shown before the last hit is chosen, so the chosen
        // hit is a node of the shown tree.
        main->Form_SearchResults->RefreshTexts();
        main->ShowTaskPane(main->Form_SearchResults);
        main->Form_SearchResults->GoToLastHit();
        // The last top-level node of the transcript list becomes the transcript on show.
        QTreeWidgetItem *last = Tree()->topLevelItem(Tree()->topLevelItemCount() - 1);
        shownID = main->Form_Case->NodeTranscriptID(last);
        main->Form_Case->SelectTranscriptNode(last);
        main->Form_Case->SelectPageLines(shownID, 5, 3, 5, 7);
        // Nine lines below the current top, which leaves TopRow above 0.
        Viewer()->ScrollToLine(Viewer()->FirstVisibleLine() + 9);
        // Captured only after every move, so it is the place the reload must give back.
        before = Seen();
        ASSERT_EQ(before.TranscriptID, shownID);
        ASSERT_GT(before.TopRow, 0);
        ASSERT_LT(before.SelStart, before.SelEnd);
        ASSERT_TRUE(before.Hit);
        ASSERT_GT(before.Hit->Page, 0);
    }
    // Read live from the widgets and the data module's search, so a call after a reload sees the
    // reloaded state.
    TSeenPlace Seen() const
    {
        TSeenPlace seen;
        seen.TranscriptID = main->Form_Text->ShownTranscriptID();
        seen.Status = main->StatusPanel_Transcript->text();
        seen.TopRow = Viewer()->FirstVisibleLine();
        seen.SelStart = Viewer()->SelStart();
        seen.SelEnd = Viewer()->SelEnd();
        TIndexSearch &search = DataModule_Lintara->IndexSearch();
        seen.SearchDone = search.IsDone();
        seen.Results = search.Results().Count();
        if (seen.SearchDone)
            seen.Search = WordsOfCriteria(DataModule_Lintara->Connection(), search.Criteria());
        seen.ResultsShown = main->GetActivePane() == main->Form_SearchResults;
        // A null current item or a node that is not a hit leaves Hit empty.
        if (QTreeWidgetItem *node = main->Form_SearchResults->ResultsTree->currentItem())
            if (const TSearchHit *hit = TTreeViewResults::HitOf(node))
                seen.Hit = THitPlace{hit->Entry->Transcript->ID, hit->PageNum, hit->LineNum, hit->LinePos};
        return seen;
    }
    // The caption the status bar must show for the transcript on show.
    QString ExpectedStatus() const
    {
        // The position is 1-based: the third node of four reads "Transcript 3 of 4". With no node
        // for the shown transcript the result is an empty string.
        QTreeWidgetItem *node = main->Form_Case->FindTranscriptNode(main->Form_Text->ShownTranscriptID());
        return node ? QStringLiteral("Transcript %1 of %2")
                          .arg(Tree()->indexOfTopLevelItem(node) + 1)
                          .arg(Tree()->topLevelItemCount())
                    : QString();
    }
    // The user comes back to the window from another program.
    void ComeBack()
    {
        // A real second window takes the focus and gives it back; both waits must succeed, and the
        // other-copy reloads call this before waiting for their change to appear.
        QWidget elsewhere;
        elsewhere.setWindowTitle("Another program");
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    // Path returned by MakeCase, also handed to the other programs that work on the case.
    std::string caseFile;
    std::unique_ptr<TForm_Main> main;
    // Set by TakeAPlace to the ID of the last transcript of the list.
    int shownID = 0;
    TSeenPlace before;
};

// One way the case reloads under the reader, and what it tells them.
struct TReload {
    // Also the gtest name of the case and part of its screenshot file name.
    const char *Name;
    std::function<void(ReaderPlaceTest &)> Run;
    // Four when a transcript was brought in, three otherwise.
    int Transcripts;         // in the list afterwards
    const char *LastMessage; // none: no message at all
};

// Lets gtest print a parameter by its name instead of its bytes.
void PrintTo(const TReload &reload, std::ostream *os)
{
    *os << reload.Name;
}

void OtherCopyRenames(ReaderPlaceTest &t)
{
    // The helper program gets the case file, "-3", the shown transcript's ID and the new name; a
    // nonzero exit fails with its output.
    auto r = test::RunProgram(test::LockHolderPath(), {t.caseFile, "-3", std::to_string(t.shownID), kRenamed});
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    t.ComeBack();
    // Up to 5 s for the viewer to show the new name once the window is active again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.main->Form_Text->ShownTranscriptName() == kRenamed; }, 5000))
        << t.main->Form_Text->ShownTranscriptName();
}

void OtherCopyImports(ReaderPlaceTest &t)
{
    // A separate command line run imports into the same case file while it is open here.
    auto r = test::RunProgram(test::CliPath(),
                              {"import", t.caseFile, test::SourceDir() + "/data/examples/Tillbrook/" + kCastellane});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    t.ComeBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.Tree()->topLevelItemCount() == 4; }, 5000));
}

void UserRenames(ReaderPlaceTest &t)
{
    // Queued before the action, so the rename prompt takes it as its answer.
    t.ui.Inputs.push_back(std::string(kRenamed));
    t.Trigger("Action_TranscriptRename");
    ASSERT_EQ(t.main->Form_Text->ShownTranscriptName(), kRenamed);
}

void UserCancelsImportPreview(ReaderPlaceTest &t)
{
    // Real import dialogs are registered so the preview form itself opens; the modal driver
    // asserts that the modal window is that preview and clicks its Cancel.
    TQtImportDialogs dialogs;
    t.ui.RegisterDialogs<IImportDialogs>(&dialogs);
    test::TModalDriver driver([](QWidget *w) {
        auto *preview = dynamic_cast<TForm_ImportPreview *>(w);
        ASSERT_NE(preview, nullptr);
        QTest::mouseClick(preview->Button_Cancel, Qt::LeftButton);
    });
    // Answer for the file dialog, queued before the trigger.
    t.ui.FileAnswers.push_back({test::SourceDir() + "/data/examples/Tillbrook/" + kCastellane});
    t.Trigger("Action_TranscriptImport");
    t.ui.RegisterDialogs<IImportDialogs>(nullptr);
    EXPECT_TRUE(driver.Done());
}

void UserSynchronizes(ReaderPlaceTest &t)
{
    // Creates a second case holding one transcript with the command line tool, answers the file
    // dialog with it and triggers synchronize, which brings that transcript in: four in the list
    // and the identified message.
    TCaseSynchronize::Register();
    const std::string other = t.dir.File("Other.ln2");
    ASSERT_EQ(test::RunProgram(test::CliPath(), {"create", other}).ExitCode, 0);
    auto r = test::RunProgram(test::CliPath(),
                              {"import", other, test::SourceDir() + "/data/examples/Tillbrook/" + kCastellane});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    t.ui.FileAnswers.push_back({other});
    t.Trigger("Action_FileSynchronize");
}

void RebuildRefused(ReaderPlaceTest &t)
{
    // The holder keeps the case open from another side until the function returns, so the action
    // runs while it is held and is refused with the message of the table.
    test::TCaseHolder holder(t.caseFile);
    ASSERT_TRUE(holder.Ready());
    t.Trigger("Action_WordIndexRebuild");
}

void OptimizeRefused(ReaderPlaceTest &t)
{
    test::TCaseHolder holder(t.caseFile);
    ASSERT_TRUE(holder.Ready());
    t.Trigger("Action_ToolsCompact");
}

class ReaderPlaceReloadTest : public ReaderPlaceTest, public testing::WithParamInterface<TReload> {};

TEST_P(ReaderPlaceReloadTest, TheReaderKeepsTranscriptLinesAndSearch)
{
    const TReload &reload = GetParam();
    TakeAPlace();
    // Cleared after TakeAPlace, so only the messages of the reload are checked.
    ui.Messages.clear();
    reload.Run(*this);

    ASSERT_TRUE(Open()) << "the case is open again";
    EXPECT_TRUE(main->Panel_Main->isVisible()) << "no empty window";
    EXPECT_EQ(Tree()->topLevelItemCount(), reload.Transcripts);
    const TSeenPlace after = Seen();
    EXPECT_EQ(after.TranscriptID, before.TranscriptID);
    EXPECT_EQ(after.TopRow, before.TopRow);
    EXPECT_EQ(after.SelStart, before.SelStart);
    EXPECT_EQ(after.SelEnd, before.SelEnd);
    EXPECT_EQ(after.Status, ExpectedStatus());
    // ExpectedStatus adds 1 and never yields 0, so this gives that failure a message of its own.
    EXPECT_FALSE(after.Status.startsWith("Transcript 0")) << after.Status.toStdString();
    EXPECT_TRUE(after.SearchDone);
    EXPECT_EQ(after.Search.AllWords, std::vector<std::string>{"orchards"});
    // The import may bring hits of its own.
    EXPECT_GE(after.Results, before.Results);
    // At most one more, the single imported transcript.
    EXPECT_LE(after.Results, before.Results + 1);
    EXPECT_TRUE(after.ResultsShown);
    EXPECT_EQ(after.Hit, before.Hit);
    if (reload.LastMessage) {
        ASSERT_FALSE(ui.Messages.empty());
        // rfind at position 0 returns 0 only when the last message starts with the expected text.
        EXPECT_EQ(ui.Messages.back().Text.rfind(reload.LastMessage, 0), 0u) << ui.Messages.back().Text;
    } else {
        // gtest streams the message only on failure, which needs a non-empty list, so front() is
        // read only then.
        EXPECT_TRUE(ui.Messages.empty()) << ui.Messages.front().Text;
    }

    const QString shots = QString::fromStdString(test::BuildDir() + "/screenshots");
    QDir().mkpath(shots);
    // One screenshot per reload, named by the table's Name.
    EXPECT_TRUE(main->grab().save(shots + "/reader-place-" + reload.Name + ".png"));
}

// Each row is one reload with the transcript count after it and the first words of the last
// message, or nullptr when no message may appear; the lambda names each test by Name.
INSTANTIATE_TEST_SUITE_P(
    Reloads, ReaderPlaceReloadTest,
    testing::Values(TReload{"OtherCopyRenames", OtherCopyRenames, 3, nullptr},
                    TReload{"OtherCopyImports", OtherCopyImports, 4, nullptr},
                    TReload{"UserRenames", UserRenames, 3, nullptr},
                    TReload{"UserCancelsImportPreview", UserCancelsImportPreview, 3, nullptr},
                    TReload{"UserSynchronizes", UserSynchronizes, 4, "Lintara has identified 1 transcript(s)"},
                    TReload{"Optimize", [](ReaderPlaceTest &t) { t.Trigger("Action_ToolsCompact"); }, 3,
                            "The case optimization is complete."},
                    TReload{"Rebuild", [](ReaderPlaceTest &t) { t.Trigger("Action_WordIndexRebuild"); }, 3,
                            "The word index has been rebuilt."},
                    TReload{"RebuildRefused", RebuildRefused, 3, "Lintara requires exclusive access to a case file"},
                    TReload{"OptimizeRefused", OptimizeRefused, 3,
                            "This case is currently in use by one or more users."}),
    [](const testing::TestParamInfo<TReload> &info) { return std::string(info.param.Name); });

// The rebuild gives every word a new ID: the search is found again by its words.
TEST_F(ReaderPlaceTest, TheSearchComesBackByItsWordsAfterTheRebuild)
{
    TakeAPlace();
    // The ID before the rebuild, to show it changes.
    const int oldID = WordID("orchards");
    // Words ignored from now on take no ID at the rebuild: the words after them get other ones.
    std::vector<std::string> earlier;
    {
        // Up to 50 words whose IDs are smaller than that of the searched word.
        TStatement st(DataModule_Lintara->Connection(), "Select WordText From WordList Where WordID < :ID Limit 50");
        st.Bind("ID", oldID);
        while (st.Step())
            earlier.push_back(st.Text(0));
    }
    ASSERT_FALSE(earlier.empty());
    AddIgnoreWords(*DataModule_Lintara, earlier);
    Trigger("Action_WordIndexRebuild");
    // Without a change of ID the check below would prove nothing, so the test stops here.
    ASSERT_NE(WordID("orchards"), oldID) << "the fixture needs the IDs to change";
    // The stored criteria now hold the new ID, found again by the word.
    EXPECT_EQ(DataModule_Lintara->IndexSearch().Criteria().AllWords, std::vector<int>{WordID("orchards")});
}

TEST_F(ReaderPlaceTest, PanelSizesOutliveClosingTheCaseAndTheWindow)
{
    // The first size of each splitter is the one stored: 210 as the top height, 240 as the
    // transcript width.
    main->Splitter_Main->setSizes({210, 400});
    main->Splitter_Top->setSizes({240, 600});
    main->DoCloseCase(); // hides the panes before the window closes
    main->close();
    main.reset();
    // Read from the persistent store after the window is gone, so only what was written on close
    // is seen.
    TMainPrefStore stored;
    LoadStore(stored);
    EXPECT_EQ(stored.PanelTopHeight, 210);
    EXPECT_EQ(stored.PanelTransWidth, 240);

    // A fresh window opening the same case must lay its splitters out from the store.
    TForm_Main again("/quick");
    again.SetEmptyReminder(false);
    again.resize(1100, 760);
    again.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.FirstShowDone(); }, 5000));
    ASSERT_TRUE(again.DoOpenCase(caseFile));
    EXPECT_EQ(again.Splitter_Main->sizes().front(), 210);
    EXPECT_EQ(again.Splitter_Top->sizes().front(), 240);
}

} // namespace
} // namespace lintara
