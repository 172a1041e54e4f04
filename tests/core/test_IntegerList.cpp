/*
 * Tests the integer list containers: how TIntegerList picks a typical value, how its sorted mode
 * treats duplicates and refuses Put, how TStringNumberList orders by text and then number, and how
 * TIntegerStringList stores numbers, reads non-numeric entries as -1 and parses with TryStrToInt.
 */
#include "platform/UnitCode_Exceptions.h"
#include "store/UnitCode_IntegerList.h"

#include <gtest/gtest.h>

using namespace lintara;

TEST(IntegerList, TypicalValuePicksModeMedianOrMean)
{
    // Each case pairs a list with the value TypicalValue should return. For the mean cases, 550 /
    // 10 gives 55, and -115 / 10 gives -11.5, which becomes -11.
    struct {
        TIntegerList values;
        int expected;
    } cases[] = {
        {{}, 0},
        {{1, 1, 1, 2, 9}, 1},                                   // mode covers 60 %
        {{1, 2, 3, 4, 100}, 3},                                 // 20 % each: median
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 55},        // 10 % each: mean
        {{4, 1, 3, 2}, 3},                                      // even count: the upper middle value
        {{-7, -8, -9, -10, -11, -12, -13, -14, -15, -16}, -11}, // mean truncates toward zero
    };
    for (auto &c : cases)
        EXPECT_EQ(c.values.TypicalValue(), c.expected) << c.values.CommaText();
}

TEST(IntegerList, SortedListHonoursDuplicatesAndRefusesPut)
{
    TIntegerList list{5, 3, 9};
    int changes = 0;
    list.OnChange = [&](TIntegerList &) { ++changes; };
    // Turning sorting on reorders the existing values. OnChange counts every change and is checked
    // to be above zero at the end.
    list.SetSorted(true);
    EXPECT_EQ(list.CommaText(), "3,5,9");

    EXPECT_EQ(list.Add(5), 1); // ignored duplicate: the index of the one there
    EXPECT_EQ(list.Count(), 3);
    // Add on a sorted list returns the insertion index: 4 goes between 3 and 5, at index 1.
    EXPECT_EQ(list.Add(4), 1);
    EXPECT_EQ(list.CommaText(), "3,4,5,9");

    // dupError throws on a duplicate, and Put is refused on any sorted list. After both, the
    // contents are still 3,4,5,9.
    list.Duplicates = TDuplicates::dupError;
    try {
        list.Add(9);
        FAIL() << "duplicate accepted";
    } catch (const EListError &e) {
        EXPECT_STREQ(e.what(), "Integer list does not allow duplicates");
    }
    try {
        list.Put(0, 1);
        FAIL() << "Put on a sorted list";
    } catch (const EListError &e) {
        EXPECT_STREQ(e.what(), "Operation not allowed on sorted list");
    }
    EXPECT_EQ(list.CommaText(), "3,4,5,9");

    // With dupAccept the list becomes 3,4,5,5,5,9, and Find lands on index 2.
    list.Duplicates = TDuplicates::dupAccept;
    list.Add(5);
    list.Add(5);
    int index = -1;
    ASSERT_TRUE(list.Find(5, index));
    EXPECT_EQ(index, 2); // the first of the equal values
    EXPECT_GT(changes, 0);

    EXPECT_EQ(TIntegerList{}.CommaText(), "");
}

TEST(StringNumberList, SortsByTextThenNumberAndFindsNumber)
{
    TStringNumberList list;
    list.AddNumber("beta", 2);
    list.AddNumber("Alpha", 7);
    list.AddNumber("alpha", 3);
    list.AddNumber("beta", 1);
    // Sort compares text without regard to case, so "alpha" 3 and "Alpha" 7 tie and their numbers
    // decide the order. The two betas follow, ordered 1 then 2.
    list.Sort();
    EXPECT_EQ(list.Numbers(0), 3);
    EXPECT_EQ(list.Numbers(1), 7);
    EXPECT_EQ(list.Strings(2), "beta");
    EXPECT_EQ(list.Numbers(2), 1);

    int index = -1;
    // FindNumber matches text without regard to case and needs the number to match as well.
    EXPECT_TRUE(list.FindNumber("ALPHA", 7, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.FindNumber("alpha", 5, index));
    EXPECT_FALSE(list.FindNumber("gamma", 1, index));

    // Passing false sorts by number in descending order.
    list.SortByNumber(false);
    EXPECT_EQ(list.Numbers(0), 7);
    EXPECT_EQ(list.Numbers(3), 1);
}

TEST(IntegerStringList, StoresNumbersAndReadsNonNumbersAsDefault)
{
    TIntegerStringList list;
    list.Add("12");
    list.Add("x");
    list.AddNumberObject(4, 99);
    EXPECT_EQ(list.Strings(1), "-1");
    EXPECT_EQ(list.IndexOfNumber(4), 2);
    EXPECT_EQ(list.Objects(2), 99);
    // Once sorted, the numbers run -1, 4, 12, so 12 sits at index 2.
    list.SetSorted(true);
    int index = -1;
    EXPECT_TRUE(list.FindNumber(12, index));
    EXPECT_EQ(index, 2);
    // A descending sort by object puts 4, whose object is 99, first.
    list.SortByObject(false);
    EXPECT_EQ(list.Numbers(0), 4);

    int v = 0;
    // A leading space and an out-of-range value are both rejected.
    EXPECT_FALSE(TryStrToInt(" 1", v));
    EXPECT_FALSE(TryStrToInt("99999999999", v));
    EXPECT_TRUE(TryStrToInt("-26", v));
    EXPECT_EQ(v, -26);
}
