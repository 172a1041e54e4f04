// Layout inference on small pages that show one thing each: a filing stamp on
// every page, time stamps before the line numbers, printed page numbers that
// jump, and two pages side by side on a sheet.
#include "import/UnitCode_LayoutInference.h"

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
