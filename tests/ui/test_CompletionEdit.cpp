// The word-completion edit and its popup: when the list pops up by itself,
// what it shows and selects, the keys while it is up, and replacing the word.
#include "tests/ui/UiTestMain.h"

#include "platform/UnitCode_ScriptedUserInterface.h"
#include "search/UnitComp_BXDBSNEdit.h"
#include "search/UnitComp_SNPopupBox.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_WordList.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <memory>

namespace lintara {
namespace {

using test::TTempDir;

// Each test starts from a fresh case file holding seven words. A popup box reads the loaded list
// with sensitivity 1 and ten visible rows, and an edit with focus sits in a shown window, so key
// clicks reach the edit.
class CompletionEditTest : public ::testing::Test {
protected:
    void SetUp() override { MakeWords({"appeal", "case", "counsel", "court", "cover", "deposition", "judge"}); }

    // The word list is loaded before the box is built from its Data(), and the box is then handed
    // to the edit.
    void MakeWords(const std::vector<std::string> &words)
    {
        test::MakeCaseFile(m_dir.File("case.ln2"), m_db);
        for (const std::string &w : words)
            m_db.Execute("INSERT INTO WordList (WordText) VALUES ('" + w + "')");
        m_words = std::make_unique<TWordList>(m_db);
        m_words->Load();
        m_box = std::make_unique<TSNPopupBox>(m_words->Data());
        m_box->SetSensitivity(1);
        m_box->SetVisibleItems(10);
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 60);
        // The window owns the edit through Qt parenting, so m_edit is a raw pointer and is freed
        // along with m_window.
        m_edit = new TbxDBSNEdit(m_window.get());
        m_edit->setGeometry(10, 10, 250, 22);
        m_edit->SetPopupBox(m_box.get());
        m_window->show();
        m_edit->setFocus();
    }

    // The rows the popup shows, in order.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        rows.reserve(static_cast<size_t>(m_box->ListBox()->Count()));
        for (int i = 0; i < m_box->ListBox()->Count(); ++i)
            rows.push_back(m_box->RowText(i).toStdString());
        return rows;
    }
    // Gives "(none)" when the list's item index is below zero, meaning no row is selected.
    std::string Selected() const
    {
        const int i = m_box->ListBox()->ItemIndex();
        return i < 0 ? std::string("(none)") : m_box->RowText(i).toStdString();
    }
    std::string Text() const { return m_edit->text().toStdString(); }

    // Members are destroyed in reverse order. The window and its edit go first, then the box, then
    // the word list, then the database and the temp directory, and the scripted interface goes
    // last.
    TScriptedUserInterface m_ui;
    TTempDir m_dir;
    TDatabase m_db;
    std::unique_ptr<TWordList> m_words;
    std::unique_ptr<TSNPopupBox> m_box;
    std::unique_ptr<QWidget> m_window;
    TbxDBSNEdit *m_edit = nullptr;
};

// With sensitivity 1, one letter pops the list, filtered to words starting with it and with the
// first one selected. VisibleRows shrinks to the four matches although ten are allowed.
TEST_F(CompletionEditTest, TypingOneCharacterOpensTheFilteredListAndABlankClosesIt)
{
    QTest::keyClick(m_edit, Qt::Key_C);
    ASSERT_TRUE(m_box->Showing());
    EXPECT_TRUE(m_edit->AutoPopped());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"case", "counsel", "court", "cover"}));
    EXPECT_EQ(Selected(), "case");
    EXPECT_EQ(m_box->VisibleRows(), 4);

    // Typing on narrows the list; a blank closes it and is typed.
    QTest::keyClick(m_edit, Qt::Key_O);
    QTest::keyClick(m_edit, Qt::Key_U);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"counsel", "court"}));
    EXPECT_EQ(Selected(), "counsel");
    // The blank closes the popup, is typed into the text, and clears AutoPopped.
    QTest::keyClick(m_edit, Qt::Key_Space);
    EXPECT_FALSE(m_box->Showing());
    EXPECT_EQ(Text(), "cou ");
    EXPECT_FALSE(m_edit->AutoPopped());
}

TEST_F(CompletionEditTest, AutoPoppedListClosesWhenNoWordStartsWithTheText)
{
    // No word starts with "cx", so the list opened by "c" closes while the typed text stays.
    QTest::keyClicks(m_edit, "cx");
    EXPECT_FALSE(m_box->Showing());
    EXPECT_EQ(Text(), "cx");
    // Nothing starts with z: the popup never opens.
    m_edit->clear();
    QTest::keyClicks(m_edit, "z");
    EXPECT_FALSE(m_box->Showing());
}

TEST_F(CompletionEditTest, ACompleteWordOpensTheListOnlyWhenALongerWordStartsWithIt)
{
    // Sensitivity 5 needs five characters of the current word before typing opens the list.
    m_box->SetSensitivity(5);
    QTest::keyClicks(m_edit, "cour");
    EXPECT_FALSE(m_box->Showing()); // four characters, sensitivity 5
    QTest::keyClick(m_edit, Qt::Key_T);
    EXPECT_FALSE(m_box->Showing()) << "no longer word starts with court";

    m_edit->selectAll();
    QTest::keyClick(m_edit, Qt::Key_Delete); // its release starts the count again
    // The word is added at run time with key 9999. Typing "court" again now opens the list with
    // both words, and the exact match is selected.
    m_words->Add(9999, "courtroom");
    QTest::keyClicks(m_edit, "court");
    ASSERT_TRUE(m_box->Showing());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"court", "courtroom"}));
    EXPECT_EQ(Selected(), "court");
}

TEST_F(CompletionEditTest, BackspaceCountsDownAndPastTheWordStartCloses)
{
    // Sensitivity 3 counts only the current word. "the co" has two characters after the blank, so
    // "u" opens the list, and WordStart is expected to be 5.
    m_box->SetSensitivity(3);
    QTest::keyClicks(m_edit, "the co");
    EXPECT_FALSE(m_box->Showing()); // two characters of the current word
    QTest::keyClick(m_edit, Qt::Key_U);
    ASSERT_TRUE(m_box->Showing());
    EXPECT_EQ(m_edit->WordStart(), 5);
    // Once open, the list stays up below the sensitivity. After two backspaces only "c" is left,
    // and the rows are the four c-words.
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    EXPECT_TRUE(m_box->Showing());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"case", "counsel", "court", "cover"}));
    QTest::keyClick(m_edit, Qt::Key_Backspace); // caret now at the word's start
    EXPECT_TRUE(m_box->Showing());
    // This backspace deletes the blank, moving the caret past the word's start, which closes the
    // list and leaves "the".
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    EXPECT_FALSE(m_box->Showing());
    EXPECT_EQ(Text(), "the");
}

TEST_F(CompletionEditTest, CtrlSpaceInAWordShowsTheWholeListAtTheFirstWordNotBefore)
{
    // Sensitivity 6 keeps typing from opening the list, but Ctrl+Space opens it anyway. It is not
    // in filter mode, so all seven words show, and the selection is the first word not sorting
    // before "cov", which is cover, since court sorts before it.
    m_box->SetSensitivity(6);
    m_edit->setText("see cov here");
    m_edit->setCursorPosition(6); // inside "cov"
    QTest::keyClick(m_edit, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(m_box->Showing());
    EXPECT_FALSE(m_edit->FilterMode());
    EXPECT_EQ(Text(), "see cov here"); // the blank is not typed
    EXPECT_EQ(Rows().size(), 7u);
    EXPECT_EQ(Selected(), "cover");
    EXPECT_EQ(m_edit->CurrentWord(), "cov");
    QDir().mkpath(QString::fromStdString(test::BuildDir() + "/screenshots"));
    EXPECT_TRUE(
        m_box->Window()->grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/completion-popup.png")));

    // The arrow keys move the list's selection, not the caret; Esc closes.
    QTest::keyClick(m_edit, Qt::Key_Up);
    EXPECT_EQ(Selected(), "court");
    EXPECT_EQ(m_edit->cursorPosition(), 6);
    // End jumps the selection to the last row, judge.
    QTest::keyClick(m_edit, Qt::Key_End);
    EXPECT_EQ(Selected(), "judge");
    QTest::keyClick(m_edit, Qt::Key_Escape);
    EXPECT_FALSE(m_box->Showing());
    EXPECT_EQ(Text(), "see cov here");
}

TEST_F(CompletionEditTest, EnterReplacesOnlyTheCurrentWord)
{
    // The caret at 7 is the end of "cou", just before the comma. Down moves from counsel to court,
    // and Enter replaces only those three letters, keeping ", then" and marking the edit modified.
    m_box->SetSensitivity(6);
    m_edit->setText("the cou, then");
    m_edit->setCursorPosition(7);
    QTest::keyClick(m_edit, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "counsel");
    QTest::keyClick(m_edit, Qt::Key_Down);
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_FALSE(m_box->Showing());
    EXPECT_EQ(Text(), "the court, then");
    EXPECT_TRUE(m_edit->isModified());

    // Enter with no row selected only closes the popup.
    m_edit->setText("zzz");
    QTest::keyClick(m_edit, Qt::Key_Space, Qt::ControlModifier);
    // Forces no selection, index -1, so that Enter has no row to put in.
    m_box->ListBox()->SetItemIndex(-1);
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_FALSE(m_box->Showing());
    EXPECT_EQ(Text(), "zzz");
}

TEST_F(CompletionEditTest, ClickingARowReplacesTheWordAndCancelPutsTheCaretAtTheWordStart)
{
    m_edit->setText("x co");
    QTest::keyClick(m_edit, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(m_box->Showing());
    QWidget *viewport = m_box->ListBox()->viewport();
    const int h = m_box->ListBox()->ItemHeight();
    // The selection's offset within the viewport. The click lands mid-row on the row below it: for
    // "co" the selection is counsel, so the click picks court. With row 0 and height h, y = h +
    // h/2.
    const int row = m_box->ListBox()->ItemIndex() - m_box->ListBox()->TopIndex();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, (row + 1) * h + h / 2));
    EXPECT_FALSE(m_box->Showing());
    EXPECT_EQ(Text(), "x court");

    m_edit->setText("x cou");
    QTest::keyClick(m_edit, Qt::Key_Space, Qt::ControlModifier);
    // Cancel from code leaves the caret at 2, the start of "cou" in "x cou", with no text
    // selected.
    m_box->Cancel();
    EXPECT_FALSE(m_box->Showing());
    EXPECT_EQ(m_edit->cursorPosition(), 2);
    EXPECT_FALSE(m_edit->hasSelectedText());
}

TEST_F(CompletionEditTest, ThePopupStaysOnTheScreenAndAClickInTheEditClosesIt)
{
    const QRect screen = m_window->screen()->geometry();
    // Near the bottom-right corner there is little room right of or below the word, yet the checks
    // require the popup's frame to lie within the screen's geometry.
    m_window->move(screen.right() - 120, screen.bottom() - 30);
    QApplication::processEvents();
    m_edit->setText("c");
    QTest::keyClick(m_edit, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(m_box->Showing());
    const QRect popup = m_box->Window()->frameGeometry();
    EXPECT_LE(popup.right(), screen.right());
    EXPECT_LE(popup.bottom(), screen.bottom());
    EXPECT_GE(popup.left(), screen.left());

    m_window->move(20, 20);
    QApplication::processEvents();
    QTest::keyClick(m_edit, Qt::Key_Right); // caret at the end: nothing to its right
    EXPECT_TRUE(m_box->Showing());
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(m_box->Showing());
    // Away from the screen's edges it opens below the word.
    QTest::keyClick(m_edit, Qt::Key_Space, Qt::ControlModifier);
    // Back at 20,20, the popup's top is expected below the edit's top-left corner in global
    // coordinates.
    const QPoint under = m_edit->mapToGlobal(QPoint(0, 0));
    EXPECT_GT(m_box->Window()->y(), under.y());
}

// Checks the defaults first, then the clamping. Sensitivity is kept within 1 to 6 (9 becomes 6, 0
// and -4 become 1). Visible items has a floor of 3 (2 and -1 become 3), and 12 is kept.
TEST(SNPopupBox, SettingsAreClamped)
{
    TTempDir dir;
    TDatabase db;
    test::MakeCaseFile(dir.File("case.ln2"), db);
    TWordList words(db);
    TSNPopupBox box(words.Data());
    EXPECT_EQ(box.Sensitivity(), 3);
    EXPECT_EQ(box.VisibleItems(), 5);
    EXPECT_TRUE(box.AutoPopup);
    EXPECT_EQ(box.AddCaption, "Add &Object...");
    const std::pair<int, int> sensitivity[] = {{9, 6}, {0, 1}, {-4, 1}, {4, 4}};
    for (auto [given, kept] : sensitivity) {
        box.SetSensitivity(given);
        EXPECT_EQ(box.Sensitivity(), kept) << given;
    }
    const std::pair<int, int> visible[] = {{2, 3}, {-1, 3}, {3, 3}, {12, 12}};
    for (auto [given, kept] : visible) {
        box.SetVisibleItems(given);
        EXPECT_EQ(box.VisibleItems(), kept) << given;
    }
}

TEST(SNPopupBox, TheSelectionIsCentredInTheVisibleRows)
{
    TTempDir dir;
    TDatabase db;
    test::MakeCaseFile(dir.File("case.ln2"), db);
    // Sixty words, w00 to w59, zero-padded so their string order matches their number order.
    // SetFilter(29, "") is expected to select row 29.
    for (int i = 0; i < 60; ++i)
        db.Execute("INSERT INTO WordList (WordText) VALUES ('w" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                   "')");
    TWordList words(db);
    words.Load();
    TSNPopupBox box(words.Data());
    box.SetVisibleItems(10);
    box.SetFilter(29, "");
    EXPECT_EQ(box.VisibleRows(), 10);
    EXPECT_EQ(box.ListBox()->ItemIndex(), 29);
    // Ten rows put five above the selection, 29 - 5 = 24. The window's height is ten item heights
    // plus 2.
    EXPECT_EQ(box.ListBox()->TopIndex(), 24); // the 25th row on top
    EXPECT_EQ(box.Window()->height(), box.ListBox()->ItemHeight() * 10 + 2);

    // Five rows: halves round to even, so 2 rows stay above the selection.
    box.SetVisibleItems(5);
    box.SetFilter(29, "");
    // 29 - 2 = 27. For row 1 the top would be 1 - 2, so it is held at 0.
    EXPECT_EQ(box.ListBox()->TopIndex(), 27);
    box.SetFilter(1, "");
    EXPECT_EQ(box.ListBox()->TopIndex(), 0);

    // The data list's changes reach the row count.
    words.Clear();
    EXPECT_EQ(box.ListBox()->Count(), 0);
}

TEST_F(CompletionEditTest, OptionsMenuShowsAndChangesTheSettings)
{
    // Refreshes the menu, then collects the captions of the visible actions, with separators as
    // "-". The add entry therefore appears only while it is visible.
    auto captions = [this] {
        m_box->UpdateOptionsMenu();
        std::vector<std::string> out;
        for (QAction *a : m_box->OptionsMenu()->actions())
            if (a->isVisible())
                out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return out;
    };
    m_box->SetSensitivity(3);
    EXPECT_EQ(captions(), (std::vector<std::string>{"&Replace Word\tEnter", "&Cancel\tESC", "-", "&Auto-Popup\t[On]",
                                                    "&Sensitivity\t[3]"}));
    // Choosing "4 Chars" and "Off".
    for (QAction *a : m_box->OptionsMenu()->actions())
        if (a->menu())
            for (QAction *sub : a->menu()->actions())
                if (sub->data().toInt() == 43 || sub->data().toInt() == 32)
                    sub->trigger();
    EXPECT_EQ(m_box->Sensitivity(), 4);
    EXPECT_FALSE(m_box->AutoPopup);

    int added = 0;
    // The OnAddItem hook counts calls. The add entry shows up in the captions only after
    // Ctrl+Space has opened the popup.
    m_edit->OnAddItem = [&added](TbxDBSNEdit &) { ++added; };
    m_edit->setText("co");
    QTest::keyClick(m_edit, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(captions(), (std::vector<std::string>{"&Replace Word\tEnter", "&Cancel\tESC", "-", "&Auto-Popup\t[Off]",
                                                    "&Sensitivity\t[4]", "-", "Add &Object...\tCtrl+A"}));
    // Triggering the non-separator action whose data is 60 calls OnAddItem once and closes the
    // popup.
    for (QAction *a : m_box->OptionsMenu()->actions())
        if (a->data().toInt() == 60 && !a->isSeparator())
            a->trigger();
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(m_box->Showing());

    // With auto-popup off, typing never opens the list.
    m_edit->clear();
    QTest::keyClicks(m_edit, "cour");
    EXPECT_FALSE(m_box->Showing());
}

TEST_F(CompletionEditTest, TypedCapitalsBecomeLowerCaseWhenAsked)
{
    // With lower-case only on, each typed capital is stored as lower case.
    m_edit->SetLowerCaseOnly(true);
    QTest::keyClicks(m_edit, "CoUrT");
    EXPECT_EQ(Text(), "court");
}

} // namespace
} // namespace lintara
