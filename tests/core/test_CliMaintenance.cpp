// lintara-cli's maintenance commands as processes: each refuses a case that
// another program has open with the operation's own message, and convert
// turns the version-1 fixture into a case.
#include "platform/UnitCode_FileUtils.h"
#include "tests/support/MaintenanceSupport.h"

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

// Fixture with no members of its own; the case folder, the case builders and the process helpers
// all come from TMaintenanceTest.
class CliMaintenance : public TMaintenanceTest {};

} // namespace

TEST_F(CliMaintenance, EachCommandRefusesACaseInUse)
{
    const std::string file = MakeCase();
    const std::string other = CaseFile("other.ln2");
    // The second case is a byte copy of the first, so synchronize has a valid case to open, and
    // holding that copy is enough to make it refuse.
    fs::copy_file(file, other);
    // Snapshot of the case's bytes, compared after each refused command whose row expects the case
    // to stay unchanged.
    const std::string bytes = ReadFile(file);
    struct TCase {
        std::vector<std::string> Args;
        std::string Held;
        std::string Message;
        bool Unchanged; // synchronize takes the case lock, which counts a change
    };
    // Each row gives the command's arguments, the file held open while it runs, the text that must
    // appear on stderr, and whether the case must keep its bytes. Only synchronize holds the other
    // case rather than the case being worked on.
    const std::vector<TCase> cases = {
        {{"optimize", file}, file, "This case is currently in use by one or more users.", true},
        {{"rebuild-index", file},
         file,
         "Lintara requires exclusive access to a case file in order to rebuild the word index.",
         true},
        {{"replica", file, dir.File("r.ln2")},
         file,
         "Lintara requires exclusive access to a case file in order to create a replica.",
         true},
        {{"synchronize", file, other},
         other,
         "An error occurred while trying to open the case file to synchronize with.  Please make sure this file is not "
         "currently in use and is not read-only.\n\nFile Name:  " +
             other,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Args[0]);
        // The holder lives for one pass of the loop only, so each command meets a case held
        // afresh, and the file is released before the next row.
        TCaseHolder holder(c.Held);
        ASSERT_TRUE(holder.Ready());
        TRunResult r = RunProgram(CliPath(), c.Args);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
        if (c.Unchanged) {
            EXPECT_TRUE(ReadFile(file) == bytes);
        }
    }
    // The refused replica command must not have created its output file.
    EXPECT_FALSE(fs::exists(dir.File("r.ln2")));
}

TEST_F(CliMaintenance, ConvertWritesTheNewCaseAndRenamesTheOld)
{
    const std::string old = CaseFile("v1.lnt");
    MakeVersion1Case(old);
    const std::string converted = CaseFile("v2.ln2");
    {
        // Held exclusively elsewhere, the file does not even open as a case.
        auto held = OpenFileExclusive(old);
        // The file is held exclusively, so convert fails while opening it, before any new case is
        // written.
        TRunResult r = RunProgram(CliPath(), {"convert", old, converted});
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_NE(r.Err.find("You are attempting to open a case that is currently opened exclusively."),
                  std::string::npos)
            << r.Err;
        EXPECT_FALSE(fs::exists(converted));
    }
    // With the hold released, the same conversion runs without building a word index.
    TRunResult r = RunProgram(CliPath(), {"convert", old, converted, "--no-index"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // The old file is kept under its stem with the extension .001 in the case folder.
    EXPECT_TRUE(fs::exists(CaseFolder() / "v1.001"));
    // The converted case's transcript list must show the fixture's two transcripts by name.
    TRunResult list = RunProgram(CliPath(), {"list", converted});
    EXPECT_NE(list.Out.find("Smith Deposition"), std::string::npos) << list.Out;
    EXPECT_NE(list.Out.find("Jones Trial Day 3"), std::string::npos);
}

TEST_F(CliMaintenance, OptimizeReplicaAndRebuildIndexSucceed)
{
    const std::string file = MakeCase();
    TRunResult r = RunProgram(CliPath(), {"optimize", file, "--json"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("\"result\": \"Case optimized\""), std::string::npos);
    const std::string zip = dir.File("r.zip");
    r = RunProgram(CliPath(), {"replica", file, "Office copy", "--zip", zip});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_TRUE(fs::exists(zip));
    r = RunProgram(CliPath(), {"rebuild-index", file});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("Word index rebuilt: " + file), std::string::npos);
    // After all three commands succeed, the case folder holds only the case file, with nothing
    // else written beside it.
    EXPECT_EQ(FilesIn(CaseFolder()), std::vector<std::string>{"case.ln2"});
}
