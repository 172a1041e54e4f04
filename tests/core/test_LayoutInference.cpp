// Layout inference on small pages that show one thing each: a filing stamp on
// every page, time stamps before the line numbers, printed page numbers that
// jump, and two pages side by side on a sheet.
#include "import/UnitCode_LayoutInference.h"
#include "platform/UnitCode_StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lintara;

namespace {

// Sheets of `pages` pages of `lines` numbered lines; decorate adds rows per page.
struct TPagePlan {
    TPagePlan(int printed, std::string stamp = {}, bool timeStamps = false)
        : Printed(printed), Stamp(std::move(stamp)), TimeStamps(timeStamps)
    {}
    int Printed; // 0: no page number row
    std::string Stamp;
    bool TimeStamps;
};

std::vector<std::string> Page(const TPagePlan &plan, int lines)
{
    std::vector<std::string> rows;
    if (!plan.Stamp.empty())
        rows.push_back(plan.Stamp);
    if (plan.Printed)
        rows.push_back("                                        " + std::to_string(plan.Printed));
    for (int n = 1; n <= lines; ++n) {
        std::string number = (n < 10 ? " " : "") + std::to_string(n);
        std::string row = plan.TimeStamps ? "10:" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ":15  " : "";
        rows.push_back(row + number + "   Q. Line " + std::to_string(n) + " of page " + std::to_string(plan.Printed) +
                       ".");
    }
    return rows;
}

std::vector<TSheet> Sheets(const std::vector<TPagePlan> &plans, int lines)
{
    std::vector<std::string> all;
    for (size_t i = 0; i < plans.size(); ++i) {
        if (i > 0)
            all.push_back("\f");
        for (std::string &row : Page(plans[i], lines))
            all.push_back(std::move(row));
    }
    return SheetsFromLines(all);
}

} // namespace

TEST(LayoutInference, PrintedNumbersStayWithTheirGapsAndStampsStayOut)
{
    struct TCase {
        const char *what;
        std::vector<TPagePlan> pages;
        std::vector<int> numbers;
        std::vector<std::pair<int, int>> gaps;
    } cases[] = {
        {"an excerpt", {{1}, {5}, {6}, {7}, {23}}, {1, 5, 6, 7, 23}, {{1, 5}, {7, 23}}},
        {"a volume from page 126", {{126}, {127}, {128}}, {126, 127, 128}, {}},
        {"a filing stamp above the number",
         {{12, "Case 1:20-cv-01234-ABC Document 45 Filed 03/04/21 Page 1 of 3 PageID #: 901"},
          {13, "Case 1:20-cv-01234-ABC Document 45 Filed 03/04/21 Page 2 of 3 PageID #: 902"},
          {14, "Case 1:20-cv-01234-ABC Document 45 Filed 03/04/21 Page 3 of 3 PageID #: 903"}},
         {12, 13, 14},
         {}},
        {"time stamps before the line numbers", {{4, "", true}, {5, "", true}, {6, "", true}}, {4, 5, 6}, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        const TInferredLayout layout = InferLayout(Sheets(c.pages, 25));
        EXPECT_EQ(layout.LinesPerPage, 25);
        ASSERT_EQ(layout.Pages.size(), c.numbers.size());
        for (size_t p = 0; p < c.numbers.size(); ++p) {
            const TInferredPage &page = layout.Pages[p];
            EXPECT_EQ(page.PageNumber, c.numbers[p]);
            EXPECT_TRUE(page.Printed);
            ASSERT_EQ(page.Lines.size(), 25u) << "only the numbered lines stay";
            EXPECT_EQ(page.Lines[6].Number, 7);
            EXPECT_EQ(page.Lines[6].Text, "Q. Line 7 of page " + std::to_string(c.numbers[p]) + ".");
        }
        EXPECT_EQ(layout.Gaps, c.gaps);
    }
}

TEST(LayoutInference, PageNumbersDownTheMarginOfAFileWithoutPageBreaksAreNoPagesOfTheirOwn)
{
    // Seven pages in one sheet: their numbers 1 to 7 run down the right margin,
    // as line numbers run down a column, but a page apart.
    std::vector<std::string> rows;
    for (int printed = 1; printed <= 7; ++printed)
        for (std::string &row : Page(TPagePlan(printed), 25))
            rows.push_back(std::move(row));
    const TInferredLayout layout = InferLayout(SheetsFromLines(rows));
    ASSERT_EQ(layout.Pages.size(), 7u);
    for (size_t p = 0; p < 7; ++p) {
        const TInferredPage &page = layout.Pages[p];
        EXPECT_EQ(page.PageNumber, static_cast<int>(p) + 1);
        ASSERT_EQ(page.Lines.size(), 25u);
        EXPECT_EQ(page.Lines[24].Text, "Q. Line 25 of page " + std::to_string(p + 1) + ".");
    }
}

TEST(LayoutInference, PagesSideBySideAreReadAsPagesOfTheirOwn)
{
    // A condensed sheet: pages 1 and 2 on the left, 3 and 4 on the right, each with its number under it.
    std::vector<std::string> rows;
    for (int half = 0; half < 2; ++half) {
        for (int n = 1; n <= 25; ++n) {
            std::string left = (n < 10 ? " " : "") + std::to_string(n) + " Left page " + std::to_string(1 + half) +
                               " line " + std::to_string(n);
            left.resize(50, ' ');
            rows.push_back(left + (n < 10 ? " " : "") + std::to_string(n) + " Right page " + std::to_string(3 + half) +
                           " line " + std::to_string(n));
        }
        std::string numbers(20, ' ');
        numbers += std::to_string(1 + half);
        numbers.resize(70, ' ');
        rows.push_back(numbers + std::to_string(3 + half));
    }
    const TInferredLayout layout = InferLayout(SheetsFromLines(rows));
    ASSERT_EQ(layout.Pages.size(), 4u);
    for (size_t p = 0; p < 4; ++p) {
        const TInferredPage &page = layout.Pages[p];
        EXPECT_EQ(page.PageNumber, static_cast<int>(p) + 1);
        ASSERT_EQ(page.Lines.size(), 25u);
        const std::string side = p < 2 ? "Left" : "Right";
        EXPECT_EQ(page.Lines[24].Text, side + " page " + std::to_string(p + 1) + " line 25");
    }
}

// Between numbered pages, a section's running head above the first line and
// the reporter's name well below the last change from page to page, so no
// repetition marks them; they are still no testimony. A line's overflow right
// under it stays, and so does what stands before the first page (a title).
TEST(LayoutInference, HeadsAndFeetThatChangeStayOutButOverflowStays)
{
    const char *heads[] = {"Direct - Smith", "Cross - Smith", "Redirect - Smith"};
    const char *feet[] = {"Lisa Ames,", "Tom Reyes,", "Ann Cho,"};
    std::vector<std::string> rows;
    for (int p = 0; p < 3; ++p) {
        if (p > 0)
            rows.push_back("\f");
        rows.push_back(std::string("                    ") + heads[p]);
        rows.push_back("                                        " + std::to_string(p + 7));
        for (int n = 1; n <= 25; ++n)
            rows.push_back((n < 10 ? " " : "") + std::to_string(n) + "   A. Line " + std::to_string(n) + ".");
        if (p == 1)
            rows.push_back("     and the rest of line 25.");
        rows.insert(rows.end(), {"", "", "", std::string("                    ") + feet[p]});
    }
    const TInferredLayout layout = InferLayout(SheetsFromLines(rows));
    ASSERT_EQ(layout.Pages.size(), 3u);
    for (size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const TInferredPage &page = layout.Pages[p];
        EXPECT_EQ(page.PageNumber, static_cast<int>(p) + 7);
        const size_t first = p == 0 ? 1 : 0; // the title before the first page
        ASSERT_EQ(page.Lines.size(), first + (p == 1 ? 26u : 25u));
        EXPECT_EQ(page.Lines[first].Text, "A. Line 1.");
        EXPECT_EQ(page.Lines[first + 24].Text, "A. Line 25.");
    }
    EXPECT_EQ(Trim(layout.Pages[0].Lines[0].Text), heads[0]);
    EXPECT_EQ(layout.Pages[1].Lines[25].Text, "and the rest of line 25.");
    EXPECT_EQ(layout.HeaderLines, (std::vector<std::string>{heads[1], heads[2]}));
    EXPECT_EQ(layout.FooterLines, (std::vector<std::string>{feet[0], feet[1], feet[2]}));
}
