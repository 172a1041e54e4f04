// "Within N words": the merge of word positions, then the search on a small
// imported and indexed transcript whose answers are counted by hand.
#include "import/UnitCode_ImportTranscripts.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_Proximity.h"
#include "search/UnitCode_Search.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

using namespace lintara;
using namespace lintara::test;

namespace {

TEST(NearOccurrences, EachOccurrenceNeedsEveryOtherWordWithinTheDistance)
{
    struct TCase {
        const char *Name;
        std::vector<std::vector<int>> Positions;
        std::vector<int> Counts;
        int Distance;
        std::vector<std::vector<int>> Expected;
    };
    const TCase cases[] = {
        {"adjacent", {{0, 6}, {1, 3}}, {1, 1}, 1, {{0}, {1}}},
        {"the distance is inclusive", {{0, 6}, {1, 3}}, {1, 1}, 3, {{0, 6}, {1, 3}}},
        {"either side", {{10}, {7, 13}}, {1, 1}, 3, {{10}, {7, 13}}},
        {"a word near itself", {{31, 33, 40}}, {2}, 2, {{31, 33}}},
        {"a word near itself, too far", {{31, 33}}, {2}, 1, {{}}},
        {"three words: each needs both others", {{0, 28}, {1, 29}, {2, 27, 30}}, {1, 1, 1}, 1, {{28}, {1, 29}, {}}},
        {"a word missing", {{0, 1}, {}}, {1, 1}, 5, {{}, {}}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(NearOccurrences(c.Positions, c.Counts, c.Distance), c.Expected) << c.Name;
}

TEST(NearOccurrences, DistanceAndWordCountAreChecked)
{
    for (const char *text : {"1", "5", "100", " 7 "})
        EXPECT_NO_THROW(ParseNearDistance(text)) << text;
    for (const char *text : {"0", "101", "", "five", "-3", "2.5", "1000"}) {
        try {
            ParseNearDistance(text);
            ADD_FAILURE() << text;
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), SNearDistanceRange);
        }
    }
    EXPECT_THROW(CheckNearCriterion(1, 5), Exception);
    EXPECT_THROW(CheckNearCriterion(5, 5), Exception);
    EXPECT_THROW(CheckNearCriterion(2, 0), Exception);
    EXPECT_NO_THROW(CheckNearCriterion(4, 100));
    EXPECT_EQ(DescribeNear({"truck", "driver"}, 5), "truck within 5 words of driver");
    EXPECT_EQ(DescribeNear({"truck", "driver", "pad"}, 1), "truck within 1 word of driver, pad");
}

// Two pages of 25 lines in the Amicus layout. The printed words that matter,
// each with its count from the first (counted by hand; "a" and "the" are on
// the ignore list, and count as every printed word does):
//   1:1 truck 0, driver 1     1:2 pad 2     1:3 a 3, driver 4, pad 5, pad 6, truck 7
//   1:4..1:24 pad 8..28       1:25 truck 29
//   2:1 the 30, the 31, driver 32     2:2 pad 33    2:3 accident 34, pad 35, accident 36
class ProximitySearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        ASSERT_TRUE(dm.CreateCase(m_caseFile));
        std::string text;
        for (int page = 1; page <= 2; ++page) {
            text += FormatStr("%04d\r\n", page);
            for (int line = 1; line <= 25; ++line) {
                std::string words = "pad";
                if (page == 1 && line == 1)
                    words = "Truck driver.";
                else if (page == 1 && line == 3)
                    words = "A driver, pad pad truck.";
                else if (page == 1 && line == 25)
                    words = "truck";
                else if (page == 2 && line == 1)
                    words = "the the driver";
                else if (page == 2 && line == 3)
                    words = "accident pad accident";
                text += FormatStr("%2d   %s\r\n", line, words.c_str());
            }
        }
        const std::string file = m_dir.File("Proximity.txt");
        WriteFile(file, text);
        m_dialogs.QueuePreviewAnswer(true, true);
        ASSERT_GT(ImportTranscripts(dm, {file}), 0);
        ASSERT_EQ(dm.SelectInteger("Select Count(*) From WordList Where WordText In ('a', 'the')"), 0)
            << "the positions above take 'a' and 'the' as ignored words";
    }

    std::vector<int> IDs(const std::vector<std::string> &words)
    {
        TWordList &list = dm.WordList();
        if (list.NeedsRefresh())
            list.Load();
        std::vector<int> ids;
        for (const std::string &w : words) {
            int index = 0;
            EXPECT_TRUE(list.FindText(w, index)) << w;
            ids.push_back(list.IDs(index));
        }
        return ids;
    }

    // The hits as "page:line word", in order, and the preview's total.
    std::vector<std::string> Hits(const TSearchCriteria &criteria, int *previewTotal = nullptr)
    {
        TIndexSearch &search = dm.IndexSearch();
        search.LoadCriteria(criteria);
        search.Search();
        if (previewTotal) {
            *previewTotal = 0;
            for (const auto &c : search.Preview().Counts())
                *previewTotal += c.HitCount;
        }
        return Listed();
    }

    // The hits of the search as it stands, as "page:line word" (with the
    // transcript's name when there are several).
    std::vector<std::string> Listed(bool named = false)
    {
        std::vector<std::string> hits;
        TSearchTranscriptList &results = dm.IndexSearch().Results();
        for (int i = 0; i < results.Count(); ++i)
            for (const TSearchHit *h = results.Items(i)->FirstHit; h; h = h->NextHit)
                for (const TSearchHit *w = h; w; w = w->NextWord)
                    hits.push_back((named ? results.Items(i)->Transcript->Text + " " : std::string()) +
                                   FormatStr("%d:%d %s", w->PageNum, w->LineNum, w->Word->Text.c_str()));
        return hits;
    }

    std::vector<std::string> Near(const std::vector<std::string> &words, int distance, int *previewTotal = nullptr)
    {
        TSearchCriteria c;
        c.NearWords = IDs(words);
        c.NearDistance = distance;
        return Hits(c, previewTotal);
    }

    TTempDir m_dir;
    std::string m_caseFile = m_dir.File("near.ln2");
    TScriptedUserInterface m_ui;
    TScriptedImportDialogs m_dialogs{m_ui};
    TDataModule_Lintara dm;
};

TEST_F(ProximitySearch, HandCountedAnswers)
{
    struct TCase {
        std::vector<std::string> Words;
        int Distance;
        std::vector<std::string> Hits;
    };
    const TCase cases[] = {
        // Across the page break 1:25 truck and 2:1 driver are three words apart: the ignored
        // "the the" between them counts, as it does for a reader.
        {{"truck", "driver"}, 1, {"1:1 truck", "1:1 driver"}},
        {{"truck", "driver"}, 2, {"1:1 truck", "1:1 driver"}},
        {{"truck", "driver"}, 3, {"1:1 truck", "1:1 driver", "1:3 driver", "1:3 truck", "1:25 truck", "2:1 driver"}},
        {{"driver", "truck"}, 3, {"1:1 truck", "1:1 driver", "1:3 driver", "1:3 truck", "1:25 truck", "2:1 driver"}},
        // Each needs both others within 1: truck 0 has no pad beside it, pad 2 no truck.
        {{"truck", "driver", "pad"}, 1, {"1:1 driver"}},
        {{"truck", "driver", "pad"}, 2, {"1:1 truck", "1:1 driver", "1:2 pad", "1:3 pad", "1:3 pad"}},
        // A word near itself.
        {{"accident", "accident"}, 2, {"2:3 accident", "2:3 accident"}},
        {{"accident", "accident"}, 1, {}},
    };
    for (const TCase &c : cases) {
        int total = -1;
        EXPECT_EQ(Near(c.Words, c.Distance, &total), c.Hits) << c.Words.front() << " within " << c.Distance;
        EXPECT_EQ(total, static_cast<int>(c.Hits.size())) << "the preview counts the same occurrences";
    }
    EXPECT_EQ(dm.IndexSearch().GetDescription(), "accident within 1 word of accident");
}

TEST_F(ProximitySearch, WithinOneIsThePhraseInEitherOrder)
{
    std::set<std::string> phrases;
    for (const auto &words : {std::vector<std::string>{"truck", "driver"}, {"driver", "truck"}}) {
        TSearchCriteria c;
        c.PhraseWords = IDs(words);
        for (const std::string &hit : Hits(c))
            phrases.insert(hit);
    }
    const auto near = Near({"truck", "driver"}, 1);
    EXPECT_EQ(std::set<std::string>(near.begin(), near.end()), phrases);
    EXPECT_EQ(near.size(), phrases.size());
}

// The hit stage lists the occurrences the count stage found, only in the
// transcripts every criterion kept, and lists them again when run again.
TEST_F(ProximitySearch, HitListKeepsToTheCountedTranscriptsAndRepeats)
{
    // A second transcript with "truck driver" but no "accident".
    std::string text = "0001\r\n";
    for (int line = 1; line <= 25; ++line)
        text += FormatStr("%2d   %s\r\n", line, line == 4 ? "truck driver" : "pad");
    const std::string file = m_dir.File("Second.txt");
    WriteFile(file, text);
    m_dialogs.QueuePreviewAnswer(true, true);
    ASSERT_GT(ImportTranscripts(dm, {file}), 0);

    TSearchCriteria near;
    near.NearWords = IDs({"truck", "driver"});
    near.NearDistance = 1;
    const std::vector<std::string> both = {"Proximity 1:1 truck", "Proximity 1:1 driver", "Second 1:4 truck",
                                           "Second 1:4 driver"};
    int total = -1;
    Hits(near, &total);
    EXPECT_EQ(Listed(true), both);
    EXPECT_EQ(total, 4);

    TSearchCriteria withWord = near;
    withWord.AllWords = IDs({"accident"});
    Hits(withWord, &total);
    const std::vector<std::string> first = {"Proximity 1:1 truck", "Proximity 1:1 driver", "Proximity 2:3 accident",
                                            "Proximity 2:3 accident"};
    EXPECT_EQ(Listed(true), first);
    EXPECT_EQ(total, 4);

    // The same criteria, the preview done: the hit stage alone runs again.
    dm.IndexSearch().Search();
    EXPECT_EQ(Listed(true), first);
    TSearchCriteria phrase;
    phrase.PhraseWords = IDs({"truck", "driver"});
    Hits(phrase);
    dm.IndexSearch().Search();
    EXPECT_EQ(Listed(true), both) << "within 1 of two words is their phrase";
}

TEST_F(ProximitySearch, CliSearchesNearAndRefusesADistanceOutOfRange)
{
    dm.CloseCase();
    auto r = RunProgram(CliPath(), {"search", m_caseFile, "--near", "3", "truck", "driver", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const auto j = nlohmann::json::parse(r.Out);
    EXPECT_EQ(j["description"], "truck within 3 words of driver");
    EXPECT_EQ(j["hits"].size(), 6u);
    EXPECT_EQ(j["preview"][0]["hitCount"], 6);

    for (const char *distance : {"0", "101", "many"}) {
        r = RunProgram(CliPath(), {"search", m_caseFile, "--near", distance, "truck", "driver"});
        EXPECT_NE(r.ExitCode, 0) << distance;
        EXPECT_NE(r.Err.find(SNearDistanceRange), std::string::npos) << r.Err;
    }
    r = RunProgram(CliPath(), {"search", m_caseFile, "--near", "5", "truck"});
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE(r.Err.find(SNearTooFewWords), std::string::npos) << r.Err;
}

} // namespace
