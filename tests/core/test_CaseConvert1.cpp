/*
 * Tests the conversion of a version-1 case into a case of the current schema, started either by
 * ConvertVersion1Case directly or by OpenCase once a converter is registered. The fixture makes a
 * version-1 case in the case folder and keeps its bytes. Queued UI answers drive the conversion's
 * questions in the order it asks them. The tests check the converted tables, where the original
 * goes, and that a cancel, refusal or failed step (set with SetFailStep) leaves the original's
 * bytes where they were, no destination file and an empty temp folder.
 */
#include "maintenance/UnitDataModule_Convert1.h"
#include "platform/UnitCode_FileUtils.h"
#include "store/UnitCode_CaseSchema.h"
#include "tests/support/MaintenanceSupport.h"

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

// Each test starts from a fresh version-1 source; bytes holds its content so a test can prove the
// original untouched, or moved intact under its new name.
class CaseConvert1 : public TMaintenanceTest {
protected:
    void SetUp() override
    {
        TMaintenanceTest::SetUp();
        source = CaseFile("old case.lnt");
        MakeVersion1Case(source);
        dest = CaseFile("new case.ln2");
        bytes = ReadFile(source);
    }
    // Starts the conversion: OK to the first question, then the destination.
    bool Convert(TDataModule_Lintara &dm, bool index)
    {
        // The answers are used in this order: OK to the opening question, the destination from the
        // file dialog, then yes or no to indexing. The ID 4242 passed below is the one the
        // converted case is checked to carry.
        ui.QueueAnswer(TMsgResult::Ok);
        ui.QueueFileNames({dest});
        ui.QueueAnswer(index ? TMsgResult::Yes : TMsgResult::No);
        return ConvertVersion1Case(dm, source, 4242);
    }
    bool HasMessage(const std::string &start) const
    {
        // rfind(start, 0) == 0 matches a prefix, because some messages go on past their fixed
        // start, as the rename message goes on with the new file name.
        for (const auto &m : ui.Messages())
            if (m.Text.rfind(start, 0) == 0)
                return true;
        return false;
    }
    std::string source, dest, bytes;
};

// HasMessage matches this text as a prefix of the message shown after a successful conversion.
const char *kIndexQuestion = "The case file has been converted for use in Lintara 2.\n\nWould you like to index the "
                             "transcripts now?";

} // namespace

TEST_F(CaseConvert1, OpeningAVersion1CaseConvertsItIntoTheChosenFile)
{
    TDataModule_Lintara dm;
    // With the converter registered, OpenCase converts the version-1 file itself. The registration
    // is static, so the test clears it with nullptr before any later test could meet it.
    TDataModule_Convert1::Register(dm);
    ui.QueueAnswer(TMsgResult::Ok);
    ui.QueueFileNames({dest});
    ui.QueueAnswer(TMsgResult::No);
    EXPECT_TRUE(dm.OpenCase(source));
    TDataModule_Lintara::RegisterVersion1Converter(nullptr);

    EXPECT_EQ(dm.CaseFileName(), dest);
    EXPECT_EQ(dm.CaseID(), 4242);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Transcript"), 2);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From TranscriptLine Where TranscriptID = 11"), 6);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Transcript Where Length(Signature) = 38"), 2);
    // Pages past 32767 are renumbered so that the last one is 32767.
    EXPECT_EQ(dm.SelectInteger("Select Max(PageNum) From TranscriptLine Where TranscriptID = 12"), 32767);
    EXPECT_EQ(dm.SelectInteger("Select Min(PageNum) From TranscriptLine Where TranscriptID = 12"), 32766);
    // Highlights with a missing value are dropped.
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Highlight"), 2);
    // Of the version-1 highlights, only IDs 101 and 104 survive the check for missing values.
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Highlight Where HighlightID In (101, 104)"), 2);
    // Declined indexing: no index, the default ignore list is there, the old tables are gone.
    EXPECT_EQ(CountRows(dm, "Select Count(*) From WordList"), 0);
    EXPECT_GT(CountRows(dm, "Select Count(*) From IgnoreList"), 0);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From sqlite_master Where name = 'Case'"), 0);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From pragma_table_info('Transcript') Where name In ('Data', 'Lines', "
                            "'Pages')"),
              0);
    // A case of the current schema: every table of a new case, and its version.
    for (const TSchemaObject &o : TCaseSchema::Objects()) {
        // Only tables are checked, each for exactly one row in sqlite_master; other schema objects
        // are skipped by the Type filter.
        if (o.Type == "table") {
            EXPECT_EQ(
                CountRows(dm, "Select Count(*) From sqlite_master Where type = 'table' And name = '" + o.Name + "'"), 1)
                << o.Name;
        }
    }
    EXPECT_EQ(TCaseSchema::VersionOf(dm.Connection()), TCaseSchema::kVersion);
    dm.CloseCase();

    // The original is kept beside the source under the first free numbered extension, and its
    // bytes are unchanged.
    const std::string renamed = (CaseFolder() / "old case.001").string();
    EXPECT_FALSE(fs::exists(source));
    EXPECT_TRUE(ReadFile(renamed) == bytes);
    EXPECT_TRUE(HasMessage(kIndexQuestion));
    EXPECT_TRUE(HasMessage("The case conversion is finished.\n\nThe original Lintara 1 file has been renamed:\n\n"));
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
}

TEST_F(CaseConvert1, IndexingOnYesAndTheNextFreeNumberForTheOriginal)
{
    // With .001 already taken, the original goes to .002, and the file already at .001 keeps its
    // content.
    WriteFile((CaseFolder() / "old case.001").string(), "taken");
    TDataModule_Lintara dm;
    EXPECT_TRUE(Convert(dm, true));
    EXPECT_GT(CountRows(dm, "Select Count(*) From WordIndex"), 0);
    // Deleting a transcript takes its postings, as in a new case.
    EXPECT_EQ(CountRows(dm, "Select Count(*) From sqlite_master Where name = 'WI_TRANSCRIPTDELETE'"), 1);
    dm.ExecSQL("Delete From Transcript");
    EXPECT_EQ(CountRows(dm, "Select Count(*) From WordIndex"), 0);
    dm.CloseCase();
    EXPECT_TRUE(ReadFile((CaseFolder() / "old case.002").string()) == bytes);
    EXPECT_EQ(ReadFile((CaseFolder() / "old case.001").string()), "taken");
}

TEST_F(CaseConvert1, AFailedOrCancelledIndexingLeavesNoPartialIndex)
{
    // Each round builds its own source, since the previous round's conversion renamed it away.
    // Either step leaves no WordList rows and both transcripts, and the conversion still succeeds.
    // Only the failing step, not the cancel, shows the index error.
    for (const char *step : {"convert.index", "convert.indexcancel"}) {
        SCOPED_TRACE(step);
        fs::remove_all(CaseFolder());
        source = CaseFile("old case.lnt");
        MakeVersion1Case(source);
        ui.ClearMessages();
        SetFailStep(step);
        TDataModule_Lintara dm;
        EXPECT_TRUE(Convert(dm, true));
        // The fail step is cleared right after the conversion, so that the checks and CloseCase
        // run without it.
        SetFailStep("");
        EXPECT_EQ(CountRows(dm, "Select Count(*) From WordList"), 0);
        EXPECT_EQ(CountRows(dm, "Select Count(*) From Transcript"), 2);
        EXPECT_EQ(HasMessage("An error occurred while building the word index.  This case can be converted but you "
                             "will not be able to perform advanced searches within it."),
                  std::string(step) == "convert.index");
        dm.CloseCase();
    }
}

TEST_F(CaseConvert1, AnExistingDestinationIsRefusedUntilANewNameIsGiven)
{
    const std::string taken = CaseFile("taken.ln2");
    WriteFile(taken, "x");
    // The first chosen name exists. The refusal is the second message shown, after which the next
    // queued name is used and the taken file is left as it was.
    ui.QueueAnswer(TMsgResult::Ok);
    ui.QueueFileNames({taken});
    ui.QueueFileNames({dest});
    ui.QueueAnswer(TMsgResult::No);
    TDataModule_Lintara dm;
    EXPECT_TRUE(ConvertVersion1Case(dm, source, 4242));
    EXPECT_EQ(ui.Messages()[1].Text,
              "The case name, \"taken.ln2,\" you have entered has already been used.  \n\nPlease "
              "enter a unique name for your new case. ");
    EXPECT_EQ(ReadFile(taken), "x");
}

TEST_F(CaseConvert1, DecliningOrCancellingLeavesTheOriginal)
{
    TDataModule_Lintara dm;
    // Cancel at the first question gives false, and so does OK with no file name queued for the
    // dialog; the two attempts show two messages in all.
    ui.QueueAnswer(TMsgResult::Cancel);
    EXPECT_FALSE(ConvertVersion1Case(dm, source, 4242));
    ui.QueueAnswer(TMsgResult::Ok);
    EXPECT_FALSE(ConvertVersion1Case(dm, source, 4242)); // no file chosen
    EXPECT_EQ(ui.Messages().size(), 2u);

    ui.ClearMessages();
    // Progress is cancelled after three steps. The case ends up closed, with the source intact and
    // no destination or temp files.
    ui.SetCancelAfterSteps(3);
    ui.QueueAnswer(TMsgResult::Ok);
    ui.QueueFileNames({dest});
    EXPECT_FALSE(ConvertVersion1Case(dm, source, 4242));
    EXPECT_EQ(ui.LastMessage(), "You cancelled the conversion.");
    EXPECT_FALSE(dm.IsCaseOpen());
    EXPECT_TRUE(ReadFile(source) == bytes);
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
}

TEST_F(CaseConvert1, ACaseInUseIsRefused)
{
    // While another handle holds the source alone, the conversion refuses it, and releasing the
    // handle shows the source unchanged.
    auto held = OpenFileExclusive(source);
    ASSERT_TRUE(held);
    TDataModule_Lintara dm;
    EXPECT_FALSE(Convert(dm, false));
    EXPECT_EQ(ui.LastMessage(), "The case you are trying to convert is in use.  Please try converting the case again, "
                                "when it is not in use.");
    held.reset();
    EXPECT_TRUE(ReadFile(source) == bytes);
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
}

TEST_F(CaseConvert1, AFailedStepLeavesTheOriginalUnderItsName)
{
    // Each failing step is paired with the status line that the error report must name.
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"convert.copy", "Making temporary copy of case file"},
        {"compact", "Optimizing case database"},
        {"compact.corrupt", "Checking case database for errors"},
        {"convert.rename", "Renaming original case"},
        {"convert.copyback", "Copying converted case to source location"},
    };
    for (const auto &[step, status] : cases) {
        SCOPED_TRACE(step);
        ui.ClearMessages();
        SetFailStep(step);
        TDataModule_Lintara dm;
        EXPECT_FALSE(Convert(dm, false));
        SetFailStep("");
        EXPECT_FALSE(dm.IsCaseOpen());
        const std::string &text = ui.LastMessage();
        EXPECT_EQ(text.rfind("The conversion failed because of an error.  The original Lintara 1 file has not been "
                             "changed and is still available for use in Lintara 1.",
                             0),
                  0u);
        EXPECT_NE(text.find("Conversion Status: " + std::string(status) + "\n\nError Class: ECaseConvertError"),
                  std::string::npos)
            << text;
        EXPECT_TRUE(ReadFile(source) == bytes);
        EXPECT_FALSE(fs::exists(dest));
        // Only the source remains in the case folder: no renamed copy and no partial destination.
        EXPECT_EQ(FilesIn(CaseFolder()), std::vector<std::string>{"old case.lnt"});
        EXPECT_TRUE(FilesIn(TempFolder()).empty());
    }
}
