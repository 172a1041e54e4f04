// The word search pane on a real case: filtering, auto-expansion, hit rows and
// their wrapping, keys and mouse, a hit click becoming the search, the empty
// texts and the status line; the screenshot word-search.png.
#include "tests/ui/UiTestMain.h"

#include "app/UnitCode_PersistentStore.h"
#include "app/UnitForm_Main.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "search/UnitForm_SearchResults.h"
#include "search/UnitForm_WordSearch.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/ShellFixture.h"
#include "tests/ui/WordSearchSupport.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <filesystem>

namespace lintara {
namespace {

// Overrides the text of one line of a transcript built by AddTranscript: Page and Line pick the
// line, and lines given no override read "Q. Yes.".
struct TLine {
    int Page;
    int Line;
    std::string Text;
};

// A transcript of two pages (12 and 13, 25 lines each) with the given lines set.
void AddTranscript(TDataModule_Lintara &dm, int id, const std::string &name, const std::vector<TLine> &lines)
{
    TTranscriptData data;
    data.SetTranscriptID(id);
    data.SetName(name);
    // row counts lines across both pages, so each page's end can be handed to AddPage as a running
    // line index.
    int row = 0;
    for (int page = 12; page <= 13; ++page) {
        for (int line = 1; line <= 25; ++line, ++row) {
            std::string text = "Q. Yes.";
            // If two overrides name the same page and line, the later one in the list wins, since
            // the loop does not stop at the first match.
            for (const TLine &l : lines)
                if (l.Page == page && l.Line == line)
                    text = l.Text;
            data.AddLine(text, std::to_string(line));
        }
        // row has already moved past the page's last line, so row - 1 is that line: 24 for page 12
        // and 49 for page 13.
        data.AddPage(row - 1, page);
    }
    dm.InsertTranscript(data, nullptr);
}

// Builds a fresh case in a temporary directory with two small transcripts, indexes them, and shows
// a 320 by 420 word search pane on it. Every test starts from this same word list: zebra has four
// hits, three in transcript 12 and one in transcript 13.
class WordSearchPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseBuildInstallDir();
        ASSERT_TRUE(dm.CreateCase(dir.File("case.ln2")));
        // The zebra lines give transcript 12 the hits 12:5, 12:7 and 13:2, which several tests
        // expect as the hit row "12:5,7, 13:2".
        AddTranscript(dm, 12, "Smith, Anna - Deposition",
                      {{12, 5, "The zebra crossed the court."},
                       {12, 7, "Another zebra, counsel said."},
                       {13, 2, "A zebra at the copy machine."},
                       {13, 9, "The cost of coal."}});
        AddTranscript(dm, 13, "Brown, Carl - Hearing", {{12, 1, "The court and counsel."}, {13, 4, "zero zebra"}});
        // The words must be indexed, and the lists reloaded, before the pane connects, or it would
        // show an empty word list.
        IndexTranscripts(dm, {12, 13}, nullptr);
        dm.ReloadLists();
        form = std::make_unique<TForm_WordSearch>();
        form->ConnectSession(dm);
        form->OnEditHintTimeOut = [this] { ++hintTimeOutEdits; };
        // Records each hit click as "word transcript page:line @pos", so one string comparison
        // checks every argument.
        form->WordListBox->OnWordHitClick = [this](TWordListBox &, const std::string &word, int transcriptID, int page,
                                                   int line, int pos) {
            clicks.push_back(word + " " + std::to_string(transcriptID) + " " + std::to_string(page) + ":" +
                             std::to_string(line) + " @" + std::to_string(pos));
        };
        // The case-opened notice is what makes the pane load the words of the case.
        form->TaskPaneNotify(UM_CASEOPENED);
        form->resize(320, 420);
        form->SetPaneShown(true);
        // Painting and mouse positions in the tests depend on the window really being on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        // The pane is destroyed while its case is still open.
        form.reset();
        dm.CloseCase();
    }

    TWordListBox &Box() { return *form->WordListBox; }
    // Paints the list, which loads the hits of expanded words.
    void Paint() { (void)Box().viewport()->grab(); }
    // Paints first, because the hit rows of an expanded word are loaded only when painted; without
    // that, the texts would lack them.
    std::vector<std::string> Rows()
    {
        Paint();
        return Box().RowTexts();
    }
    // Keeps only word rows and skips transcript and hit rows, so filter results compare alike
    // whether words are expanded or not.
    std::vector<std::string> WordRows()
    {
        std::vector<std::string> out;
        for (int r = 0; r < Box().RowCount(); ++r)
            if (Box().RowAt(r)->Kind() == TItemKind::ikWord)
                out.push_back(Box().RowAt(r)->GetText());
        return out;
    }
    // Sends real key presses to the focused edit, so case folding, Esc and the other key handling
    // are exercised, which setText would bypass.
    void Type(const char *text)
    {
        form->Edit_Search->setFocus();
        QTest::keyClicks(form->Edit_Search, text);
    }
    // Returns the index of the first row whose text matches exactly, or -1 when none does.
    int RowOf(const std::string &text)
    {
        const auto rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == text)
                return static_cast<int>(i);
        return -1;
    }
    QPoint HitPoint(int row, int hit) { return test::HitPoint(Box(), row, hit); }

    // dir is declared before dm, so members are destroyed in reverse order and the case is closed
    // before its directory is removed.
    test::TTempDir dir;
    TDataModule_Lintara dm;
    std::unique_ptr<TForm_WordSearch> form;
    std::vector<std::string> clicks;
    int hintTimeOutEdits = 0;
};

TEST_F(WordSearchPane, TypingCoWithTheFilterOnKeepsTheWordsStartingWithCoInOrder)
{
    EXPECT_EQ(form->StatusText(), "Word Count:  " + std::to_string(dm.WordList().Count()));
    Type("co");
    // Five words from both transcripts start with "co", and they are listed alphabetically rather
    // than in the order they appear in the text.
    EXPECT_EQ(WordRows(), (std::vector<std::string>{"coal", "copy", "cost", "counsel", "court"}));
    EXPECT_EQ(form->StatusText(), "Word Count:  5  (filtered)");
    // Five matches are more than one, so nothing is expanded automatically.
    EXPECT_FALSE(Box().AutoExpanded());

    // Upper case typed goes in as lower case; Esc empties the edit and the filter.
    QTest::keyClicks(form->Edit_Search, "U");
    EXPECT_EQ(form->Edit_Search->text().toStdString(), "cou");
    EXPECT_EQ(WordRows(), (std::vector<std::string>{"counsel", "court"}));
    QTest::keyClick(form->Edit_Search, Qt::Key_Escape);
    EXPECT_TRUE(form->Edit_Search->text().isEmpty());
    EXPECT_FALSE(Box().Filtered());
    EXPECT_EQ(Box().RowCount(), dm.WordList().Count());
}

// A word typed as printed is folded as the index folds it; one on the ignore
// list says so, with what it reads as, instead of showing no words.
TEST_F(WordSearchPane, AnIgnoredWordTypedSaysWhyItIsNotListed)
{
    // setText changes the text without any key events, yet the status line still follows it.
    form->Edit_Search->setText(QString::fromUtf8("it\xE2\x80\x99s"));
    EXPECT_EQ(form->StatusText(), "\"it\xE2\x80\x99s\" reads as \"its\", on the ignore list: not indexed");
    form->Edit_Search->setText("the");
    EXPECT_EQ(form->StatusText(), "\"the\" is on the ignore list: not indexed");
    form->Edit_Search->setText("co");
    EXPECT_EQ(form->StatusText(), "Word Count:  5  (filtered)");
}

TEST_F(WordSearchPane, WithTheFilterOffTypingSelectsTheFirstWordNotBeforeTheText)
{
    // The first action of the options menu switches the filter, as the check below confirms.
    form->PopupMenu_Options->actions().at(0)->trigger();
    EXPECT_FALSE(form->FilterEnabled());
    Type("cos");
    EXPECT_EQ(Box().RowCount(), dm.WordList().Count());
    EXPECT_EQ(Box().RowAt(Box().SelectedRow())->GetText(), "cost");
    // The edit now reads "cosz"; "cost" sorts before it ('t' < 'z') and "counsel" after it ('u' >
    // 's'), so counsel is selected.
    Type("z");
    EXPECT_EQ(Box().RowAt(Box().SelectedRow())->GetText(), "counsel");
    // "zzz" sorts after every word, so the selection falls on the last one.
    form->Edit_Search->setText("zzz");
    EXPECT_EQ(Box().RowAt(Box().SelectedRow())->GetText(), WordRows().back());
    EXPECT_EQ(form->StatusText(), "Word Count:  " + std::to_string(dm.WordList().Count()));

    // Switching the filter on applies the text at once.
    form->Edit_Search->setText("co");
    form->SetFilterEnabled(true);
    EXPECT_EQ(WordRows().size(), 5u);
}

TEST_F(WordSearchPane, OneMatchingWordExpandsWithItsTranscriptsAndCollapsesWhenMoreMatchAgain)
{
    // "zeb" matches zebra alone, so zebra opens with its transcripts in name order, each followed
    // by its hit row. Hits on the same page share a single page number.
    Type("zeb");
    EXPECT_TRUE(Box().AutoExpanded());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"zebra", "Brown, Carl - Hearing", "13:4", "Smith, Anna - Deposition",
                                                "12:5,7, 13:2"}));
    // "ze" also matches zero; with two matches, the automatic expansion is undone.
    QTest::keyClick(form->Edit_Search, Qt::Key_Backspace);
    EXPECT_FALSE(Box().AutoExpanded());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"zebra", "zero"}));

    // A word expanded by hand stays so while the filter changes.
    Box().ToggleRow(0);
    Type("b");
    QTest::keyClick(form->Edit_Search, Qt::Key_Backspace);
    // Six rows are zebra, its four child rows and zero, so the word expanded by hand was not
    // collapsed when the filter changed.
    EXPECT_EQ(Rows().size(), 6u);
}

TEST_F(WordSearchPane, HitRowsWrapWithAFullPageLineAndReSplitWhenWidened)
{
    Type("zeb");
    Paint();
    // Just too narrow for the last hit.
    const int target = Box().TextWidth("12:5,7, 13:2") - 2;
    // Shrinks the form by the width the hit rows have too much. For example, if HitRowsWidth is
    // 280 and target is 70, the form goes from 320 to 110; the assert then checks that the two
    // widths really moved together.
    form->resize(form->width() - (Box().HitRowsWidth() - target), 420);
    QApplication::processEvents();
    ASSERT_EQ(Box().HitRowsWidth(), target);
    const auto narrow = Rows();
    // The split falls at the page boundary, and page 12's lines stay together on their own row.
    EXPECT_EQ(std::vector<std::string>(narrow.end() - 2, narrow.end()), (std::vector<std::string>{"12:5,7", "13:2"}));
    form->resize(400, 420);
    QApplication::processEvents();
    EXPECT_EQ(Rows().back(), "12:5,7, 13:2");
}

TEST_F(WordSearchPane, ClickingAHitShowsItAndMakesItsWordTheSearch)
{
    Type("zeb");
    const int row = RowOf("12:5,7, 13:2");
    ASSERT_GE(row, 0);
    // Hit 1 is the second hit, 12:7. In "Another zebra, counsel said." the word begins at the
    // ninth character, which gives "@9".
    QTest::mouseClick(Box().viewport(), Qt::LeftButton, {}, HitPoint(row, 1));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], "zebra 12 12:7 @9");
    EXPECT_EQ(Box().SelectedRow(), row);
    EXPECT_EQ(Box().SelectedHit(), 1);

    TIndexSearch &search = dm.IndexSearch();
    int zebra = -1;
    ASSERT_TRUE(dm.WordList().FindText("zebra", zebra));
    // After the click, the index search holds just the IDs of the clicked word.
    EXPECT_EQ(search.AllWords(), std::vector<int>{dm.WordList().IDs(zebra)});
    EXPECT_TRUE(search.IsDone());
    ASSERT_EQ(search.Results().Count(), 2);
    // The result at index 1 is transcript 12, with its three zebra hits.
    EXPECT_EQ(search.Results().Items(1)->Transcript->ID, 12);
    EXPECT_EQ(search.Results().Items(1)->HitCount, 3);
    EXPECT_EQ(Box().ActiveWordItem(), nullptr);

    // A double-click is no click; nor is a press released on another hit.
    QTest::mouseDClick(Box().viewport(), Qt::LeftButton, {}, HitPoint(row, 0));
    QTest::mousePress(Box().viewport(), Qt::LeftButton, {}, HitPoint(row, 0));
    QTest::mouseRelease(Box().viewport(), Qt::LeftButton, {}, HitPoint(row, 2));
    EXPECT_EQ(clicks.size(), 1u);

    // Enter on the selected hit clicks it, from the edit as well.
    Box().SetSelected(row, 2);
    QTest::keyClick(form->Edit_Search, Qt::Key_Return);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], "zebra 12 13:2 @3");
}

TEST_F(WordSearchPane, KeysWalkRowsAndHitsAndOpenAndCloseItems)
{
    // "ze" lists zebra and zero, and the first row is selected.
    Type("ze");
    EXPECT_EQ(Box().SelectedRow(), 0);
    // Space (from the edit, which takes no blank) opens the word; its hits load when painted.
    QTest::keyClick(form->Edit_Search, Qt::Key_Space);
    EXPECT_EQ(form->Edit_Search->text().toStdString(), "ze");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"zebra", "Brown, Carl - Hearing", "13:4", "Smith, Anna - Deposition",
                                                "12:5,7, 13:2", "zero"}));
    Box().setFocus();
    // Two steps down from the word lead to Brown's hit row "13:4", which has a single hit.
    QTest::keyClick(&Box(), Qt::Key_Down);
    QTest::keyClick(&Box(), Qt::Key_Down);
    EXPECT_EQ(Box().SelectedRow(), 2);
    // Right past the row's last hit goes to the next row; Left past the first back to the last hit.
    QTest::keyClick(&Box(), Qt::Key_Right);
    EXPECT_EQ(Box().SelectedRow(), 3);
    // Smith's hit row, row 4, has three hits, so two presses of Right reach its last hit, index 2.
    QTest::keyClick(&Box(), Qt::Key_Down);
    QTest::keyClick(&Box(), Qt::Key_Right);
    QTest::keyClick(&Box(), Qt::Key_Right);
    EXPECT_EQ(Box().SelectedHit(), 2);
    QTest::keyClick(&Box(), Qt::Key_Right);
    EXPECT_EQ(Box().RowAt(Box().SelectedRow())->GetText(), "zero");
    QTest::keyClick(&Box(), Qt::Key_Left);
    EXPECT_EQ(Box().SelectedRow(), 4);
    QTest::keyClick(&Box(), Qt::Key_Left);
    EXPECT_EQ(Box().SelectedRow(), 3);
    // Up from a hit row onto a transcript row selects no hit column.
    Box().SetSelected(4, 2);
    QTest::keyClick(&Box(), Qt::Key_Up);
    EXPECT_EQ(Box().SelectedHit(), 0);
    // Ctrl+Left: parent kind; Ctrl+Down: next of the same kind.
    QTest::keyClick(&Box(), Qt::Key_Down);
    QTest::keyClick(&Box(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Box().SelectedRow(), 3);
    QTest::keyClick(&Box(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Box().SelectedRow(), 0);
    QTest::keyClick(&Box(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Box().RowAt(Box().SelectedRow())->GetText(), "zero");
    // Ctrl+Space on a word: every word of the list opens, then closes.
    QTest::keyClick(&Box(), Qt::Key_Space, Qt::ControlModifier);
    // Eight rows are zebra with its four children, and zero with Brown's transcript row and hit
    // row "13:4".
    EXPECT_EQ(Rows().size(), 8u);
    QTest::keyClick(&Box(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"zebra", "zero"}));
    // A press on the expand box opens; a double-click on the text closes.
    QTest::mouseClick(Box().viewport(), Qt::LeftButton, {}, QPoint(6, Box().RowRect(0).center().y()));
    EXPECT_EQ(Rows().size(), 6u);
    QTest::mouseDClick(Box().viewport(), Qt::LeftButton, {}, QPoint(25, Box().RowRect(0).center().y()));
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(WordSearchPane, HitCountsComeFromTheCountQueryAndAWordWithoutHitsShowsNoChildren)
{
    Type("zeb");
    Paint();
    auto *zebra = static_cast<TWordItem *>(Box().RowAt(0));
    // Four is the sum of the three hits in transcript 12 and the one in transcript 13.
    EXPECT_EQ(zebra->HitCount(), 4);
    EXPECT_EQ(static_cast<TTranscriptItem *>(Box().RowAt(3))->HitCount(), 3);

    // A word whose hits query returns nothing.
    Box().OnWordSearchGetHits = [](TWordListBox &, TWordItem &) {};
    form->Edit_Search->setText("cost");
    // cost is the only match, yet it shows no child rows.
    EXPECT_EQ(Rows(), std::vector<std::string>{"cost"});
    auto *cost = static_cast<TWordItem *>(Box().RowAt(0));
    // The cached count is left at -2, while HitCount() still reports zero.
    EXPECT_EQ(cost->CachedHitCount, -2);
    EXPECT_EQ(cost->HitCount(), 0);
}

TEST_F(WordSearchPane, AFailingHitsQueryIsShownOnceAndClosesTheWord)
{
    TScriptedUserInterface ui;
    // The scripted interface collects messages instead of showing dialogs.
    SetUserInterface(&ui);
    int calls = 0;
    Box().OnWordSearchGetHits = [&](TWordListBox &, TWordItem &) {
        ++calls;
        throw std::runtime_error("disk I/O error");
    };
    form->Edit_Search->setText("cost");
    // Two paint and event rounds show that a failed query is not tried again and not reported
    // twice.
    Paint();
    QApplication::processEvents();
    Paint();
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].Text, "disk I/O error");
    EXPECT_TRUE(static_cast<TWordItem *>(Box().RowAt(0))->Collapsed);
    // ui is local to this test, so the pointer is cleared before ui goes out of scope.
    SetUserInterface(nullptr);
}

TEST_F(WordSearchPane, EmptyListsSayWhy)
{
    // "qqq" matches no word, so the list is empty and the status line is blank.
    Type("qqq");
    EXPECT_EQ(Box().RowCount(), 0);
    EXPECT_EQ(form->StatusText(), "");
    EXPECT_EQ(Box().EmptyText(),
              "No words match the search you have entered.\n\nPress the Backspace key to widen your search.");
    Paint();

    // Emptying both index tables while the transcripts remain selects the "not indexed" text.
    dm.ExecSQL("DELETE FROM WordIndex");
    dm.ExecSQL("DELETE FROM WordList");
    dm.WordList().Load();
    EXPECT_EQ(Box().AllWordItems().Count(), 0);
    // Once the word list is empty, the search text is cleared as well.
    EXPECT_TRUE(form->Edit_Search->text().isEmpty());
    EXPECT_EQ(Box().EmptyText(), "The Word List is empty.\n\nThe transcripts in this case have not been "
                                 "indexed.\n\nRebuild the word index on the Tools.. Word Index menu.");

    // With no transcripts left, the text names that reason instead.
    dm.DeleteTranscript(12);
    dm.DeleteTranscript(13);
    dm.ReloadLists();
    EXPECT_EQ(Box().EmptyText(), "The Word List is empty.\n\nThere are no transcripts in this case.");
    // Without a session, only the plain first sentence remains.
    form->DisconnectSession();
    EXPECT_EQ(Box().EmptyText(), "The Word List is empty.");
}

TEST_F(WordSearchPane, OptionsSwitchHitCountsAndReachTheHintTimeOut)
{
    // Hit counts are on by default (the settings test below checks this), so one trigger switches
    // them off in both the pane and the list.
    form->MenuItem_ShowHitCounts->trigger();
    EXPECT_FALSE(form->ShowHitCounts());
    EXPECT_FALSE(Box().ShowHitCounts());
    form->MenuItem_HintTimeOut->trigger();
    // The menu item reaches the OnEditHintTimeOut hook set in SetUp.
    EXPECT_EQ(hintTimeOutEdits, 1);
}

TEST_F(WordSearchPane, HoveringAHitShowsItsContextLinesInAWordSearchHint)
{
    Type("zeb");
    const int row = RowOf("12:5,7, 13:2");
    // Hovering over hit 1 of Smith's row, 12:7, makes that hit hot and starts the hint's 800 ms
    // wait.
    QTest::mouseMove(Box().viewport(), HitPoint(row, 1));
    EXPECT_EQ(Box().HotRow(), row);
    EXPECT_EQ(Box().HotHit(), 1);
    EXPECT_EQ(Box().viewport()->cursor().shape(), Qt::PointingHandCursor);
    THitHintController &hints = Box().HintController();
    ASSERT_TRUE(hints.Waiting());
    EXPECT_EQ(hints.PendingPause(), 800);
    // Skips the wait, so the hint can be checked at once.
    hints.ShowPendingNow();
    ASSERT_TRUE(hints.HintShowing());
    EXPECT_EQ(hints.Window()->Title().toStdString(), "Smith, Anna - Deposition - (12:7) zebra");
    // Five context lines, with the hit's own line third.
    ASSERT_EQ(hints.Window()->Texts().size(), 5);
    EXPECT_EQ(hints.Window()->Texts().at(2).toStdString(), "Another zebra, counsel said.");

    // A key hides the hint and the hot hit.
    QTest::keyClick(&Box(), Qt::Key_Down);
    EXPECT_FALSE(hints.HintShowing());
    EXPECT_EQ(Box().HotHit(), -1);
    EXPECT_EQ(Box().viewport()->cursor().shape(), Qt::ArrowCursor);
}

// --- in the main window, on the example case ---------------------------------------

class WordSearchMainTest : public test::ShellTest {};

TEST_F(WordSearchMainTest, AHitClickedInThePaneShowsItsTranscriptAtTheLineAndBecomesTheSearch)
{
    // Copies the example case to a file this test may change.
    const std::string file = CopyExample();
    TForm_Main main;
    main.SetEmptyReminder(false);
    main.resize(1100, 720);
    main.show();
    ASSERT_TRUE(main.DoOpenCase(file));
    // Opening a case is expected to make the word search pane active.
    auto *pane = dynamic_cast<TForm_WordSearch *>(main.GetActivePane());
    ASSERT_TRUE(pane) << "an opened case shows the word search pane";
    TWordListBox &box = *pane->WordListBox;
    EXPECT_EQ(box.AllWordItems().Count(), DataModule_Lintara->WordList().Count());
    EXPECT_GT(box.AllWordItems().Count(), 0);

    pane->Edit_Search->setText("judgmen");
    ASSERT_GT(box.RowCount(), 0);
    // The example's words are not known here, so the first row is opened if it is a collapsed
    // word. The paint then loads its hits, and the loop takes the first hit row.
    if (box.RowAt(0)->Kind() == TItemKind::ikWord && static_cast<TCollapsableItem *>(box.RowAt(0))->Collapsed)
        box.ToggleRow(0);
    (void)box.viewport()->grab();
    int row = -1;
    for (int r = 0; r < box.RowCount() && row < 0; ++r)
        if (box.RowAt(r)->Kind() == TItemKind::ikHitRow)
            row = r;
    ASSERT_GE(row, 0);
    auto *hits = static_cast<THitListItem *>(box.RowAt(row));
    // The hit row's owner gives the transcript and the word that the click should show and search.
    const int transcriptID = hits->Owner().Data()->ID;
    const std::string word = hits->Owner().Word().GetText();
    box.SetSelected(row, 0);
    // Return in the edit clicks the selected first hit.
    QTest::keyClick(pane->Edit_Search, Qt::Key_Return);

    ITranscriptWindow *text = main.TranscriptWindow();
    EXPECT_EQ(text->ShownTranscriptID(), transcriptID);
    TIndexSearch &search = DataModule_Lintara->IndexSearch();
    ASSERT_EQ(search.AllWords().size(), 1u);
    EXPECT_EQ(DataModule_Lintara->WordList().TextOf(search.AllWords()[0]), word);
    EXPECT_FALSE(search.IsEmpty());
    EXPECT_GT(main.Form_SearchResults->ResultsTree->topLevelItemCount(), 0) << "the results pane shows the word's hits";
    // Showing the transcript does not take the active pane away from word search.
    EXPECT_EQ(main.GetActivePane(), pane);

    // "Set Hit Hint Time Out...": asked again until a number above zero, then the hints stay that long.
    ui.Inputs = {std::string("0"), std::string("7")};
    pane->MenuItem_HintTimeOut->trigger();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "Please enter a number greater than zero.");
    EXPECT_EQ(TCustomHitHintWindow::HideTimeOut(), 7000);
    EXPECT_EQ(Preferences().HitHintHideTimeOut, 7000);
    // std::nullopt stands for Cancel in the scripted input.
    ui.Inputs = {std::nullopt};
    pane->MenuItem_HintTimeOut->trigger();
    EXPECT_EQ(TCustomHitHintWindow::HideTimeOut(), 7000) << "Cancel keeps the value";
    // The hide time-out is static and outlives this test, so it is set here to 15000 ms.
    TCustomHitHintWindow::SetHideTimeOut(15000);

    std::filesystem::create_directories(test::BuildDir() + "/screenshots");
    EXPECT_TRUE(main.grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/word-search.png")));
    main.DoCloseCase();
    // Closing the case leaves the box with no rows.
    EXPECT_EQ(box.RowCount(), 0);
}

TEST_F(WordSearchMainTest, FilterAndHitCountSettingsAreKeptBetweenRuns)
{
    // Finds the word search pane that belongs to this main window among all task panes, or
    // nullptr; the cast gives both returns the same type.
    auto paneOf = [](TForm_Main &main) {
        for (TTaskPane *p : TaskPaneList())
            if (auto *pane = dynamic_cast<TForm_WordSearch *>(p); pane && pane->window() == &main)
                return pane;
        return static_cast<TForm_WordSearch *>(nullptr);
    };
    {
        // The first run starts from the defaults, with both options on, and switches them off;
        // closing the window is expected to store them.
        TForm_Main main("/quick");
        main.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstShowDone(); }, 5000));
        TForm_WordSearch *pane = paneOf(main);
        ASSERT_TRUE(pane);
        EXPECT_TRUE(pane->FilterEnabled());
        EXPECT_TRUE(pane->ShowHitCounts());
        pane->SetFilterEnabled(false);
        pane->SetShowHitCounts(false);
        main.close();
    }
    // Reads the stored settings directly, to check that the close wrote them.
    TMainPrefStore stored;
    LoadStore(stored);
    EXPECT_FALSE(stored.WordSearchFilter);
    EXPECT_FALSE(stored.WordSearchShowHits);
    // A second window on the same settings must start with both options off.
    TForm_Main main("/quick");
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstShowDone(); }, 5000));
    TForm_WordSearch *pane = paneOf(main);
    ASSERT_TRUE(pane);
    EXPECT_FALSE(pane->FilterEnabled());
    EXPECT_FALSE(pane->WordListBox->ShowHitCounts());
    main.close();
}

} // namespace
} // namespace lintara
