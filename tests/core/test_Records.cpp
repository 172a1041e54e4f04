/*
 * Checks the data module's transcript records on a case file created fresh for each test: unique
 * and renamed names, transcripts deleted outside the module, highlights with their tombstones, and
 * lookup by signature. SetUp creates the case in a temporary directory. AddTranscript writes
 * Transcript rows with plain SQL, so the module sees them only through its own queries or after
 * ReloadLists.
 */
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lintara;
using namespace lintara::test;

namespace {

// Members are built in declaration order, so the temporary directory exists before the data
// module, and the module is destroyed first.
class Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        // A fatal failure here makes gtest skip the test body, so no test runs against a case that
        // was not created.
        ASSERT_TRUE(dm.CreateCase(dir.File("r.ln2")));
    }
    void AddTranscript(int id, const std::string &name, const std::string &signature = "{SIG}")
    {
        // The signature defaults to a fixed placeholder, so only the signature test needs to
        // choose one.
        TStatement st(dm.Connection(), "Insert Into Transcript (TranscriptID, Name, Signature) Values (:I, :N, :S)");
        st.Bind("I", id);
        st.Bind("N", name);
        st.Bind("S", signature);
        st.Execute();
    }
    TTempDir dir;
    TScriptedUserInterface ui;
    TDataModule_Lintara dm;
};

} // namespace

TEST_F(Records, UniqueNamesGetNumberedSuffixesWithinTheNameLength)
{
    EXPECT_EQ(dm.MakeUniqueTranscriptName("Smith Deposition", 0), "Smith Deposition");
    AddTranscript(1, "Smith Deposition");
    // With the base name taken, the first free suffix is (2); the comparison ignores case, but the
    // result keeps the caller's spelling.
    EXPECT_EQ(dm.MakeUniqueTranscriptName("Smith Deposition", 0), "Smith Deposition (2)");
    EXPECT_EQ(dm.MakeUniqueTranscriptName("SMITH deposition", 0), "SMITH deposition (2)") << "names ignore case";
    AddTranscript(2, "Smith Deposition (2)");
    // Now both the base name and (2) are taken, so the count moves on to (3).
    EXPECT_EQ(dm.MakeUniqueTranscriptName("Smith Deposition", 0), "Smith Deposition (3)");
    // Its own row does not count.
    EXPECT_EQ(dm.MakeUniqueTranscriptName("Smith Deposition", 1), "Smith Deposition");

    // At the 255-character limit the suffix replaces the tail: 255 minus the 4 characters of "
    // (2)" leaves 251 characters of the name.
    std::string longName(255, 'x');
    AddTranscript(3, longName);
    std::string unique = dm.MakeUniqueTranscriptName(longName, 0);
    EXPECT_EQ(unique.size(), 255u);
    EXPECT_EQ(unique, std::string(251, 'x') + " (2)");
}

TEST_F(Records, RenameRefusesATakenNameSilentlyAndBumpsOnlyTheTranscriptCounter)
{
    AddTranscript(1, "Alpha");
    AddTranscript(2, "Beta");
    int tc = dm.SelectInteger("Select TranscriptCtr From CaseData");
    int wc = dm.SelectInteger("Select WordListCtr From CaseData");
    // Alpha and alpha collide because names ignore case; the refusal returns false and shows no
    // message.
    EXPECT_FALSE(dm.RenameTranscript(2, "alpha"));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(dm.RenameTranscript(2, "Gamma"));
    EXPECT_EQ(dm.TranscriptList().TextOf(2), "Gamma");
    // A successful rename bumps TranscriptCtr by exactly one and leaves WordListCtr as it was.
    EXPECT_EQ(dm.SelectInteger("Select TranscriptCtr From CaseData"), tc + 1);
    EXPECT_EQ(dm.SelectInteger("Select WordListCtr From CaseData"), wc);
}

TEST_F(Records, TranscriptDeletedByAnotherUserIsReportedAndTheListReloaded)
{
    AddTranscript(7, "Seven");
    dm.ReloadLists();
    EXPECT_TRUE(dm.CheckTranscriptExists(7));
    // Deleting with raw SQL stands for another user's delete; the module only learns of it when
    // the check finds the row gone.
    dm.ExecSQL("Delete From Transcript Where TranscriptID = 7");
    EXPECT_FALSE(dm.CheckTranscriptExists(7));
    EXPECT_EQ(ui.LastMessage(), "The transcript you have selected has been deleted by another user.  This operation "
                                "cannot continue.  The transcript list will now be reloaded.");
    EXPECT_EQ(dm.TranscriptList().FindByID(7), nullptr);
    EXPECT_TRUE(dm.IsTranscriptIDFree(7));
}

TEST_F(Records, HighlightsKeepTombstonesAndMarkTheirLines)
{
    AddTranscript(1, "T", "{S1}");
    int h1 = dm.AddHighlight(1, 3, 5, 3, 7);
    int h2 = dm.AddHighlight(1, 4, 1, 4, 1);
    EXPECT_TRUE(dm.TranscriptHasHighlights(1));
    dm.LoadHighlights(1, [](TFactHighlight &h) {
        // Page 3 starts at line index 50 in this made-up layout.
        h.FirstLineIndex = (h.PageStart - 3) * 25 + 50 + h.LineStart - 1;
        h.LastLineIndex = (h.PageEnd - 3) * 25 + 50 + h.LineEnd - 1;
    });
    ASSERT_EQ(dm.HighlightList().size(), 2u);
    EXPECT_TRUE(dm.IsLineHighlighted(54));
    EXPECT_TRUE(dm.IsLineHighlighted(56));
    EXPECT_FALSE(dm.IsLineHighlighted(57));
    EXPECT_TRUE(dm.IsLineHighlighted(75));

    dm.DeleteHighlight(h1);
    dm.DeleteHighlight(h1); // twice: the tombstone is already there
    EXPECT_EQ(dm.GetHighlightIDs(1), std::vector<int>{h2});
    EXPECT_EQ(dm.GetDeletedHighlightIDs(1), std::vector<int>{h1});
    // Deleting all of the transcript's highlights tombstones h2 as well, leaving two deleted IDs
    // and no live ones.
    dm.DeleteTranscriptHighlights(1);
    EXPECT_FALSE(dm.TranscriptHasHighlights(1));
    EXPECT_EQ(dm.GetDeletedHighlightIDs(1).size(), 2u);
}

TEST_F(Records, SignaturesFindDuplicatesInIDOrder)
{
    // The rows are inserted out of ID order, so the result order can only come from the IDs.
    AddTranscript(20, "Later", "{DUP}");
    AddTranscript(10, "Earlier", "{DUP}");
    AddTranscript(30, "Other", "{OTHER}");
    auto found = dm.FindTranscriptsBySignature("{DUP}");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], std::make_pair(std::string("Earlier"), 10));
    EXPECT_EQ(found[1], std::make_pair(std::string("Later"), 20));
    EXPECT_TRUE(dm.FindTranscriptsBySignature("{NONE}").empty());
}
