#include "platform/UnitCode_StringUtils.h"

#include <gtest/gtest.h>

using namespace lintara;

TEST(StringUtils, CaseFoldingTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(CompareTextAscii("Court", "court"), 0);
    EXPECT_LT(CompareTextAscii("abc", "abd"), 0);
    // Bytes outside a-z compare by value: an accented letter is never equal to its capital.
    EXPECT_NE(CompareTextAscii("\xC3\xA9", "\xC3\x89"), 0);
    EXPECT_EQ(LowerCaseAscii("ABC\xC3\x89"), "abc\xC3\x89");
}

TEST(StringUtils, FormatsAndTrims)
{
    EXPECT_EQ(FormatStr("Error #%d.", 3045), "Error #3045.");
    EXPECT_EQ(FormatNumberGrouped(1234567), "1,234,567");
    EXPECT_EQ(FormatNumberGrouped(-1000), "-1,000");
    EXPECT_EQ(FormatNumberGrouped(999), "999");
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
}

TEST(StringUtils, CollapseBlanksMakesEachRunOneBlank)
{
    EXPECT_EQ(CollapseBlanks("  Q.\t  Did   you see it?  "), "Q. Did you see it?");
    EXPECT_EQ(CollapseBlanks(" \t "), "");
    EXPECT_EQ(CollapseBlanks("one"), "one");
}

TEST(StringUtils, PositiveMedianFallsBackWhenThereIsNone)
{
    EXPECT_EQ(PositiveMedian({3, 1, 2}, 9), 2);
    EXPECT_EQ(PositiveMedian({1, 4}, 9), 4) << "the upper of an even count";
    EXPECT_EQ(PositiveMedian({}, 9), 9);
    EXPECT_EQ(PositiveMedian({0, 0, 1}, 9), 9) << "not above 0";
}
