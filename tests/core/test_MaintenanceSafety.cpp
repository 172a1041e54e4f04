// Maintenance among other users, with real processes: a change committed by
// another program while a case is compacted or rebuilt is never lost with the
// file it went into; a maintained case keeps who may use it; its temporary
// copies are private and a killed run's leftovers go; a lock file removed
// under its holder stops that holder's writes; --wait waits for a lock.
#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StaleFiles.h"
#include "tests/support/MaintenanceSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>
#include <sys/stat.h>
#include <thread>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

// A page-image transcript whose every line holds its own word.
std::string TranscriptText(const std::string &word, int pages)
{
    std::string text;
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            text += "\f";
        text += std::string(56, ' ') + std::to_string(p) + "\r\n\r\n";
        for (int l = 1; l <= 25; ++l)
            text += (l < 10 ? " " : "") + std::to_string(l) + "   Q. the witness said " + word + " on page " +
                    std::to_string(p) + " line " + std::to_string(l) + ".\r\n\r\n";
    }
    return text;
}

std::string ListOf(const std::string &caseFile)
{
    return RunProgram(CliPath(), {"list", caseFile}).Out;
}

mode_t ModeOf(const std::string &file)
{
    struct stat st {};
    stat(file.c_str(), &st);
    return st.st_mode & 07777;
}

// A pid that no process has: a child that has come and gone.
pid_t DeadPid()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

class MaintenanceSafety : public TMaintenanceTest {
protected:
    // A case large enough that compacting it takes a while.
    std::string MakeBusyCase()
    {
        const std::string c = CaseFile("busy.ln2");
        EXPECT_EQ(RunProgram(CliPath(), {"create", c}).ExitCode, 0);
        std::vector<std::string> args = {"import", c};
        for (int i = 0; i < 12; ++i) {
            const std::string f = dir.File("seed" + std::to_string(i) + ".txt");
            WriteFile(f, TranscriptText("seed" + std::to_string(i), 40));
            args.push_back(f);
        }
        EXPECT_EQ(RunProgram(CliPath(), args).ExitCode, 0);
        return c;
    }
};

} // namespace

// The import starts while optimize or rebuild-index runs: it waits, is refused,
// or is stored and stays stored; the maintenance either completes or says why.
TEST_F(MaintenanceSafety, AnImportBesideOptimizeOrRebuildIsNeverLost)
{
    const std::string c = MakeBusyCase();
    std::mt19937 random(20261213);
    int stored = 0, refused = 0, maintained = 0;
    for (const char *command : {"optimize", "rebuild-index"}) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(std::string(command) + " round " + std::to_string(round));
            const std::string word = std::string("zulu") + command[0] + std::to_string(round);
            const std::string file = dir.File(word + ".txt");
            WriteFile(file, TranscriptText(word, 1));
            auto maintenance = std::async(std::launch::async, [&] { return RunProgram(CliPath(), {command, c}); });
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300)); // pacing, not waiting
            const TRunResult import = RunProgram(CliPath(), {"import", c, file, "--name", word});
            const TRunResult done = maintenance.get();
            if (done.ExitCode == 0)
                ++maintained;
            else
                EXPECT_FALSE(done.Err.empty() && done.Out.empty()) << "a refusal says why";
            if (import.ExitCode == 0) {
                ++stored;
                EXPECT_NE(ListOf(c).find(word), std::string::npos) << "stored, then lost";
                const TRunResult hit = RunProgram(CliPath(), {"search", c, "--all", word, "--count"});
                EXPECT_NE(hit.Out.find(word), std::string::npos) << hit.Out << hit.Err;
            } else {
                ++refused;
                EXPECT_EQ(ListOf(c).find(word), std::string::npos);
            }
            EXPECT_EQ(RunProgram("/usr/bin/sqlite3", {c, "PRAGMA integrity_check"}).Out, "ok\n");
        }
    }
    std::printf("imports beside maintenance: %d stored, %d refused; maintenance completed %d of 10\n", stored, refused,
                maintained);
}

// Maintenance replaces the file: the new one has the old one's mode, owner and group.
TEST_F(MaintenanceSafety, OptimizeAndRebuildKeepTheCasesModeOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    struct TCase {
        const char *Command;
        mode_t Mode;
        uid_t Owner;
        gid_t Group;
    };
    for (const TCase &t : {TCase{"optimize", 0600, 0, 0}, TCase{"rebuild-index", 0660, 4242, 4343},
                           TCase{"optimize", 0640, 4242, 4343}}) {
        SCOPED_TRACE(std::string(t.Command) + " " + std::to_string(t.Mode));
        fs::remove_all(CaseFolder());
        const std::string c = MakeCase();
        ASSERT_EQ(chown(c.c_str(), t.Owner, t.Group), 0);
        ASSERT_EQ(chmod(c.c_str(), t.Mode), 0);
        const TRunResult r = RunProgram(CliPath(), {t.Command, c});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        struct stat st {};
        ASSERT_EQ(stat(c.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, t.Mode);
        EXPECT_EQ(st.st_uid, t.Owner);
        EXPECT_EQ(st.st_gid, t.Group);
        EXPECT_EQ(FilesIn(CaseFolder()), std::vector<std::string>{"case.ln2"});
    }
}

TEST_F(MaintenanceSafety, TemporaryCopiesArePrivateAndAKilledRunsLeftoversGo)
{
    const std::string c = MakeCase();
    // A compacted copy goes into the private empty file made for it and stays private.
    const std::string copy = GetTempFile("LN");
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(ModeOf(copy), 0600u);
    EXPECT_FALSE(CompactInto(c, copy));
    EXPECT_EQ(ModeOf(copy), 0600u);
    EXPECT_GT(fs::file_size(copy), 0u);

    // What killed runs leave: temporary copies named after a process that is
    // gone, a back-up name of the case, a partial copy beside it, a half-made case.
    const std::string dead = std::to_string(DeadPid());
    const std::string staleTemp = TempFolder() + "/LN" + dead + "-Ab12Cd.tmp";
    const std::string staleCache = TempFolder() + "/txc" + dead + "-Zz9yX8.tmp";
    const std::string staleLock = staleTemp + ".lck." + dead + "-Ee5Ff6";
    const std::string foreign = TempFolder() + "/LNnotours.tmp";
    for (const auto &f : {staleTemp, staleCache, staleLock, foreign})
        WriteFile(f, "x");
    const std::string backup = (CaseFolder() / ("LN" + dead + "-Qq1Ww2.tmp")).string();
    ASSERT_EQ(link(c.c_str(), backup.c_str()), 0);
    const std::string partial = (CaseFolder() / ".case.ln2.Pp3Oo4").string();
    WriteFile(partial, "half a copy");
    const std::string halfLock = TCaseFileLock::LockFileName(c) + "." + dead + "-Rr5Tt6";
    WriteFile(halfLock, "");
    const std::string creating = CaseFile("new.ln2") + "." + dead + "-0000beef.creating";
    WriteFile(creating, "half a case");

    // Opening the case drops the back-up name (nobody can be running maintenance
    // while we hold it); a program's start drops the temporary files.
    const TRunResult info = RunProgram(CliPath(), {"info", c});
    EXPECT_EQ(info.ExitCode, 0) << info.Err;
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_FALSE(fs::exists(staleTemp));
    EXPECT_FALSE(fs::exists(staleCache));
    EXPECT_FALSE(fs::exists(staleLock));
    EXPECT_TRUE(fs::exists(foreign)) << "not a name of ours";
    EXPECT_TRUE(fs::exists(copy)) << "its maker, this test, is alive";
    // Optimize holds the case alone: the partial copy beside it goes.
    ASSERT_EQ(RunProgram(CliPath(), {"optimize", c}).ExitCode, 0);
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_FALSE(fs::exists(halfLock));
    // A new case of that name first removes the half-made one.
    ASSERT_EQ(RunProgram(CliPath(), {"create", CaseFile("new.ln2")}).ExitCode, 0);
    EXPECT_FALSE(fs::exists(creating));
    EXPECT_EQ(FilesIn(CaseFolder()), (std::vector<std::string>{"case.ln2", "new.ln2"}));

    // Killed at random moments, optimize and rebuild-index leave nothing the next run keeps.
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        const char *command = round % 2 ? "optimize" : "rebuild-index";
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string cli = CliPath();
            execl(cli.c_str(), cli.c_str(), command, c.c_str(), nullptr);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 150));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_EQ(RunProgram(CliPath(), {"optimize", c}).ExitCode, 0);
    for (const auto &name : FilesIn(TempFolder()))
        EXPECT_TRUE(name == fs::path(foreign).filename() || name == fs::path(copy).filename()) << name;
    EXPECT_EQ(FilesIn(CaseFolder()), (std::vector<std::string>{"case.ln2", "new.ln2"}));
    EXPECT_EQ(RunProgram("/usr/bin/sqlite3", {c, "PRAGMA integrity_check"}).Out, "ok\n");
}

// A second name of a case would have a lock file of its own: refused.
TEST_F(MaintenanceSafety, ACaseWithASecondNameIsRefused)
{
    const std::string c = MakeCase();
    const std::string second = CaseFile("second name.ln2");
    ASSERT_EQ(link(c.c_str(), second.c_str()), 0);
    for (const std::string &name : {c, second}) {
        const TRunResult r = RunProgram(CliPath(), {"list", name});
        EXPECT_NE(r.ExitCode, 0);
        EXPECT_NE(r.Err.find(SecondNameMessage(name)), std::string::npos) << r.Err;
        const TRunResult o = RunProgram(CliPath(), {"optimize", name});
        EXPECT_NE(o.ExitCode, 0);
        EXPECT_NE(o.Err.find("has more than one name"), std::string::npos) << o.Err;
    }
    ASSERT_EQ(unlink(second.c_str()), 0);
    EXPECT_EQ(RunProgram(CliPath(), {"list", c}).ExitCode, 0);
}

// Its lock file removed or replaced under it, a holder writes nothing more,
// and an index pass that another writer went around is not marked whole.
TEST_F(MaintenanceSafety, ALockFileRemovedUnderItsHolderStopsItsWrites)
{
    const std::string c = MakeCase();
    const std::string lockFile = TCaseFileLock::LockFileName(c);
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(c));
        ASSERT_TRUE(fs::exists(lockFile));
        fs::remove(lockFile);
        if (replaced)
            WriteFile(lockFile, std::string(TCaseFileLock::kFileSize, '\0'));
        ui.ClearMessages();
        EXPECT_FALSE(dm.LockCase(TCaseLockKind::lkImportTranscripts));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_NE(ui.LastMessage().find("was removed or replaced while the case was open"), std::string::npos)
            << ui.LastMessage();
        EXPECT_THROW(TTransaction tr(dm.Connection()), EDatabaseError);
        const int before = CountRows(dm, "Select Count(*) From Transcript");
        EXPECT_THROW(AddTranscript(dm, MakeTranscript(1003, "Late", 2, "gamma")), EDatabaseError);
        EXPECT_EQ(CountRows(dm, "Select Count(*) From Transcript"), before);
        dm.CloseCase();
        fs::remove(lockFile);
    }

    // Another writer adds a transcript while this program's pass has the index
    // marked incomplete: the pass indexes its own and leaves the mark.
    for (const bool intruder : {false, true}) {
        SCOPED_TRACE(intruder ? "with another writer" : "alone");
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(c));
        TTranscriptData mine = MakeTranscript(intruder ? 2002 : 2001, "Mine", 2, "delta");
        dm.SetWordIndexIncomplete(true);
        dm.InsertTranscript(mine, nullptr);
        if (intruder) {
            sqlite3 *raw = nullptr;
            ASSERT_EQ(sqlite3_open(c.c_str(), &raw), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(raw,
                                   "INSERT INTO Transcript (TranscriptID, Name, Signature) "
                                   "VALUES (3003, 'Slipped in', '{00000000-0000-0000-0000-000000000000}')",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(raw);
        }
        IndexTranscripts(dm, {mine.TranscriptID()}, nullptr);
        EXPECT_EQ(dm.IsWordIndexIncomplete(), intruder);
        dm.CloseCase();
    }
}

// --wait: a batch job waits for another user's case lock instead of giving up.
TEST_F(MaintenanceSafety, WaitWaitsForAnotherUsersLock)
{
    const std::string c = MakeCase();
    const std::string file = dir.File("waiting.txt");
    WriteFile(file, TranscriptText("waitingword", 1));
    auto holder = std::make_unique<TCaseHolder>(c, static_cast<int>(TCaseLockKind::lkImportTranscripts));
    ASSERT_TRUE(holder->Ready());
    const TRunResult refused = RunProgram(CliPath(), {"import", c, file});
    EXPECT_NE(refused.ExitCode, 0);
    EXPECT_NE((refused.Out + refused.Err).find("Another Lintara user"), std::string::npos)
        << refused.Out << refused.Err;

    auto waiting = std::async(std::launch::async, [&] {
        return RunProgram(CliPath(), {"import", "--wait", "60", c, file});
    });
    // The holder goes once the waiting import is connected to the case.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        int connected = 0;
        for (const auto &slot : TCaseFileLock::ReadRoster(c))
            connected += slot.Connected;
        if (connected >= 2 || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // pacing: let it meet the lock
    holder.reset();
    const TRunResult waited = waiting.get();
    EXPECT_EQ(waited.ExitCode, 0) << waited.Out << waited.Err;
    EXPECT_NE(ListOf(c).find("waiting"), std::string::npos);
}

// A lock file planted by another user: the refusal names its owner.
TEST_F(MaintenanceSafety, AnUnwritableLockFileNamesItsOwner)
{
    if (geteuid() != 0 || RunProgram("/usr/bin/setpriv", {"--version"}).ExitCode != 0)
        GTEST_SKIP() << "needs root and setpriv to act as two users";
    const std::string c = MakeCase();
    ASSERT_EQ(chmod(CaseFolder().c_str(), 0777), 0);
    ASSERT_EQ(chmod(TempFolder().c_str(), 01777), 0);
    ASSERT_EQ(chmod(c.c_str(), 0666), 0);
    for (fs::path p = dir.Path(); p != p.root_path(); p = p.parent_path())
        chmod(p.c_str(), ModeOf(p.string()) | 0005);
    const std::string lockFile = TCaseFileLock::LockFileName(c);
    WriteFile(lockFile, std::string(TCaseFileLock::kFileSize, '\0'));
    ASSERT_EQ(chown(lockFile.c_str(), 4343, 4343), 0);
    ASSERT_EQ(chmod(lockFile.c_str(), 0644), 0);
    const TRunResult r =
        RunProgram("/usr/bin/setpriv", {"--reuid=4242", "--regid=4242", "--clear-groups", CliPath(), "optimize", c});
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE(r.Err.find("belongs to user '4343'"), std::string::npos) << r.Out << r.Err;
}
