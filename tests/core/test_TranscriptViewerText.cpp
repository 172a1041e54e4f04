#include "index/UnitCode_TranscriptViewer.h"
#include "store/UnitCode_IntegerList.h"
#include "store/UnitCode_NotifyLink.h"

#include <gtest/gtest.h>

namespace lintara {
namespace {

// Rows "abc", "" and "de f": positions 0-2 abc, 3-4 break, 5-6 break, 7-10 "de f".
TTranscriptViewerText ThreeRows()
{
    TTranscriptViewerText t;
    t.Load(std::vector<std::string>{"abc", "", "de f"});
    return t;
}

TEST(TranscriptViewerTextTest, PositionsCountTwoPerLineBreak)
{
    TTranscriptViewerText t = ThreeRows();
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.LineStart(0), 0);
    EXPECT_EQ(t.LineStart(1), 5);
    EXPECT_EQ(t.LineStart(2), 7);
    EXPECT_EQ(t.LineEnd(0), 3);
    EXPECT_EQ(t.LineEnd(1), 5);
    EXPECT_EQ(t.LineEnd(2), 11);
    EXPECT_EQ(t.LineStart(3), -1);
    EXPECT_EQ(t.TextLength(), 11);
    // The line break belongs to the row it ends.
    for (auto [pos, row] :
         std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 2}, {11, 2}, {99, 2}})
        EXPECT_EQ(t.LineFromChar(pos), row) << "position " << pos;
    EXPECT_EQ(t.CharAt(3), U'\r');
    EXPECT_EQ(t.CharAt(4), U'\n');
    EXPECT_EQ(t.TextRange(1, 8), "bc\r\n\r\nd");
    // The longest row sent, its line break counted: "abc" + CR LF; the last row has none.
    EXPECT_EQ(t.MaxLineLength(), 5);
}

TEST(TranscriptViewerTextTest, EmptyLastRowBecomesOneBlankAndEmptyListHasNoRows)
{
    TTranscriptViewerText t;
    t.Load(std::vector<std::string>{"ab", ""});
    ASSERT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.RowUtf8(1), " ");
    EXPECT_EQ(t.TextLength(), 5);
    EXPECT_EQ(t.MaxLineLength(), 4);

    t.Load(std::vector<std::string>{});
    EXPECT_EQ(t.RowCount(), 0);
    EXPECT_EQ(t.MaxLineLength(), 0);
    EXPECT_EQ(t.LineFromChar(0), -1);
    int row = 7, col = 7;
    t.CaretPosition(0, row, col);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(t.SelectionRows(0, 0), TRowRange{});
}

TEST(TranscriptViewerTextTest, PositionsCountCharactersNotBytes)
{
    TTranscriptViewerText t;
    t.Load(std::vector<std::string>{"caf\xC3\xA9", "x"});
    EXPECT_EQ(t.RowLength(0), 4);
    EXPECT_EQ(t.LineStart(1), 6);
    EXPECT_EQ(t.TextRange(3, 4), "\xC3\xA9");
}

TEST(TranscriptViewerTextTest, CaretPositionGivesRowAndColumn)
{
    TTranscriptViewerText t = ThreeRows();
    int row = 0, col = 0;
    t.CaretPosition(9, row, col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 2);
    t.CaretPosition(7, row, col);
    EXPECT_EQ(col, 0);
    t.CaretPosition(12, row, col);
    EXPECT_EQ(row, -1);
}

TEST(TranscriptViewerTextTest, SelectionMapsToRows)
{
    TTranscriptViewerText t = ThreeRows();
    struct Case {
        int Start, End;
        TRowRange Rows;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},  // a caret
        {7, 7, {2, 2}},  // a caret at the start of a row maps to that row alone
        {0, 5, {0, 0}},  // ends at the start of row 1: row 1 is not included
        {0, 7, {0, 1}},  // ends at the start of row 2
        {1, 8, {0, 2}},  // one character into row 2
        {8, 1, {0, 2}},  // ends given in either order
        {5, 99, {1, 2}}, // past the end: capped at the last row
    };
    for (const Case &c : cases)
        EXPECT_EQ(t.SelectionRows(c.Start, c.End), c.Rows) << c.Start << ".." << c.End;
}

TEST(TranscriptViewerTextTest, CentringPutsTheSelectionInTheMiddle)
{
    // 21 visible rows, one selected row 100: 10 above it.
    EXPECT_EQ(TTranscriptViewerText::CenteredFirstRow(100, 100, 21), 90);
    // 20 visible: spare 19, 19 div 2 = 9.
    EXPECT_EQ(TTranscriptViewerText::CenteredFirstRow(100, 100, 20), 91);
    // A selection taller than the view starts at its first row.
    EXPECT_EQ(TTranscriptViewerText::CenteredFirstRow(100, 160, 20), 100);
    EXPECT_EQ(TTranscriptViewerText::CenteredFirstRow(2, 2, 20), 0);
    EXPECT_EQ(TTranscriptViewerText::CenteredFirstRow(-1, -1, 0), 0);
}

TEST(TranscriptViewerTextTest, WholeWordsWidenWithinTheRows)
{
    TTranscriptViewerText t;
    // Row 0 at 0, row 1 at 21.
    t.Load(std::vector<std::string>{"The quick brown fox", "jumps over"});
    struct Case {
        int Start, End, WantStart, WantEnd;
    };
    const Case cases[] = {
        {6, 12, 4, 15},   // "ick br" -> "quick brown"
        {4, 9, 4, 9},     // already whole
        {3, 5, 3, 9},     // starts on a blank: stays; the end widens
        {6, 6, 4, 9},     // a caret inside a word selects the word
        {12, 21, 10, 19}, // ends at the start of row 1: stays on row 0
        {17, 23, 16, 26}, // across the line break
    };
    for (const Case &c : cases) {
        int s = c.Start, e = c.End;
        t.WholeWords(s, e);
        EXPECT_EQ(s, c.WantStart) << c.Start << ".." << c.End;
        EXPECT_EQ(e, c.WantEnd) << c.Start << ".." << c.End;
    }
}

TEST(TranscriptViewerTextTest, FindTextHonoursCaseAndWholeWord)
{
    TTranscriptViewerText t;
    // Row 0 at 0 ("Dock docking dock."), row 1 at 20.
    t.Load(std::vector<std::string>{"Dock docking dock.", "the DOCK"});
    struct Case {
        const char *Text;
        bool MatchCase, WholeWord;
        int Start, Want;
    };
    const Case cases[] = {
        {"dock", false, false, 0, 0},   {"dock", true, false, 0, 5},  {"dock", false, true, 1, 13},
        {"dock", true, true, 0, 13},    {"DOCK", true, false, 0, 24}, {"dock", false, false, 14, 24},
        {"dock", false, false, 25, -1}, {"", false, false, 0, -1},    {"k d", false, false, 0, 3},
        {"dock", false, false, 18, 24}, // from inside the line break
    };
    for (const Case &c : cases)
        EXPECT_EQ(t.FindText(c.Text, c.MatchCase, c.WholeWord, c.Start), c.Want)
            << c.Text << " from " << c.Start << (c.MatchCase ? " case" : "") << (c.WholeWord ? " word" : "");
}

// What the keyboard types finds what the PDF printed; the match selects the
// printed characters, however many the folding made of them.
TEST(TranscriptViewerTextTest, FindTextFoldsTypographicCharactersAndSelectsThePrintedMatch)
{
    TTranscriptViewerText t;
    // Row 0 at 0, row 1 at 23.
    t.Load(std::vector<std::string>{"I don’t know the ﬁle…", "“Quoted” liti\u00ADgation ’"});
    struct Case {
        const char *Text;
        bool WholeWord;
        int Start, Want, Length;
    } cases[] = {
        {"don't know", false, 0, 2, 10}, {"DON’T", true, 0, 2, 5},        {"the file...", false, 0, 13, 8},
        {"fi", false, 0, 17, 1},         {"file", true, 0, 17, 3},        {"i", false, 3, 17, 1},
        {"\"quoted\"", false, 0, 23, 8}, {"litigation", true, 0, 32, 11}, {"gation '", false, 27, 37, 8},
        {"don't", false, 3, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " from " + std::to_string(c.Start));
        int length = 0;
        EXPECT_EQ(t.FindText(c.Text, false, c.WholeWord, c.Start, &length), c.Want);
        if (c.Want >= 0) {
            EXPECT_EQ(length, c.Length);
        }
    }
}

TEST(TranscriptViewerTextTest, MarkedLinesAreSizedOnFirstUse)
{
    TMarkedLines m;
    EXPECT_EQ(m.Size(), 0);
    m.EnsureSize(5);
    m.Set(3);
    EXPECT_TRUE(m.Test(3));
    EXPECT_FALSE(m.Test(2));
    m.EnsureSize(9); // already sized: kept
    EXPECT_EQ(m.Size(), 5);
    m.Clear();
    EXPECT_FALSE(m.Test(3));
}

TEST(StringNumberListNotifyTest, ListenersHearOfChangesOnceperBulkUpdate)
{
    TStringNumberList list;
    int heard = 0;
    TNotifyLinkClient client([&](void *sender) {
        EXPECT_EQ(sender, &list);
        ++heard;
    });
    list.Add("before anyone listens");
    list.ChangeLink().AddClient(client);
    list.Add("a");
    list.PutString(0, "b");
    list.Delete(0);
    EXPECT_EQ(heard, 3);
    {
        TListUpdate update(list);
        list.Add("x");
        list.Add("y");
        list.Clear();
        EXPECT_EQ(heard, 3);
    }
    EXPECT_EQ(heard, 4);
    // A copy has the items but not the listeners.
    TStringNumberList copy = list;
    copy.Add("z");
    EXPECT_EQ(heard, 4);
}

} // namespace
} // namespace lintara
