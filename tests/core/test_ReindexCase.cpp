/*
 * Tests rebuilding the word index on a temporary copy of a case and moving the copy back over the
 * original. Each test starts from a case whose word list was deleted, so a finished rebuild shows
 * as new WordIndex and WordList rows. On success the case folder holds only case.ln2 and the
 * temporary folder is empty. Refusals, cancels and failed steps throw EAbort and leave the
 * temporary folder empty. They keep the original bytes, either in place or under the name the
 * message gives.
 */
#include "maintenance/UnitCode_ReindexCase.h"
#include "tests/support/MaintenanceSupport.h"

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

class ReindexCase : public TMaintenanceTest {
protected:
    // A case whose index was deleted, so a rebuild is visible.
    std::string MakeUnindexedCase()
    {
        // A local module opens and closes the case before returning, so nothing holds the file
        // when the rebuild asks for exclusive access.
        std::string file = MakeCase();
        TDataModule_Lintara dm;
        EXPECT_TRUE(dm.OpenCase(file));
        DeleteWordList(dm);
        dm.CloseCase();
        return file;
    }
    // Opens a new module for each count, so the count reads the file as it is on disk after the
    // swap.
    int Count(const std::string &file, const std::string &table)
    {
        TDataModule_Lintara dm;
        EXPECT_TRUE(dm.OpenCase(file));
        int n = CountRows(dm, "Select Count(*) From " + table);
        dm.CloseCase();
        return n;
    }
};

// The shared start of the unexpected-error messages; each failed step appends its action name.
const char *kUnexpected = "Lintara cannot rebuild the Word Index because an unexpected error occurred.\n\nAction:  ";

} // namespace

TEST_F(ReindexCase, RebuildsTheIndexOnACopyAndSwapsItIn)
{
    const std::string file = MakeUnindexedCase();
    ASSERT_EQ(Count(file, "WordIndex"), 0);
    RebuildIndexOnCopy(file);
    EXPECT_GT(Count(file, "WordIndex"), 0);
    EXPECT_GT(Count(file, "WordList"), 0);
    EXPECT_TRUE(ui.Messages().empty());
    // After the swap only the case file remains in its folder, with no backup or temporary copy
    // left behind.
    EXPECT_EQ(FilesIn(CaseFolder()), std::vector<std::string>{"case.ln2"});
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
    const auto &texts = ui.StatusTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Backing up original case file"), texts.end());
}

TEST_F(ReindexCase, RefusesACaseOpenElsewhereAndCopiesNothing)
{
    const std::string file = MakeUnindexedCase();
    // The holder keeps the file open as another user would, so the exclusive open fails before any
    // copy is made.
    TCaseHolder holder(file);
    ASSERT_TRUE(holder.Ready());
    EXPECT_THROW(RebuildIndexOnCopy(file), EAbort);
    EXPECT_EQ(ui.LastMessage(), "Lintara requires exclusive access to a case file in order to rebuild the word "
                                "index.\n\nLintara could not open this file exclusively because one or more other "
                                "users currently have the file open.");
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
}

TEST_F(ReindexCase, CancelBeforeTheSwapLeavesTheOriginalUnchanged)
{
    const std::string file = MakeUnindexedCase();
    const std::string bytes = ReadFile(file);
    // Cancelling at the fifth progress step comes before the swap, so the original bytes must
    // match exactly.
    ui.SetCancelAfterSteps(5);
    EXPECT_THROW(RebuildIndexOnCopy(file), EAbort);
    EXPECT_TRUE(ReadFile(file) == bytes);
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
    EXPECT_EQ(FilesIn(CaseFolder()), std::vector<std::string>{"case.ln2"});
}

TEST_F(ReindexCase, AFailedStepReportsItsActionAndKeepsTheOriginal)
{
    struct TCase {
        const char *Steps;
        std::string Message;
        bool KeptUnderBackup;
    };
    // Each entry gives the steps made to fail, the start of the single message expected, and
    // whether the original ends up only under a backup name.
    const std::vector<TCase> cases = {
        {"reindex.copy", std::string(kUnexpected) + "Copying case file to temporary folder", false},
        {"compact",
         std::string(kUnexpected) + "Compacting temporary copy of case file\n\nError:  An error occurred "
                                    "while trying to compact the temporary copy of the case file.  This may "
                                    "indicate the original case file is corrupted.  The process cannot "
                                    "continue.\n\nError (EOSError):  Injected failure of step compact",
         false},
        {"reindex.backup", std::string(kUnexpected) + "Backing up original case file", false},
        {"reindex.copyback", std::string(kUnexpected) + "Moving temporary copy of case to original location", false},
        {"reindex.copyback,reindex.restore",
         "Lintara can complete the rebuild of the Word Index.  An error occurred while copying the case file from the "
         "temporary folder.\n\nLintara was unable to rename the case file to its original name.\n\nIt is now saved "
         "as:  ",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Steps);
        // Removes the previous entry's files so each entry starts from a fresh case.
        fs::remove_all(CaseFolder());
        const std::string file = MakeUnindexedCase();
        const std::string bytes = ReadFile(file);
        ui.ClearMessages();
        SetFailStep(c.Steps);
        EXPECT_THROW(RebuildIndexOnCopy(file), EAbort);
        // Cleared right after the call, so the next entry's case is made with no injected failure.
        SetFailStep("");
        ASSERT_EQ(ui.Messages().size(), 1u);
        // Only the start is compared: a message may go on, and the last entry's message ends with
        // a file path.
        EXPECT_EQ(ui.LastMessage().substr(0, c.Message.size()), c.Message);
        EXPECT_TRUE(FilesIn(TempFolder()).empty());
        if (c.KeptUnderBackup) {
            // When copy-back and restore both fail, the original is gone from its place, and the
            // message's tail names where its bytes were kept.
            const std::string kept = ui.LastMessage().substr(c.Message.size());
            EXPECT_FALSE(fs::exists(file));
            EXPECT_TRUE(ReadFile(kept) == bytes);
        } else {
            EXPECT_TRUE(ReadFile(file) == bytes);
            EXPECT_EQ(FilesIn(CaseFolder()), std::vector<std::string>{"case.ln2"});
        }
    }
}
