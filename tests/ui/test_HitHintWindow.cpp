/*
 * Tests the hit hint windows, which show a search hit's context lines with the hit's words marked,
 * and THitHintController, which decides when such a window shows and hides. The fixture builds the
 * transcript and word items, and makes hits through TSearchTranscript::NewHit. Show sizes the
 * window with CalcHintRect, activates it and grabs its image, so the mark rectangles and painted
 * pixels can be checked against font metrics. The controller tests use a plain widget whose query
 * callback reports one hit over its left half and counts how often it is asked.
 */
#include "tests/ui/UiTestMain.h"

#include "search/UnitComp_HitHintWindow.h"
#include "store/UnitCode_WordList.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <climits>
#include <stdexcept>

namespace lintara {
namespace {

// Five context lines as the case session gives them; a page break after line 9.
const char *kContext = "8\t9:24\tQ. Did you go to the court that day?\n"
                       "9\t  25\tA. Summary judgment was argued.\n"
                       "10\t10: 1\tQ. By whom? The COURT asked\n"
                       "11\t    2\tsummary\n"
                       "12\t    3\tjudgment papers.";

class HitHintWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_transcript.ID = 5;
        m_transcript.Text = "Abernathy, Wendell";
        m_court.ID = 1;
        m_court.Text = "court";
        m_summary.ID = 2;
        m_summary.Text = "summary";
        m_judgment.ID = 3;
        m_judgment.Text = "judgment";
        m_entry = std::make_unique<TSearchTranscript>(&m_transcript);
    }

    TSearchHit *Hit(const TDBItemData &word, int lineIndex, int page, int line, int pos)
    {
        // LinePos counts from 1: in "Q. By whom? The COURT asked" the word starts at 17, after 16
        // characters.
        TSearchHit *h = m_entry->NewHit();
        h->Word = &word;
        h->LineIndex = lineIndex;
        h->PageNum = page;
        h->LineNum = line;
        h->LinePos = pos;
        return h;
    }

    // Shows the window for the hit and paints it once.
    void Show(TCustomHitHintWindow &w, const std::any &data)
    {
        // INT_MAX as the maximum width puts no limit on the rectangle's width.
        const QRect r = w.CalcHintRect(INT_MAX, QString::fromUtf8(kContext), data);
        w.ActivateHintData(r.translated(20, 20), QString::fromUtf8(kContext), data);
        m_image = w.grab().toImage();
    }

    // The characters marked on a row, read back through the mark rectangles.
    static int MarkedChars(const TCustomHitHintWindow &w, const QRect &r)
    {
        // The result equals the character count only when every character has the width of 'W'.
        return r.width() / QFontMetrics(w.font()).horizontalAdvance(QLatin1Char('W'));
    }

    TDBItemData m_transcript, m_court, m_summary, m_judgment;
    std::unique_ptr<TSearchTranscript> m_entry;
    QImage m_image;
};

TEST_F(HitHintWindowTest, SplitsContextLinesIntoIndexesLabelsAndTexts)
{
    TSearchHitHintWindow w;
    Show(w, static_cast<const TSearchHit *>(Hit(m_court, 10, 10, 1, 22)));
    EXPECT_EQ(w.LineIndexes(), (QStringList{"8", "9", "10", "11", "12"}));
    EXPECT_EQ(w.Labels(), (QStringList{"9:24", "  25", "10: 1", "    2", "    3"}));
    EXPECT_EQ(w.Texts().at(2), QStringLiteral("Q. By whom? The COURT asked"));
    // The title is the transcript name, the hit's page:line, and the word.
    EXPECT_EQ(w.Title(), QStringLiteral("Abernathy, Wendell - (10:1) court"));
}

TEST_F(HitHintWindowTest, MarksTheWordInTheLinesOwnCapitalisationInInverseColours)
{
    TSearchHitHintWindow w;
    // A hit at position 1 of the first row gives the text column's top-left, which the second mark
    // is measured from.
    Show(w, static_cast<const TSearchHit *>(Hit(m_court, 8, 9, 24, 1)));
    ASSERT_EQ(w.MarkRects().size(), 1u);
    const QRect lineStart = w.MarkRects()[0];
    Show(w, static_cast<const TSearchHit *>(Hit(m_court, 10, 10, 1, 17)));
    ASSERT_EQ(w.MarkRects().size(), 1u);
    const QRect mark = w.MarkRects()[0];
    const QFontMetrics fm(w.font());
    // "COURT" is marked as 5 characters, in the line's own capitals.
    EXPECT_EQ(MarkedChars(w, mark), 5);
    // Row 2 of the text column, after "Q. By whom? The ".
    EXPECT_EQ(mark.top() - lineStart.top(), 2 * fm.height());
    EXPECT_EQ(mark.left() - lineStart.left(), fm.horizontalAdvance(QStringLiteral("Q. By whom? The ")));
    const QColor text = w.palette().color(QPalette::ToolTipText);
    const QColor base = w.palette().color(QPalette::ToolTipBase);
    ASSERT_NE(text, base);
    int ink = 0, all = 0;
    for (int y = mark.top(); y <= mark.bottom(); ++y)
        for (int x = mark.left(); x <= mark.right(); ++x, ++all) {
            const QColor c = m_image.pixelColor(x, y);
            // A pixel counts as ink when its summed channel difference from the text colour is
            // under 40.
            ink +=
                std::abs(c.red() - text.red()) + std::abs(c.green() - text.green()) + std::abs(c.blue() - text.blue()) <
                40;
        }
    // The text colour as background, with the letters in the hint's background colour.
    EXPECT_GT(ink, all / 2);
    EXPECT_LT(ink, all);
}

TEST_F(HitHintWindowTest, PhraseHitIsTitledAndMarkedWithAllItsWordsAcrossLines)
{
    TSearchHit *first = Hit(m_summary, 11, 10, 2, 1);
    // NextWord chains the phrase's second word, which sits on the following line.
    first->NextWord = Hit(m_judgment, 12, 10, 3, 1);
    TSearchHitHintWindow w;
    Show(w, static_cast<const TSearchHit *>(first));
    EXPECT_EQ(w.Title(), QStringLiteral("Abernathy, Wendell - (10:2) summary judgment"));
    ASSERT_EQ(w.MarkRects().size(), 2u);
    // These are the lengths of "summary" (7) and "judgment" (8). Both words start at position 1,
    // so the two marks share a left edge.
    EXPECT_EQ(MarkedChars(w, w.MarkRects()[0]), 7);
    EXPECT_EQ(MarkedChars(w, w.MarkRects()[1]), 8);
    EXPECT_GT(w.MarkRects()[1].top(), w.MarkRects()[0].top());
    EXPECT_EQ(w.MarkRects()[0].left(), w.MarkRects()[1].left());
}

TEST_F(HitHintWindowTest, HitOutsideTheContextLinesIsDrawnWithoutAMark)
{
    TSearchHitHintWindow w;
    // Line index 40 is outside the five context lines (8 to 12).
    Show(w, static_cast<const TSearchHit *>(Hit(m_court, 40, 11, 5, 1)));
    EXPECT_TRUE(w.MarkRects().empty());
    EXPECT_EQ(w.Texts().size(), 5);
}

TEST_F(HitHintWindowTest, WordPaneKindTitlesAndMarksFromItsOwnData)
{
    TWordHitHintWindow w;
    TWordHitHintData d{"Brandvold, Ilse", "summary", 9, 9, 25, 4};
    Show(w, d);
    EXPECT_EQ(w.Title(), QStringLiteral("Brandvold, Ilse - (9:25) summary"));
    ASSERT_EQ(w.MarkRects().size(), 1u);
    EXPECT_EQ(MarkedChars(w, w.MarkRects()[0]), 7);
}

TEST_F(HitHintWindowTest, HintRectFitsTheWidestPartWithTheMargins)
{
    TSearchHitHintWindow w;
    const std::any data = static_cast<const TSearchHit *>(Hit(m_court, 10, 10, 1, 17));
    const QRect r = w.CalcHintRect(INT_MAX, QString::fromUtf8(kContext), data);
    QFont bold = w.font();
    bold.setBold(true);
    const QFontMetrics fm(w.font()), fmBold(bold);
    const int label = fmBold.horizontalAdvance(QStringLiteral("10: 1"));
    const int text = fm.horizontalAdvance(QStringLiteral("Q. Did you go to the court that day?"));
    EXPECT_EQ(r.topLeft(), QPoint(0, 0));
    // The width is the bold label "10: 1", two 'W' widths, the widest text (the first context
    // line) and 6.
    EXPECT_EQ(r.width(), label + fm.horizontalAdvance(QStringLiteral("WW")) + text + 6);
    // The height covers at least a bold title row, five text rows and 2.
    EXPECT_GE(r.height(), fmBold.height() + 5 * fm.height() + 2);
}

TEST_F(HitHintWindowTest, HintIsKeptOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TSearchHitHintWindow w;
    const std::any data = static_cast<const TSearchHit *>(Hit(m_court, 10, 10, 1, 17));
    QRect r = w.CalcHintRect(INT_MAX, QString::fromUtf8(kContext), data);
    // Placed 10 px short of the screen's bottom-right corner, the window is shifted back so its
    // right and bottom edges meet the screen's while its size is kept.
    r.moveTopLeft(screen.bottomRight() - QPoint(10, 10));
    w.ActivateHintData(r, QString::fromUtf8(kContext), data);
    EXPECT_EQ(w.geometry().right(), screen.right());
    EXPECT_EQ(w.geometry().bottom(), screen.bottom());
    EXPECT_EQ(w.geometry().size(), r.size());
}

TEST_F(HitHintWindowTest, HideTimeOutTakesOnlyValuesNotBelowZero)
{
    const int saved = TCustomHitHintWindow::HideTimeOut();
    TCustomHitHintWindow::SetHideTimeOut(3000);
    EXPECT_EQ(TCustomHitHintWindow::HideTimeOut(), 3000);
    // A negative value is ignored and 3000 stays; zero is accepted.
    TCustomHitHintWindow::SetHideTimeOut(-1);
    EXPECT_EQ(TCustomHitHintWindow::HideTimeOut(), 3000);
    TCustomHitHintWindow::SetHideTimeOut(0);
    EXPECT_EQ(TCustomHitHintWindow::HideTimeOut(), 0);
    TCustomHitHintWindow::SetHideTimeOut(saved);
}

// The machinery over a plain widget whose left half holds one hit.
class HitHintControllerTest : public HitHintWindowTest {
protected:
    void SetUp() override
    {
        HitHintWindowTest::SetUp();
        m_hit = Hit(m_court, 10, 10, 1, 17);
        m_control.resize(200, 100);
        m_control.show();
        // The query counts each call, throws when m_fail is set, reports nothing at x of 100 or
        // more, and otherwise reports the whole left half as the cursor rectangle.
        m_controller = new THitHintController(
            &m_control,
            [this](const QPoint &pos, THitHintInfo &info) {
                ++m_asked;
                if (m_fail)
                    throw std::runtime_error("query failed");
                if (pos.x() >= 100)
                    return false;
                info.CursorRect = QRect(0, 0, 100, 100);
                info.HintText = m_text;
                info.Data = static_cast<const TSearchHit *>(m_hit);
                return true;
            },
            [](QWidget *parent) { return new TSearchHitHintWindow(parent); });
    }
    // TearDown sets the hide timeout to 15000 ms after every test, including the one that shortens
    // it.
    void TearDown() override { TCustomHitHintWindow::SetHideTimeOut(15000); }

    QWidget m_control;
    THitHintController *m_controller = nullptr;
    TSearchHit *m_hit = nullptr;
    std::string m_text = kContext;
    bool m_fail = false;
    int m_asked = 0;
};

TEST_F(HitHintControllerTest, WaitsTheLongPauseFirstAndTheShortOneWhileAHintIsUp)
{
    m_controller->MouseMoved(QPoint(10, 10));
    ASSERT_TRUE(m_controller->Waiting());
    // The query is not asked while the controller waits; it runs only when the pending hint is
    // shown.
    EXPECT_EQ(m_controller->PendingPause(), THitHintController::kShowPause);
    EXPECT_EQ(m_asked, 0);
    m_controller->ShowPendingNow();
    ASSERT_TRUE(m_controller->HintShowing());
    EXPECT_EQ(m_controller->Window()->Title(), QStringLiteral("Abernathy, Wendell - (10:1) court"));
    // Moving within the hit keeps the hint without asking again.
    m_controller->MouseMoved(QPoint(50, 60));
    EXPECT_TRUE(m_controller->HintShowing());
    EXPECT_FALSE(m_controller->Waiting());
    // Leaving the hit hides it; the next one comes after the short pause.
    m_controller->MouseMoved(QPoint(150, 10));
    EXPECT_FALSE(m_controller->HintShowing());
    EXPECT_EQ(m_controller->PendingPause(), THitHintController::kReshowPause);
    // Moving within the empty half keeps the short pause. Showing then finds no hit, and with no
    // hint up the next hit waits the long pause again.
    m_controller->MouseMoved(QPoint(160, 10));
    EXPECT_EQ(m_controller->PendingPause(), THitHintController::kReshowPause);
    m_controller->ShowPendingNow();
    EXPECT_FALSE(m_controller->HintShowing());
    m_controller->MouseMoved(QPoint(10, 10));
    EXPECT_EQ(m_controller->PendingPause(), THitHintController::kShowPause);
}

TEST_F(HitHintControllerTest, ShowsAfterThePauseAndHidesAfterTheTimeOut)
{
    // With a 30 ms hide timeout, QTRY lets the real timers show the hint and then hide it.
    TCustomHitHintWindow::SetHideTimeOut(30);
    m_controller->MouseMoved(QPoint(10, 10));
    QTRY_VERIFY_WITH_TIMEOUT(m_controller->HintShowing(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_controller->HintShowing(), 3000);
    EXPECT_EQ(m_asked, 1);
}

TEST_F(HitHintControllerTest, NoHintForEmptyTextOrAFailingQuery)
{
    m_text.clear();
    m_controller->MouseMoved(QPoint(10, 10));
    m_controller->ShowPendingNow();
    EXPECT_FALSE(m_controller->HintShowing());
    m_fail = true;
    m_controller->MouseMoved(QPoint(150, 10));
    m_controller->MouseMoved(QPoint(10, 10));
    m_controller->ShowPendingNow();
    EXPECT_FALSE(m_controller->HintShowing());
    // Both attempts asked the query once each. The empty text and the thrown exception both leave
    // no hint, and the mouse moves alone never ask.
    EXPECT_EQ(m_asked, 2);
}

TEST_F(HitHintControllerTest, KeyAndButtonPressesHideTheHint)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::MouseButtonPress}) {
        // Moving off the hit first makes the next move start a fresh wait.
        m_controller->MouseMoved(QPoint(150, 10));
        m_controller->MouseMoved(QPoint(10, 10));
        m_controller->ShowPendingNow();
        ASSERT_TRUE(m_controller->HintShowing());
        if (type == QEvent::KeyPress)
            QTest::keyClick(&m_control, Qt::Key_Down);
        else
            QTest::mouseClick(&m_control, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_FALSE(m_controller->HintShowing());
    }
}

TEST_F(HitHintControllerTest, Screenshot)
{
    TSearchHit *first = Hit(m_summary, 11, 10, 2, 1);
    first->NextWord = Hit(m_judgment, 12, 10, 3, 1);
    // m_hit is replaced before the move, so the query reports the two-word phrase.
    m_hit = first;
    m_controller->MouseMoved(QPoint(10, 10));
    m_controller->ShowPendingNow();
    ASSERT_TRUE(m_controller->HintShowing());
    const QString dir = QString::fromStdString(test::BuildDir()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(m_controller->Window()->grab().save(dir + "/hit-hint.png"));
}

} // namespace
} // namespace lintara
