/*
 * Tests merging a replica of the case back into it. SetUp makes the case, takes a byte copy as the
 * replica and registers the synchronizer, and TearDown clears that registration with nullptr. Each
 * test edits the replica through its own data module in OnReplica, then runs SynchronizeCase on
 * the open case. It checks the question or message shown, which rows arrive, and that the temp
 * folder and the CaseLock table end up empty.
 */
#include "maintenance/UnitCode_CaseSynchronize.h"
#include "tests/support/MaintenanceSupport.h"

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

// Shown when the replica holds nothing new; the tests compare it whole against LastMessage, so the
// text must match exactly.
const char *kInSynch = "Lintara did not identify any transcripts or highlights in the selected case to "
                       "synchronize.\n\nThe current Lintara case is already in synch with the selected case.";

// The confirmation question; for example Identified(1, 2) reads "identified 1 transcript(s) and 2
// fact highlight(s)".
std::string Identified(int transcripts, int highlights)
{
    return "Lintara has identified " + std::to_string(transcripts) + " transcript(s) and " +
           std::to_string(highlights) +
           " fact highlight(s) in the selected case to synchronize.  Lintara will copy the identified transcripts "
           "and highlights into the current case.\n\nDo you want to proceed?";
}

class CaseSynchronize : public TMaintenanceTest {
protected:
    void SetUp() override
    {
        TMaintenanceTest::SetUp();
        TCaseSynchronize::Register();
        caseFile = MakeCase();
        replicaFile = CaseFile("replica.ln2");
        // A byte copy, so the two files start identical and any difference comes only from
        // OnReplica or the test body.
        fs::copy_file(caseFile, replicaFile);
    }
    void TearDown() override
    {
        TDataModule_Lintara::RegisterSynchronizer(nullptr);
        TMaintenanceTest::TearDown();
    }
    // Work done on the replica elsewhere.
    template <class F>
    void OnReplica(F work)
    {
        // The replica is opened and closed inside the call, so it is free again before
        // synchronizing; a holder keeping it open makes synchronizing fail.
        TDataModule_Lintara other;
        ASSERT_TRUE(other.OpenCase(replicaFile));
        work(other);
        other.CloseCase();
    }
    bool Synchronize(TDataModule_Lintara &dm)
    {
        // Cleared first, so Messages().front() and LastMessage refer only to this run.
        ui.ClearMessages();
        return dm.SynchronizeCase(replicaFile);
    }
    std::string caseFile, replicaFile;
};

} // namespace

TEST_F(CaseSynchronize, AnUnchangedReplicaIsAlreadyInSynch)
{
    const std::string replicaBytes = ReadFile(replicaFile);
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(caseFile));
    EXPECT_FALSE(Synchronize(dm));
    EXPECT_EQ(ui.LastMessage(), kInSynch);
    // Synchronizing reads the replica but leaves it byte for byte unchanged.
    EXPECT_EQ(ReadFile(replicaFile), replicaBytes);
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
}

TEST_F(CaseSynchronize, CopiesNewTranscriptsAndHighlightsOnlyOnce)
{
    int newHighlight = 0;
    OnReplica([&](TDataModule_Lintara &other) {
        AddTranscript(other, MakeTranscript(2001, "Brown Deposition", 2, "delta"));
        other.AddHighlight(2001, 1, 1, 1, 3);
        newHighlight = other.AddHighlight(1001, 3, 1, 3, 2);
    });
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(caseFile));
    EXPECT_TRUE(Synchronize(dm));
    // One new transcript (2001) plus two highlights: one on 2001 and one on the existing
    // transcript 1001.
    EXPECT_EQ(ui.Messages().front().Text, Identified(1, 2));
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Transcript Where TranscriptID = 2001 And Name = 'Brown Deposition'"),
              1);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From TranscriptLine Where TranscriptID = 2001"), 6);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Highlight"), 4);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Highlight Where HighlightID = " + std::to_string(newHighlight) +
                                " And TranscriptID = 1001"),
              1);
    // The new transcript is indexed.
    EXPECT_GT(CountRows(dm, "Select Count(*) From WordIndex Inner Join TranscriptLine On WordIndex.TranscriptLineID = "
                            "TranscriptLine.TranscriptLineID Where TranscriptID = 2001"),
              0);
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
    // A second run finds nothing more.
    EXPECT_FALSE(Synchronize(dm));
    EXPECT_EQ(ui.LastMessage(), kInSynch);
}

TEST_F(CaseSynchronize, DeletedTranscriptsAndHighlightsAreNotCopiedBack)
{
    OnReplica([&](TDataModule_Lintara &other) { other.AddHighlight(1002, 3, 1, 3, 2); });
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(caseFile));
    const int highlight = dm.SelectInteger("Select HighlightID From Highlight Where TranscriptID = 1001");
    dm.DeleteHighlight(highlight);
    dm.DeleteTranscript(1002);
    // Deletions in the case are not undone, and the replica's new highlight on the deleted
    // transcript 1002 is not copied either.
    EXPECT_FALSE(Synchronize(dm));
    EXPECT_EQ(ui.LastMessage(), kInSynch);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Transcript"), 1);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Highlight"), 0);
}

TEST_F(CaseSynchronize, TheSameTranscriptUnderAnotherIDIsOneTranscript)
{
    int newHighlight = 0;
    OnReplica([&](TDataModule_Lintara &other) {
        // Only the ID changes, so the synchronizer must match the transcript by its content. That
        // gives Identified(0, 1), with the new highlight moved onto 1001.
        other.ExecSQL("Update Transcript Set TranscriptID = 3001 Where TranscriptID = 1001");
        newHighlight = other.AddHighlight(3001, 4, 1, 4, 3);
    });
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(caseFile));
    EXPECT_TRUE(Synchronize(dm));
    EXPECT_EQ(ui.Messages().front().Text, Identified(0, 1));
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Transcript"), 2);
    EXPECT_EQ(
        dm.SelectInteger("Select TranscriptID From Highlight Where HighlightID = " + std::to_string(newHighlight)),
        1001);
}

TEST_F(CaseSynchronize, ANewTranscriptWhoseIDIsTakenArrivesUnderAFreshID)
{
    int highlight = 0;
    OnReplica([&](TDataModule_Lintara &other) {
        AddTranscript(other, MakeTranscript(5000, "Replica Only", 2, "epsilon"));
        highlight = other.AddHighlight(5000, 2, 1, 2, 2);
    });
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(caseFile));
    // The case takes ID 5000 for a different transcript, forcing the replica's 5000 to be
    // renumbered. Its highlight and its lines follow the new ID.
    AddTranscript(dm, MakeTranscript(5000, "Case Only", 2, "zeta"));
    EXPECT_TRUE(Synchronize(dm));
    const int id = dm.SelectInteger("Select TranscriptID From Transcript Where Name = 'Replica Only'");
    EXPECT_NE(id, 5000);
    EXPECT_GT(id, 0);
    // The comparison yields 1 only if the row at 5000 is still the case's own transcript.
    EXPECT_EQ(dm.SelectInteger("Select Name = 'Case Only' From Transcript Where TranscriptID = 5000"), 1);
    EXPECT_EQ(dm.SelectInteger("Select TranscriptID From Highlight Where HighlightID = " + std::to_string(highlight)),
              id);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From TranscriptLine Where TranscriptID = " + std::to_string(id)), 6);
}

TEST_F(CaseSynchronize, DecliningChangesNothing)
{
    OnReplica([&](TDataModule_Lintara &other) { AddTranscript(other, MakeTranscript(2001, "Brown", 2, "delta")); });
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(caseFile));
    // No answers the Identified question, so nothing is copied and no CaseLock row is left behind.
    ui.QueueAnswer(TMsgResult::No);
    EXPECT_FALSE(Synchronize(dm));
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Transcript"), 2);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From CaseLock"), 0);
}

TEST_F(CaseSynchronize, TheOtherFileInUseOrUncopiableIsReported)
{
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(caseFile));
    {
        // While the holder keeps the replica in use, the open of the other file fails.
        TCaseHolder holder(replicaFile);
        ASSERT_TRUE(holder.Ready());
        EXPECT_FALSE(Synchronize(dm));
        EXPECT_EQ(ui.LastMessage(),
                  "An error occurred while trying to open the case file to synchronize with.  Please "
                  "make sure this file is not currently in use and is not read-only.\n\nFile Name:  " +
                      replicaFile);
    }
    // Forces the copy to the temp folder to fail. It is reset afterwards so the checks below and
    // later runs are unaffected.
    SetFailStep("synch.copy");
    EXPECT_FALSE(Synchronize(dm));
    EXPECT_EQ(ui.LastMessage(), "An error occurred while trying to copy the case file to the temporary folder.  This "
                                "process cannot continue.");
    SetFailStep("");
    // Neither failure leaves a temporary copy or a lock row.
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
    EXPECT_EQ(CountRows(dm, "Select Count(*) From CaseLock"), 0);
}
