// Several users on one case, with real processes as users run them: other OS
// users, other host names, other environments, crashed holders.
#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_StringUtils.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

const char *kReadOnly3073 = "Lintara cannot open the selected case.  Make sure the file is not read-only and you have "
                            "read-write access to it.  Error #3073.";

std::string LockedMessage(const std::string &description, const std::string &computer)
{
    return FormatStr("You cannot perform this operation at this time.  Another Lintara user is currently %s.  The "
                     "other user is logged into this case at the computer named, %s.\n\nYou must wait until this user "
                     "completes the operation.",
                     description.c_str(), computer.c_str());
}

// How a second instance is started: a command in front of it (another user,
// another host name) and changes to its environment (nullopt removes a variable).
struct TLaunch {
    std::vector<std::string> Prefix;
    std::vector<std::pair<std::string, std::optional<std::string>>> Env;
};

// A program instance in its own process (tests/support/LockHolder.cpp). Its first
// line says what became of it; a refused or failed one goes on with the messages
// it was shown and exits.
class TInstance {
public:
    TInstance(const std::string &caseFile, int kind, const TLaunch &launch = {})
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            for (const auto &[name, value] : launch.Env) {
                if (value)
                    setenv(name.c_str(), value->c_str(), 1);
                else
                    unsetenv(name.c_str());
            }
            std::vector<std::string> args = launch.Prefix;
            args.push_back(LockHolderPath());
            args.push_back(caseFile);
            args.push_back(std::to_string(kind));
            std::vector<char *> argv;
            argv.reserve(args.size() + 1);
            for (auto &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        m_out = fds[0];
        m_status = ReadLine();
        if (m_status != "LOCKED" && m_status != "OPEN")
            ReadRest();
    }
    ~TInstance()
    {
        Kill();
        if (m_out >= 0)
            close(m_out);
    }
    TInstance(const TInstance &) = delete;
    TInstance &operator=(const TInstance &) = delete;

    // "LOCKED", "OPEN", "REFUSED", "FAILED", or empty when it said nothing.
    const std::string &Status() const { return m_status; }
    // The messages of a refused or failed instance, one per line.
    const std::string &Messages() const { return m_rest; }
    void Kill()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    // Bounded: a hung instance fails the test instead of hanging it.
    bool ReadByte(char &c)
    {
        pollfd p{m_out, POLLIN, 0};
        return poll(&p, 1, 30000) > 0 && read(m_out, &c, 1) == 1;
    }
    std::string ReadLine()
    {
        std::string line;
        char c;
        while (ReadByte(c) && c != '\n')
            line += c;
        return line;
    }
    void ReadRest()
    {
        char c;
        while (ReadByte(c))
            m_rest += c;
        if (!m_rest.empty() && m_rest.back() == '\n')
            m_rest.pop_back();
        if (m_pid > 0) {
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_status;
    std::string m_rest;
};

bool Succeeds(const std::vector<std::string> &command)
{
    return !command.empty() && RunProgram(command[0], {command.begin() + 1, command.end()}).ExitCode == 0;
}

// The prefix that starts a program on a computer of the given host name: its
// own UTS namespace (as root, or inside a user namespace otherwise).
std::optional<std::vector<std::string>> HostPrefix(const std::string &hostName)
{
    std::vector<std::string> unshare = {"/usr/bin/unshare", "-u"};
    if (geteuid() != 0)
        unshare = {"/usr/bin/unshare", "-r", "-u"};
    std::vector<std::string> probe = unshare;
    probe.insert(probe.end(), {"/bin/sh", "-c", "hostname probe-host"});
    if (!fs::exists(unshare[0]) || !Succeeds(probe))
        return std::nullopt;
    unshare.insert(unshare.end(), {"/bin/sh", "-c", "hostname \"$0\" && exec \"$@\"", hostName});
    return unshare;
}

// Two OS users who share the group "lintara-team" but have other primary groups,
// made when missing. Only root can make them and run programs as them.
struct TTeam {
    gid_t TeamGid = 0;
    std::vector<std::pair<std::string, uid_t>> Users;
    TLaunch As(size_t i) const
    {
        const passwd *pw = getpwuid(Users[i].second);
        std::string gid = pw ? std::to_string(pw->pw_gid) : "0";
        return {
            {"/usr/bin/setpriv", "--reuid=" + std::to_string(Users[i].second), "--regid=" + gid, "--init-groups", "--"},
            {{"XDG_RUNTIME_DIR", std::nullopt}, {"HOME", "/"}}};
    }
};

std::optional<TTeam> MakeTeam()
{
    if (geteuid() != 0 || !fs::exists("/usr/sbin/useradd") || !fs::exists("/usr/bin/setpriv"))
        return std::nullopt;
    if (!getgrnam("lintara-team"))
        RunProgram("/usr/sbin/groupadd", {"-f", "lintara-team"});
    TTeam team;
    const group *g = getgrnam("lintara-team");
    if (!g)
        return std::nullopt;
    team.TeamGid = g->gr_gid;
    for (const char *name : {"lintara-test1", "lintara-test2"}) {
        if (!getpwnam(name))
            RunProgram("/usr/sbin/useradd",
                       {"-M", "-U", "-G", "lintara-team", "-d", "/nonexistent", "-s", "/usr/sbin/nologin", name});
        const passwd *pw = getpwnam(name);
        if (!pw)
            return std::nullopt;
        team.Users.emplace_back(name, pw->pw_uid);
    }
    // The instance must be startable as them: setpriv allowed, the build tree readable.
    std::vector<std::string> probe = team.As(0).Prefix;
    probe.push_back(LockHolderPath());
    if (RunProgram(probe[0], {probe.begin() + 1, probe.end()}).ExitCode != 2)
        return std::nullopt;
    return team;
}

class CaseSharing : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        fs::permissions(dir.Path(), fs::perms::all); // other test users work in it too
        // A runtime folder of its own, so that only instances started with this
        // environment can reach this one's socket.
        fs::create_directories(dir.Path() / "rt-self");
        setenv("XDG_RUNTIME_DIR", (dir.Path() / "rt-self").c_str(), 1);
        TInstanceChannel::Start();
    }
    std::string NewCase(const std::string &name)
    {
        std::string file = dir.File(name);
        TDataModule_Lintara dm;
        EXPECT_TRUE(dm.CreateCase(file));
        return file;
    }
    TTempDir dir;
    TScriptedUserInterface ui;
};

} // namespace

TEST_F(CaseSharing, LockFileIsMadeWithTheCaseFilesPermissions)
{
    std::string file = NewCase("team.ln2");
    chmod(file.c_str(), 0660);
    mode_t old = umask(022);
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(file));
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(TCaseFileLock::LockFileName(file).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u) << "not the umask's 0644";
    // No temporary lock file is left beside it.
    int lockFiles = 0;
    for (auto &e : fs::directory_iterator(dir.Path()))
        lockFiles += StartsWith(e.path().filename().string(), "team.ln2.lck");
    EXPECT_EQ(lockFiles, 1);
}

TEST_F(CaseSharing, TwoOSUsersNeverHoldTheLockAtOnce)
{
    auto team = MakeTeam();
    if (!team)
        GTEST_SKIP() << "needs root (useradd, setpriv) and a build tree other users can read, to run instances as "
                        "two other OS users";
    std::string file = NewCase("users.ln2");
    ASSERT_EQ(chown(file.c_str(), team->Users[0].second, team->TeamGid), 0);
    ASSERT_EQ(chmod(file.c_str(), 0660), 0);

    // An administrator's process opens it first: the lock file must still be the team's.
    TDataModule_Lintara admin;
    ASSERT_TRUE(admin.OpenCase(file));
    struct stat st;
    ASSERT_EQ(stat(TCaseFileLock::LockFileName(file).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    EXPECT_EQ(st.st_uid, team->Users[0].second) << "the case's owner";
    EXPECT_EQ(st.st_gid, team->TeamGid) << "the case's group";
    admin.CloseCase();

    TInstance first(file, static_cast<int>(TCaseLockKind::lkImportTranscripts), team->As(0));
    ASSERT_EQ(first.Status(), "LOCKED") << first.Messages();
    ASSERT_EQ(stat(TCaseFileLock::LockFileName(file).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    EXPECT_EQ(st.st_gid, team->TeamGid) << "the case's group, not the user's own";

    TInstance viewer(file, -1, team->As(1));
    ASSERT_EQ(viewer.Status(), "OPEN") << viewer.Messages();
    std::vector<std::string> connected;
    for (const auto &slot : TCaseFileLock::ReadRoster(file))
        if (slot.Connected)
            connected.push_back(slot.LoginName + "@" + slot.ComputerName);
    std::sort(connected.begin(), connected.end());
    EXPECT_EQ(connected,
              (std::vector<std::string>{"lintara-test1@" + ComputerName(), "lintara-test2@" + ComputerName()}));

    TInstance second(file, static_cast<int>(TCaseLockKind::lkImportTranscripts), team->As(1));
    EXPECT_EQ(second.Status(), "REFUSED");
    EXPECT_EQ(second.Messages(), LockedMessage("importing transcripts", ComputerName()));

    // Nobody gets the file exclusively while they are in it.
    TDataModule_Lintara exclusive;
    EXPECT_THROW(exclusive.ConnectCaseExclusiveRaw(file), EDatabaseError);
    EXPECT_EQ(exclusive.Connection().LastErrorNumber(), 3045);

    first.Kill();
    TInstance after(file, static_cast<int>(TCaseLockKind::lkImportTranscripts), team->As(1));
    EXPECT_EQ(after.Status(), "LOCKED") << "the killed holder's lock is taken over";
}

TEST_F(CaseSharing, HostNamesAreKeptWholeSoTwoComputersNeverHoldTheLockAtOnce)
{
    auto hostA = HostPrefix("ip-172-31-22-101");
    if (!hostA)
        GTEST_SKIP() << "cannot start a process with its own host name (unshare -u not permitted here)";
    auto hostB = HostPrefix("ip-172-31-22-105");
    std::string file = NewCase("hosts.ln2");
    // Other computers share no runtime folder.
    fs::create_directories(dir.Path() / "rtA");
    fs::create_directories(dir.Path() / "rtB");
    TLaunch onA{*hostA, {{"XDG_RUNTIME_DIR", (dir.Path() / "rtA").string()}}};
    TLaunch onB{*hostB, {{"XDG_RUNTIME_DIR", (dir.Path() / "rtB").string()}}};

    TInstance first(file, static_cast<int>(TCaseLockKind::lkImportTranscripts), onA);
    ASSERT_EQ(first.Status(), "LOCKED") << first.Messages();
    TInstance second(file, static_cast<int>(TCaseLockKind::lkSynchronize), onB);
    EXPECT_EQ(second.Status(), "REFUSED");
    EXPECT_EQ(second.Messages(), LockedMessage("importing transcripts", "ip-172-31-22-101"));

    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(file));
    EXPECT_TRUE(dm.IsComputerConnected("ip-172-31-22-101"));
    EXPECT_FALSE(dm.IsComputerConnected("ip-172-31-22-10"));
    EXPECT_FALSE(dm.LockCase(TCaseLockKind::lkDeleteTranscripts));
    EXPECT_EQ(ui.LastMessage(), LockedMessage("importing transcripts", "ip-172-31-22-101"));

    first.Kill();
    TInstance third(file, static_cast<int>(TCaseLockKind::lkSynchronize), onB);
    EXPECT_EQ(third.Status(), "LOCKED") << "a crashed computer's lock is taken over";
}

TEST_F(CaseSharing, HolderInAnotherEnvironmentIsNotTakenForCrashed)
{
    // A GUI beside a scheduled job: the same user and computer, but another or no
    // runtime folder, so the instances cannot reach each other's sockets.
    fs::create_directories(dir.Path() / "other-rt");
    const std::optional<std::string> environments[] = {std::nullopt, (dir.Path() / "other-rt").string()};
    for (const auto &env : environments) {
        SCOPED_TRACE(env ? *env : "no XDG_RUNTIME_DIR");
        std::string file = NewCase(env ? "other-env.ln2" : "no-env.ln2");
        TInstance holder(file, static_cast<int>(TCaseLockKind::lkImportTranscripts), {{}, {{"XDG_RUNTIME_DIR", env}}});
        ASSERT_EQ(holder.Status(), "LOCKED") << holder.Messages();

        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(file));
        ui.ClearMessages();
        EXPECT_FALSE(dm.LockCase(TCaseLockKind::lkImportTranscripts));
        EXPECT_EQ(ui.LastMessage(), LockedMessage("importing transcripts", ComputerName()));

        holder.Kill();
        EXPECT_TRUE(dm.LockCase(TCaseLockKind::lkImportTranscripts));
        dm.UnlockCase(TCaseLockKind::lkImportTranscripts);
    }
}

TEST_F(CaseSharing, KilledHolderIsTakenOverWhileAnotherInstanceHasTheCaseOpen)
{
    std::string file = NewCase("batch.ln2");
    TInstance crashed(file, static_cast<int>(TCaseLockKind::lkImportTranscripts));
    ASSERT_EQ(crashed.Status(), "LOCKED");
    TInstance window(file, -1); // a window on this computer with the case open
    ASSERT_EQ(window.Status(), "OPEN");
    crashed.Kill();

    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(file));
    ASSERT_TRUE(dm.IsCaseOpenInOtherInstance()) << "the window answers for the case";
    EXPECT_TRUE(dm.LockCase(TCaseLockKind::lkImportTranscripts)) << ui.LastMessage();
    EXPECT_EQ(dm.ReadCaseLock().AppInstanceID, AppInstanceID());
    dm.UnlockCase(TCaseLockKind::lkImportTranscripts);
}

TEST_F(CaseSharing, EachOpenCaseAnswersForItself)
{
    // Synchronisation and the index rebuild open a second case in the same process.
    std::string file = NewCase("main.ln2");
    std::string other = NewCase("copy.ln2");
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(file));
    ASSERT_TRUE(dm.LockCase(TCaseLockKind::lkSynchronize));
    {
        TDataModule_Lintara second;
        ASSERT_TRUE(second.ConnectCaseExclusive(other));
        const int secondID = second.CaseID();
        EXPECT_EQ(TInstanceChannel::Answer(secondID, second.GetShortCaseFileName()), kCaseOpenAnswer);
        second.CloseCase();
        EXPECT_EQ(TInstanceChannel::Answer(secondID, fs::canonical(other).string()), 0);
    }
    EXPECT_EQ(TInstanceChannel::Answer(dm.CaseID(), dm.GetShortCaseFileName()), kCaseOpenAnswer);

    TInstance asker(file, static_cast<int>(TCaseLockKind::lkImportTranscripts));
    EXPECT_EQ(asker.Status(), "REFUSED");
    EXPECT_EQ(asker.Messages(), LockedMessage("synchronizing with another case", ComputerName()));
    dm.UnlockCase(TCaseLockKind::lkSynchronize);
}

TEST_F(CaseSharing, CaseThatCannotBeWrittenGivesTheReadOnlyMessage)
{
    // Root may write anywhere: the opener is then another OS user.
    std::optional<TTeam> team;
    if (geteuid() == 0) {
        team = MakeTeam();
        if (!team) {
            GTEST_SKIP() << "running as root without useradd/setpriv: no user the permissions apply to";
        }
    }
    struct {
        const char *name;
        bool folderWritable;
        bool lockFileWritable; // a lock file is there already, left by another user
        bool lockFileThere;
    } table[] = {{"read-only folder", false, false, false},
                 {"read-only folder, lock file open to all", false, true, true},
                 {"lock file of another user, not writable", true, false, true}};
    for (const auto &t : table) {
        SCOPED_TRACE(t.name);
        fs::path folder = dir.Path() / t.name;
        fs::create_directory(folder);
        std::string file = (folder / "case.ln2").string();
        {
            TDataModule_Lintara dm;
            ASSERT_TRUE(dm.CreateCase(file));
        }
        chmod(file.c_str(), 0666);
        std::string lockFile = TCaseFileLock::LockFileName(file);
        if (t.lockFileThere) {
            WriteFile(lockFile, std::string(TCaseFileLock::kFileSize, '\0'));
            chmod(lockFile.c_str(), t.lockFileWritable ? 0666 : 0444);
        }
        chmod(folder.c_str(), t.folderWritable ? 0777 : 0555);
        std::string before = ReadFile(file);

        std::string messages;
        if (team) {
            TInstance opener(file, -1, team->As(1));
            EXPECT_EQ(opener.Status(), "FAILED");
            messages = opener.Messages();
        } else {
            TDataModule_Lintara dm;
            ui.ClearMessages();
            EXPECT_FALSE(dm.OpenCase(file));
            EXPECT_FALSE(dm.IsCaseOpen());
            ASSERT_EQ(ui.Messages().size(), 1u);
            EXPECT_EQ(ui.Messages()[0].Icon, TMsgIcon::Warning);
            messages = ui.LastMessage();
        }
        EXPECT_EQ(messages, kReadOnly3073);
        EXPECT_EQ(ReadFile(file), before) << "nothing written";
        chmod(folder.c_str(), 0777);
    }
}

namespace {
struct TTakeOverStep : TDataModule_Lintara {
    using TDataModule_Lintara::DeleteStaleCaseLock;
};
} // namespace

TEST_F(CaseSharing, TakingOverAStaleLockNeverRemovesAFreshOne)
{
    std::string file = NewCase("race.ln2");
    TTakeOverStep slow;
    TDataModule_Lintara fast;
    ASSERT_TRUE(slow.OpenCase(file));
    ASSERT_TRUE(fast.OpenCase(file));
    slow.ExecSQL("Insert Into CaseLock Values (1, '{DEAD}', 'GONEPC', 'importing transcripts', '2026-01-01 00:00:00')");
    // Both users meet the crashed holder's row; the faster one takes it over first.
    TCaseLockData seen = slow.ReadCaseLock();
    ASSERT_TRUE(fast.LockCase(TCaseLockKind::lkSynchronize));
    slow.DeleteStaleCaseLock(seen);
    EXPECT_EQ(slow.ReadCaseLock().LockDescription, "synchronizing with another case") << "the fresh lock stays";
    fast.UnlockCase(TCaseLockKind::lkSynchronize);
}
