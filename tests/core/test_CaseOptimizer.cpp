/*
 * Exercises case optimization, which compacts a case file by way of a temporary copy, on cases
 * built by the TMaintenanceTest helpers. Tests run the optimizer through OptimizeCase or
 * TCaseOptimizer, or through OptimizeCaseFromDialog with queued file-dialog answers. They then
 * check the case file's size and bytes, what is left in the case and temp folders, and the
 * messages shown. SetFailStep forces a failure at named steps, and is reset to an empty string
 * after each run so that later runs proceed normally.
 */
#include "maintenance/UnitCode_CaseOptimizer.h"
#include "tests/support/MaintenanceSupport.h"

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

class CaseOptimizer : public TMaintenanceTest {};

// The shared start of the copy-back failure message. The entry where the restore also fails
// appends to it.
const char *kCopyBack =
    "The case optimization cannot be completed.\nAn error occurred while copying the case file\nfrom the temporary "
    "folder.";

} // namespace

TEST_F(CaseOptimizer, CompactsTheCaseAndLeavesNoTemporaryFile)
{
    const std::string file = MakeCase();
    {
        // A deleted transcript leaves free pages that the compaction gives back.
        TDataModule_Lintara dm;
        // The case is reopened to add and then delete a transcript. It is closed again before
        // measuring, because OptimizeCase is given the file path, not the open module.
        ASSERT_TRUE(dm.OpenCase(file));
        AddTranscript(dm, MakeTranscript(1003, "Long Hearing", 300, "gamma"));
        dm.DeleteTranscript(1003);
        dm.CloseCase();
    }
    // Size taken after the deletion. The optimized file must be strictly smaller than this.
    const auto before = fs::file_size(file);
    ASSERT_TRUE(OptimizeCase(file));
    EXPECT_LT(fs::file_size(file), before);
    // Afterward the case folder holds case.ln2 alone, with no backup or lock file left beside it.
    EXPECT_EQ(FilesIn(CaseFolder()), std::vector<std::string>{"case.ln2"});
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
    EXPECT_TRUE(ui.Messages().empty()) << "started on the open case: no completion message";
    TDataModule_Lintara dm;
    // Reopened to show the compacted case still opens and still holds its lines and highlights.
    ASSERT_TRUE(dm.OpenCase(file));
    EXPECT_EQ(CountRows(dm, "Select Count(*) From TranscriptLine"), 21);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Highlight"), 2);
}

TEST_F(CaseOptimizer, FromTheDialogReportsCompletionAndCancelDoesNothing)
{
    const std::string file = MakeCase();
    // Counts status forms before the call, since a cancelled dialog must create none.
    const int forms = ui.StatusFormsCreated();
    // No file name is queued, so the scripted dialog returns no choice, which counts as cancel.
    OptimizeCaseFromDialog(CaseFolder().string());
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ui.StatusFormsCreated(), forms);

    // With a file queued, the run completes. Unlike a direct OptimizeCase call, it reports
    // completion.
    ui.QueueFileNames({file});
    OptimizeCaseFromDialog(CaseFolder().string());
    EXPECT_EQ(ui.LastMessage(), "The case optimization is complete.");
}

TEST_F(CaseOptimizer, RefusesACaseOpenInAnotherProgram)
{
    const std::string file = MakeCase();
    // Bytes kept to show that the refusal wrote nothing to the case.
    const std::string bytes = ReadFile(file);
    // TCaseHolder keeps the case open as another program would. Ready confirms the hold is in
    // place before the optimizer runs.
    TCaseHolder holder(file);
    ASSERT_TRUE(holder.Ready());
    EXPECT_FALSE(OptimizeCase(file));
    EXPECT_EQ(ui.LastMessage(), "This case is currently in use by one or more users.\nEach user must close the case "
                                "before you can perform\ncase optimization.");
    EXPECT_TRUE(ReadFile(file) == bytes);
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
    // Any file left in the case folder other than the case itself must be a .lck file.
    for (const auto &name : FilesIn(CaseFolder()))
        EXPECT_TRUE(name == "case.ln2" || name.ends_with(".lck")) << name;
}

// Each step made to fail: the message, and where the original is afterwards.
TEST_F(CaseOptimizer, AFailedStepKeepsTheOriginal)
{
    // Steps is a comma-separated list of step names to fail. KeptUnderBackup marks the entry where
    // the original ends up under a backup name instead of its own.
    struct TCase {
        const char *Steps;
        std::string Message; // the start of the message
        bool KeptUnderBackup;
    };
    // Only the last entry, where copy-back and restore both fail, leaves the original renamed.
    // Every other failure leaves case.ln2 byte-for-byte as it was and alone in its folder.
    const std::vector<TCase> cases = {
        {"optimize.tempfolder",
         "The case optimization cannot be completed.\nAn error occurred while trying to access the Windows\ntemporary "
         "file folder.",
         false},
        {"optimize.tempfile",
         "The case optimization cannot be completed.\nAn error occurred while trying to create a "
         "temporary file\nin the folder:  ",
         false},
        {"optimize.backupname",
         "The case optimization cannot be completed.\nAn error occurred while trying to create "
         "a temporary file\nin the folder:  " +
             CaseFolder().string(),
         false},
        {"compact",
         "The case optimization cannot be completed because of the following error (EOSError):\n\nInjected "
         "failure of step compact\n\nIf you continue",
         false},
        {"compact.corrupt",
         "The case optimization cannot be completed because of the following error (MSysCompactError):\n\nThe "
         "database has corruption.  Contact our technical support team about repairing the case file.\n\nIf you "
         "continue to have this problem, please contact our Technical Support team for further assistance, and "
         "reference error code CO-2.",
         false},
        {"optimize.backup",
         "The case optimization cannot be completed.\nAn error occurred while making a back up of "
         "the\noriginal case file.",
         false},
        {"optimize.copyback", kCopyBack, false},
        {"optimize.copyback,optimize.restore",
         std::string(kCopyBack) + "\n\nLintara was unable to rename the case "
                                  "file to\nits original name.  It is now saved "
                                  "as:\n",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Steps);
        // Each entry starts from a fresh folder and case, so leftovers from the previous failure
        // cannot affect the next one.
        fs::remove_all(CaseFolder());
        const std::string file = MakeCase();
        const std::string bytes = ReadFile(file);
        ui.ClearMessages();
        SetFailStep(c.Steps);
        TCaseOptimizer optimizer(file, true);
        EXPECT_FALSE(optimizer.Execute());
        SetFailStep("");
        ASSERT_EQ(ui.Messages().size(), 1u);
        // Only a prefix is compared, because several messages end with a folder, a path or error
        // text that varies.
        EXPECT_EQ(ui.LastMessage().substr(0, c.Message.size()), c.Message);
        EXPECT_EQ(ui.Messages()[0].Icon, TMsgIcon::Error);
        EXPECT_TRUE(FilesIn(TempFolder()).empty());
        if (c.KeptUnderBackup) {
            // KeptBackupFile names the file the original was saved under. The whole message must
            // end with that name, and that file must be the only one left.
            const std::string &kept = optimizer.KeptBackupFile();
            EXPECT_FALSE(fs::exists(file));
            EXPECT_EQ(ui.LastMessage(), std::string(c.Message) + kept);
            EXPECT_TRUE(ReadFile(kept) == bytes);
            EXPECT_EQ(FilesIn(CaseFolder()), std::vector<std::string>{fs::path(kept).filename().string()});
        } else {
            EXPECT_TRUE(ReadFile(file) == bytes);
            EXPECT_EQ(FilesIn(CaseFolder()), std::vector<std::string>{"case.ln2"});
        }
    }
}
