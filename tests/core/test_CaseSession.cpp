/*
 * Tests the case-file session of TDataModule_Lintara from end to end. They cover creating a case
 * from the template, opening and checking files that are missing, damaged, read-only, held
 * exclusively or from version 1, taking and releasing the CaseLock row, and closing. Each test
 * gets its own temporary folder and a scripted user interface from the fixture, and most check
 * both the return value and the exact text the interface recorded. Behaviour across processes
 * comes from forking: TLockHolder runs a helper that keeps a lock until killed, and the
 * command-line tests run the program as child processes. Tests that register a converter or
 * synchronizer set it back to null at the end.
 */
#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "store/UnitCode_TaskPaneNotify.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/MaintenanceSupport.h"
#include "tests/support/TestSupport.h"

#include "platform/UnitCode_StringUtils.h"
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

// Before every test, SetUp runs UseBuildInstallDir and starts TInstanceChannel; dir and ui are
// per-test members, so files and recorded messages never carry over between tests.
class CaseSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        TInstanceChannel::Start();
    }
    TTempDir dir;
    TScriptedUserInterface ui;
};

// The table name is pasted into the SQL unquoted, so callers pass only fixed table names from the
// schema.
int Count(TDataModule_Lintara &dm, const std::string &table)
{
    return dm.SelectInteger("Select Count(*) From " + table);
}

// Records each notification code in arrival order, so a test can compare the whole sequence
// against an expected vector, such as exactly one UM_CASEUPDATED.
struct TPaneSpy : ITaskPaneListener {
    std::vector<int> messages;
    std::string PaneCaption() const override { return "Spy"; }
    void TaskPaneNotify(int m) override { messages.push_back(m); }
};

// A second instance in its own process, holding the case lock until killed.
class TLockHolder {
public:
    // Forks, and the child execs the helper with the case file and the kind as an integer, its
    // standard output wired to a pipe. The parent blocks on that pipe until the helper prints or
    // exits, so the constructor returns only after the lock is held or the attempt has ended.
    TLockHolder(const std::string &caseFile, TCaseLockKind kind)
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], 1);
            std::string exe = LockHolderPath();
            std::string k = std::to_string(static_cast<int>(kind));
            execl(exe.c_str(), exe.c_str(), caseFile.c_str(), k.c_str(), nullptr);
            // Reached only if execl fails; _exit skips the atexit handlers and stdio flushing
            // copied from the test process.
            _exit(127);
        }
        // The parent closes its write end so that read sees end-of-file when the child dies
        // without writing, rather than waiting forever.
        close(fds[1]);
        // Zero-filled, and read takes one byte less than the buffer, so std::string(buf) always
        // finds a terminator.
        char buf[16] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        // rfind with position 0 is a prefix test; output such as "LOCKED\n" counts as ready, while
        // empty output or a failed read does not.
        m_ready = n > 0 && std::string(buf).rfind("LOCKED", 0) == 0;
    }
    ~TLockHolder() { Kill(); }
    bool Ready() const { return m_ready; }
    // SIGKILL gives the helper no chance to release anything, which is how the tests model a user
    // whose process died holding the lock. Resetting m_pid makes a second call, including the one
    // from the destructor, do nothing.
    void Kill()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    // A failed fork also leaves -1 here, so Kill then sends no signal.
    pid_t m_pid = -1;
    bool m_ready = false;
};

} // namespace

// A new case has one CaseData row whose CaseID matches the module, version 2.0.8 and both change
// counters at 0. Its IgnoreList is seeded with more than 50 words, "the" appearing exactly once,
// and no message is shown.
TEST_F(CaseSession, CreateCaseWritesCaseDataAndDefaultIgnoreWords)
{
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(dir.File("new.ln2")));
    EXPECT_NE(dm.CaseID(), 0);
    TStatement st(dm.Connection(),
                  "Select CaseID, VersionMajor, VersionMinor, VersionBuild, TranscriptCtr, WordListCtr From CaseData");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Int(0), dm.CaseID());
    EXPECT_EQ(st.Int(1), 2);
    EXPECT_EQ(st.Int(2), 0);
    EXPECT_EQ(st.Int(3), 8);
    EXPECT_EQ(st.Int(4), 0);
    EXPECT_EQ(st.Int(5), 0);
    EXPECT_GT(Count(dm, "IgnoreList"), 50);
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From IgnoreList Where WordText = 'the'"), 1);
    EXPECT_TRUE(ui.Messages().empty());
}

// The target already exists, so the template copy is refused; the file keeps its bytes and no case
// is left open.
TEST_F(CaseSession, CreateCaseOntoExistingFileFailsAtCopyAndLeavesItAlone)
{
    std::string file = dir.File("taken.ln2");
    WriteFile(file, "precious");
    TDataModule_Lintara dm;
    EXPECT_FALSE(dm.CreateCase(file));
    EXPECT_EQ(ui.LastMessage(), "An error has occurred while trying to copy the new case template.");
    EXPECT_EQ(ReadFile(file), "precious");
    EXPECT_FALSE(dm.IsCaseOpen());
}

TEST_F(CaseSession, CreateCaseWithoutTemplateSaysSo)
{
    // Points the install directory at the empty temp folder and re-resolves it, so the template
    // cannot be found; no partial case file may remain.
    setenv("LINTARA_INSTALL_DIR", dir.Path().c_str(), 1);
    ResolveInstallDir();
    TDataModule_Lintara dm;
    EXPECT_FALSE(dm.CreateCase(dir.File("x.ln2")));
    EXPECT_EQ(
        ui.LastMessage(),
        "Lintara cannot create this case because it cannot find a required database.\n\nPlease reinstall Lintara.");
    EXPECT_FALSE(fs::exists(dir.File("x.ln2")));
}

TEST_F(CaseSession, NewCaseOnRemovableDriveAsksFirst)
{
    // Setting this variable to the temp folder makes files there raise the removable-drive
    // question tested below.
    setenv("LINTARA_REMOVABLE_ROOT", dir.Path().c_str(), 1);
    {
        TDataModule_Lintara dm;
        // The scripted answer is queued before the call that asks; a No cancels creation before
        // any file is written, while the Yes at the second attempt lets it go through.
        ui.QueueAnswer(TMsgResult::No);
        EXPECT_FALSE(dm.CreateCase(dir.File("usb.ln2")));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].Icon, TMsgIcon::Question);
        EXPECT_EQ(ui.Messages()[0].DefaultButton, 1);
        EXPECT_NE(ui.Messages()[0].Text.find("does not appear to be a fixed drive"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir.File("usb.ln2")));

        ui.QueueAnswer(TMsgResult::Yes);
        EXPECT_TRUE(dm.CreateCase(dir.File("usb.ln2")));
    }
    unsetenv("LINTARA_REMOVABLE_ROOT");
}

TEST_F(CaseSession, OpenErrorsShowTheirMessagesAndWriteNothing)
{
    TDataModule_Lintara dm;
    EXPECT_FALSE(dm.OpenCase(dir.File("missing.ln2")));
    EXPECT_EQ(ui.LastMessage(), "Lintara cannot find the selected case file.");

    // Each entry must fail with a single OC-2 error and leave both the file and its ".lck"
    // companion untouched.
    struct {
        const char *name;
        std::string content;
    } bad[] = {{"empty.ln2", ""},
               {"text.ln2", "Q. Where were you?\r\nA. At home.\r\n"},
               {"binary.ln2", std::string("\x00\x01\x02\xff garbage", 12)}};
    for (auto &b : bad) {
        SCOPED_TRACE(b.name);
        std::string file = dir.File(b.name);
        WriteFile(file, b.content);
        // Clearing before each open makes Messages().size() count only that open's output.
        ui.ClearMessages();
        EXPECT_FALSE(dm.OpenCase(file));
        EXPECT_FALSE(dm.IsCaseOpen());
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].Icon, TMsgIcon::Error);
        EXPECT_NE(ui.LastMessage().find("reference error code OC-2"), std::string::npos);
        EXPECT_NE(ui.LastMessage().find("not a Lintara case file"), std::string::npos);
        EXPECT_EQ(ReadFile(file), b.content);
        EXPECT_FALSE(fs::exists(file + ".lck"));
    }
}

TEST_F(CaseSession, CheckingAFileTellsWhatTheOpenWouldSayAndTouchesNothing)
{
    const std::string notes = dir.File("notes.db");
    {
        // A valid SQLite database without the case tables, so it fails as "not a Lintara case
        // file" and not as "not a database".
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(notes.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "Create Table Notes (Text)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    fs::create_directory(dir.File("folder.ln2"));
    WriteFile(dir.File("empty.ln2"), "");
    WriteFile(dir.File("passwd"), "root:x:0:0:root:/root:/bin/bash\n");
    const char *kNotADatabase = "The file is not a Lintara case file, or it is damaged (file is not a database).";
    const struct {
        std::string file;
        const char *message; // after "Message:  "; null: the missing-file error
    } bad[] = {{dir.File("missing.ln2"), nullptr},
               {dir.File("folder.ln2"), nullptr},
               {dir.File("passwd"), kNotADatabase},
               {dir.File("empty.ln2"), "The file is not a Lintara case file."},
               {notes, "The file is not a Lintara case file."}};
    for (const auto &b : bad) {
        SCOPED_TRACE(b.file);
        // Only regular files have content to compare; the missing file and the folder get an empty
        // string, which skips the check further down.
        const std::string before = fs::is_regular_file(b.file) ? ReadFile(b.file) : std::string();
        ui.ClearMessages();
        EXPECT_FALSE(TDataModule_Lintara::CheckCaseFile(b.file));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].Icon, TMsgIcon::Error);
        const std::string said = ui.LastMessage();
        EXPECT_EQ(said, b.message ? FormatStr("Lintara has encountered an error while trying to open this case.\n\n"
                                              "If you continue to have this problem, please contact our Technical "
                                              "Support team and reference error code OC-2.\n\nFile Name:  %s\n\n"
                                              "Error (-1):  EDatabaseError\nMessage:  %s",
                                              b.file.c_str(), b.message)
                                  : "Lintara cannot find the selected case file.");
        // A fresh module for each file, so the open starts with no case and must show exactly the
        // text CheckCaseFile showed.
        TDataModule_Lintara dm;
        ui.ClearMessages();
        EXPECT_FALSE(dm.OpenCase(b.file));
        EXPECT_EQ(ui.LastMessage(), said) << "the open says the same";
        if (!before.empty()) {
            EXPECT_EQ(ReadFile(b.file), before);
        }
        EXPECT_FALSE(fs::exists(b.file + ".lck"));
    }

    // Cases pass: this version's, a version-1 case (the open converts it), and one
    // that another user is writing right now (the open waits for it).
    std::string file = dir.File("good.ln2");
    {
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.CreateCase(file));
    }
    const std::string old = dir.File("old.lnt");
    MakeVersion1Case(old);
    fs::copy_file(file, dir.File("busy.ln2"));
    // The writer's exclusive transaction stays open across all three checks and is rolled back
    // only afterwards, so the busy file passes while it is locked.
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("busy.ln2").c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "Begin Exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    ui.ClearMessages();
    for (const std::string &f : {file, old, dir.File("busy.ln2")})
        EXPECT_TRUE(TDataModule_Lintara::CheckCaseFile(f)) << f;
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
    EXPECT_FALSE(fs::exists(file + ".lck"));
    sqlite3_exec(writer, "Rollback", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

TEST_F(CaseSession, ReadOnlyFileGivesTheReadOnlyWarning)
{
    std::string file = dir.File("ro.ln2");
    {
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.CreateCase(file));
    }
    // Mode 0444 removes write permission for the owner too, so the open fails with warning 3051
    // and not with an OC-2 error.
    chmod(file.c_str(), 0444);
    TDataModule_Lintara dm;
    ui.ClearMessages();
    EXPECT_FALSE(dm.OpenCase(file));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(ui.LastMessage(), "Lintara cannot open the selected case.  Make sure the file is not read-only and you "
                                "have read-write access to it.  Error #3051.");
}

TEST_F(CaseSession, ExclusiveHolderRefusesSharedOpenWith3045)
{
    std::string file = dir.File("excl.ln2");
    {
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.CreateCase(file));
    }
    TDataModule_Lintara holder;
    // The holder's raw exclusive connection makes a shared open fail with 3045; once it closes,
    // the same module opens the case at once.
    holder.ConnectCaseExclusiveRaw(file);
    TDataModule_Lintara dm;
    EXPECT_FALSE(dm.OpenCase(file));
    EXPECT_EQ(ui.LastMessage(), "You are attempting to open a case that is currently opened exclusively.\n\nPlease "
                                "try again when the case is available.  Error #3045.");
    holder.CloseCase();
    EXPECT_TRUE(dm.OpenCase(file));
    // And an exclusive open fails while a shared user is there.
    TDataModule_Lintara other;
    // In reverse, a raw exclusive connect throws while the shared user is connected, and the error
    // number stays readable on the failed connection.
    EXPECT_THROW(other.ConnectCaseExclusiveRaw(file), EDatabaseError);
    EXPECT_EQ(other.Connection().LastErrorNumber(), 3045);
}

TEST_F(CaseSession, Version1FileIsHandedToConversion)
{
    std::string file = dir.File("old.lnt");
    sqlite3 *db = nullptr;
    // Builds the smallest file recognised as version 1: a [Case] table holding only a CaseID.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE [Case] (CaseID INTEGER); INSERT INTO [Case] VALUES (4242);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);

    std::string convertedFile;
    int convertedID = 0;
    // The converter gets the file name and the CaseID read from it (4242 here); returning false
    // makes OpenCase fail without opening anything.
    TDataModule_Lintara::RegisterVersion1Converter([&](const std::string &f, int id) {
        convertedFile = f;
        convertedID = id;
        return false;
    });
    TDataModule_Lintara dm;
    EXPECT_FALSE(dm.OpenCase(file));
    EXPECT_FALSE(dm.IsCaseOpen());
    EXPECT_EQ(convertedFile, file);
    EXPECT_EQ(convertedID, 4242);
    TDataModule_Lintara::RegisterVersion1Converter(nullptr);

    // Without a registered conversion it is an ordinary open error.
    EXPECT_FALSE(dm.OpenCase(file));
    EXPECT_FALSE(dm.IsCaseOpen());
    EXPECT_EQ(ui.LastMessage().rfind("Lintara has encountered an error while trying to open this case.", 0), 0u);
    EXPECT_NE(ui.LastMessage().find("reference error code OC-2"), std::string::npos);
}

// Each kind's lock and unlock must bump TranscriptCtr and WordListCtr by the listed deltas. For
// example, lkRebuildWordIndex leaves TranscriptCtr unchanged and raises WordListCtr by 1. Each
// unlock must also clear CaseLock and send the registered panes exactly one UM_CASEUPDATED.
TEST_F(CaseSession, UnlockIncrementsTheKindsCountersAndNotifiesPanes)
{
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(dir.File("ctr.ln2")));
    TPaneSpy spy;
    // The spy lives on the stack, so it is unregistered before the test returns.
    RegisterTaskPane(&spy);
    struct {
        TCaseLockKind kind;
        int transcriptDelta, wordDelta;
    } table[] = {{TCaseLockKind::lkImportTranscripts, 1, 1},
                 {TCaseLockKind::lkDeleteTranscripts, 1, 1},
                 {TCaseLockKind::lkRebuildWordIndex, 0, 1},
                 {TCaseLockKind::lkDeleteWordIndex, 0, 1},
                 {TCaseLockKind::lkSynchronize, 1, 1}};
    for (auto &t : table) {
        int tc = dm.SelectInteger("Select TranscriptCtr From CaseData");
        int wc = dm.SelectInteger("Select WordListCtr From CaseData");
        spy.messages.clear();
        ASSERT_TRUE(dm.LockCase(t.kind));
        EXPECT_EQ(dm.ReadCaseLock().LockDescription, LockDescriptionOf(t.kind));
        dm.UnlockCase(t.kind);
        EXPECT_EQ(dm.SelectInteger("Select TranscriptCtr From CaseData"), tc + t.transcriptDelta);
        EXPECT_EQ(dm.SelectInteger("Select WordListCtr From CaseData"), wc + t.wordDelta);
        EXPECT_EQ(Count(dm, "CaseLock"), 0);
        EXPECT_EQ(spy.messages, std::vector<int>{UM_CASEUPDATED});
    }
    // Own change does not make the own lists stale.
    EXPECT_FALSE(dm.TranscriptList().NeedsRefresh());
    UnregisterTaskPane(&spy);
}

TEST_F(CaseSession, LockRowLivesOnlyWhileTheWorkRunsEvenWhenItFails)
{
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(dir.File("guard.ln2")));
    try {
        // The guard takes the lock in its constructor; the exception leaves the scope, and the
        // unlock must still run, removing the row and raising TranscriptCtr from 0 to 1.
        TCaseLockGuard guard(dm, TCaseLockKind::lkImportTranscripts);
        ASSERT_TRUE(guard.Locked());
        EXPECT_EQ(Count(dm, "CaseLock"), 1);
        throw std::runtime_error("import failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(Count(dm, "CaseLock"), 0);
    EXPECT_EQ(dm.SelectInteger("Select TranscriptCtr From CaseData"), 1);
}

TEST_F(CaseSession, StaleLocksAreTakenOver)
{
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(dir.File("stale.ln2")));
    // Writes a lock row directly, as another instance would have, with the instance ID and
    // computer name chosen by the caller.
    auto insertLock = [&](const std::string &instance, const std::string &computer) {
        TStatement st(dm.Connection(),
                      "Insert Into CaseLock Values (1, :A, :C, 'importing transcripts', '2026-01-01 00:00:00')");
        st.Bind("A", instance);
        st.Bind("C", computer);
        st.Execute();
    };
    // Left by this same run.
    insertLock(AppInstanceID(), ComputerName());
    EXPECT_TRUE(dm.LockCase(TCaseLockKind::lkDeleteTranscripts));
    dm.UnlockCase(TCaseLockKind::lkDeleteTranscripts);
    // From a computer no longer connected to the file.
    insertLock(NewGuidString(), "GONEPC");
    EXPECT_TRUE(dm.LockCase(TCaseLockKind::lkDeleteTranscripts));
    dm.UnlockCase(TCaseLockKind::lkDeleteTranscripts);
    // From another instance on this computer that no longer runs.
    insertLock(NewGuidString(), ComputerName());
    EXPECT_TRUE(dm.LockCase(TCaseLockKind::lkDeleteTranscripts));
    dm.UnlockCase(TCaseLockKind::lkDeleteTranscripts);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(CaseSession, SecondProcessHoldingTheLockBlocksUntilKilled)
{
    std::string file = dir.File("shared.ln2");
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(file));
    // The helper is a second connected user, so the count is 2 while it runs.
    TLockHolder holder(file, TCaseLockKind::lkImportTranscripts);
    ASSERT_TRUE(holder.Ready());
    EXPECT_EQ(dm.GetConnectedUserCount(), 2);

    // A live lock from another instance is refused, and the message names that instance's
    // computer.
    EXPECT_FALSE(dm.LockCase(TCaseLockKind::lkDeleteTranscripts));
    EXPECT_EQ(ui.LastMessage(), FormatStr("You cannot perform this operation at this time.  Another Lintara user is "
                                          "currently importing transcripts.  The other user is logged into this case "
                                          "at the computer named, %s.\n\nYou must wait until this user completes the "
                                          "operation.",
                                          ComputerName().c_str()));
    holder.Kill();
    // After the kill, the roster still lists two users but counts only one as connected, and the
    // next lock is taken over in this instance's name.
    auto roster = dm.GetUserRoster();
    int connected = 0;
    for (auto &u : roster)
        connected += u.Connected;
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(roster.size(), 2u) << "the killed user's slot stays, not connected";

    EXPECT_TRUE(dm.LockCase(TCaseLockKind::lkDeleteTranscripts));
    EXPECT_EQ(dm.ReadCaseLock().AppInstanceID, AppInstanceID());
    dm.UnlockCase(TCaseLockKind::lkDeleteTranscripts);
}

TEST_F(CaseSession, CloseRemovesOwnLocksAndTheLastUserTheLockFile)
{
    std::string file = dir.File("close.ln2");
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(file));
    // Taking a lock makes the lock file appear. Closing the case as its only user removes both
    // this instance's CaseLock row and the lock file, and resets CaseID and the file name.
    ASSERT_TRUE(dm.LockCase(TCaseLockKind::lkImportTranscripts));
    EXPECT_TRUE(fs::exists(TCaseFileLock::LockFileName(file)));
    dm.CloseCase();
    EXPECT_EQ(dm.CaseID(), 0);
    EXPECT_TRUE(dm.CaseFileName().empty());
    EXPECT_FALSE(fs::exists(TCaseFileLock::LockFileName(file)));
    ASSERT_TRUE(dm.OpenCase(file));
    EXPECT_EQ(Count(dm, "CaseLock"), 0);
}

// The name goes into the recent list and the link-back script, which are
// read from other folders.
TEST_F(CaseSession, ACaseOpenedByARelativePathKnowsItsWholePath)
{
    const std::string file = dir.File("relative.ln2");
    {
        TDataModule_Lintara maker;
        ASSERT_TRUE(maker.CreateCase(file));
    }
    // The working folder is restored before ASSERT_TRUE, because a failing assertion returns early
    // and would leave later tests in the temp folder.
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    TDataModule_Lintara dm;
    const bool opened = dm.OpenCase("./relative.ln2");
    fs::current_path(before);
    ASSERT_TRUE(opened);
    EXPECT_EQ(dm.CaseFileName(), fs::path(file).lexically_normal().string());
}

TEST_F(CaseSession, OtherInstanceQuestionMatchesCaseIDAndPath)
{
    std::string file = dir.File("q.ln2");
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(file));
    // The answer is 999 only when both the CaseID and the path match; a different ID or another
    // folder with the same file name gives 0.
    EXPECT_EQ(dm.AnswerCaseOpenQuery(dm.CaseID(), dm.GetShortCaseFileName()), 999);
    EXPECT_EQ(dm.AnswerCaseOpenQuery(dm.CaseID() + 1, dm.GetShortCaseFileName()), 0);
    EXPECT_EQ(dm.AnswerCaseOpenQuery(dm.CaseID(), "/elsewhere/q.ln2"), 0);
    // This instance never asks itself.
    EXPECT_FALSE(dm.IsCaseOpenInOtherInstance());
}

TEST_F(CaseSession, CliCreateAndInfo)
{
    std::string file = dir.File("cli.ln2");
    // The second create of the same file must fail with the template-copy message, as in the
    // library test.
    auto created = RunProgram(CliPath(), {"create", file});
    ASSERT_EQ(created.ExitCode, 0) << created.Err;
    auto again = RunProgram(CliPath(), {"create", file});
    EXPECT_NE(again.ExitCode, 0);
    EXPECT_NE(again.Err.find("copy the new case template"), std::string::npos);

    auto info = RunProgram(CliPath(), {"info", file, "--json"});
    ASSERT_EQ(info.ExitCode, 0) << info.Err;
    // The info output must be valid JSON with every listed key; a fresh case shows version 2.x.8,
    // no transcripts, and one connected user, the CLI itself.
    auto j = nlohmann::json::parse(info.Out);
    for (const char *key : {"caseId", "versionMajor", "versionMinor", "versionBuild", "transcriptCtr", "wordListCtr",
                            "transcriptCount", "users"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["versionMajor"], 2);
    EXPECT_EQ(j["versionBuild"], 8);
    EXPECT_EQ(j["transcriptCount"], 0);
    ASSERT_EQ(j["users"].size(), 1u);
    EXPECT_EQ(j["users"][0]["connected"], true);

    auto bad = RunProgram(CliPath(), {"info", dir.File("nothing.ln2")});
    EXPECT_NE(bad.ExitCode, 0);
    EXPECT_NE(bad.Err.find("cannot find the selected case file"), std::string::npos);
}

// The refusal is told once, by the lock itself, and the index is left as it was.
TEST_F(CaseSession, CliReindexOfALockedCaseSaysWhyOnceAndFails)
{
    std::string file = dir.File("locked.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", file}).ExitCode, 0);
    ASSERT_EQ(RunProgram(CliPath(), {"import", file, FixturePath("import/amicus.txt"), "--json"}).ExitCode, 0);
    auto before = RunProgram(CliPath(), {"words", file, "--counts"});
    ASSERT_EQ(before.ExitCode, 0);

    // While another process holds the import lock, reindex exits 1, writes nothing to standard
    // output, and writes only the lock message to standard error. After the holder is killed, the
    // word counts match the ones taken before.
    TLockHolder holder(file, TCaseLockKind::lkImportTranscripts);
    ASSERT_TRUE(holder.Ready());
    auto r = RunProgram(CliPath(), {"reindex", file, "--json"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, FormatStr("You cannot perform this operation at this time.  Another Lintara user is currently "
                               "importing transcripts.  The other user is logged into this case at the computer "
                               "named, %s.\n\nYou must wait until this user completes the operation.\n",
                               ComputerName().c_str()));
    holder.Kill();
    EXPECT_EQ(RunProgram(CliPath(), {"words", file, "--counts"}).Out, before.Out);
}

TEST_F(CaseSession, SynchronizeRunsTheRegisteredSynchronizerUnderTheLock)
{
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(dir.File("sync.ln2")));
    // With no synchronizer registered, SynchronizeCase returns false.
    EXPECT_FALSE(dm.SynchronizeCase(dir.File("other.ln2"))) << "nothing registered";

    std::string seenFile;
    std::string seenLock;
    // The synchronizer runs while the "synchronizing with another case" lock is held. The
    // transcript it inserts must show up in the reloaded list, TranscriptCtr rises by 1, and the
    // lock row is gone afterwards.
    TDataModule_Lintara::RegisterSynchronizer([&](TDataModule_Lintara &m, const std::string &file) {
        seenFile = file;
        seenLock = m.ReadCaseLock().LockDescription;
        m.ExecSQL("Insert Into Transcript (TranscriptID, Name, Signature) Values (5, 'From the other case', '{S}')");
        return true;
    });
    int tc = dm.SelectInteger("Select TranscriptCtr From CaseData");
    EXPECT_TRUE(dm.SynchronizeCase(dir.File("other.ln2")));
    EXPECT_EQ(seenFile, dir.File("other.ln2"));
    EXPECT_EQ(seenLock, "synchronizing with another case");
    EXPECT_EQ(dm.TranscriptList().TextOf(5), "From the other case") << "lists reloaded";
    EXPECT_EQ(dm.SelectInteger("Select TranscriptCtr From CaseData"), tc + 1);
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From CaseLock"), 0);
    TDataModule_Lintara::RegisterSynchronizer(nullptr);
}

TEST_F(CaseSession, ManyUsersOpeningAndClosingAtOnceAllGetIn)
{
    std::string file = dir.File("busy.ln2");
    {
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.CreateCase(file));
    }
    // Each user opens and closes the case over and over; a last user removing the
    // lock file must never make another one's open fail.
    std::vector<pid_t> users;
    // Four forked children each run "info" 15 times in sequence, so up to four opens and closes
    // overlap. A child exits 1 on its first failed run, and the parent checks every exit status.
    for (int u = 0; u < 4; ++u) {
        pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < 15; ++i)
                if (RunProgram(CliPath(), {"info", file}).ExitCode != 0)
                    _exit(1);
            _exit(0);
        }
        users.push_back(pid);
    }
    for (pid_t pid : users) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // After all 60 runs, the last closing user has removed the lock file.
    EXPECT_FALSE(fs::exists(TCaseFileLock::LockFileName(file))) << "the last user removed it";
}

TEST_F(CaseSession, SynchronizeTargetInUseIsReported)
{
    std::string file = dir.File("target.ln2");
    TDataModule_Lintara user;
    ASSERT_TRUE(user.CreateCase(file));
    TDataModule_Lintara sync;
    // Connecting exclusively fails while another user has the case open. The message begins with
    // the in-use text and includes the EDatabaseError class, and nothing stays open; once the user
    // closes, the exclusive connect succeeds and loads the CaseID.
    EXPECT_FALSE(sync.ConnectCaseExclusive(file));
    EXPECT_FALSE(sync.IsCaseOpen());
    EXPECT_EQ(ui.LastMessage().rfind("An error occurred while trying to connect to the case file to synchronize with.  "
                                     "Please make sure this file is not currently in use.",
                                     0),
              0u);
    EXPECT_NE(ui.LastMessage().find("Error (EDatabaseError):  "), std::string::npos);
    user.CloseCase();
    EXPECT_TRUE(sync.ConnectCaseExclusive(file));
    EXPECT_NE(sync.CaseID(), 0);
}
