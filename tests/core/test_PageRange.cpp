/*
 * Checks that TPageRange reads a typed page list into its normalised text, its first and last
 * page, and which of pages 1 to 12 it includes; also checks that PageListChars keeps only digits,
 * commas and hyphens.
 */
#include "print/UnitCode_PageRange.h"

#include <gtest/gtest.h>

#include <climits>

namespace lintara {
namespace {

// One case: Text is the expected normalised form, and First and Last are the expected bounds, with
// INT_MAX standing for an open end.
struct TRangeCase {
    const char *Input;
    const char *Text;
    int First, Last;
    std::vector<int> Selected; // of pages 1..12
};

TEST(PageRange, TextsBecomeFirstLastAndSelection)
{
    // For example, "-7" opens at page 1, "10-" runs to INT_MAX, "x" keeps no text yet selects
    // every page, and an overflowing number settles at INT_MAX and selects none.
    const std::vector<TRangeCase> cases = {
        {"", "A", 1, INT_MAX, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {" a ", "A", 1, INT_MAX, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"o", "O", 1, INT_MAX, {1, 3, 5, 7, 9, 11}},
        {"E", "E", 1, INT_MAX, {2, 4, 6, 8, 10, 12}},
        {"3, 5 - 7", "3,5-7", 3, 7, {3, 5, 6, 7}},
        {"1,3,5-12", "1,3,5-12", 1, 12, {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"-7", "-7", 1, 7, {1, 2, 3, 4, 5, 6, 7}},
        {"10-", "10-", 10, INT_MAX, {10, 11, 12}},
        {"20-30", "20-30", 20, 30, {}},
        {"9,2", "9,2", 2, 9, {2, 9}},
        {"x", "", 1, INT_MAX, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"99999999999", "99999999999", INT_MAX, INT_MAX, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Input);
        TPageRange r(c.Input);
        EXPECT_EQ(r.Text(), c.Text);
        EXPECT_EQ(r.FirstPage(), c.First);
        EXPECT_EQ(r.LastPage(), c.Last);
        std::vector<int> selected;
        // Only pages 1 to 12 are probed, so a range wholly beyond them, like "20-30", selects
        // nothing.
        for (int p = 1; p <= 12; ++p)
            if (r.Includes(p))
                selected.push_back(p);
        EXPECT_EQ(selected, c.Selected);
    }
}

TEST(PageRange, PagesEditKeepsOnlyDigitsCommasAndHyphens)
{
    EXPECT_EQ(PageListChars(" 3, 5 - 7;x"), "3,5-7");
    EXPECT_EQ(PageListChars("abc"), "");
}

} // namespace
} // namespace lintara
