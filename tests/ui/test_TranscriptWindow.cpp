/*
 * Tests the transcript window of the main form. Text helpers for citations, copies, page labels,
 * word hits, find order and dialog placement are called directly, and the other tests drive a real
 * main window over a case file built for each test. Each fixture test builds its file with
 * MakeFile, whose callback inserts transcripts through AddTranscript, then opens it with OpenMain,
 * which waits for the first show and for the transcript to load before any check. Selections are
 * set in page, line and column terms through Select, and are checked back through the citation,
 * the clipboard and the status bar. Dialogs are either scripted with queued answers or driven by a
 * modal driver callback that fills in the real form and clicks its button.
 */
#include "tests/ui/UiTestMain.h"

#include "app/UnitCode_TextFontStore.h"
#include "app/UnitForm_Main.h"
#include "index/UnitComp_TranscriptViewer.h"
#include "search/UnitCode_CiteCheck.h"
#include "search/UnitCode_Search.h"
#include "search/UnitCode_SearchResults.h"
#include "store/UnitCode_TranscriptData.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/ui/ShellFixture.h"
#include "viewer/UnitCode_Find.h"
#include "viewer/UnitCode_TextWindow.h"
#include "viewer/UnitForm_Find.h"
#include "viewer/UnitForm_GoTo.h"
#include "viewer/UnitForm_Text.h"
#include "viewer/UnitForm_ViewerFont.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <string>

namespace lintara {
namespace {

// Line texts "p.l text" unless the test puts its own words on a line.
using TLineText = std::function<std::string(int page, int line)>;

std::string PlainLine(int page, int line)
{
    return "Q. Line " + std::to_string(page) + "." + std::to_string(line) + " of the record";
}

// Fixture that adds helpers to the shell test base for building a case file, opening it in a main
// window and selecting by page, line and column.
class TranscriptWindowTest : public test::ShellTest {
protected:
    // Inserts a transcript of pages 1..pages, 24 numbered lines each (the row after line 24 is line 1 of the next
    // page), into the open case.
    int AddTranscript(const std::string &name, int pages, const TLineText &text = PlainLine)
    {
        TTranscriptData data;
        // The ID is taken before insertion, so the helper can return it without reading anything
        // back from the store.
        data.SetTranscriptID(DataModule_Lintara->NewRandomID());
        data.SetName(name);
        // row counts rows across all pages and moves with line in the inner loop's header, so it
        // is 24 after page 1 and 48 after page 2.
        int row = 0;
        for (int page = 1; page <= pages; ++page) {
            for (int line = 1; line <= 24; ++line, ++row)
                data.AddLine(text(page, line), std::to_string(line));
            // AddPage gets the index of the page's last row: 23 for page 1, 47 for page 2.
            data.AddPage(row - 1, page);
        }
        // Goes into whichever case is open, so it must run inside MakeFile's fill, between
        // CreateCase and CloseCase.
        DataModule_Lintara->InsertTranscript(data, nullptr);
        return data.TranscriptID();
    }
    // Because ASSERT_TRUE returns only from this helper, a failed wait or open does not end the
    // calling test; each wait gives up after 5000 ms.
    void OpenMain(TForm_Main &main, const std::string &file)
    {
        // Turned off before the window is shown.
        main.SetEmptyReminder(false);
        main.resize(1000, 720);
        main.show();
        // qWaitFor runs the event loop until the predicate holds or the timeout passes; the case
        // is opened only after the first show has finished.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstShowDone(); }, 5000));
        ASSERT_TRUE(main.DoOpenCase(file));
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.Form_Text->Loaded(); }, 5000));
    }
    // Selects from a column of one page and line to a column of another (-1: the end of the line).
    static void Select(TForm_Text &text, int p1, int l1, int c1, int p2, int l2, int c2)
    {
        // Both ends are found with LineIndexOf(..., true). The end row is looked up once and then
        // used either at its LineEnd (c2 = -1) or at its LineStart plus c2.
        const TTranscriptData &d = *text.ShownTranscript();
        TTranscriptViewer &v = *text.Viewer;
        const int end = d.LineIndexOf(p2, l2, true);
        // Columns are offsets from each row's LineStart, so Select(text, 2, 10, 0, 2, 11, -1) runs
        // from the very start of 2:10 to the end of 2:11.
        v.SelectRange(v.LineStart(d.LineIndexOf(p1, l1, true)) + c1, c2 < 0 ? v.LineEnd(end) : v.LineStart(end) + c2);
    }
    // Creates the case in the fixture's directory, lets fill add content while it is the open
    // case, and closes it so OpenMain can open the file afresh. EXPECT rather than ASSERT means a
    // failed create still runs fill and returns the path.
    std::string MakeFile(const std::string &name, const std::function<void()> &fill)
    {
        std::string file = dir.File(name);
        EXPECT_TRUE(DataModule_Lintara->CreateCase(file));
        fill();
        DataModule_Lintara->CloseCase();
        return file;
    }
};

// A citation names the page once unless the range crosses pages: 7:5 to 7:9 gives "ln=9" for its
// end, while 7:24 to 8:2 repeats "pg=".
TEST(TextWindowTexts, CitationsCopiesAndLabels)
{
    EXPECT_EQ(PageLineCitation({7, 5}, {7, 5}), "pg=7 ln=5");
    EXPECT_EQ(PageLineCitation({7, 5}, {7, 9}), "pg=7 ln=5 - ln=9");
    EXPECT_EQ(PageLineCitation({7, 24}, {8, 2}), "pg=7 ln=24 - pg=8 ln=2");
    EXPECT_EQ(SourceLinkText(12, "pg=7 ln=5 - ln=9", "Feeney, Gordon"),
              "Lintara [id=12 pg=7 ln=5 - ln=9] Feeney, Gordon");
    // The closing CR LF and the blank before it are dropped, then the citation follows after one
    // blank in parentheses.
    EXPECT_EQ(QuoteWithCitation("Q. Where?\r\nA. Home. \r\n", "Feeney Dep. 7:5-6"),
              "Q. Where?\r\nA. Home. (Feeney Dep. 7:5-6)");
    EXPECT_EQ(PagesInViewText(3, 3), "Page 3");
    EXPECT_EQ(PagesInViewText(3, 4), "Pages 3 - 4");

    // Rows 0 to 2 make page 2, which ends at row 2, and row 3 makes page 3. Only rows 1 and 3
    // carry line numbers.
    TTranscriptData data;
    data.AddLine("Q. First", "");
    data.AddLine("A. Second", "9");
    data.AddLine("A. (continued)", "");
    data.AddPage(2, 2);
    data.AddLine("Q. Third", "1");
    data.AddPage(3, 3);
    // The range runs from the first page to the last; a transcript with no pages gives empty text.
    EXPECT_EQ(PageRangeText(data), "of 2 - 3");
    EXPECT_EQ(PageRangeText(TTranscriptData()), "");
    // An unnumbered row takes the number above it, 1 at the top of a page.
    EXPECT_EQ(PageLineOfRow(data, 0), (TPageLine{2, 1}));
    EXPECT_EQ(PageLineOfRow(data, 2), (TPageLine{2, 9}));
    EXPECT_EQ(CaretStatusText(data, 1, 0, 4), "Page 2   Line 9   Col 0");
    // Row 7 is past the four rows, so it is capped at row 3, which is 3:1; a negative row gives
    // empty text.
    EXPECT_EQ(CaretStatusText(data, 7, 3, 4), "Page 3   Line 1   Col 3") << "row capped at the last";
    EXPECT_EQ(CaretStatusText(data, -1, 0, 4), "");
    // Starting at row 1, each copied line gets its page:line and two blanks in front, and every
    // line ends with CR LF. The partial last line "Q. Th" still gets 3:1.
    EXPECT_EQ(PageLineCopyText(data, 1, "Second\r\nA. (continued)\r\nQ. Th"),
              "2:9  Second\r\n2:9  A. (continued)\r\n3:1  Q. Th\r\n");
    EXPECT_EQ(PageLineCopyText(data, 3, "Q. Third\r\n"), "3:1  Q. Third\r\n") << "a closing break adds no line";
}

TEST(TextWindowTexts, WordHitWalksHitsAndPhraseWords)
{
    // The item whose ID and name the search entry carries.
    TDBItemData transcript{77, "T"};
    TDBItemData apple{1, "apple"};
    TDBItemData pie{2, "pie"};
    TDBItemData pear{3, "p\xC3\xA9"
                        "ar"};
    TSearchTranscript entry(&transcript);
    // Hits are made in the entry's own storage with NewHit, and each one points back to the entry.
    auto hit = [&](const TDBItemData *word, int row, int pos) {
        TSearchHit *h = entry.NewHit();
        h->Word = word;
        h->LineIndex = row;
        h->LinePos = pos;
        h->Entry = &entry;
        return h;
    };
    TSearchHit *first = hit(&apple, 2, 5);
    first->NextWord = hit(&pie, 2, 11); // a phrase: its second word hangs from the first
    // Only the head of the phrase is appended; its second word is reached only through NextWord.
    entry.AppendHit(first);
    entry.AppendHit(hit(&pear, 4, 1));
    // Trace for row 2: a column up to 5 finds apple at 5 with length 5; column 6 is past apple, so
    // pie at 11 with length 3 is found; column 12 is past both. Rows 3 and 5 have no hits.
    struct TCase {
        int Row, Pos;
        bool Found;
        int HitPos, Length;
    } cases[] = {
        {2, 1, true, 5, 5},  {2, 5, true, 5, 5}, {2, 6, true, 11, 3}, {2, 12, false, 0, 0},
        {3, 1, false, 0, 0}, {4, 1, true, 1, 4}, {5, 1, false, 0, 0},
    };
    for (const TCase &c : cases) {
        int pos = 0, len = 0;
        EXPECT_EQ(FindWordHit(&entry, c.Row, c.Pos, pos, len), c.Found) << c.Row << ":" << c.Pos;
        if (c.Found) {
            EXPECT_EQ(pos, c.HitPos) << c.Row << ":" << c.Pos;
            EXPECT_EQ(len, c.Length) << c.Row << ":" << c.Pos;
        }
    }
    int pos = 0, len = 0;
    // With no entry, nothing is found.
    EXPECT_FALSE(FindWordHit(nullptr, 2, 1, pos, len));
}

// StopTranscriptOf gives the ID before the starting one, wrapping to the last, or -1 when the list
// holds no other ID. NextTranscriptOf gives the ID after it, wrapping to the first.
TEST(TextWindowTexts, FindWalksTheListAndTheDialogGetsOutOfTheWay)
{
    EXPECT_EQ(StopTranscriptOf({5}, 5), -1);
    EXPECT_EQ(StopTranscriptOf({}, 5), -1);
    EXPECT_EQ(StopTranscriptOf({1, 2, 3}, 2), 1);
    EXPECT_EQ(StopTranscriptOf({1, 2, 3}, 1), 3);
    EXPECT_EQ(NextTranscriptOf({1, 2, 3}, 2), 3);
    EXPECT_EQ(NextTranscriptOf({1, 2, 3}, 3), 1);

    const QRect work(0, 0, 1000, 800);
    const QRect dialog(100, 100, 300, 150);
    // Arguments: the dialog's rect, the area to keep clear, and the work area. When the two do not
    // overlap, the dialog stays where it is.
    EXPECT_EQ(PlaceOutOfTheWay(dialog, QRect(500, 120, 50, 20), work), dialog.topLeft()) << "no overlap";
    // Moved below the clear area: its bottom is 120 + 20 = 140, so that becomes the dialog's top.
    EXPECT_EQ(PlaceOutOfTheWay(dialog, QRect(150, 120, 50, 20), work), QPoint(100, 140)) << "below";
    const QRect low(100, 600, 300, 150);
    // Below would need 700 + 150 = 850, more than 800, so the dialog goes above: 680 - 150 = 530.
    EXPECT_EQ(PlaceOutOfTheWay(low, QRect(150, 680, 50, 20), work), QPoint(100, 530)) << "above";
    // A dialog 790 high fits neither above nor below inside 800, so its position is kept.
    EXPECT_EQ(PlaceOutOfTheWay(QRect(0, 0, 300, 790), QRect(10, 10, 50, 20), work), QPoint(0, 0)) << "neither fits";
}

TEST_F(TranscriptWindowTest, ShowsATranscriptWithHeaderCitationsAndCopies)
{
    int id = 0;
    const std::string file = MakeFile("one.ln2", [&] { id = AddTranscript("Feeney, Gordon", 4); });
    TForm_Main main;
    OpenMain(main, file);
    TForm_Text &text = *main.Form_Text;
    // The main window's transcript window is the form the test holds.
    EXPECT_EQ(main.TranscriptWindow(), &text);
    EXPECT_TRUE(text.Viewer->isVisible());
    // The caption is hidden once a transcript is shown, and the header shows its name and ID.
    EXPECT_FALSE(text.Label_Caption->isVisible());
    EXPECT_EQ(text.Label_Name->text(), "Feeney, Gordon");
    EXPECT_EQ(text.Label_ID->text(), QString::number(id));
    EXPECT_EQ(text.Label_PageRange->text(), "of 1 - 4");
    EXPECT_TRUE(text.Label_PageNum->text().startsWith("Page")) << text.Label_PageNum->text().toStdString();

    // Each case selects by page, line and column and expects the citation of the rows the
    // selection touches.
    struct TCase {
        int P1, L1, C1, P2, L2, C2;
        const char *Citation;
    } cases[] = {
        {3, 24, 5, 4, 1, 0, "pg=3 ln=24"}, // the row the selection ends at the start of is left out
        {3, 5, 0, 3, 9, 4, "pg=3 ln=5 - ln=9"},
        {3, 24, 2, 4, 2, 3, "pg=3 ln=24 - pg=4 ln=2"},
        {2, 7, 3, 2, 7, 3, "pg=2 ln=7"},
    };
    for (const TCase &c : cases) {
        Select(text, c.P1, c.L1, c.C1, c.P2, c.L2, c.C2);
        EXPECT_EQ(text.Citation(), c.Citation);
    }

    // The three copies, through the main window's commands.
    Select(text, 2, 10, 0, 2, 11, -1);
    // UpdateActions recomputes which commands are enabled from the new selection before one is
    // checked.
    main.UpdateActions();
    ASSERT_TRUE(main.Act("Action_EditCopyPageLine")->isEnabled());
    main.Act("Action_EditCopyPageLine")->trigger();
    // The page-line copy ends every row with CR LF, the last one too.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "2:10  " + PlainLine(2, 10) + "\r\n2:11  " + PlainLine(2, 11) + "\r\n");
    main.Act("Action_EditCopyPlain")->trigger();
    // The plain copy joins rows with CR LF and adds no closing break.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), PlainLine(2, 10) + "\r\n" + PlainLine(2, 11));
    Select(text, 3, 5, 3, 3, 9, 4);
    // The source link carries the transcript ID, the citation and the name.
    main.Act("Action_EditCopySource")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "Lintara [id=" + std::to_string(id) + " pg=3 ln=5 - ln=9] Feeney, Gordon");

    // Copy with Citation: the text and its citation, by the transcript's name,
    // or by its alias once the case has one; in the viewer's menu too.
    Select(text, 2, 10, 0, 2, 11, -1);
    main.UpdateActions();
    ASSERT_TRUE(main.Act("Action_EditCopyCitation")->isEnabled());
    // The viewer's popup menu holds the same action object.
    EXPECT_TRUE(text.PopupMenu_Edit->actions().contains(main.Act("Action_EditCopyCitation")));
    main.Act("Action_EditCopyCitation")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              PlainLine(2, 10) + "\r\n" + PlainLine(2, 11) + " (Feeney, Gordon 2:10-11)");
    // Once this transcript ID has an alias, citations use it in place of the name.
    SetCiteAlias(*DataModule_Lintara, "Feeney Dep.", id);
    Select(text, 3, 24, 2, 4, 2, 3);
    main.Act("Action_EditCopyCitation")->trigger();
    // The blank the selection ends in goes: one blank before the parenthesis.
    ASSERT_EQ(text.PlainText().back(), ' ');
    // The selection runs from 3:24 column 2 to 4:2 column 3, so the citation crosses pages:
    // 3:24-4:2.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              text.PlainText().substr(0, text.PlainText().size() - 1) + " (Feeney Dep. 3:24-4:2)");

    // The status bar follows the caret; Col 0 at a row start.
    Select(text, 3, 24, 0, 3, 24, 0);
    // The caret panel updates with the selection and needs no UpdateActions call.
    EXPECT_EQ(main.StatusPanel_Caret->text(), "Page 3   Line 24   Col 0");
    Select(text, 3, 24, 4, 3, 24, 4);
    EXPECT_EQ(main.StatusPanel_Caret->text(), "Page 3   Line 24   Col 4");

    // Positioning: the range from the start of the first line to the end of the last.
    text.SelectPageLines(2, 3, 3, 2);
    const TTranscriptData &d = *text.ShownTranscript();
    EXPECT_EQ(text.Viewer->SelStart(), text.Viewer->LineStart(d.LineIndexOf(2, 3, true)));
    EXPECT_EQ(text.Viewer->SelEnd(), text.Viewer->LineEnd(d.LineIndexOf(3, 2, false)));
    // GoToPageLine puts the caret at the start of the line and leaves nothing selected.
    text.GoToPageLine(4, 6);
    EXPECT_EQ(text.Viewer->SelStart(), text.Viewer->LineStart(d.LineIndexOf(4, 6, true)));
    EXPECT_FALSE(text.HasSelection());

    // Nothing shown: caption back, header and status empty, positioning ignored.
    text.ShowNoTranscript();
    EXPECT_EQ(text.Label_Caption->text(), "No Transcript Selected");
    EXPECT_FALSE(text.Viewer->isVisible());
    EXPECT_TRUE(text.Label_Name->text().isEmpty());
    // With nothing shown, the two IDs differ: the current ID is -1 and the shown ID is 0.
    EXPECT_EQ(text.CurrentTranscriptID(), -1);
    EXPECT_EQ(text.ShownTranscriptID(), 0);
    EXPECT_TRUE(main.StatusPanel_Caret->text().isEmpty());
    // Positioning with nothing shown loads nothing.
    text.GoToPageLine(2, 1);
    EXPECT_EQ(text.ShownTranscript(), nullptr);

    // A transcript that cannot be loaded keeps the one shown before.
    text.ShowTranscript(id);
    // Only one transcript was inserted, so id + 1 names none, and the load fails.
    text.ShowTranscript(id + 1);
    EXPECT_EQ(text.ShownTranscriptID(), id);
    EXPECT_EQ(text.Label_Name->text(), "Feeney, Gordon");
    EXPECT_TRUE(text.Viewer->isVisible());
}

TEST_F(TranscriptWindowTest, HeaderTakesTheSelectionColoursWhileTheViewerHasTheFocus)
{
    const std::string file = MakeFile("focus.ln2", [&] { AddTranscript("A", 2); });
    TForm_Main main;
    OpenMain(main, file);
    // The window must be active for focus changes, and the header colours that follow them, to
    // take effect.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    TForm_Text &text = *main.Form_Text;
    // Focus on the case tree shows the header in the Button colour.
    main.Form_Case->Tree_Transcripts->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(text.Panel_Header->palette().color(QPalette::Window), text.palette().color(QPalette::Button));
    // A click on the header moves focus into the viewer, and the header takes the Highlight
    // colour.
    QTest::mouseClick(text.Panel_Header, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(text.Viewer->hasFocus()) << "a click on the header focuses the viewer";
    EXPECT_EQ(text.Panel_Header->palette().color(QPalette::Window), text.palette().color(QPalette::Highlight));
    EXPECT_EQ(text.Panel_Header->frameStyle(), QFrame::NoFrame);

    // Ctrl+C in the viewer is the window's Copy: rows joined by CR LF.
    Select(text, 1, 2, 0, 1, 3, -1);
    // The clipboard is cleared so the check cannot pass on text left by an earlier copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(text.Viewer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), PlainLine(1, 2) + "\r\n" + PlainLine(1, 3));
}

TEST_F(TranscriptWindowTest, GoToOpensAtTheSelectionAndSelectsTheChosenLine)
{
    const std::string file = MakeFile("goto.ln2", [&] { AddTranscript("A", 5); });
    TForm_Main main;
    OpenMain(main, file);
    // The scripted dialogs record the page and line each Go To opens with and answer with the
    // queued result.
    TScriptedViewerDialogs dialogs(ui);
    TForm_Text &text = *main.Form_Text;
    Select(text, 2, 14, 3, 2, 16, 0);
    dialogs.QueueGoTo(std::make_pair(4, 7));
    main.Act("Action_EditGoto")->trigger();
    ASSERT_EQ(dialogs.GoToShown().size(), 1u);
    // The dialog opens at the selection's start, 2:14, not at its end, 2:16.
    EXPECT_EQ(dialogs.GoToShown()[0], std::make_pair(2, 14));
    const TTranscriptData &d = *text.ShownTranscript();
    const int row = d.LineIndexOf(4, 7, true);
    EXPECT_EQ(text.Viewer->SelStart(), text.Viewer->LineStart(row));
    EXPECT_EQ(text.Viewer->SelEnd(), text.Viewer->LineEnd(row));
    // The chosen line is selected whole, so the citation names that one line.
    EXPECT_EQ(text.Citation(), "pg=4 ln=7");

    // No value stands for Cancel.
    dialogs.QueueGoTo(std::nullopt);
    main.Act("Action_EditGoto")->trigger();
    // This time the dialog opens at 4:7, where the last Go To left the selection.
    EXPECT_EQ(dialogs.GoToShown().back(), std::make_pair(4, 7));
    EXPECT_EQ(text.Citation(), "pg=4 ln=7") << "Cancel leaves the selection";

    // The real dialog: whole numbers from 1 up, "Go To" only with both fields valid.
    TForm_GoTo form;
    form.SetPageLine(3, 9);
    int page = 0, line = 0;
    ASSERT_TRUE(form.GetPageLine(page, line));
    EXPECT_EQ(std::make_pair(page, line), std::make_pair(3, 9));
    EXPECT_EQ(form.windowTitle(), "Go To");
    EXPECT_TRUE(form.Button_GoTo->isDefault());
    // "0" is below the minimum, "" is not a number, and 2147483648 is one past the int maximum;
    // 2147483647 is still accepted.
    for (const char *bad : {"0", "", "2147483648"}) {
        form.Edit_Line->setText(bad);
        EXPECT_FALSE(form.Button_GoTo->isEnabled()) << bad;
    }
    form.Edit_Line->setText("2147483647");
    EXPECT_TRUE(form.Button_GoTo->isEnabled());
}

TEST_F(TranscriptWindowTest, TheRealGoToDialogTakesTheTypedPageAndLine)
{
    const std::string file = MakeFile("goto2.ln2", [&] { AddTranscript("A", 3); });
    TForm_Main main;
    OpenMain(main, file);
    TQtViewerDialogs dialogs;
    // The real dialogs replace the scripted ones for this test.
    ui.RegisterDialogs<IViewerDialogs>(&dialogs);
    TForm_Text &text = *main.Form_Text;
    Select(text, 2, 5, 0, 2, 5, 0);
    QString opened;
    // The callback runs on the modal form once it is up. It records the page and line it opened
    // with, types 3 and 12 and clicks Go To.
    test::TModalDriver driver([&](QWidget *w) {
        auto *form = dynamic_cast<TForm_GoTo *>(w);
        ASSERT_NE(form, nullptr);
        opened = form->Edit_Page->text() + ":" + form->Edit_Line->text();
        form->Edit_Page->setText("3");
        form->Edit_Line->setText("12");
        form->Button_GoTo->click();
    });
    main.Act("Action_EditGoto")->trigger();
    // Unregistered before the local dialogs object goes out of scope.
    ui.RegisterDialogs<IViewerDialogs>(nullptr);
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(opened, "2:5");
    EXPECT_EQ(text.Citation(), "pg=3 ln=12");
}

// Transcript names sort A, B, C in the case window; "zebra" stands only in A, page 2 line 3.
std::string ZebraInA(int page, int line)
{
    // All other lines come from PlainLine, so "zebra" appears once in the case.
    return page == 2 && line == 3 ? "A. The zebra crossed" : PlainLine(page, line);
}

TEST_F(TranscriptWindowTest, FindRunsThroughTheOtherTranscriptsAndStopsWhereItBegan)
{
    int a = 0, b = 0, c = 0;
    const std::string file = MakeFile("abc.ln2", [&] {
        // Inserted as C, A, B, so insertion order differs from the name order A, B, C that find
        // follows.
        c = AddTranscript("C", 2);
        a = AddTranscript("A", 2, ZebraInA);
        b = AddTranscript("B", 2);
    });
    TForm_Main main;
    OpenMain(main, file);
    TForm_Text &text = *main.Form_Text;
    // Starting in B, the find order is B, then C, then A, wrapping past the end.
    main.Form_Case->SelectTranscriptNode(main.Form_Case->FindTranscriptNode(b));
    ASSERT_EQ(text.ShownTranscriptID(), b);

    main.Act("Action_EditFind")->trigger();
    TForm_Find *find = text.FindForm();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_FALSE(find->Button_FindNext->isEnabled()) << "no text yet";
    // Blanks alone do not count as text to find.
    find->Edit_FindWhat->setText("  ");
    EXPECT_FALSE(find->Button_FindNext->isEnabled()) << "blanks only";
    find->Edit_FindWhat->setText("zebra");
    // No: the search ends in B; the next one starts afresh.
    ui.Answers = {TMsgResult::No};
    find->Button_FindNext->click();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, kSearchNextTranscript);
    EXPECT_EQ(ui.Messages[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(text.ShownTranscriptID(), b);
    // A position of -1 means the next Find Next starts a new search.
    EXPECT_EQ(main.Form_Case->FindState().SearchPosition, -1);

    // B has no match, so find asks and moves to C; C has none, so it asks again and moves to A,
    // where the match is.
    ui.Answers = {TMsgResult::Yes, TMsgResult::Yes};
    find->Button_FindNext->click();
    ASSERT_EQ(ui.Messages.size(), 3u);
    EXPECT_EQ(ui.Messages[1].Text, kSearchNextTranscript);
    EXPECT_EQ(ui.Messages[2].Text, kSearchNextTranscript);
    EXPECT_EQ(text.ShownTranscriptID(), a);
    EXPECT_EQ(text.PlainText(), "zebra");
    EXPECT_EQ(text.Citation(), "pg=2 ln=3");
    // A, where the match was found, becomes the transcript where the search stops.
    EXPECT_EQ(main.Form_Case->FindState().StopTranscriptID, a);
    EXPECT_EQ(main.Form_Case->GetSelectedNode(), main.Form_Case->FindTranscriptNode(a)) << "the case window follows";

    // F3: no further match, and A is where the search stops.
    main.UpdateActions();
    ASSERT_TRUE(main.Act("Action_EditFindNext")->isEnabled());
    // F3 goes on from the match in A, finds nothing more and reports all transcripts finished.
    main.Act("Action_EditFindNext")->trigger();
    ASSERT_EQ(ui.Messages.size(), 4u);
    EXPECT_EQ(ui.Messages[3].Text, kFinishedAllTranscripts);
    EXPECT_EQ(main.Form_Case->FindState().SearchPosition, -1);

    // Closing the case closes the dialog and resets the state, keeping the text.
    main.DoCloseCase();
    QCoreApplication::processEvents();
    EXPECT_EQ(text.FindForm(), nullptr);
    EXPECT_EQ(main.Form_Case->FindState().StopTranscriptID, -1);
    EXPECT_EQ(main.Form_Case->FindState().FindText, "zebra");
    (void)c;
}

TEST_F(TranscriptWindowTest, FindInOneTranscriptAndAChangedTextStartsAgainAtTheSelection)
{
    const std::string file = MakeFile("one.ln2", [&] {
        AddTranscript("Only", 2, [](int page, int line) {
            if (page == 1 && line == 5)
                return std::string("A. The witness said witness");
            if (page == 2 && line == 8)
                return std::string("Q. And the Witness?");
            return PlainLine(page, line);
        });
    });
    TForm_Main main;
    OpenMain(main, file);
    TForm_Text &text = *main.Form_Text;
    const TTranscriptData &d = *text.ShownTranscript();
    // Index of the row for 1:5, which holds both lower-case matches.
    const int row5 = d.LineIndexOf(1, 5, true);

    main.Act("Action_EditFind")->trigger();
    TForm_Find *find = text.FindForm();
    ASSERT_NE(find, nullptr);
    find->Edit_FindWhat->setText("witness");
    find->CheckBox_MatchCase->setChecked(true);
    find->Button_FindNext->click();
    // +7: "A. The " is seven characters long.
    EXPECT_EQ(text.Viewer->SelStart(), text.Viewer->LineStart(row5) + 7);
    find->Button_FindNext->click();
    // +20: "A. The witness said " is 7 + 7 + 1 + 4 + 1 characters long.
    EXPECT_EQ(text.Viewer->SelStart(), text.Viewer->LineStart(row5) + 20);
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_TRUE(Preferences().FindMatchCase) << "the options go to the preferences";

    // Match case skips "Witness" on page 2: the transcript is done.
    find->Button_FindNext->click();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, kFinishedThisTranscript);
    EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Information);
    // The next Find Next is a new search from the selection start: the same match again.
    find->Button_FindNext->click();
    EXPECT_EQ(text.Viewer->SelStart(), text.Viewer->LineStart(row5) + 20);
    EXPECT_EQ(ui.Messages.size(), 1u);

    // Back to the first match; then a changed text searches from the selection start.
    text.Viewer->SelectRange(0, 0);
    find->Button_FindNext->click();
    EXPECT_EQ(text.Viewer->SelStart(), text.Viewer->LineStart(row5) + 7);
    // Changing the text sets the position back to -1, so the next search starts at the selection
    // start, where "witnes" matches the same +7 text.
    find->Edit_FindWhat->setText("witnes");
    EXPECT_EQ(main.Form_Case->FindState().SearchPosition, -1);
    find->Button_FindNext->click();
    EXPECT_EQ(text.Viewer->SelStart(), text.Viewer->LineStart(row5) + 7) << "not the match after the selection";

    // Without match case the page-2 "Witness" is found; whole word refuses "witnes".
    find->CheckBox_MatchCase->setChecked(false);
    find->Edit_FindWhat->setText("witness");
    // With the caret at the start of the row after 1:5, both page-1 matches lie behind it.
    text.Viewer->SelectRange(text.Viewer->LineStart(row5 + 1), text.Viewer->LineStart(row5 + 1));
    find->Button_FindNext->click();
    EXPECT_EQ(text.Citation(), "pg=2 ln=8");
    find->Edit_FindWhat->setText("witnes");
    // As a whole word, "witnes" matches neither "witness" nor "Witness", so the transcript is
    // reported finished.
    find->CheckBox_WholeWord->setChecked(true);
    text.Viewer->SelectRange(0, 0);
    find->Button_FindNext->click();
    EXPECT_EQ(ui.Messages.size(), 2u);
    EXPECT_EQ(ui.Messages.back().Text, kFinishedThisTranscript);

    // The dialog keeps its last text and options when it opens again.
    find->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(text.FindForm(), nullptr);
    main.Act("Action_EditFind")->trigger();
    ASSERT_NE(text.FindForm(), nullptr);
    EXPECT_EQ(text.FindForm()->Edit_FindWhat->text(), "witnes");
    // When the dialog opens again, its text is selected in full.
    EXPECT_EQ(text.FindForm()->Edit_FindWhat->selectedText(), "witnes");
    EXPECT_TRUE(text.FindForm()->CheckBox_WholeWord->isChecked());
    EXPECT_FALSE(text.FindForm()->CheckBox_MatchCase->isChecked());
}

TEST_F(TranscriptWindowTest, MarksTheHitsOfTheCurrentSearch)
{
    int id = 0;
    const std::string file = MakeFile("hits.ln2", [&] { id = AddTranscript("Hits", 2); });
    TForm_Main main;
    OpenMain(main, file);
    TForm_Text &text = *main.Form_Text;

    // An empty list with no entry for the shown transcript.
    TSearchTranscriptList results;
    text.SetSearchResults(&results);
    int pos = 1, len = 0;
    EXPECT_FALSE(text.OnGetWordHit(3, pos, len)) << "no entry for the shown transcript";

    TDBItemData item{id, "Hits"};
    TDBItemData word{9, "Line"};
    // The entry's item ID is the shown transcript's ID; its one hit is on row 3 at column 4.
    auto entry = std::make_unique<TSearchTranscript>(&item);
    TSearchHit *hit = entry->NewHit();
    hit->Word = &word;
    hit->LineIndex = 3;
    hit->LinePos = 4;
    entry->AppendHit(hit);
    results.Add(std::move(entry));
    ASSERT_NE(text.HitEntry(), nullptr) << "the change notification takes the entry";
    pos = 1;
    // From column 1, the hit at 4 is found with length 4, the length of "Line".
    ASSERT_TRUE(text.OnGetWordHit(3, pos, len));
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(len, 4);
    // Marks are cleared and events processed, so only the hit lookups below are checked.
    text.Viewer->ClearMarks();
    QCoreApplication::processEvents();

    results.BeginUpdate();
    pos = 1;
    EXPECT_FALSE(text.OnGetWordHit(3, pos, len)) << "dropped while the results change";
    results.EndUpdate();
    EXPECT_TRUE(text.OnGetWordHit(3, pos, len));
    // Detaching the results leaves the window with nothing to mark.
    text.SetSearchResults(nullptr);
    EXPECT_FALSE(text.OnGetWordHit(3, pos, len));
}

TEST_F(TranscriptWindowTest, TheCaseSearchMarksItsHitsInTheShownTranscript)
{
    const std::string file = MakeCase("search.ln2", {test::kAbernathy});
    TForm_Main main;
    OpenMain(main, file);
    TForm_Text &text = *main.Form_Text;
    EXPECT_EQ(text.HitEntry(), nullptr);

    TIndexSearch &search = DataModule_Lintara->IndexSearch();
    // The word's ID is looked up without regard to case; the check after it makes sure the word is
    // in the case.
    const int wordID =
        DataModule_Lintara->SelectInteger("Select WordID From WordList Where WordText = 'orchards' Collate NoCase");
    ASSERT_GT(wordID, 0);
    // The criteria hold this one word ID and four empty lists.
    search.SetCriteria({wordID}, {}, {}, {}, {});
    search.Search();
    ASSERT_TRUE(search.IsDone());
    ASSERT_NE(text.HitEntry(), nullptr) << "the window follows the case's search";
    const TSearchHit *first = text.HitEntry()->FirstHit;
    ASSERT_NE(first, nullptr);
    int pos = 1, len = 0;
    ASSERT_TRUE(text.OnGetWordHit(first->LineIndex, pos, len));
    EXPECT_EQ(pos, first->LinePos);
    // 8 is the length of "orchards".
    EXPECT_EQ(len, 8);
    const std::u32string &row = text.Viewer->Text().Row(first->LineIndex);
    // LinePos counts from 1, so pos - 1 is the offset into the row.
    std::u32string word = row.substr(static_cast<size_t>(pos - 1), 8);
    for (char32_t &ch : word)
        ch = ch >= U'a' && ch <= U'z' ? ch - 32 : ch;
    EXPECT_EQ(word, U"ORCHARDS");

    // Clearing frees the hits.
    const int hitLine = first->LineIndex;
    main.UpdateActions();
    // The clear command drops the results the window was following.
    main.Act("Action_SearchClear")->trigger();
    EXPECT_EQ(text.HitEntry(), nullptr);
    EXPECT_FALSE(text.OnGetWordHit(hitLine, pos, len));
}

TEST_F(TranscriptWindowTest, FontDialogOffersFixedPitchWithinEightToTwentyAndIsKept)
{
    const std::string file = MakeFile("font.ln2", [&] { AddTranscript("A", 1); });
    std::string family;
    {
        // The block destroys this main window before the stored values are read back.
        TForm_Main main;
        OpenMain(main, file);
        TForm_Text &text = *main.Form_Text;
        EXPECT_EQ(text.Viewer->ViewerFont().pointSize(), 10);
        test::TModalDriver driver([&](QWidget *w) {
            auto *dialog = dynamic_cast<TForm_ViewerFont *>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->ComboBox_Font->fontFilters(), QFontComboBox::MonospacedFonts);
            EXPECT_FALSE(dialog->ComboBox_Font->isEditable()) << "only fonts the system has";
            // 13 entries: the sizes 8 to 20.
            ASSERT_EQ(dialog->ComboBox_Size->count(), 13);
            EXPECT_EQ(dialog->ComboBox_Size->itemText(0), "8");
            EXPECT_EQ(dialog->ComboBox_Size->itemText(12), "20");
            EXPECT_EQ(dialog->ComboBox_Size->currentText(), "10") << "opens with the viewer's font";
            dialog->ComboBox_Size->setCurrentIndex(12);
            dialog->CheckBox_Underline->setChecked(true);
            // Navy is picked by its name in the colour list.
            dialog->ComboBox_Color->setCurrentIndex(dialog->ComboBox_Color->findText("Navy"));
            family = dialog->SelectedFont().family().toStdString();
            // The dialog is saved as an image under the build directory before OK is clicked.
            QDir().mkpath(QString::fromStdString(test::BuildDir() + "/screenshots"));
            dialog->grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/font.png"));
            dialog->Button_OK->click();
        });
        main.Act("Action_FormatFont")->trigger();
        ASSERT_TRUE(driver.Done());
        EXPECT_EQ(text.Viewer->ViewerFont().pointSize(), 20);
        EXPECT_TRUE(text.Viewer->ViewerFont().underline());
        // Navy is (0, 0, 128).
        EXPECT_EQ(text.ViewerColor(), QColor(0, 0, 128));
    }
    TTextFormFontStore store;
    LoadStore(store);
    EXPECT_EQ(store.FontSize, 20);
    EXPECT_EQ(store.FontName, family);
    EXPECT_EQ(store.FontStyle, TTextFormFontStore::kUnderline);
    // 128 shifted left by 16 bits gives 0x800000.
    EXPECT_EQ(store.FontColor, 0x800000) << "blue in the high byte";
    TForm_Main again;
    // A new main window reads the store when it is made, with no case open.
    EXPECT_EQ(again.Form_Text->Viewer->ViewerFont().pointSize(), 20) << "read back when the window is made";
    EXPECT_EQ(again.Form_Text->Viewer->ViewerFont().family().toStdString(), family);
    EXPECT_EQ(again.Form_Text->ViewerColor(), QColor(0, 0, 128));

    // A stored size outside the dialog's range is brought into it.
    store.FontSize = 72;
    SaveStore(store);
    TForm_Main big;
    // 72 is brought down to 20, the top of the range.
    EXPECT_EQ(big.Form_Text->Viewer->ViewerFont().pointSize(), 20);
}

TEST_F(TranscriptWindowTest, Screenshots)
{
    const std::string file = MakeFile("shots.ln2", [&] {
        // The first transcript has the single "zebra" line at 2:3; the other uses plain lines.
        AddTranscript("Castellane, Owen - Deposition 2022-05-11", 6, ZebraInA);
        AddTranscript("Feeney, Gordon - Deposition 2022-07-07", 3);
    });
    TForm_Main main;
    OpenMain(main, file);
    TForm_Text &text = *main.Form_Text;
    // The view is moved to page 2 first, then 2:3 column 6 to 2:5 column 12 is selected.
    text.GoToPageLine(2, 1);
    Select(text, 2, 3, 6, 2, 5, 12);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.StatusPanel_Caret->text(), "Page 2   Line 3   Col 6");
    EXPECT_EQ(text.Label_PageRange->text(), "of 1 - 6");
    QDir().mkpath(QString::fromStdString(test::BuildDir() + "/screenshots"));
    ASSERT_TRUE(main.grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/transcript-window.png")));

    // With the caret at the top, the search starts at the beginning of the transcript.
    text.Viewer->SelectRange(0, 0);
    main.Act("Action_EditFind")->trigger();
    TForm_Find *find = text.FindForm();
    ASSERT_NE(find, nullptr);
    find->Edit_FindWhat->setText("zebra");
    find->Button_FindNext->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(text.PlainText(), "zebra");
    // The dialog no longer covers the match.
    const QRect match = text.Viewer->RangeRect(text.Viewer->SelStart(), text.Viewer->SelEnd());
    // The match rect is in viewport coordinates; it is mapped to screen coordinates to compare it
    // with the dialog's frame geometry.
    const QRect global(text.Viewer->viewport()->mapToGlobal(match.topLeft()), match.size());
    EXPECT_FALSE(find->frameGeometry().intersects(global));
    QPixmap shot = main.grab();
    {
        QPainter p(&shot);
        // The find dialog is painted onto the main window's grab at its offset from the main
        // window.
        p.drawPixmap(find->geometry().topLeft() - main.geometry().topLeft(), find->grab());
    }
    ASSERT_TRUE(shot.save(QString::fromStdString(test::BuildDir() + "/screenshots/find.png")));
}

} // namespace
} // namespace lintara
