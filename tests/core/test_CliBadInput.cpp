// The bad-input catalogue: one row for each kind of input lintara-cli reads
// (transcript files, briefs, case files, version-1 files, the other case of a
// synch, the ignore-word file, the case template, fact stores, arguments),
// each damaged in the ways users meet or made to harm: a device or a named
// pipe in place of a file, a file without text, one past a size limit, a
// compression bomb. Every row ends in a clear message, and the good case
// beside it is unchanged.
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_PdfText.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/MaintenanceSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

class CliBadInput : public TMaintenanceTest {};

// Runs the CLI once for each row of the table below and, for each row, checks five things: the run
// ends in time, it exits non-zero without a signal, the row's message appears, there is no
// uncaught exception, and the good case lists the same as before.
TEST_F(CliBadInput, EveryDamagedInputGetsAClearMessageAndChangesNothing)
{
    // Every row that names good uses this case as its target, so it is created and given one
    // transcript before any damaged input is made.
    const std::string good = CaseFile("good.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", good}).ExitCode, 0);
    ASSERT_EQ(RunProgram(CliPath(), {"import", good, FixturePath("import/amicus.txt")}).ExitCode, 0);
    // Raw bytes of the good case, the source of the truncated and flipped copies below.
    const std::string goodBytes = ReadFile(good);
    // What the good case holds; a refused write may still touch its lock row and counters.
    auto contents = [&] { return RunProgram(CliPath(), {"list", good, "--json"}).Out; };
    // Taken once before the rows run; after each row, the listing is compared with this text.
    const std::string goodContents = contents();
    // Without the imported transcript, the baseline would be a near-empty listing, and the
    // unchanged check would prove little.
    ASSERT_NE(goodContents.find("amicus"), std::string::npos);
    const std::string template_ = TemplatePath();

    // The inputs.
    WriteFile(dir.File("binary.txt"), std::string("\x00\x01\x02\xff\xfe", 5) + std::string(3000, '\x00'));
    // A folder with a text-file name, so refusing it cannot rest on the extension.
    fs::create_directories(dir.File("folder.txt"));
    WriteFile(dir.File("empty.ln2"), "");
    WriteFile(dir.File("text.ln2"), "this is no case\n");
    // Keeps only the first 5000 bytes.
    WriteFile(dir.File("truncated.ln2"), goodBytes.substr(0, 5000));
    // For each 4096-byte boundary after the first, inverts the bytes 100 to 199 past it; for a
    // 12288-byte file, i is 4096 and 8192, so bytes 4196–4295 and 8292–8391 change. The first 4096
    // bytes stay as they were, and the row expects the damaged-file message rather than the open
    // error.
    std::string flipped = goodBytes;
    for (size_t i = 4096; i < flipped.size(); i += 4096)
        for (size_t j = 100; j < 200; ++j)
            flipped[i + j] = static_cast<char>(~flipped[i + j]);
    WriteFile(dir.File("flipped.ln2"), flipped);
    {
        sqlite3 *db = nullptr;
        // A well-formed SQLite file whose tables are not a case's; the result of sqlite3_exec is
        // not checked, since the row only needs a database that opens.
        ASSERT_EQ(sqlite3_open(dir.File("foreign.ln2").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "Create Table Transcript (A); Create Table Other (B)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    MakeVersion1Case(dir.File("whole.lnt"));
    // A version-1 case cut to its first 3000 bytes, for the convert row.
    WriteFile(dir.File("truncated.lnt"), ReadFile(dir.File("whole.lnt")).substr(0, 3000));
    // An install folder whose template is cut off.
    fs::create_directories(dir.File("badinstall/Bin"));
    // Only the "template: cut off" row points LINTARA_INSTALL_DIR at badinstall/, so this
    // first-1000-byte template affects that run alone.
    WriteFile(dir.File("badinstall/Bin/template.dtx"), ReadFile(template_).substr(0, 1000));
    // Plain text under a fact-store name; the end of the test checks that the failed create left
    // it byte for byte.
    WriteFile(dir.File("facts.cvc"), "no fact store");
    // Files that are none, files without text, files past a limit.
    fs::create_symlink("/dev/zero", dir.File("zero.txt"));
    // The Word extension on a device checks that the kind of file, not its name, decides the
    // refusal.
    fs::create_symlink("/dev/urandom", dir.File("random.docx"));
    // Opening a pipe with no writer blocks, which is why each run has a 120-second limit and
    // TimedOut is checked.
    ASSERT_EQ(mkfifo(dir.File("pipe.txt").c_str(), 0600), 0);
    WriteFile(dir.File("empty.txt"), "");
    // Whitespace-only content must count as no text, like the empty file.
    WriteFile(dir.File("returns.txt"), "\r\r\r\r");
    WriteFile(dir.File("feeds.txt"), "\f\n\f\n\f");
    WriteFile(dir.File("huge.txt"), "");
    // One byte past kMaxInputFileBytes; the rows expect the 512 MiB message, so the constant and
    // the wording must agree.
    fs::resize_file(dir.File("huge.txt"), kMaxInputFileBytes + 1); // sparse: no disk space taken
    const TPdfLimits pdfLimits;
    // One page whose stream is built by DeflateRepeated with the default MaxStreamBytes; the
    // import and cite-check rows expect the 64 MiB limit message.
    WritePdf(dir.File("bomb.pdf"), {DeflateRepeated(PageContents({"Smith Dep. 1:2"}), " ", pdfLimits.MaxStreamBytes)});
    const std::string briefBomb = dir.File("bomb.docx");
    // The document XML up to, but not including, its closing body tag, so that paragraphs can be
    // inserted before it.
    const std::string bodyStart = DocumentXml("").substr(0, DocumentXml("").find("</w:body>"));
    // (33 << 20) / 6 = 5767168 paragraphs of the 6-byte "<w:p/>", about 33 MiB of text, just past
    // the 32 MiB named in the row's message.
    const size_t paragraphs = (size_t{33} << 20) / 6;
    // The size passed is the full expanded length: the body start, 6 bytes per paragraph and the
    // 22 bytes of "</w:body></w:document>".
    WriteDocxPart(briefBomb, DeflateRepeated(bodyStart, "<w:p/>", paragraphs, "</w:body></w:document>"),
                  static_cast<uint32_t>(bodyStart.size() + paragraphs * 6 + 22), 0);

    // Input labels the row in SCOPED_TRACE; Message is a substring sought in standard output plus
    // standard error; InstallDir is relative to dir, and null leaves the build's install folder in
    // use.
    struct TRow {
        const char *Input;
        std::vector<std::string> Args;
        const char *Message; // in the output or the error output
        const char *InstallDir = nullptr;
    };
    const std::string openError = "Lintara has encountered an error while trying to open this case.";
    const std::string synchError = "An error occurred while trying to connect to the case file to synchronize with.";
    // The rows run in order against the same good case, so a row that altered it would also make
    // every later comparison fail.
    const std::vector<TRow> rows = {
        {"transcript: missing", {"import", good, dir.File("none.txt")}, "No such file or directory"},
        {"transcript: a folder", {"import", good, dir.File("folder.txt")}, "is not a regular file: it is a folder"},
        {"transcript: /dev/zero by a link",
         {"import", good, dir.File("zero.txt")},
         "is not a regular file: it is a device"},
        {"transcript: /dev/urandom by a link, dry run",
         {"import", "--dry-run", dir.File("random.docx")},
         "is not a regular file: it is a device"},
        {"transcript: a named pipe",
         {"import", good, dir.File("pipe.txt")},
         "is not a regular file: it is a named pipe"},
        {"transcript: a named pipe, dry run",
         {"import", "--dry-run", dir.File("pipe.txt")},
         "is not a regular file: it is a named pipe"},
        {"transcript: an update from a named pipe",
         {"update", good, "amicus", dir.File("pipe.txt")},
         "is not a regular file: it is a named pipe"},
        {"transcript: empty", {"import", good, dir.File("empty.txt")}, "holds no text"},
        {"transcript: carriage returns only, dry run",
         {"import", "--dry-run", dir.File("returns.txt")},
         "holds no text"},
        {"transcript: an update from form feeds only",
         {"update", good, "amicus", dir.File("feeds.txt")},
         "holds no text"},
        {"transcript: past the size limit",
         {"import", good, dir.File("huge.txt")},
         "\" is too large: Lintara reads files of up to 512 MiB."},
        {"transcript: a compression bomb PDF",
         {"import", good, dir.File("bomb.pdf")},
         "bomb.pdf\" is too large to import: a compressed part of it expands to more than 64 MiB"},
        {"brief: /dev/zero by a link",
         {"cite-check", good, dir.File("zero.txt")},
         "is not a regular file: it is a device"},
        {"brief: /dev/urandom by a link", {"cite-check", good, dir.File("random.docx")}, "it is a device"},
        {"brief: a named pipe",
         {"cite-check", good, dir.File("pipe.txt")},
         "is not a regular file: it is a named pipe"},
        {"brief: past the size limit",
         {"cite-check", good, dir.File("huge.txt")},
         "Lintara reads files of up to 512 MiB."},
        {"brief: a compression bomb PDF",
         {"cite-check", good, dir.File("bomb.pdf")},
         "bomb.pdf\" is too large to read: a compressed part of it expands to more than 64 MiB"},
        {"brief: a Word document whose text expands past its limit",
         {"cite-check", good, briefBomb},
         "bomb.docx\" is too large to read: its document text is larger than 32 MiB"},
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
        // Set only for rows that need a different install folder.
        if (row.InstallDir)
            setenv("LINTARA_INSTALL_DIR", dir.File(row.InstallDir).c_str(), 1);
        // A file that is none must not make it wait (a named pipe) or read forever (a device).
        auto r = RunProgramWithin(CliPath(), row.Args, 120);
        // Restored before the checks, because contents() below runs the CLI again and must use the
        // normal template.
        if (row.InstallDir)
            UseBuildInstallDir();
        EXPECT_FALSE(r.TimedOut);
        EXPECT_NE(r.ExitCode, 0) << r.Out;
        // A positive code means the program exited by itself; the failure text reads a
        // non-positive one as death by a signal.
        EXPECT_GT(r.ExitCode, 0) << "killed by a signal";
        EXPECT_NE((r.Out + r.Err).find(row.Message), std::string::npos) << r.Out << r.Err;
        // "terminate called" is what libstdc++ prints when an exception escapes, so its absence
        // shows the error was handled.
        EXPECT_EQ(r.Err.find("terminate called"), std::string::npos) << r.Err;
        // Checked after every row, so the row that changed the good case is the one named by the
        // trace.
        EXPECT_EQ(contents(), goodContents) << "the good case changed";
    }
    // Nothing half-made is left under a name the user gave.
    for (const char *name : {"converted.ln2", "converted2.ln2", "new.ln2", "x.txt"})
        EXPECT_FALSE(fs::exists(dir.File(name))) << name;
    // The failed create of the fact store must not have overwritten the file it was given.
    EXPECT_EQ(ReadFile(dir.File("facts.cvc")), "no fact store");
}

// Several files at once: each refused one is reported with its message and the
// next goes on. A file without text is not stored, so none is a duplicate of
// another.
TEST_F(CliBadInput, RefusedFilesAreReportedAndTheNextOnesImported)
{
    const std::string good = CaseFile("good.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", good}).ExitCode, 0);
    fs::create_symlink("/dev/zero", dir.File("zero.txt"));
    ASSERT_EQ(mkfifo(dir.File("pipe.txt").c_str(), 0600), 0);
    WriteFile(dir.File("empty.txt"), "");
    WriteFile(dir.File("returns.txt"), "\r\r");
    WriteFile(dir.File("feeds.txt"), "\f\f");
    // The stored fixture sits between refused files, so the run must carry on past both failures
    // and a success.
    const std::vector<std::string> files = {dir.File("zero.txt"),    dir.File("pipe.txt"),
                                            dir.File("empty.txt"),   FixturePath("import/amicus.txt"),
                                            dir.File("returns.txt"), dir.File("feeds.txt")};
    std::vector<std::string> args = {"import", good, "--json"};
    args.insert(args.end(), files.begin(), files.end());
    auto r = RunProgramWithin(CliPath(), args, 120);
    EXPECT_FALSE(r.TimedOut);
    // Exit status 1 even though one file was stored: any refused file makes the whole run report
    // failure.
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    const auto j = nlohmann::json::parse(r.Out);
    // One JSON entry per file, in the order the files were given.
    ASSERT_EQ(j.size(), files.size());
    // Lines up with files by index; nullptr marks the one file expected to be stored.
    const char *errors[] = {"is not a regular file: it is a device",
                            "is not a regular file: it is a named pipe",
                            "holds no text",
                            nullptr,
                            "holds no text",
                            "holds no text"};
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(j[i]["file"], files[i]);
        if (!errors[i]) {
            EXPECT_EQ(j[i]["result"], "stored");
            continue;
        }
        EXPECT_EQ(j[i]["result"], "failed");
        const std::string error = j[i].value("error", "");
        // Each error message must name its file in double quotes.
        EXPECT_NE(error.find("\"" + files[i] + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(errors[i]), std::string::npos) << error;
    }
    const auto list = nlohmann::json::parse(RunProgram(CliPath(), {"list", good, "--json"}).Out);
    // Only the fixture was stored: the three files without text added nothing, so none of them
    // could count as a duplicate.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["name"], "amicus");
}

} // namespace
