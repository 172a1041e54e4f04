// Several users on one case, with real processes as users run them: other OS
// users, other host names, other environments, crashed holders, and another
// user's process on the request channel.
#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_LocalRequest.h"
#include "platform/UnitCode_PrivateFolder.h"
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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// A program of the tests in its own process, started as the launch says, its
// standard output read line by line.
class TChild {
public:
    TChild(std::vector<std::string> args, const TLaunch &launch = {})
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        args.insert(args.begin(), launch.Prefix.begin(), launch.Prefix.end());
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
    }
    ~TChild()
    {
        Kill();
        if (m_out >= 0)
            close(m_out);
    }
    TChild(const TChild &) = delete;
    TChild &operator=(const TChild &) = delete;

    void Kill()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    std::string ReadLine()
    {
        std::string line;
        char c;
        while (ReadByte(c) && c != '\n')
            line += c;
        return line;
    }
    // Everything it prints until it ends, without the last line end.
    std::string ReadRest()
    {
        std::string rest;
        char c;
        while (ReadByte(c))
            rest += c;
        if (!rest.empty() && rest.back() == '\n')
            rest.pop_back();
        if (m_pid > 0) {
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        return rest;
    }

private:
    // Bounded: a hung program fails the test instead of hanging it.
    bool ReadByte(char &c)
    {
        pollfd p{m_out, POLLIN, 0};
        return m_out >= 0 && poll(&p, 1, 30000) > 0 && read(m_out, &c, 1) == 1;
    }

    pid_t m_pid = -1;
    int m_out = -1;
};

// A program instance in its own process (tests/support/LockHolder.cpp). Its first
// line says what became of it; a refused or failed one goes on with the messages
// it was shown and exits.
class TInstance {
public:
    TInstance(const std::string &caseFile, int kind, const TLaunch &launch = {})
        : m_child({LockHolderPath(), caseFile, std::to_string(kind)}, launch)
    {
        m_status = m_child.ReadLine();
        if (m_status != "LOCKED" && m_status != "OPEN")
            m_rest = m_child.ReadRest();
    }

    // "LOCKED", "OPEN", "REFUSED", "FAILED", or empty when it said nothing.
    const std::string &Status() const { return m_status; }
    // The messages of a refused or failed instance, one per line.
    const std::string &Messages() const { return m_rest; }
    void Kill() { m_child.Kill(); }

private:
    TChild m_child;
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

TEST_F(CaseSharing, ACaseThisUserCannotReadIsRefusedBeforeTheOpenWithTheOpensMessage)
{
    std::optional<TTeam> team;
    if (geteuid() == 0) {
        team = MakeTeam();
        if (!team) {
            GTEST_SKIP() << "running as root without useradd/setpriv: no user the permissions apply to";
        }
    }
    std::string file = NewCase("private.ln2");
    chmod(file.c_str(), team ? 0600 : 0200); // not for the team member, or write-only for this user
    const char *kReadOnly3051 = "Lintara cannot open the selected case.  Make sure the file is not read-only and you "
                                "have read-write access to it.  Error #3051.";
    if (team) {
        TInstance check(file, -2, team->As(1));
        EXPECT_EQ(check.Status(), "REFUSED");
        EXPECT_EQ(check.Messages(), kReadOnly3051);
        TInstance opener(file, -1, team->As(1));
        EXPECT_EQ(opener.Status(), "FAILED");
        EXPECT_EQ(opener.Messages(), kReadOnly3051) << "the open says the same";
    } else {
        EXPECT_FALSE(TDataModule_Lintara::CheckCaseFile(file));
        EXPECT_EQ(ui.LastMessage(), kReadOnly3051);
        ui.ClearMessages();
        TDataModule_Lintara dm;
        EXPECT_FALSE(dm.OpenCase(file));
        EXPECT_EQ(ui.LastMessage(), kReadOnly3051) << "the open says the same";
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

namespace {

// Sends the text on the socket and reads the first line of the answer.
std::string AskSocket(const std::string &path, const std::string &text)
{
    sockaddr_un addr;
    if (!MakeSocketAddress(path, addr))
        return "<path too long>";
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        close(fd);
        return "<no connection>";
    }
    (void)!send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 5000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    close(fd);
    return line;
}

} // namespace

TEST_F(CaseSharing, AnotherUsersProcessOnTheRequestChannelIsNeitherToldNorBelieved)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    const std::string nobody = "65534";
    // A /tmp of its own: anyone may make a folder in it, nobody may move another's.
    const fs::path tmp = dir.Path() / "tmp";
    fs::create_directory(tmp);
    ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);
    const fs::path home = dir.Path() / "home";
    fs::create_directory(home);
    const std::string first = (tmp / ("lintara-" + std::to_string(getuid()))).string();
    const std::string second = (home / ".cache/lintara/run").string();
    const std::string squatterSocket = "/{0BAD0BAD-0000-4000-8000-000000000000}";
    const TLaunch sameUser{{}, {{"XDG_RUNTIME_DIR", tmp.string()}, {"HOME", home.string()}}};

    struct {
        const char *name;
        bool squatFolder; // the other user made the folder; otherwise it put its sockets into ours
    } cases[] = {{"the folder made first by another user", true}, {"another user's sockets in our folder", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(first);
        fs::remove_all(second);
        std::string problem;
        if (!c.squatFolder) {
            ASSERT_TRUE(UsePrivateFolder(first, problem)) << problem;
        }
        TChild squatter({SquatterPath(), nobody, first});
        ASSERT_EQ(squatter.ReadLine(), "READY");
        // What it would tell whoever asks it.
        ASSERT_EQ(AskSocket(first + squatterSocket, "CHECK 1 /any.ln2\n"), "999");

        // This process becomes an instance of the user in that environment.
        const std::string ours = (c.squatFolder ? second : first) + "/";
        {
            TEnvScope env;
            env.Set("XDG_RUNTIME_DIR", tmp.c_str());
            env.Set("HOME", home.c_str());
            TInstanceChannel::Stop();
            TInstanceChannel::Start();
            EXPECT_EQ(TInstanceChannel::SocketFolder(), ours);
            EXPECT_TRUE(fs::is_socket(ours + AppInstanceID()));
            EXPECT_EQ(ServiceSocketPath("Lintara"), ours + "service-lintara");

            std::string file = NewCase(c.squatFolder ? "squatted.ln2" : "sockets.ln2");
            TDataModule_Lintara dm;
            ASSERT_TRUE(dm.OpenCase(file));
            // A crashed holder that the lock file no longer names: only an answer on
            // the channel can keep it alive.
            dm.ExecSQL("Insert Into CaseLock Values (1, '{DEAD}', '" + ComputerName() +
                       "', 'importing transcripts', '2026-01-01 00:00:00')");
            // This user's other instance still finds this one, which has the case open.
            TInstance other(file, static_cast<int>(TCaseLockKind::lkImportTranscripts), sameUser);
            EXPECT_EQ(other.Status(), "REFUSED");
            EXPECT_EQ(other.Messages(), LockedMessage("importing transcripts", ComputerName()));
            // No other instance of this user has it open: the squatter's 999 is not believed.
            ui.ClearMessages();
            EXPECT_TRUE(dm.LockCase(TCaseLockKind::lkImportTranscripts)) << ui.LastMessage();
            dm.UnlockCase(TCaseLockKind::lkImportTranscripts);

            // Nor is its item list.
            TLocalRequestResult r =
                SendLocalRequest(first + "/service-lintara", {TRequestKind::Request, "Service", "ItemList"}, 5000);
            EXPECT_FALSE(r.Ok);
            EXPECT_EQ(r.Payload, "Refused: the server on " + first + "/service-lintara runs as another user.");
            dm.CloseCase();
            TInstanceChannel::Stop();
        }
        squatter.Kill();
        EXPECT_EQ(squatter.ReadRest(), "GOT CHECK 1 /any.ln2") << "told nothing but our own question";
        if (c.squatFolder) {
            std::vector<std::string> names;
            for (const auto &e : fs::directory_iterator(first))
                names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string>{"service-lintara", squatterSocket.substr(1)}));
        }
    }
    TInstanceChannel::Start();
}
