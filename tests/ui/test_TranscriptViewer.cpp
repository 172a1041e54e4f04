/*
 * Tests the transcript viewer, a read-only, non-wrapping text view over a list of rows. It has a
 * gutter of line and page numbers, rules under rows, and highlight and word-hit marks supplied by
 * callbacks. The fixture gives it a monospaced font and a size and shows it before each test,
 * since a viewer with no font reports a line height of 0. Helpers repeat one row text, grab a
 * painted image, find a row's text box and measure how much of it has a palette colour, so
 * painting is checked pixel by pixel. Text offsets count a two-character CRLF break per row, while
 * toPlainText joins rows with a single newline.
 */
#include "tests/ui/UiTestMain.h"

#include "index/UnitComp_TranscriptViewer.h"
#include "store/UnitCode_IntegerList.h"
#include "store/UnitCode_TranscriptData.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <set>

namespace lintara {
namespace {

// Asks for Courier New; the TypeWriter hint lets Qt pick a monospaced face where that family is
// missing.
QFont TranscriptFont()
{
    QFont f(QStringLiteral("Courier New"), 10);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// Builds a list of count rows, all with the same text.
TStringNumberList Rows(int count, const std::string &text = "Q. Where were you on the night of the loading?")
{
    TStringNumberList list;
    for (int i = 0; i < count; ++i)
        list.Add(text);
    return list;
}

void SaveScreenshot(QWidget &w, const QString &name)
{
    // Screenshots go to a folder under the build directory, made first if absent; the ASSERT ends
    // the helper if the save fails.
    const QString dir = QString::fromStdString(test::BuildDir()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    ASSERT_TRUE(w.grab().save(dir + "/" + name + ".png"));
}

// Colours as painted: the grab rounds the palette's 16-bit channels.
bool Near(QRgb pixel, const QColor &color)
{
    // toRgb makes the channels comparable whatever colour spec the palette uses; each channel may
    // differ by up to 2.
    const QColor c = color.toRgb();
    return std::abs(qRed(pixel) - c.red()) <= 2 && std::abs(qGreen(pixel) - c.green()) <= 2 &&
           std::abs(qBlue(pixel) - c.blue()) <= 2;
}

// The share of a rectangle's pixels that have the colour.
double ShareOf(const QImage &img, const QRect &r, const QColor &color)
{
    int hits = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++all)
            hits += Near(img.pixel(x, y), color);
    // An empty rectangle counts no pixels and gives 0 rather than dividing by zero.
    return all ? double(hits) / all : 0;
}

class TranscriptViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewer.SetViewerFont(TranscriptFont());
        viewer.resize(640, 400);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }
    // Paints now, as the screen would.
    QImage Paint()
    {
        // repaint paints at once instead of scheduling, so the grab right after sees the current
        // state.
        viewer.viewport()->repaint();
        return viewer.grab().toImage();
    }
    // A row's text rectangle in the viewer's own coordinates.
    QRect RowRect(int row, int column, int length)
    {
        QTextCursor c(viewer.document());
        // The row's block start plus the column gives the document position.
        c.setPosition(viewer.document()->findBlockByNumber(row).position() + column);
        const QRect start = viewer.cursorRect(c);
        // cursorRect is in viewport coordinates, but the grab covers the whole viewer, so the
        // point is mapped across.
        const QPoint origin = viewer.viewport()->mapTo(&viewer, start.topLeft());
        // Insets the box by one pixel at the left and top and trims 3 pixels from the height,
        // which keeps the rule under the row out. With a CharWidth of 8, four characters give a
        // width of 4 * 8 - 2 = 30.
        return QRect(origin.x() + 1, origin.y() + 1, length * viewer.CharWidth() - 2, viewer.LineHeight() - 3);
    }

    TTranscriptViewer viewer;
};

TEST_F(TranscriptViewerTest, EmptyOrAbsentListEmptiesTheControl)
{
    TStringNumberList rows = Rows(3);
    viewer.SetLines(&rows);
    EXPECT_EQ(viewer.RowCount(), 3);
    const TStringNumberList *empties[] = {nullptr, &rows};
    // Both an absent list and an emptied one must leave the control empty.
    for (const TStringNumberList *empty : empties) {
        rows.Clear(); // the viewer listens: the list's own change empties it too
        viewer.SetLines(empty);
        EXPECT_EQ(viewer.RowCount(), 0);
        EXPECT_TRUE(viewer.toPlainText().isEmpty());
        EXPECT_EQ(viewer.MaxLineLength(), 0);
        // The rules run to the right edge of the repainted area.
        EXPECT_EQ(viewer.RuleLimit(500), 500);
        EXPECT_EQ(viewer.SelStart(), 0);
        Paint(); // nothing to paint must not trip over the missing rows
    }
}

TEST_F(TranscriptViewerTest, LoadsRowsWithAnEmptyLastRowAsOneBlank)
{
    TStringNumberList rows;
    for (const char *s : {"first", "second row", ""})
        rows.Add(s);
    viewer.SetLines(&rows);
    // The empty last row shows as one space.
    EXPECT_EQ(viewer.toPlainText(), QStringLiteral("first\nsecond row\n "));
    EXPECT_EQ(viewer.MaxLineLength(), 12);
    // Row 1 starts at 5 + 2 = 7 and ends at 7 + 10 = 17; row 2 starts at 17 + 2 = 19.
    EXPECT_EQ(viewer.LineStart(2), 19);
    EXPECT_EQ(viewer.LineEnd(1), 17);
    // The rules stop one character beyond the longest row and a border closes them.
    EXPECT_EQ(viewer.RuleLimit(10000), 13 * viewer.CharWidth());
}

TEST_F(TranscriptViewerTest, SelectionMapsToRowsAndText)
{
    TStringNumberList rows;
    for (const char *s : {"alpha", "beta", "gamma"})
        rows.Add(s);
    viewer.SetLines(&rows);
    // Selects offsets 7 to 13, which covers all of beta plus its break.
    viewer.SelectRange(viewer.LineStart(1), viewer.LineStart(2));
    EXPECT_EQ(viewer.SelStart(), 7);
    EXPECT_EQ(viewer.SelEnd(), 13);
    EXPECT_EQ(viewer.SelText(), "beta\r\n");
    EXPECT_EQ(viewer.SelectedRows(), (TRowRange{1, 1})) << "a selection ending at a row start leaves that row out";
    viewer.SelectRange(viewer.LineStart(2), viewer.LineStart(2));
    EXPECT_EQ(viewer.SelectedRows(), (TRowRange{2, 2})) << "a caret at a row start maps to that row";
    int row = 0, col = 0;
    // Offset 13 + 3 is column 3 of row 2.
    viewer.CaretPosition(viewer.SelStart() + 3, row, col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);

    // The user's own selection through the keyboard maps the same way.
    viewer.setFocus();
    viewer.SelectRange(0, 0);
    QTest::keyClick(&viewer, Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down from offset 0 ends at offset 7, the start of row 1, so only row 0 counts as
    // selected.
    EXPECT_EQ(viewer.SelEnd(), 7);
    EXPECT_EQ(viewer.SelectedRows(), (TRowRange{0, 0}));

    viewer.SelectRange(9, 16); // "ta\r\ngam"
    // Widens both ends to word edges: 9 moves back to 7 and 16 moves on to 18.
    viewer.SelectWholeWords();
    EXPECT_EQ(viewer.SelText(), "beta\r\ngamma");
}

TEST_F(TranscriptViewerTest, GutterWithPageNumbersFitsTheLastPage)
{
    // 120 pages of 25 rows under the default events.
    TStringNumberList rows = Rows(120 * 25);
    viewer.SetLines(&rows);
    // Without page numbers the gutter is 3 characters wide.
    EXPECT_EQ(viewer.GutterWidth(), 3 * viewer.CharWidth());
    viewer.SetShowPageNumbers(true);
    // 3000 rows make 120 pages, and the gutter grows by 3 characters, one per digit of that page
    // number.
    EXPECT_EQ(viewer.GutterWidth(), (3 + 3) * viewer.CharWidth());
    // Row 150 is 6 * 25, the first row of page 7, so it shows page and line; the next row shows
    // only its line.
    EXPECT_EQ(viewer.GutterText(6 * 25), "7:1");
    EXPECT_EQ(viewer.GutterText(6 * 25 + 1), "2");
    viewer.SetShowPageNumbers(false);
    EXPECT_EQ(viewer.GutterText(6 * 25), "1");

    // Assigning the page numbers recomputes at once.
    viewer.SetShowPageNumbers(true);
    viewer.SetOnGetPageNum([](int row) { return 10000 + row / 25; });
    // 10000 + 2999 / 25 has 5 digits, so the gutter becomes 8 characters wide.
    EXPECT_EQ(viewer.GutterWidth(), (5 + 3) * viewer.CharWidth());
}

TEST_F(TranscriptViewerTest, TranscriptCallbacksAnswerTheGutter)
{
    TTranscriptData data;
    data.AddLine("Caption", "");
    data.AddLine("first line", "1");
    data.AddLine("second line", "2");
    data.AddPage(2, 41);
    data.AddLine("next page", "1");
    data.AddPage(3, 42);
    viewer.SetCallbacks(data.ViewerCallbacks());
    viewer.SetLines(&data.Lines);
    viewer.SetShowPageNumbers(true);
    // The caption row has an empty number and shows nothing. A row numbered 1 is prefixed by the
    // page AddPage gave it, here 41 and 42.
    EXPECT_EQ(viewer.GutterText(0), "");
    EXPECT_EQ(viewer.GutterText(1), "41:1");
    EXPECT_EQ(viewer.GutterText(2), "2");
    EXPECT_EQ(viewer.GutterText(3), "42:1");
}

TEST_F(TranscriptViewerTest, PaintsGutterRulesAndPageEnds)
{
    TStringNumberList rows = Rows(40);
    viewer.SetLines(&rows);
    const QImage img = Paint();
    const QPalette pal = viewer.palette();
    // The viewport's origin inside the grabbed viewer image.
    const QPoint vp = viewer.viewport()->mapTo(&viewer, QPoint(0, 0));
    const int lh = viewer.LineHeight();
    ASSERT_GT(lh, 0);
    // The gutter in its colour, the page-end rule across it under row 24 only.
    const int bottom23 = vp.y() + 24 * lh - 1;
    const int bottom24 = vp.y() + 25 * lh - 1;
    EXPECT_TRUE(Near(img.pixel(1, bottom23), viewer.GutterColor()));
    EXPECT_TRUE(Near(img.pixel(1, bottom24), pal.color(QPalette::Shadow)));
    // In the text area: a light rule under every row, the dark one at page ends.
    const int x = vp.x() + 5 * viewer.CharWidth();
    EXPECT_TRUE(Near(img.pixel(x, bottom23), pal.color(QPalette::Midlight)));
    EXPECT_TRUE(Near(img.pixel(x, bottom24), pal.color(QPalette::Shadow)));
    // Right border at the rule limit.
    const int limit = vp.x() + viewer.RuleLimit(10000);
    EXPECT_TRUE(Near(img.pixel(limit, vp.y() + 3), pal.color(QPalette::Shadow)));
    EXPECT_TRUE(Near(img.pixel(limit + 3, bottom23), pal.color(QPalette::Base))) << "no rule beyond the limit";
}

TEST_F(TranscriptViewerTest, MarksVisibleRowsOnceAndInvertsEveryHit)
{
    TStringNumberList rows = Rows(20000, "the dock and the dock again");
    std::multiset<int> asked;
    bool highlightRow3 = true;
    // Records every row the viewer asks about, so the counts below show which rows are asked and
    // how often.
    viewer.SetOnGetHighlight([&](int row) {
        asked.insert(row);
        return highlightRow3 && row == 3;
    });
    // Two hits on row 3 ("dock" at 5 and 18), one on row 5.
    viewer.SetOnGetWordHit([](int row, int &pos, int &len) {
        std::vector<int> hits = row == 3   ? std::vector<int>{5, 18}
                                : row == 5 ? std::vector<int>{5}
                                           : std::vector<int>{};
        for (int h : hits)
            if (h >= pos) {
                pos = h;
                len = 4;
                return true;
            }
        return false;
    });
    viewer.SetLines(&rows);
    QImage img = Paint();
    EXPECT_TRUE(viewer.MarksApplied());
    // Every row gets a mark slot, even though only rows on screen are asked.
    EXPECT_EQ(viewer.MarkedLines().Size(), 20000);
    EXPECT_LE(asked.size(), static_cast<size_t>(viewer.VisibleLineCount() + 2)) << "only the rows on screen";
    EXPECT_EQ(asked.count(3), 1u);
    Paint();
    EXPECT_EQ(asked.count(3), 1u) << "a row is marked once between clears";

    const QPalette pal = viewer.palette();
    // Both hits on row 3 inverted, over the highlight; the text between them highlighted.
    EXPECT_GT(ShareOf(img, RowRect(3, 4, 4), pal.color(QPalette::Text)), 0.5);
    EXPECT_GT(ShareOf(img, RowRect(3, 17, 4), pal.color(QPalette::Text)), 0.5);
    EXPECT_GT(ShareOf(img, RowRect(3, 9, 3), pal.color(QPalette::Midlight)), 0.5);
    EXPECT_GT(ShareOf(img, RowRect(5, 4, 4), pal.color(QPalette::Text)), 0.5);
    // Row 5 has a hit but no highlight, so its "and" stays unhighlighted.
    EXPECT_LT(ShareOf(img, RowRect(5, 9, 3), pal.color(QPalette::Midlight)), 0.1);

    // After ClearMarks the owner's new answers show, on rows marked before too.
    highlightRow3 = false;
    // Clearing drops every mark, so the next paint asks row 3 again and shows the new answer,
    // while the hit stays inverted.
    viewer.ClearMarks();
    EXPECT_FALSE(viewer.MarksApplied());
    img = Paint();
    EXPECT_EQ(asked.count(3), 2u);
    EXPECT_LT(ShareOf(img, RowRect(3, 9, 3), pal.color(QPalette::Midlight)), 0.1);
    EXPECT_GT(ShareOf(img, RowRect(3, 4, 4), pal.color(QPalette::Text)), 0.5);

    // Scrolling far down marks the rows that come into view, and back again
    // finds row 3 still marked.
    asked.clear();
    viewer.ScrollToLine(15000);
    Paint();
    EXPECT_EQ(asked.count(15000), 1u);
    EXPECT_EQ(asked.count(3), 0u);
    viewer.ScrollToLine(0);
    img = Paint();
    // Row 3 keeps its earlier mark, so scrolling back asks nothing yet still paints the hit.
    EXPECT_EQ(asked.count(3), 0u);
    EXPECT_GT(ShareOf(img, RowRect(3, 4, 4), pal.color(QPalette::Text)), 0.5);
}

TEST_F(TranscriptViewerTest, ReloadsWhenTheWatchedListChanges)
{
    TStringNumberList first = Rows(3);
    TStringNumberList second = Rows(5);
    viewer.SetLines(&first);
    // Adding to the watched list reloads the viewer at once.
    first.Add("one more");
    EXPECT_EQ(viewer.RowCount(), 4);
    viewer.SetLines(&second);
    // The old list is no longer watched, so this changes nothing.
    first.Add("not watched any more");
    EXPECT_EQ(viewer.RowCount(), 5);
    {
        // While the update object lives, changes are held back; its destruction at the brace
        // reloads once, to the single new row.
        TListUpdate update(second);
        second.Clear();
        second.Add("replaced");
        EXPECT_EQ(viewer.RowCount(), 5) << "a bulk update reloads once, at its end";
    }
    EXPECT_EQ(viewer.RowCount(), 1);
    EXPECT_EQ(viewer.toPlainText(), QStringLiteral("replaced"));
}

TEST_F(TranscriptViewerTest, SelectRangeCentresAndScrollingIsNotified)
{
    TStringNumberList rows = Rows(1000);
    int scrolls = 0, selChanges = 0;
    viewer.SetOnScroll([&] { ++scrolls; });
    viewer.SetOnSelChange([&] { ++selChanges; });
    viewer.SetLines(&rows);
    EXPECT_GE(scrolls, 1) << "a load runs the scroll notification";
    const int visible = viewer.VisibleLineCount();
    ASSERT_GT(visible, 5);
    scrolls = 0;
    selChanges = 0;
    viewer.SelectRange(viewer.LineStart(500), viewer.LineStart(500) + 3);
    // The selected row is centred: with 21 visible rows the first one is 500 - 10 = 490.
    EXPECT_EQ(viewer.FirstVisibleLine(), 500 - (visible - 1) / 2);
    EXPECT_EQ(viewer.LastVisibleLine(), viewer.FirstVisibleLine() + visible - 1);
    EXPECT_GE(scrolls, 1);
    EXPECT_GE(selChanges, 1);

    scrolls = 0;
    viewer.setFocus();
    // Ctrl+End scrolls by keyboard, which must notify too.
    QTest::keyClick(&viewer, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GE(scrolls, 1) << "keyboard scrolling";
    scrolls = 0;
    viewer.ScrollToLine(10);
    EXPECT_EQ(viewer.FirstVisibleLine(), 10);
    // A direct scroll notifies exactly once.
    EXPECT_EQ(scrolls, 1);
}

TEST_F(TranscriptViewerTest, KeyboardContextMenuOpensBelowTheSelectionStart)
{
    TStringNumberList rows = Rows(200);
    viewer.SetLines(&rows);
    viewer.SelectRange(viewer.LineStart(3) + 2, viewer.LineStart(3) + 6);
    // Returns whether the spot is in view and, if it is, a point in viewer coordinates.
    auto [inside, pos] = viewer.KeyboardMenuPosition();
    EXPECT_TRUE(inside);
    QTextCursor c(viewer.document());
    c.setPosition(viewer.document()->findBlockByNumber(3).position() + 2);
    const QRect r = viewer.cursorRect(c);
    // The expected point is one line height below the top of the caret box at column 2 of row 3.
    EXPECT_EQ(pos, viewer.viewport()->mapTo(&viewer, QPoint(r.left(), r.top() + viewer.LineHeight())));
    // Scrolled out of view: the platform's place.
    viewer.ScrollToLine(150);
    // With row 150 at the top, row 3 is out of view.
    EXPECT_FALSE(viewer.KeyboardMenuPosition().first);
}

TEST_F(TranscriptViewerTest, DefaultsBeforeTheFontIsSetAndEventDefaults)
{
    TTranscriptViewer fresh;
    // Before any font is set, these are fixed pixel values.
    EXPECT_EQ(fresh.GutterWidth(), 40);
    EXPECT_EQ(fresh.TextMargin(), 10);
    EXPECT_EQ(fresh.LineHeight(), 0);
    EXPECT_EQ(fresh.VisibleLineCount(), 0);
    EXPECT_FALSE(fresh.ShowPageNumbers());
    EXPECT_TRUE(fresh.isReadOnly());
    EXPECT_EQ(fresh.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(fresh.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(fresh.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // With no callbacks, the gutter counts 1 to 25 and then starts over.
    EXPECT_EQ(fresh.GutterText(0), "1");
    EXPECT_EQ(fresh.GutterText(24), "25");
    EXPECT_EQ(fresh.GutterText(25), "1");
}

TEST_F(TranscriptViewerTest, Screenshot)
{
    // A deposition page 7 with its line numbers, two highlighted rows and two
    // hits of one word on one row.
    TTranscriptData data;
    const char *page[] = {"                                                              7",
                          "Q.   Did you see the truck at the loading dock that morning?",
                          "A.   I did.  The truck was parked at the loading dock by six.",
                          "Q.   Who was driving it?",
                          "A.   Mr. Hollis.  He always drove the early route.",
                          "Q.   Did anyone else go near the truck before it left?",
                          "A.   Not that I saw.",
                          "          MS. ORTEGA:  Objection.  Foundation.",
                          "BY MR. DALE:",
                          "Q.   Where were you standing?"};
    for (int p = 7; p <= 8; ++p) {
        // Row 0 of each page is a header: the first 62 characters of the sample header followed by
        // the page number, with an empty line number. The other rows are numbered 1 to 9.
        for (int i = 0; i < 10; ++i)
            data.AddLine(i == 0 ? std::string(page[0]).substr(0, 62) + std::to_string(p) : page[i],
                         i == 0 ? "" : std::to_string(i));
        // Closes the page at its last row, LineCount() - 1, with page number p.
        data.AddPage(data.LineCount() - 1, p);
    }
    viewer.SetCallbacks(data.ViewerCallbacks());
    viewer.SetShowPageNumbers(true);
    viewer.SetOnGetHighlight([](int row) { return row == 4 || row == 5; });
    // Hits of "truck" and "dock" on row 2.
    viewer.SetOnGetWordHit([&](int row, int &pos, int &len) {
        // Only row 2 has hits.
        if (row != 2)
            return false;
        const std::string &text = data.LineText(row);
        // pos is 1-based, so pos - 1 is the 0-based index to search from; a pos of 0 also searches
        // from the row's beginning.
        const size_t from = pos > 0 ? static_cast<size_t>(pos - 1) : 0;
        size_t best = std::string::npos;
        for (const char *word : {"truck", "dock"}) {
            const size_t at = text.find(word, from);
            // npos is larger than any index, so the earliest find among the two words wins and
            // sets the length.
            if (at < best) {
                best = at;
                len = static_cast<int>(std::string(word).size());
            }
        }
        if (best == std::string::npos)
            return false;
        // Reported 1-based, as the viewer expects.
        pos = static_cast<int>(best) + 1;
        return true;
    });
    viewer.SetLines(&data.Lines);
    // Resized after loading to the screenshot's size.
    viewer.resize(620, 330);
    Paint();
    SaveScreenshot(viewer, QStringLiteral("viewer"));
}

} // namespace
} // namespace lintara
