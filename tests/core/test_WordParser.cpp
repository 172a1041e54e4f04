#include "index/UnitCode_LineEdges.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "index/UnitCode_WordParser.h"
#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_TypographicFolding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lintara;

namespace {

struct TTokenCase {
    std::string Line;
    std::vector<TParsedWord> Words;
};

std::string Show(const std::vector<TParsedWord> &words)
{
    std::string s;
    for (const auto &w : words)
        s += "[" + w.Text + "@" + std::to_string(w.Column) + "]";
    return s;
}

} // namespace

TEST(WordParser, CutsLinesAsTheRulesSay)
{
    const std::vector<TTokenCase> cases = {
        // Periods: kept inside and, once the word holds one, at its end.
        {"U.S.A. went", {{"u.s.a.", 1}, {"went", 8}}},
        {"3.5 miles", {{"3.5", 1}, {"miles", 5}}},
        {"the end. Next", {{"the", 1}, {"end", 5}, {"next", 10}}},
        {"ends... here", {{"ends", 1}, {"here", 9}}},
        {"e.g., this", {{"e.g.", 1}, {"this", 7}}},
        {"was 3.5.", {{"was", 1}, {"3.5.", 5}}},
        // Apostrophes: inside a word only; trailing ones go.
        {"don't", {{"don't", 1}}},
        {"'Tis the witnesses' day", {{"tis", 2}, {"the", 6}, {"witnesses", 10}, {"day", 21}}},
        {"rock'n'roll", {{"rock'n'roll", 1}}},
        {"\"Quoted.\"", {{"quoted", 2}}},
        // Hyphen separates; an ampersand may start a word but not continue one.
        {"well-known", {{"well", 1}, {"known", 6}}},
        {"A&B", {{"a", 1}, {"&b", 2}}},
        {"AT&T", {{"at", 1}, {"&t", 3}}},
        // Windows-1252 letters and symbols, lower-cased; columns count characters.
        {"Café ÉTÉ", {{"café", 1}, {"été", 6}}},
        {"ŠKODA ŒUVRE Ÿ Ž", {{"škoda", 1}, {"œuvre", 7}, {"ÿ", 13}, {"ž", 15}}},
        {"¿Qué? £100 ±5 ½", {{"¿qué", 1}, {"£100", 7}, {"±5", 12}}},
        {"the witness’s oath", {{"the", 1}, {"witness's", 5}, {"oath", 15}}},
        // A character with a Windows-1252 code is classed by it: ƒ and the dashes separate.
        {"aƒb x–y p—q", {{"a", 1}, {"b", 3}, {"x", 5}, {"y", 7}, {"p", 9}, {"q", 11}}},
        // Beyond Windows-1252: letters and digits are word characters, the rest separates.
        {"МОСКВА 2024", {{"москва", 1}, {"2024", 8}}},
        {"日本語 text", {{"日本語", 1}, {"text", 5}}},
        {"a→b αΒγ", {{"a", 1}, {"b", 3}, {"αβγ", 5}}},
        // No words.
        {"", {}},
        {"... -- ' \" ,;", {}},
        // A byte that is not UTF-8 separates words and counts as one column.
        {"ab\xFF"
         "cd",
         {{"ab", 1}, {"cd", 4}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Show(ParseWords(c.Line)), Show(c.Words)) << c.Line;
}

// Typographic characters fold to what a keyboard types, while columns count
// the characters of the line as printed; a hit on the word covers its printed length.
TEST(WordParser, TypographicCharactersFoldAndColumnsStayOnThePrintedLine)
{
    struct TPrinted {
        std::string Text;
        int Column, Length;
    };
    const std::vector<std::pair<std::string, std::vector<TPrinted>>> cases = {
        {"I don’t know", {{"i", 1, 1}, {"don't", 3, 5}, {"know", 9, 4}}},
        {"‘Tis the witnesses’ day", {{"tis", 2, 3}, {"the", 6, 3}, {"witnesses", 10, 9}, {"day", 21, 3}}},
        {"“Quoted” „low‟", {{"quoted", 2, 6}, {"low", 11, 3}}},
        {"the ﬁle on the ﬂoor, ﬃx",
         {{"the", 1, 3}, {"file", 5, 3}, {"on", 9, 2}, {"the", 12, 3}, {"floor", 16, 4}, {"ffix", 22, 2}}},
        // Soft hyphens and zero-width characters join; special spaces and dashes separate.
        {"liti\u00ADgation \u200Bzero\u200Dwidth", {{"litigation", 1, 11}, {"zerowidth", 14, 10}}},
        {"a\u00A0b\u2009c\u202Fd 1\u22122",
         {{"a", 1, 1}, {"b", 3, 1}, {"c", 5, 1}, {"d", 7, 1}, {"1", 9, 1}, {"2", 11, 1}}},
        {"wait…what U.S.A… end’", {{"wait", 1, 4}, {"what", 6, 4}, {"u.s.a...", 11, 6}, {"end", 18, 3}}},
    };
    for (const auto &[line, want] : cases) {
        SCOPED_TRACE(line);
        const std::vector<TParsedWord> words = ParseWords(line);
        ASSERT_EQ(words.size(), want.size());
        for (size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].Text, want[i].Text);
            EXPECT_EQ(words[i].Column, want[i].Column) << want[i].Text;
            EXPECT_EQ(PrintedLength(line, words[i].Column, static_cast<int>(Utf8Length(words[i].Text))), want[i].Length)
                << want[i].Text;
        }
    }
    EXPECT_EQ(PrintedLength("the ﬁle", 6, 9), 2) << "stops at the end of the line";
    EXPECT_EQ(PrintedLength("the", 9, 3), 0);
    // The viewer's word breaks class a character as what it folds to.
    EXPECT_EQ(WordCharClass(U'’'), WordCharClass(U'\''));
    EXPECT_EQ(WordCharClass(U'ﬁ'), WordCharClass(U'f'));
    EXPECT_EQ(WordCharClass(0xAD), kWordCharInner);
    EXPECT_EQ(WordCharClass(0xA0), 0);
    EXPECT_EQ(FoldWord("DON’T ﬁle"), "don't file");
}

TEST(WordParser, LowerCaseIsIndependentOfTheUsersLocale)
{
    EXPECT_EQ(LowerCaseWord("ÉCLAIR Šárka ŒIL Ÿvonne İ"), "éclair šárka œil ÿvonne i");
    EXPECT_EQ(LowerCaseWord("ABC-xyz 123"), "abc-xyz 123");
}

// Where a line holds ignored words around its indexed ones: what tells the
// search that words at consecutive positions across lines are side by side.
TEST(TranscriptIndexer, EachLineNotesIgnoredWordsAtItsEdges)
{
    TTranscriptIndexer indexer;
    indexer.SetIgnoreWords({"the", "of"});
    const struct {
        const char *Line;
        std::uint8_t Edges;
    } cases[] = {
        {"court judge", 0},
        {"The court", kIgnoredAtStart},
        {"court of", kIgnoredAtEnd},
        {"of the court of appeals", kIgnoredAtStart},
        {"the of", kIgnoredAtStart | kIgnoredAtEnd},
        {"  -- 12 --", 0},
        {"", 0},
    };
    int counter = 0;
    for (const auto &c : cases) {
        indexer.ExtractWords(c.Line, 1, counter);
        EXPECT_EQ(indexer.LastLineEdges(), c.Edges) << c.Line;
    }
}

TEST(TranscriptIndexer, IgnoredWordsAreLeftOutAndDoNotAdvanceTheCounter)
{
    TTranscriptIndexer indexer;
    indexer.SetIgnoreWords({"the", "dont", "Über"});
    EXPECT_TRUE(indexer.IsIgnoredWord("the"));
    EXPECT_TRUE(indexer.IsIgnoredWord("don't"));
    EXPECT_TRUE(indexer.IsIgnoredWord("über"));
    EXPECT_FALSE(indexer.IsIgnoredWord("o'the"));
    EXPECT_FALSE(indexer.IsIgnoredWord("they"));

    int counter = 7;
    indexer.ExtractWords("The THE don't don’t", 100, counter);
    EXPECT_EQ(counter, 7);
    EXPECT_EQ(indexer.WordDataList().Count(), 0);

    indexer.ExtractWords("the Witness said", 101, counter);
    EXPECT_EQ(counter, 9);
    const TWordDataList &list = indexer.WordDataList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.WordText(0), "witness");
    EXPECT_EQ(list.Items(0).WordPos, 7);
    EXPECT_EQ(list.Items(0).LinePos, 5);
    EXPECT_EQ(list.Items(0).TranscriptLineID, 101);
    EXPECT_EQ(list.WordText(1), "said");
    EXPECT_EQ(list.Items(1).WordPos, 8);
}

TEST(TranscriptIndexer, LongWordsAreCutToThirtyCharactersAndCaseVariantsAreOneWord)
{
    TTranscriptIndexer indexer;
    int counter = 0;
    const std::string longWord(40, 'x');
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += "É";
    indexer.ExtractWords(longWord + " " + accented + " Éclair éCLAIR ÉCLAIR", 1, counter);
    const TWordDataList &list = indexer.WordDataList();
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.WordText(0), std::string(30, 'x'));
    std::string cut;
    for (int i = 0; i < 30; ++i)
        cut += "é";
    EXPECT_EQ(list.WordText(1), cut);
    EXPECT_EQ(list.Items(1).LinePos, 42);
    EXPECT_EQ(list.WordCount(), 3);
    EXPECT_EQ(list.Items(2).WordNo, list.Items(3).WordNo);
    EXPECT_EQ(list.Items(3).WordNo, list.Items(4).WordNo);
}

TEST(TranscriptIndexer, SortOrdersByWordThenLineAndPositionAsTheIndexKey)
{
    TWordDataList list;
    list.Add("beta", 10, 0, 1);
    list.Add("alpha", 10, 1, 6);
    list.Add("beta", 12, 3, 1);
    list.Add("alpha", 12, 2, 1);
    list.Add("alpha", 12, 5, 9);
    list.Sort();
    std::vector<std::string> got;
    got.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        got.push_back(std::string(list.WordText(i))
                          .append(":")
                          .append(std::to_string(list.Items(i).TranscriptLineID))
                          .append(":")
                          .append(std::to_string(list.Items(i).WordPos)));
    EXPECT_EQ(got, (std::vector<std::string>{"alpha:10:1", "alpha:12:2", "alpha:12:5", "beta:10:0", "beta:12:3"}));
    // The indexer's word numbers stay right after the list renumbers them.
    EXPECT_EQ(list.WordNoOf("alpha"), list.Items(0).WordNo);
    EXPECT_EQ(list.WordNoOf("beta"), list.Items(3).WordNo);
}
