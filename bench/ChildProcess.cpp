/*
 * Runs a program with its output sent to files, and returns its exit status, wall time and peak
 * memory. RunChild sends each request over a pipe to a launcher process that StartChildLauncher
 * forks early, and the launcher calls Spawn; if no launcher is running, or the exchange fails,
 * RunChild calls Spawn itself. Spawn forks, redirects the standard streams, execs, and waits for
 * SIGCHLD with a deadline. The pipe ends are held in two globals. Replies cross the pipe as raw
 * struct bytes, which works because both ends run the same program.
 */
#include "bench/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lintara::bench {

namespace {

// Holds only plain fields, so it can be written to and read from the pipe as raw bytes. ExitCode
// stays -1 unless the child exited normally.
struct TReply {
    int ExitCode = -1;
    int TimedOut = 0;
    int StartFailed = 0;
    double Ms = 0;
    long MaxRssKb = 0;
};

// These are the write end toward the launcher and the read end of its replies. Both stay -1 until
// StartChildLauncher succeeds, and -1 means no launcher is running.
int g_toLauncher = -1;
int g_fromLauncher = -1;

// A missing or unreadable file gives an empty string.
std::string Slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loops over partial writes and retries on EINTR. It returns false on any other error or on a
// zero-byte write.
bool WriteAll(int fd, const void *data, size_t n)
{
    auto *p = static_cast<const char *>(data);
    while (n) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Works the same way for reads. A return of 0 means the other end closed, and the launcher takes
// that as its signal to quit.
bool ReadAll(int fd, void *data, size_t n)
{
    auto *p = static_cast<char *>(data);
    while (n) {
        ssize_t r = read(fd, p, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

// Frames a string as a 32-bit length in native byte order followed by its bytes; ReadString undoes
// this framing.
bool WriteString(int fd, const std::string &s)
{
    uint32_t n = uint32_t(s.size());
    return WriteAll(fd, &n, sizeof n) && WriteAll(fd, s.data(), n);
}

bool ReadString(int fd, std::string &s)
{
    uint32_t n = 0;
    if (!ReadAll(fd, &n, sizeof n))
        return false;
    // The string is sized to the announced length before its bytes are read into it.
    s.resize(n);
    return ReadAll(fd, s.data(), n);
}

// Forks and execs argv[0] as a path, since execv does no PATH search. It waits up to
// timeoutSeconds and fills a reply. The start time is taken just before fork, so fork and exec
// count toward Ms.
TReply Spawn(const std::vector<std::string> &argv, const std::string &outFile, double timeoutSeconds)
{
    TReply r;
    // execv needs a null-terminated array of char pointers. These pointers point into argv's
    // strings, which stay alive for the whole call.
    std::vector<char *> args;
    args.reserve(argv.size() + 1);
    for (auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    const std::string errFile = outFile + ".err";

    // SIGCHLD is blocked so that sigtimedwait can wait for the exit with a limit
    // and without polling (polling would add its interval to every timing).
    sigset_t chld, old;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_BLOCK, &chld, &old);

    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // The child restores the caller's signal mask, so the program it execs does not inherit
        // SIGCHLD blocked.
        sigprocmask(SIG_SETMASK, &old, nullptr);
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // If a file cannot be opened, that stream stays as the parent's. Standard input comes from
        // /dev/null, so the program cannot wait on a terminal.
        if (out >= 0)
            dup2(out, 1);
        if (err >= 0)
            dup2(err, 2);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0)
            dup2(devnull, 0);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the buffers and exit handlers copied from the
        // parent, and status 127 is read as StartFailed below.
        _exit(127);
    }
    if (pid < 0) {
        sigprocmask(SIG_SETMASK, &old, nullptr);
        r.StartFailed = 1;
        return r;
    }
    int status = 0;
    struct rusage usage {};
    auto deadline = start + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // The exit is checked before each wait, so it is still seen when its SIGCHLD arrived
        // before the loop or was taken by an earlier pass.
        if (wait4(pid, &status, WNOHANG, &usage) == pid)
            break;
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            // At the deadline the child is killed and then reaped with a blocking wait. This
            // leaves no zombie and still fills in usage.
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            r.TimedOut = 1;
            break;
        }
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        struct timespec ts {
            time_t(ns / 1000000000), long(ns % 1000000000)
        };
        // Returns when SIGCHLD arrives, on timeout, or on another interruption; the loop checks
        // again in every case.
        sigtimedwait(&chld, nullptr, &ts);
    }
    auto end = std::chrono::steady_clock::now();
    sigprocmask(SIG_SETMASK, &old, nullptr);

    r.Ms = std::chrono::duration<double, std::milli>(end - start).count();
    // On Linux ru_maxrss is in kilobytes.
    r.MaxRssKb = usage.ru_maxrss;
    if (WIFEXITED(status))
        r.ExitCode = WEXITSTATUS(status);
    // A program that ran and itself exited with 127 is also counted as failed to start, because it
    // cannot be told apart from the _exit above.
    r.StartFailed = r.ExitCode == 127 && !r.TimedOut;
    return r;
}

// The launcher: requests (timeout, output file, arguments) in, replies out,
// until the caller closes its end.
[[noreturn]] void LauncherLoop(int in, int out)
{
    // A request is a double timeout, a uint32 count, the output file, and then count strings, in
    // the order RunChild writes them. Any short read ends the launcher with status 0.
    for (;;) {
        double timeout = 0;
        uint32_t count = 0;
        std::string outFile;
        if (!ReadAll(in, &timeout, sizeof timeout) || !ReadAll(in, &count, sizeof count) || !ReadString(in, outFile))
            _exit(0);
        std::vector<std::string> argv(count);
        for (auto &a : argv)
            if (!ReadString(in, a))
                _exit(0);
        TReply reply = Spawn(argv, outFile, timeout);
        if (!WriteAll(out, &reply, sizeof reply))
            _exit(0);
    }
}

} // namespace

// A second call does nothing. The down pipe carries requests to the launcher and the up pipe
// carries replies back. Any pipe or fork failure leaves the globals at -1, so RunChild falls back
// to Spawn.
void StartChildLauncher()
{
    if (g_toLauncher >= 0)
        return;
    int down[2], up[2];
    if (pipe(down) != 0)
        return;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(down[1]);
        close(up[0]);
        // The child never returns from LauncherLoop.
        LauncherLoop(down[0], up[1]);
    }
    close(down[0]);
    close(up[1]);
    if (pid < 0) {
        close(down[1]);
        close(up[0]);
        return;
    }
    // Close-on-exec keeps these ends out of any program the caller later execs.
    fcntl(down[1], F_SETFD, FD_CLOEXEC);
    fcntl(up[0], F_SETFD, FD_CLOEXEC);
    g_toLauncher = down[1];
    g_fromLauncher = up[0];
}

// When a launcher exists, the request goes to it and RunChild blocks until the reply is read. If
// the send or the read fails, the child is started here instead. The output files are read back in
// both cases.
TChildResult RunChild(const std::vector<std::string> &argv, const std::string &outFile, double timeoutSeconds)
{
    TReply reply;
    bool viaLauncher = false;
    if (g_toLauncher >= 0) {
        uint32_t count = uint32_t(argv.size());
        bool sent = WriteAll(g_toLauncher, &timeoutSeconds, sizeof timeoutSeconds) &&
                    WriteAll(g_toLauncher, &count, sizeof count) && WriteString(g_toLauncher, outFile);
        for (size_t i = 0; sent && i < argv.size(); ++i)
            sent = WriteString(g_toLauncher, argv[i]);
        viaLauncher = sent && ReadAll(g_fromLauncher, &reply, sizeof reply);
    }
    if (!viaLauncher)
        reply = Spawn(argv, outFile, timeoutSeconds);

    TChildResult r;
    r.ExitCode = reply.ExitCode;
    r.TimedOut = reply.TimedOut != 0;
    r.StartFailed = reply.StartFailed != 0;
    r.Ms = reply.Ms;
    r.MaxRssKb = reply.MaxRssKb;
    // The files are read only after the child has ended and been reaped.
    r.Out = Slurp(outFile);
    r.Err = Slurp(outFile + ".err");
    return r;
}

} // namespace lintara::bench
