/*
 * Tests TDdeServer, a local-socket server that runs macros and answers item requests, using a
 * TRecordingHost that logs each application call a macro makes. SendLocalRequest and the raw
 * exchange block. OffThread therefore runs them on a second thread while WaitUntil pumps the Qt
 * event loop on this thread, so the server can accept and answer. The fixture gives each test its
 * own socket in a temp folder. The tests cover execute and request, malformed and oversized input,
 * the request timeout, refusal of another user, and two real program processes, where the client
 * starts the server when nobody answers.
 */
#include "tests/ui/UiTestMain.h"

#include "app/UnitComp_DdeServer.h"
#include "platform/UnitCode_LocalRequest.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lintara {
namespace {

// Lets the event loop run until the condition holds, at most timeoutMs.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    // The condition is checked before the clock, so a condition that already holds returns true
    // with no event processing; otherwise events run in slices of up to 10 ms.
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Records the application calls of the macros.
class TRecordingHost : public IDdeServiceHost {
public:
    std::vector<std::string> Calls;
    void RestoreAndBringToFront() override {}
    bool IsCaseOpen() const override { return true; }
    int OpenCaseID() const override { return 7; }
    // At zero, DoOpenCase returns at once.
    int MessageBoxMs = 0; // opening runs a nested event loop this long, as a message box does
    void DoOpenCase(const std::string &fileName) override
    {
        Calls.push_back("open " + fileName);
        if (MessageBoxMs > 0) {
            // The nested loop keeps the server's events flowing while the call lasts, which lets a
            // test show that a long-running macro is not cut off by the request timeout.
            QEventLoop loop;
            QTimer::singleShot(MessageBoxMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    bool SelectTranscript(int id) override
    {
        Calls.push_back("transcript " + std::to_string(id));
        return true;
    }
    void ProcessMessages() override {}
    void SelectPageLines(int ps, int ls, int le, int pe) override
    {
        // Recorded as start page:start line-end page:end line, so SelectPageLines(9, 4, 2, 9) is
        // logged as "9:4-9:2".
        Calls.push_back(std::to_string(ps) + ":" + std::to_string(ls) + "-" + std::to_string(pe) + ":" +
                        std::to_string(le));
    }
    // Name and id pairs; an ITEMLIST request returns them one per line.
    std::vector<std::string> ItemList() const override { return {"Abernathy", "10", "Brandvold", "20"}; }
};

// Connects, sends the bytes as they are, and reads the reply until the server closes.
std::string RawExchange(const std::string &path, const std::string &bytes)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address is value-initialised and the copy stops one byte short, so sun_path stays
    // terminated even if the path is too long.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        close(fd);
        return "<no connection>";
    }
    (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string reply;
    char buf[1024];
    ssize_t n;
    // The loop reads until end of stream (0) or an error (-1).
    while ((n = read(fd, buf, sizeof buf)) > 0)
        reply.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return reply;
}

// Runs the blocking client on a thread while the server's event loop runs here.
template <typename T>
std::optional<T> OffThread(std::function<T()> client)
{
    std::atomic<bool> done{false};
    T result{};
    // The thread writes result and done through references to this frame.
    std::thread th([&] {
        result = client();
        done = true;
    });
    bool ok = WaitUntil([&] { return done.load(); });
    // On timeout the thread is detached and nullopt is returned; otherwise the thread is joined
    // before result is read.
    if (!ok) {
        th.detach();
        return std::nullopt;
    }
    th.join();
    return result;
}

class DdeServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        socketPath = dir.File("lintara.sock");
        server = std::make_unique<TDdeServer>(host, QString::fromStdString(socketPath));
        // Every test relies on the server listening before its first request.
        ASSERT_TRUE(server->Listen());
    }
    TLocalRequestResult Send(TRequestKind kind, const std::string &payload, const std::string &topic = "Service")
    {
        auto r = OffThread<TLocalRequestResult>([&] {
            // The client's 5000 ms limit is shorter than WaitUntil's default of 10000 ms, so the
            // client normally returns before OffThread gives up.
            return SendLocalRequest(socketPath, {kind, topic, payload}, 5000);
        });
        EXPECT_TRUE(r.has_value()) << "no reply in time";
        return r.value_or(TLocalRequestResult{});
    }
    std::string Raw(const std::string &bytes)
    {
        auto r = OffThread<std::string>([&] { return RawExchange(socketPath, bytes); });
        EXPECT_TRUE(r.has_value()) << "no reply in time";
        return r.value_or("");
    }

    test::TTempDir dir;
    TScriptedUserInterface ui;
    TRecordingHost host;
    std::string socketPath;
    std::unique_ptr<TDdeServer> server;
};

TEST_F(DdeServerTest, ExecuteRunsTheMacroAndRequestDeliversTheItemLines)
{
    // The {sep} marker joins two commands into one macro. With an end LN but no end PG, the end
    // page stays 9, which gives "9:4-9:2".
    TLocalRequestResult r = Send(TRequestKind::Execute, "OpenCaseFile id=3 fn=\"/c/a.ln2{sep}SelectPageLines ID=5 "
                                                        "PG=9 LN=4 - LN=2");
    EXPECT_TRUE(r.Ok) << r.Payload;
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"open /c/a.ln2", "transcript 5", "9:4-9:2"}));

    // The lowercase topic is accepted, and so is the uppercase item name.
    r = Send(TRequestKind::Request, "ITEMLIST", "service");
    EXPECT_TRUE(r.Ok) << r.Payload;
    EXPECT_EQ(r.Payload, "Abernathy\n10\nBrandvold\n20\n");

    r = Send(TRequestKind::Request, "Formats");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Payload, "Unknown item \"Formats\".");
    // Only the Service topic runs macros, so the call count stays at the three calls above.
    r = Send(TRequestKind::Execute, "OpenCaseFile id=1", "System");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(host.Calls.size(), 3u) << "a macro on another topic does not run";

    // A second server on the same socket is refused while the first one serves.
    TDdeServer second(host, QString::fromStdString(socketPath));
    // Listen fails for a second server on a path the first is serving.
    EXPECT_FALSE(second.Listen());
}

TEST_F(DdeServerTest, MalformedAndOversizedRequestsGetAnErrorAndTheServerGoesOnServing)
{
    // Each pair is the raw bytes sent and a fragment the error reply must contain. A header is
    // "KIND Topic length\n" followed by the payload. A length one over kMaxRequestPayload is
    // refused from the header alone. A header longer than kMaxRequestHeader with no newline is
    // refused as too long.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"GARBAGE\n", "ERROR"},
        {"EXECUTE Service lots\nOpenCaseFile", "not a number"},
        {"EXECUTE Service " + std::to_string(kMaxRequestPayload + 1) + "\n", "too large"},
        {std::string(kMaxRequestHeader + 10, 'E'), "too long"},
        {"EXECUTE System 12\nOpenCaseFile", "Unknown topic \"System\""},
    };
    // Each bad request uses a new connection, and the loop shows the server keeps accepting after
    // every error.
    for (const auto &[bytes, expected] : bad) {
        std::string reply = Raw(bytes);
        EXPECT_EQ(reply.rfind("ERROR ", 0), 0u) << reply;
        EXPECT_NE(reply.find(expected), std::string::npos) << reply;
    }
    // A whole oversized macro sent by the real client: refused, nothing run.
    TLocalRequestResult big = Send(TRequestKind::Execute, std::string(kMaxRequestPayload + 100, 'x'));
    EXPECT_FALSE(big.Ok);
    EXPECT_NE(big.Payload.find("too large"), std::string::npos) << big.Payload;
    EXPECT_TRUE(host.Calls.empty());

    // With only an ID, SelectPageLines selects 1:1-1:1.
    TLocalRequestResult r = Send(TRequestKind::Execute, "SelectPageLines ID=12");
    EXPECT_TRUE(r.Ok) << r.Payload;
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"transcript 12", "1:1-1:1"}));
}

// The time allowed is for sending a request; a macro that waits on the user is not cut off.
TEST_F(DdeServerTest, TheTimeAllowedEndsWhenTheRequestIsWhole)
{
    // The header promises 40 bytes but only the 12 of "OpenCaseFile" arrive, so after 300 ms the
    // server replies with an error and runs nothing.
    server->SetRequestTimeoutMs(300);
    std::string reply = Raw("EXECUTE Service 40\nOpenCaseFile");
    EXPECT_EQ(reply.rfind("ERROR ", 0), 0u) << reply;
    EXPECT_NE(reply.find("incomplete after the time allowed"), std::string::npos) << reply;
    EXPECT_TRUE(host.Calls.empty());

    // A 900 ms nested loop during the open is three times the timeout, yet the macro completes
    // because the timer stops once the request has fully arrived.
    host.MessageBoxMs = 900;
    TLocalRequestResult r = Send(TRequestKind::Execute, "OpenCaseFile id=3 fn=\"/c.ln2\"{sep}SelectPageLines ID=12");
    EXPECT_TRUE(r.Ok) << r.Payload;
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"open /c.ln2", "transcript 12", "1:1-1:1"}));
}

TEST_F(DdeServerTest, ARequestFromAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    // Open the folder and the socket to everyone, so that only the server's own check stands.
    chmod(dir.Path().c_str(), 0755);
    chmod(socketPath.c_str(), 0777);
    const std::string request = EncodeRequest({TRequestKind::Execute, "Service", "OpenCaseFile id=1 fn=\"/x.ln2"});
    pid_t pid = fork();
    if (pid == 0) {
        // The group is changed before the user, because after setuid the process can no longer
        // change its group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        std::string reply = RawExchange(socketPath, request);
        if (reply == "<no connection>")
            _exit(1);
        // Exit codes 0 to 3 encode the child's outcome, as spelled out in the message below.
        _exit(reply.rfind("ERROR ", 0) == 0 && reply.find("Refused") != std::string::npos ? 0 : 2);
    }
    ASSERT_GT(pid, 0);
    int status = -1;
    // WNOHANG polling inside WaitUntil keeps this process's event loop running, so the server can
    // answer the child while the parent waits.
    ASSERT_TRUE(WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no connection, 2: not refused, 3: could not change user";
    EXPECT_TRUE(host.Calls.empty());
}

// The real program on both ends: the client starts the server (`lintara /quick`)
// when nobody answers, then both talk over the user's channel.
TEST(DdeProcesses, TwoRealProcessesTalkOverTheChannel)
{
    test::TTempDir dir;
    // This holds each variable's previous value, or nullopt if it was unset, so the variables can
    // be restored at the end.
    std::map<std::string, std::optional<std::string>> saved;
    auto setEnv = [&](const char *name, const std::string &value) {
        const char *old = std::getenv(name);
        // emplace keeps the first value saved if a name were set twice.
        saved.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    };
    std::filesystem::create_directories(dir.Path() / "run");
    // The runtime folder is made private to the user.
    chmod((dir.Path() / "run").c_str(), 0700);
    // The runtime, config, data and home folders are pointed into the temp folder. The programs
    // started below inherit this environment.
    setEnv("XDG_RUNTIME_DIR", (dir.Path() / "run").string());
    setEnv("XDG_CONFIG_HOME", (dir.Path() / "config").string());
    setEnv("XDG_DATA_HOME", (dir.Path() / "data").string());
    setEnv("HOME", dir.Path().string());
    test::UseBuildInstallDir();

    const std::string caseFile = dir.File("Three Witnesses.ln2");
    int caseID = 0;
    {
        TScriptedUserInterface ui;
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.CreateCase(caseFile));
        caseID = dm.CaseID();
        // The transcripts are inserted out of id order; the ItemList reply below lists them by id.
        const std::pair<int, const char *> transcripts[] = {{30, "Verrault"}, {10, "Abernathy"}, {20, "Castellane"}};
        for (auto [id, name] : transcripts) {
            TTranscriptData data;
            data.SetTranscriptID(id);
            data.SetName(name);
            data.AddLine("text", "1");
            data.AddPage(0, 1);
            dm.InsertTranscript(data, nullptr);
        }
        dm.CloseCase();
    }
    const std::string app = test::BuildDir() + "/bin/lintara";
    const std::string socketPath = ServiceSocketPath("Lintara");
    // At the start no server answers, so the first client run must start one.
    ASSERT_FALSE(LocalServerAnswers(socketPath));

    // Corvane's link-back: open the case, then go to the lines, in one macro.
    auto open = test::RunProgram(app, {"--dde", "execute",
                                       "OpenCaseFile id=" + std::to_string(caseID) + " fn=\"" + caseFile +
                                           "\"{sep}SelectPageLines ID=20 PG=1 LN=1 - LN=1"});
    EXPECT_EQ(open.ExitCode, 0) << open.Err;
    EXPECT_EQ(open.Err, "");
    ASSERT_TRUE(LocalServerAnswers(socketPath)) << "the client started the server";

    // The server outlives the client; find it by the socket's peer to stop it at the end.
    pid_t serverPid = -1;
    // If an ASSERT ends the test early, the destructor still sends SIGTERM to the server. The pid
    // is set back to -1 after the explicit kill below so the server is not signalled twice.
    struct TStopAtEnd {
        pid_t &Pid;
        ~TStopAtEnd()
        {
            if (Pid > 0)
                kill(Pid, SIGTERM);
        }
    } stopAtEnd{serverPid};
    {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
        // SO_PEERCRED on a connected socket gives the pid of the listening process.
        ucred cred{};
        socklen_t len = sizeof cred;
        if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
            getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0)
            serverPid = cred.pid;
        close(fd);
    }
    ASSERT_GT(serverPid, 0);

    auto items = test::RunProgram(app, {"--dde", "request", "ItemList"});
    EXPECT_EQ(items.ExitCode, 0) << items.Err;
    EXPECT_EQ(items.Out, "Abernathy\n10\nCastellane\n20\nVerrault\n30\n");

    auto unknown = test::RunProgram(app, {"--dde", "request", "Nothing"});
    EXPECT_NE(unknown.ExitCode, 0);
    EXPECT_EQ(unknown.Err, "lintara --dde: Unknown item \"Nothing\".\n");
    // "poke" is not an accepted action, so the client exits non-zero.
    auto usage = test::RunProgram(app, {"--dde", "poke", "x"});
    EXPECT_NE(usage.ExitCode, 0);

    kill(serverPid, SIGTERM);
    serverPid = -1;
    // The test waits up to 20 s for the stopped server's socket to stop answering.
    EXPECT_TRUE(WaitUntil([&] { return !LocalServerAnswers(socketPath); }, 20000));
    // Each variable is set back to its saved value, or unset if it had none.
    for (auto &[name, value] : saved)
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
}

} // namespace
} // namespace lintara
