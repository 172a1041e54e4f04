// Faults from outside the program: every writing command of lintara-cli run
// where files cannot grow (a full disk, from nothing at all to most of the
// case), and the fact store missing, damaged or locked under a send to
// Corvane. The case is whole afterwards, holds what it held, a new file is
// whole or absent, and a failure says why.
#include "corvane/UnitCode_CorvaneStandIn.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "store/UnitCode_TranscriptData.h"
#include "tests/support/MaintenanceSupport.h"
#include "tests/support/ScriptedCorvaneDialogs.h"
#include "viewer/UnitCode_SendToCorvane.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

// Transcript name -> line count, and the highlights.
struct TContents {
    // Keyed by transcript name, so two transcripts with the same name would count as one.
    std::map<std::string, int> Lines;
    // Number of rows in the Highlight table.
    int Highlights = 0;
};

// Opens the case as the program does and checks it; empty contents when it does not open.
TContents CheckedContents(const std::string &caseFile, const std::string &context)
{
    SCOPED_TRACE(context);
    TContents c;
    TScriptedUserInterface ui;
    // The first question asked during the open is answered No.
    ui.QueueAnswer(TMsgResult::No);
    TDataModule_Lintara dm;
    // A failed open fails the test and leaves the returned contents empty.
    EXPECT_TRUE(dm.OpenCase(caseFile)) << ui.LastMessage();
    if (!dm.IsCaseOpen())
        return c;
    // The case file must pass the engine's integrity check, whose first row reads ok when the file
    // is sound.
    TStatement check(dm.Connection(), "PRAGMA integrity_check");
    EXPECT_TRUE(check.Step() && check.Text(0) == "ok");
    check.Reset();
    // A transcript with no lines still appears, with count 0, because the count is a subquery run
    // per transcript.
    for (TStatement st(dm.Connection(), "Select T.Name, (Select Count(*) From TranscriptLine L Where L.TranscriptID = "
                                        "T.TranscriptID) From Transcript T");
         st.Step();)
        c.Lines[st.Text(0)] = st.Int(1);
    c.Highlights = dm.SelectInteger("Select Count(*) From Highlight");
    return c;
}

// Every transcript of before is in after with its lines; after holds nothing else than allowed.
void ExpectKept(const TContents &before, const TContents &after, const TContents &complete, const std::string &context)
{
    // Example: base holds the two imported transcripts, and the complete case adds the summation
    // one. So after an import on a full disk, after may hold two or three transcripts, but a third
    // must carry the complete case's full line count.
    for (const auto &[name, lines] : before.Lines) {
        auto it = after.Lines.find(name);
        ASSERT_NE(it, after.Lines.end()) << context << ": " << name << " lost";
        EXPECT_EQ(it->second, lines) << context << ": " << name << " changed";
    }
    // Each transcript in after must exist in complete with the same line count, so a half-written
    // import fails here.
    for (const auto &[name, lines] : after.Lines) {
        auto it = complete.Lines.find(name);
        ASSERT_NE(it, complete.Lines.end()) << context << ": " << name << " from nowhere";
        EXPECT_EQ(it->second, lines) << context << ": " << name << " is not whole";
    }
    // Highlights may be added but never lost.
    EXPECT_GE(after.Highlights, before.Highlights) << context;
}

class FaultInjection : public TMaintenanceTest {};

TEST_F(FaultInjection, EveryWritingCommandOnAFullDiskKeepsTheCaseWholeAndSaysWhy)
{
    // base gets two imported transcripts and one highlight; other is base plus a third transcript
    // and marks the most any command may leave.
    const std::string base = CaseFile("base.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", base}).ExitCode, 0);
    ASSERT_EQ(
        RunProgram(CliPath(), {"import", base, FixturePath("import/page_image.txt"), FixturePath("import/amicus.txt")})
            .ExitCode,
        0);
    {
        // The block ends before the copy below, so this module is gone by the time the file is
        // copied.
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(base));
        const int id = dm.SelectInteger("Select Min(TranscriptID) From Transcript");
        // A highlight on the lowest transcript ID, so that the highlight count is checked as well.
        dm.AddHighlight(id, 1, 1, 1, 2);
    }
    const std::string other = CaseFile("other.ln2");
    fs::copy_file(base, other);
    ASSERT_EQ(RunProgram(CliPath(), {"import", other, FixturePath("import/summation.txt")}).ExitCode, 0);
    const std::string version1 = CaseFile("old.lnt");
    // A version-1 case for the convert command.
    MakeVersion1Case(version1);
    const TContents before = CheckedContents(base, "the base");
    const TContents complete = CheckedContents(other, "the other case");
    const long caseSize = static_cast<long>(fs::file_size(base));
    // An export of base made with no size limit; a full-disk export must match it byte for byte or
    // not exist at all.
    const std::string exportText = [&] {
        const std::string out = dir.File("reference.txt");
        EXPECT_EQ(RunProgram(CliPath(), {"export", base, "page_image", out}).ExitCode, 0);
        return ReadFile(out);
    }();

    // Args builds the command line from the case copy c and the output path out; Version1 marks
    // the command that runs on the version-1 case.
    struct TCommand {
        const char *Name;
        std::function<std::vector<std::string>(const std::string &c, const std::string &out)> Args;
        bool Version1 = false;
    };
    const std::vector<TCommand> commands = {
        {"import",
         [&](auto &c, auto &) {
             return std::vector<std::string>{"import", c, FixturePath("import/summation.txt")};
         }},
        {"export",
         [&](auto &c, auto &out) {
             return std::vector<std::string>{"export", c, "page_image", out};
         }},
        {"reindex",
         [&](auto &c, auto &) {
             return std::vector<std::string>{"reindex", c};
         }},
        {"rebuild-index",
         [&](auto &c, auto &) {
             return std::vector<std::string>{"rebuild-index", c};
         }},
        {"optimize",
         [&](auto &c, auto &) {
             return std::vector<std::string>{"optimize", c};
         }},
        {"replica",
         [&](auto &c, auto &out) {
             return std::vector<std::string>{"replica", c, out};
         }},
        {"replica --zip",
         [&](auto &c, auto &out) {
             return std::vector<std::string>{"replica", c, "copy.ln2", "--zip", out};
         }},
        {"synchronize",
         [&](auto &c, auto &) {
             return std::vector<std::string>{"synchronize", c, other};
         }},
        {"ignore add",
         [&](auto &c, auto &) { return std::vector<std::string>{"ignore", c, "add", "qzone", "qztwo", "qzthree"}; }},
        {"convert",
         [&](auto &c, auto &out) {
             return std::vector<std::string>{"convert", c, out};
         },
         true},
        {"corvane create",
         [&](auto &, auto &out) {
             return std::vector<std::string>{"corvane", "create", out};
         }},
    };
    // Every limit lies below the case's size, from no room at all to one byte short; with eleven
    // commands this makes 55 runs.
    const std::vector<long> limits = {0, 4096, 32768, caseSize / 2, caseSize - 1};
    int faults = 0, refused = 0;
    for (const auto &cmd : commands) {
        for (long limit : limits) {
            const std::string context = std::string(cmd.Name) + ", files limited to " + std::to_string(limit);
            SCOPED_TRACE(context);
            // The version-1 command works on round.lnt, the others on round.ln2.
            const std::string c = CaseFile(cmd.Version1 ? "round.lnt" : "round.ln2");
            const std::string out = dir.File("out.bin");
            // Both possible case names and the output are removed first, so nothing from the
            // previous run is counted.
            fs::remove(CaseFile("round.ln2"));
            fs::remove(CaseFile("round.lnt"));
            fs::remove(out);
            fs::copy_file(cmd.Version1 ? version1 : base, c);
            // The original bytes, used to check that a version-1 case survives unchanged.
            const std::string original = ReadFile(c);
            auto r = RunProgramOnFullDisk(CliPath(), cmd.Args(c, out), limit);
            ++faults;
            ASSERT_GE(r.ExitCode, 0) << "killed by a signal: " << r.Err;
            // terminate called is the C++ runtime's text for an uncaught exception, which must
            // never reach stderr.
            EXPECT_EQ(r.Err.find("terminate called"), std::string::npos) << r.Err;
            // A refusal is allowed, but only with some text on stderr or stdout.
            if (r.ExitCode != 0) {
                ++refused;
                EXPECT_FALSE(r.Err.empty() && r.Out.empty()) << "a failure without a message";
            }
            // Convert may keep the original under its own name or move it to a .001 name; either
            // way its bytes must be intact.
            if (cmd.Version1) {
                const std::string renamed = ChangeFileExt(c, "") + ".001";
                EXPECT_TRUE((fs::exists(c) && ReadFile(c) == original) ||
                            (fs::exists(renamed) && ReadFile(renamed) == original))
                    << "the version-1 original is lost";
                if (fs::exists(out)) {
                    // A converted case, if written, must open whole and hold both transcripts of
                    // the version-1 case.
                    EXPECT_EQ(CheckedContents(out, context + ", converted").Lines.size(), 2u);
                }
                // The renamed file is removed before the leftover check below, which would
                // otherwise flag it.
                fs::remove(renamed);
            } else {
                ASSERT_TRUE(fs::exists(c)) << "the case is gone from its name";
                ExpectKept(before, CheckedContents(c, context), complete, context);
            }
            // An output that exists must be complete; how that is checked depends on the command.
            if (fs::exists(out)) {
                const std::string name = cmd.Name;
                if (name == "export") {
                    EXPECT_TRUE(ReadFile(out) == exportText) << "a partial export";
                } else if (name == "replica") {
                    ExpectKept(before, CheckedContents(out, context + ", the replica"), complete, context);
                } else if (name == "corvane create") {
                    EXPECT_TRUE(TCorvaneStandIn(out).IsCaseOpen()) << "a partial fact store";
                } else if (name == "replica --zip") {
                    // A zip archive starts with PK, and rfind at position 0 tests that prefix, so
                    // a file without it is cut short.
                    EXPECT_EQ(ReadFile(out).rfind("PK", 0), 0u) << "a partial archive";
                }
            }
            // Besides the fixed cases and the round copy, only .lck files may remain in the case
            // folder.
            for (const auto &f : FilesIn(CaseFolder()))
                if (f != "base.ln2" && f != "other.ln2" && f != "old.lnt" && f != fs::path(c).filename().string() &&
                    f.find(".lck") == std::string::npos)
                    ADD_FAILURE() << "left behind: " << f;
            EXPECT_TRUE(FilesIn(TempFolder()).empty()) << "a temporary file stayed";
            // The temp folder is emptied, so one failure does not also fail every later run.
            for (const auto &f : FilesIn(TempFolder()))
                fs::remove(fs::path(TempFolder()) / f);
            // A fatal failure, including an ASSERT inside ExpectKept, ends the test instead of
            // running on from a broken state.
            if (HasFatalFailure())
                return;
        }
    }
    // Reports how many of the runs ended in a refusal.
    std::printf("full-disk faults: %d runs, %d refused with a message\n", faults, refused);
}

// ---------------------------------------------------------------------------

TEST_F(FaultInjection, ASendToAMissingDamagedOrLockedFactStoreFailsAndLeavesNoHighlight)
{
    const std::string c = MakeCase();
    const std::string good = dir.File("facts.cvc");
    TCorvaneStandIn::CreateStore(good);
    const std::string damaged = dir.File("damaged.cvc");
    // The first 1000 bytes of a working store, so the file is cut short partway through.
    WriteFile(damaged, ReadFile(good).substr(0, 1000));
    const std::string foreign = dir.File("foreign.cvc");
    {
        // A valid SQLite database with an unrelated table, so it opens but lacks the store's own
        // tables.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "Create Table Something (A)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    TDatabase locker;
    // A second connection on the good store; BEGIN EXCLUSIVE on it locks the store for the locked
    // case.
    locker.Open(good);

    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(c));
    TTranscriptData data;
    data.SetTranscriptID(1001);
    ASSERT_TRUE(dm.LoadTranscript(data));
    TScriptedCorvaneDialogs dialogs(ui);
    // The count that each failed send must leave unchanged.
    const int highlights = dm.SelectInteger("Select Count(*) From Highlight");
    struct {
        std::string Store;
        bool Lock;
    } cases[] = {{dir.File("missing.cvc"), false}, {damaged, false}, {foreign, false}, {good, true}, {"", false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.Store);
        if (k.Lock)
            locker.Execute("BEGIN EXCLUSIVE");
        TCorvaneStandIn corvane(k.Store);
        // The confirmation the send asks for is answered yes, so the send goes on to the store.
        dialogs.QueueConfirm(true);
        try {
            // The send must throw; returning normally means it succeeded, which fails the test.
            SendToCorvane(dm, corvane, data, 0, 1, data.LineText(0), false, true);
            ADD_FAILURE() << "the send succeeded";
        } catch (const std::exception &e) {
            // The command's error message names what failed.
            EXPECT_NE(std::string(e.what()).find(k.Store.empty() ? "not installed" : k.Store), std::string::npos)
                << e.what();
        }
        // ROLLBACK ends the exclusive transaction, so the next case and the final send find the
        // store free.
        if (k.Lock)
            locker.Execute("ROLLBACK");
        EXPECT_EQ(dm.SelectInteger("Select Count(*) From Highlight"), highlights) << "a highlight without its fact";
    }
    // The store works again once the lock is gone.
    TCorvaneStandIn corvane(good);
    dialogs.QueueConfirm(true);
    // A positive HighlightID shows that the send wrote a highlight.
    EXPECT_GT(SendToCorvane(dm, corvane, data, 0, 1, data.LineText(0), false, true).HighlightID, 0);
}

// ---------------------------------------------------------------------------

TEST_F(FaultInjection, AFailedUpdateKeepsTheTranscriptAsItWasAndSaysWhy)
{
    const std::string c = MakeCase();
    // A transcript much longer than the one it replaces: its lines need pages the case does not have.
    std::string text;
    // 40 pages of 25 lines, 1000 lines in all, the count checked at the end; each page opens with
    // its number after 56 spaces, and every page after the first starts with a form feed.
    for (int p = 1; p <= 40; ++p) {
        text += (p > 1 ? "\f" : "") + std::string(56, ' ') + std::to_string(p) + "\r\n\r\n";
        for (int l = 1; l <= 25; ++l)
            text += (l < 10 ? " " : "") + std::to_string(l) + "   Q. a replacement line of some length, page " +
                    std::to_string(p) + " line " + std::to_string(l) + ".\r\n\r\n";
    }
    const std::string replacement = dir.File("replacement.txt");
    WriteFile(replacement, text);

    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(c));
    // The transcript's lines as page:line text in LineIndex order, so any change to a number, the
    // text or the order shows up.
    auto lines = [&] {
        std::string all;
        for (TStatement st(dm.Connection(),
                           "Select PageNum, LineNumText, LineText From TranscriptLine Where TranscriptID = 1001 "
                           "Order By LineIndex");
             st.Step();)
            all += st.Text(0) + ":" + st.Text(1) + " " + st.Text(2) + "\n";
        return all;
    };
    const std::string before = lines();
    // The case must already hold transcript 1001 with lines, or the comparisons prove nothing.
    ASSERT_FALSE(before.empty());
    // Message is a piece of the expected error text.
    struct {
        const char *Fault;
        std::string File;
        std::string Message;
    } faults[] = {
        {"a full disk", replacement, "full"},
        {"a file gone before it was read", dir.File("gone.txt"), "gone.txt"},
    };
    for (const auto &f : faults) {
        SCOPED_TRACE(f.Fault);
        // The engine may not grow the case file past its present size, as on a full disk.
        const int pages = dm.SelectInteger("PRAGMA page_count");
        // Only the full-disk case caps the page count at the file's present size.
        if (std::string(f.Fault) == "a full disk")
            dm.ExecSQLFmt("PRAGMA max_page_count = %d", pages);
        ui.QueueAnswer(TMsgResult::Yes); // the transcript has a highlight: go on
        std::string error;
        try {
            // If the update returns instead of throwing, error stays empty and the check on its
            // message fails, so each fault here must throw.
            EXPECT_FALSE(UpdateTranscript(dm, 1001, f.File));
        } catch (const std::exception &e) {
            error = e.what(); // what the application's error display shows
        }
        // The page limit is raised again before the checks, so later writes in this test are not
        // capped.
        dm.ExecSQLFmt("PRAGMA max_page_count = %d", 1073741823);
        EXPECT_NE(error.find(f.Message), std::string::npos) << error;
        EXPECT_EQ(lines(), before) << "the transcript is not as it was";
        // An empty AppInstanceID shows that the case lock was released after the failed update.
        EXPECT_EQ(dm.ReadCaseLock().AppInstanceID, "") << "the case lock stayed";
        // The transcript's one highlight survives the failed update.
        EXPECT_EQ(dm.SelectInteger("Select Count(*) From Highlight Where TranscriptID = 1001"), 1);
        TStatement check(dm.Connection(), "PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.Text(0), "ok");
    }
    // The case takes the same update once there is room.
    ui.QueueAnswer(TMsgResult::Yes);
    // With the limit raised, the same file goes in, giving the 1000 lines built above.
    EXPECT_TRUE(UpdateTranscript(dm, 1001, replacement));
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From TranscriptLine Where TranscriptID = 1001"), 1000);
}

} // namespace
