// The bad-input catalogue: one row for each kind of input lintara-cli reads
// (transcript files, case files, version-1 files, the other case of a synch,
// the ignore-word file, the case template, fact stores, arguments), each
// damaged in the ways users meet. Every row ends in a clear message, and the
// good case beside it is unchanged.
#include "tests/support/MaintenanceSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

class CliBadInput : public TMaintenanceTest {};

TEST_F(CliBadInput, EveryDamagedInputGetsAClearMessageAndChangesNothing)
{
    const std::string good = CaseFile("good.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", good}).ExitCode, 0);
    ASSERT_EQ(RunProgram(CliPath(), {"import", good, FixturePath("import/amicus.txt")}).ExitCode, 0);
    const std::string goodBytes = ReadFile(good);
    // What the good case holds; a refused write may still touch its lock row and counters.
    auto contents = [&] { return RunProgram(CliPath(), {"list", good, "--json"}).Out; };
    const std::string goodContents = contents();
    ASSERT_NE(goodContents.find("amicus"), std::string::npos);
    const std::string template_ = TemplatePath();

    // The inputs.
    WriteFile(dir.File("binary.txt"), std::string("\x00\x01\x02\xff\xfe", 5) + std::string(3000, '\x00'));
    fs::create_directories(dir.File("folder.txt"));
    WriteFile(dir.File("empty.ln2"), "");
    WriteFile(dir.File("text.ln2"), "this is no case\n");
    WriteFile(dir.File("truncated.ln2"), goodBytes.substr(0, 5000));
    std::string flipped = goodBytes;
    for (size_t i = 4096; i < flipped.size(); i += 4096)
        for (size_t j = 100; j < 200; ++j)
            flipped[i + j] = static_cast<char>(~flipped[i + j]);
    WriteFile(dir.File("flipped.ln2"), flipped);
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.File("foreign.ln2").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "Create Table Transcript (A); Create Table Other (B)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    MakeVersion1Case(dir.File("whole.lnt"));
    WriteFile(dir.File("truncated.lnt"), ReadFile(dir.File("whole.lnt")).substr(0, 3000));
    // An install folder whose template is cut off.
    fs::create_directories(dir.File("badinstall/Bin"));
    WriteFile(dir.File("badinstall/Bin/template.dtx"), ReadFile(template_).substr(0, 1000));
    WriteFile(dir.File("facts.cvc"), "no fact store");

    struct TRow {
        const char *Input;
        std::vector<std::string> Args;
        const char *Message; // in the output or the error output
        const char *InstallDir = nullptr;
    };
    const std::string openError = "Lintara has encountered an error while trying to open this case.";
    const std::string synchError = "An error occurred while trying to connect to the case file to synchronize with.";
    const std::vector<TRow> rows = {
        {"transcript: missing", {"import", good, dir.File("none.txt")}, "No such file or directory"},
        {"transcript: a folder", {"import", good, dir.File("folder.txt")}, "Cannot read the file"},
        {"transcript: binary", {"import", good, dir.File("binary.txt")}, "is not a text file"},
        {"case: missing", {"list", dir.File("none.ln2")}, "Lintara cannot find the selected case file."},
        {"case: a folder", {"list", dir.File("folder.txt")}, "Lintara cannot find the selected case file."},
        {"case: empty", {"list", dir.File("empty.ln2")}, openError.c_str()},
        {"case: text", {"list", dir.File("text.ln2")}, openError.c_str()},
        {"case: truncated", {"list", dir.File("truncated.ln2")}, openError.c_str()},
        {"case: flipped pages", {"list", dir.File("flipped.ln2")}, "The case file is damaged"},
        {"case: optimize a damaged one", {"optimize", dir.File("flipped.ln2")}, "error code CO-2"},
        {"case: another schema", {"list", dir.File("foreign.ln2")}, openError.c_str()},
        {"case: import into a damaged one",
         {"import", dir.File("truncated.ln2"), FixturePath("import/summation.txt")},
         openError.c_str()},
        {"version-1: truncated", {"convert", dir.File("truncated.lnt"), dir.File("converted.ln2")}, openError.c_str()},
        {"version-1: a version-2 case",
         {"convert", good, dir.File("converted2.ln2")},
         "is not a version-1 case: there is nothing to convert."},
        {"synchronize: text", {"synchronize", good, dir.File("text.ln2")}, synchError.c_str()},
        {"synchronize: another schema", {"synchronize", good, dir.File("foreign.ln2")}, synchError.c_str()},
        {"synchronize: truncated", {"synchronize", good, dir.File("truncated.ln2")}, synchError.c_str()},
        {"template: cut off", {"create", dir.File("new.ln2")}, "error code NC-2", "badinstall/"},
        {"fact store: not a store", {"corvane", "create", dir.File("facts.cvc")}, "Cannot create the Corvane case"},
        {"export: no such folder", {"export", good, "amicus", dir.File("none/out.txt")}, "Cannot create file"},
        {"arguments: unknown command", {"frobnicate"}, "The following argument was not expected: frobnicate"},
        {"arguments: missing case", {"list"}, "CASE is required"},
        {"arguments: unknown action", {"ignore", good, "frob"}, "ACTION: frob not in {list,add,remove}"},
        {"arguments: no words", {"ignore", good, "add", " ", "'"}, "No words given."},
        {"arguments: empty search", {"search", good, "--any", ""}, "You must enter at least one word"},
        {"arguments: no transcript", {"export", good, "nosuch", dir.File("x.txt")}, "There is no transcript"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Input);
        if (row.InstallDir)
            setenv("LINTARA_INSTALL_DIR", dir.File(row.InstallDir).c_str(), 1);
        auto r = RunProgram(CliPath(), row.Args);
        if (row.InstallDir)
            UseBuildInstallDir();
        EXPECT_NE(r.ExitCode, 0) << r.Out;
        EXPECT_GT(r.ExitCode, 0) << "killed by a signal";
        EXPECT_NE((r.Out + r.Err).find(row.Message), std::string::npos) << r.Out << r.Err;
        EXPECT_EQ(r.Err.find("terminate called"), std::string::npos) << r.Err;
        EXPECT_EQ(contents(), goodContents) << "the good case changed";
    }
    // Nothing half-made is left under a name the user gave.
    for (const char *name : {"converted.ln2", "converted2.ln2", "new.ln2", "x.txt"})
        EXPECT_FALSE(fs::exists(dir.File(name))) << name;
    EXPECT_EQ(ReadFile(dir.File("facts.cvc")), "no fact store");
}

} // namespace
