// A PDF's pages as sheets of positioned words: rows hold together when the
// text flow splits them or prints a line number off the baseline, and small
// type never glues two rows. The PDFs are drawn here word by word, at the
// positions each case needs.
#include "tests/ui/UiTestMain.h"

#include "import/UnitCode_LayoutSheet.h"
#include "platform/UnitCode_PdfText.h"
#include "tests/support/TestSupport.h"

#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace lintara {
namespace {

using test::TTempDir;

// Text drawn at a baseline, in points from the page's top left corner.
struct TDrawn {
    double X = 0, Baseline = 0;
    int Size = 12; // points
    const char *Text = "";
};

// Letter-size pages, each holding the texts given for it.
std::vector<TSheet> SheetsOf(const std::vector<std::vector<TDrawn>> &pages, const TTempDir &dir)
{
    const std::string file = dir.File("drawn.pdf");
    {
        QPdfWriter writer(QString::fromStdString(file));
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (size_t p = 0; p < pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            for (const TDrawn &d : pages[p]) {
                painter.setFont(QFont(QStringLiteral("Courier New"), d.Size));
                painter.drawText(QPointF(d.X, d.Baseline), QString::fromUtf8(d.Text));
            }
        }
    }
    return SheetsFromPdf(ReadPdfWords(test::ReadFile(file)));
}

// A row's words, one blank apart.
std::string Joined(const TSheetRow &row)
{
    std::string text;
    for (const TSheetWord &word : row.Words)
        text += (text.empty() ? "" : " ") + word.Text;
    return text;
}

std::vector<std::string> RowTexts(const TSheet &sheet)
{
    std::vector<std::string> texts;
    for (const TSheetRow &row : sheet.Rows)
        texts.push_back(Joined(row));
    return texts;
}

// Numbered text rows every 24 points from baseline 100 + y: the numbers at
// x + 50 (moved down by numberShift), the text at x + 90.
std::vector<TDrawn> NumberedRows(int count, double numberShift = 0, double x = 0, double y = 0)
{
    static const char *kNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    static const char *kTexts[] = {"Q. Where were you?", "A. At home.", "Q. Alone?", "A. Yes.", "Q. All night?"};
    std::vector<TDrawn> drawn;
    for (int i = 0; i < count; ++i) {
        drawn.push_back({x + 50, y + 100 + 24.0 * i + numberShift, 12, kNumbers[i]});
        drawn.push_back({x + 90, y + 100 + 24.0 * i, 12, kTexts[i % 5]});
    }
    return drawn;
}

TEST(PdfSheets, RowsHoldTogetherAndSmallTypeStaysApart)
{
    TTempDir dir;
    auto with = [](std::vector<TDrawn> a, const std::vector<TDrawn> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char *Name;
        std::vector<TDrawn> Page;
        std::vector<std::string> Rows;
    } cases[] = {
        {"line numbers on their rows' baselines",
         NumberedRows(3),
         {"1 Q. Where were you?", "2 A. At home.", "3 Q. Alone?"}},
        // A quarter and nearly three quarters of a type size off: the boxes
        // overlap, the first mostly, the others less than half.
        {"line numbers a little low", NumberedRows(3, 3), {"1 Q. Where were you?", "2 A. At home.", "3 Q. Alone?"}},
        {"line numbers lower still", NumberedRows(3, 8.5), {"1 Q. Where were you?", "2 A. At home.", "3 Q. Alone?"}},
        {"line numbers a little high", NumberedRows(3, -8.5), {"1 Q. Where were you?", "2 A. At home.", "3 Q. Alone?"}},
        // One row in two runs whose baselines differ by a point and a half.
        {"a row split in two runs",
         {{50, 100, 12, "4"},
          {90, 100, 12, "Q. And then"},
          {200, 101.5, 12, "what happened?"},
          {50, 124, 12, "5"},
          {90, 124, 12, "A. Nothing."}},
         {"4 Q. And then what happened?", "5 A. Nothing."}},
        // Small type between two rows, overlapping both: a row of its own.
        {"a small stamp between two rows",
         with(NumberedRows(2), {{300, 112, 6, "RECEIVED"}}),
         {"1 Q. Where were you?", "RECEIVED", "2 A. At home."}},
        {"a stamp in small type above the page",
         with({{40, 30, 6, "Case 1:19-cv-01234 Document 56 Filed 03/04/20 Page 3 of 90"}}, NumberedRows(2)),
         {"Case 1:19-cv-01234 Document 56 Filed 03/04/20 Page 3 of 90", "1 Q. Where were you?", "2 A. At home."}},
        // A footnote mark raised to the top of its row.
        {"a superscript", with(NumberedRows(2), {{240, 96, 6, "7"}}), {"1 Q. Where were you? 7", "2 A. At home."}},
        // Two transcript pages side by side, the right one's rows two points lower.
        {"two pages side by side",
         with(NumberedRows(3), NumberedRows(3, 0, 300, 2)),
         {"1 Q. Where were you? 1 Q. Where were you?", "2 A. At home. 2 A. At home.", "3 Q. Alone? 3 Q. Alone?"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto sheets = SheetsOf({c.Page}, dir);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(RowTexts(sheets[0]), c.Rows);
        for (size_t r = 1; r < sheets[0].Rows.size(); ++r)
            EXPECT_LT(sheets[0].Rows[r - 1].Y, sheets[0].Rows[r].Y);
    }
}

TEST(PdfSheets, RowsStandOnTheDocumentsLineAndColumnGrid)
{
    TTempDir dir;
    // Page 2 has no row 2: its row 3 still stands two lines below row 1, and a
    // line number printed low does not move its row.
    std::vector<TDrawn> second = NumberedRows(3, 5);
    second.erase(second.begin() + 2, second.begin() + 4);
    const auto sheets = SheetsOf({NumberedRows(5), second, {}}, dir);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[1].SourcePage, 2);
    EXPECT_TRUE(sheets[2].Rows.empty());
    const TSheet &first = sheets[0];
    ASSERT_EQ(first.Rows.size(), 5u);
    for (size_t r = 1; r < first.Rows.size(); ++r)
        EXPECT_NEAR(first.Rows[r].Y - first.Rows[r - 1].Y, 1.0, 0.01) << "row " << r;
    ASSERT_EQ(sheets[1].Rows.size(), 2u);
    EXPECT_NEAR(sheets[1].Rows[0].Y, first.Rows[0].Y, 0.01);
    EXPECT_NEAR(sheets[1].Rows[1].Y, first.Rows[2].Y, 0.01);

    // Columns are glyph widths from the page's left edge: the text at x 90
    // stands 40 points, of 0.6 em of 12 points each, right of the number at x 50.
    const TSheetRow &row = first.Rows[0];
    ASSERT_GE(row.Words.size(), 2u);
    EXPECT_NEAR(row.Words[1].Left - row.Words[0].Left, 40 / 7.2, 0.3);
    EXPECT_NEAR(row.Words[0].Left, 50 / 7.2, 0.3);
    EXPECT_DOUBLE_EQ(first.Width, row.Words.back().Right);
}

// A page of a court's own transcript (the Supreme Court of the United States,
// No. 15-674, oral argument of April 18, 2016, page 3, cut out of the published
// file): a small-type notice above the page number, line numbers 1 to 25 in
// the margin, blank space between words that fills the row.
TEST(PdfSheets, ACourtsTranscriptPageHasItsNumberedRows)
{
    const auto sheets =
        SheetsFromPdf(ReadPdfWords(test::ReadFile(test::FixturePath("import/scotus_15-674_page3.pdf"))));
    ASSERT_EQ(sheets.size(), 1u);
    const std::vector<std::string> rows = RowTexts(sheets[0]);
    std::vector<const TSheetRow *> numbered;
    for (const TSheetRow &row : sheets[0].Rows)
        if (row.Words.front().Text == std::to_string(numbered.size() + 1))
            numbered.push_back(&row);
    ASSERT_EQ(numbered.size(), 25u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows.front(), "Official \u00AD Subject to Final Review");
    EXPECT_EQ(Joined(*numbered[3]), "4 first this morning in Case No. 15\u00AD674, United States v.");
    for (size_t n = 1; n < numbered.size(); ++n)
        EXPECT_NEAR(numbered[n]->Y - numbered[n - 1]->Y, 1.0, 0.1) << "line " << n + 1;
}

} // namespace
} // namespace lintara
