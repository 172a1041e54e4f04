/*
 * Checks the case inventory queries against a new case made in a temporary folder: case info with
 * its version and counters, transcript summaries, lookup of a transcript by ID or name, and the
 * size of the word index. Each test gets its own empty case from the fixture's SetUp. It fills the
 * case by importing transcript fixtures, or by inserting Transcript rows directly with SQL, and
 * compares what the queries return with what went in. The direct inserts make transcript records
 * with no lines, to show how the queries treat them.
 */
#include "import/UnitCode_ImportTranscripts.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "store/UnitCode_CaseInventory.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lintara;
using namespace lintara::test;

namespace {

// Members are built in the order dir, ui, dm and destroyed in reverse, so the temporary folder
// exists before the case module and outlives it.
class CaseInventory : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        ASSERT_TRUE(dm.CreateCase(dir.File("inv.ln2")));
    }
    // Returns what ImportTranscripts returns for one fixture under import/. The tests treat a
    // value above zero as the new TranscriptID.
    int Import(const std::string &fixture) { return ImportTranscripts(dm, {FixturePath("import/" + fixture)}); }

    TTempDir dir;
    TScriptedUserInterface ui;
    TDataModule_Lintara dm;
};

} // namespace

TEST_F(CaseInventory, CaseInfoCountsTranscriptsAndFollowsTheCounters)
{
    // Read once before any import, so the counters can be seen to move from 0 to 1 after a single
    // import.
    auto info = ReadCaseInfo(dm);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->CaseID, dm.CaseID());
    EXPECT_EQ(info->VersionMajor, 2);
    EXPECT_EQ(info->VersionMinor, 0);
    EXPECT_EQ(info->VersionBuild, 8);
    EXPECT_EQ(info->TranscriptCount, 0);
    EXPECT_EQ(info->TranscriptCtr, 0);

    ASSERT_GT(Import("amicus.txt"), 0);
    info = ReadCaseInfo(dm);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->TranscriptCount, 1);
    EXPECT_EQ(info->TranscriptCtr, 1);
    // WordListCtr is checked only after the import, which shows that one import moves it to 1.
    EXPECT_EQ(info->WordListCtr, 1);

    dm.ExecSQL("Delete From CaseData");
    EXPECT_FALSE(ReadCaseInfo(dm)) << "a file without its CaseData row has no identity";
}

TEST_F(CaseInventory, SummariesAreInNameOrderWithSizesFromTheLines)
{
    EXPECT_TRUE(ListTranscriptSummaries(dm).empty());
    // page_image is imported first and gets the lower ID. The list below still puts amicus first,
    // so the order comes from names, not IDs.
    const int pageImage = Import("page_image.txt");
    const int amicus = Import("amicus.txt");
    ASSERT_GT(pageImage, 0);
    ASSERT_GT(amicus, 0);
    // A transcript record whose lines never arrived still shows, with no size.
    dm.ExecSQL("Insert Into Transcript (TranscriptID, Name, Signature) Values (5, 'Bare', '{0}')");

    // Expected order is amicus, Bare, page_image. A plain byte order would put the capital B ahead
    // of the lower-case a.
    const auto list = ListTranscriptSummaries(dm);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Name, "amicus");
    EXPECT_EQ(list[0].TranscriptID, amicus);
    EXPECT_EQ(list[0].FirstPageNumber, 1);
    EXPECT_EQ(list[1].Name, "Bare") << "names are ordered without regard to case";
    // Bare has no TranscriptLine rows, so its line count, page count and first page all come out
    // as 0.
    EXPECT_EQ(list[1].LineCount, 0);
    EXPECT_EQ(list[1].PageCount, 0);
    EXPECT_EQ(list[1].FirstPageNumber, 0);
    EXPECT_EQ(list[2].Name, "page_image");
    EXPECT_EQ(list[2].TranscriptID, pageImage);
    EXPECT_EQ(list[2].LineCount, 75);
    EXPECT_EQ(list[2].PageCount, 3);
    EXPECT_EQ(list[2].FirstPageNumber, 10) << "the fixture starts at page 10";
    EXPECT_EQ(list[2].Signature.size(), 38u) << "a braced GUID";
}

TEST_F(CaseInventory, TranscriptIsFoundByItsIDOrItsName)
{
    const int id = Import("amicus.txt");
    ASSERT_GT(id, 0);
    // The name starts with digits, so a lookup by that number prefix can be told apart from a
    // lookup by ID or full name.
    dm.ExecSQL("Insert Into Transcript (TranscriptID, Name, Signature) Values (77, '2024 Hearing', '{0}')");
    // Each key resolves to a TranscriptID, or to 0 when nothing matches. Names match without
    // regard to case but must be whole and exact, so a trailing space or the prefix 2024 misses.
    // Numbers match only as a full ID, so 0, the unused 78 and the ID with an x appended all miss.
    const struct {
        std::string Key;
        int Expected;
    } cases[] = {
        {std::to_string(id), id},
        {"amicus", id},
        {"AMICUS", id},
        {"2024 Hearing", 77},
        {"77", 77},
        {"2024", 0},
        {"amicus ", 0},
        {"", 0},
        {"0", 0},
        {"78", 0},
        {std::to_string(id) + "x", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindTranscriptByIDOrName(dm, c.Key), c.Expected) << "key \"" << c.Key << "\"";
}

TEST_F(CaseInventory, WordIndexSizeCountsWordsAndEveryOccurrence)
{
    const auto empty = ReadWordIndexSize(dm);
    EXPECT_EQ(empty.Words, 0);
    EXPECT_EQ(empty.Entries, 0);
    ASSERT_GT(Import("page_image.txt"), 0);
    TWordList &words = dm.WordList();
    words.Load();
    // Adds up the hit count of every loaded word. Entries must equal this sum, since each
    // occurrence is one index entry.
    int hits = 0;
    for (int i = 0; i < words.Count(); ++i)
        hits += dm.OnWordSearchGetHitCount(words.IDs(i));
    const auto size = ReadWordIndexSize(dm);
    EXPECT_EQ(size.Words, words.Count());
    EXPECT_EQ(size.Entries, hits);
    // Some word occurs more than once in the fixture, so the entries outnumber the distinct words.
    EXPECT_GT(size.Entries, size.Words);
}
