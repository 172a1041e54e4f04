/*
 * Carries the case-open question between this user's instances over Unix sockets in one per-user
 * folder. Start binds a socket named after AppInstanceID and runs Loop on a thread, which serves
 * one connection at a time: one "CHECK <id> <path>" line comes in, and the number Answer gives
 * goes out. PublishOpenCase and Answer both take g_mutex around g_openCases. AskOthers connects to
 * every other instance's socket and stops at the first 999. Stop wakes the thread through a pipe,
 * joins it and removes the socket file.
 */
#include "platform/UnitCode_InstanceChannel.h"

#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_PrivateFolder.h"
#include "platform/UnitCode_StringUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lintara {

namespace {

// Guards g_openCases only; the other globals are set by Start before the thread runs and reset by
// Stop after it ends.
std::mutex g_mutex;
std::map<const void *, std::pair<int, std::string>> g_openCases;
int g_listenFd = -1;
std::string g_socketPath;
// Loop polls the read end beside the listening socket; one byte written by Stop ends its otherwise
// endless wait.
int g_wakePipe[2] = {-1, -1};
std::thread g_thread;
std::atomic<bool> g_running{false};

// Reads one byte at a time so nothing past the newline is consumed, and the newline is not kept.
// Returns false when the peer is silent for timeoutMs at any byte, at end of stream, or after 8192
// bytes without a newline.
bool ReadLine(int fd, std::string &line, int timeoutMs)
{
    line.clear();
    char c;
    while (line.size() < 8192) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
        ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
    return false;
}

void WriteAll(int fd, const std::string &s)
{
    size_t off = 0;
    while (off < s.size()) {
        ssize_t n = send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        off += static_cast<size_t>(n);
    }
}

void Serve(int client)
{
    std::string line;
    // Only a peer of the same user may ask.
    if (PeerIsSameUser(client) && ReadLine(client, line, 2000)) {
        // "CHECK <CaseID> <path>"
        int answer = 0;
        // "CHECK 12 /cases/a b.db" gives id text "12" and path "/cases/a b.db": the path is
        // everything after the space that follows the id, spaces included.
        if (StartsWith(line, "CHECK ")) {
            std::string rest = line.substr(6);
            auto sp = rest.find(' ');
            if (sp != std::string::npos) {
                const std::string idText = rest.substr(0, sp);
                char *end = nullptr;
                long id = std::strtol(idText.c_str(), &end, 10);
                // strtol must use up the whole id text, so "12x" leaves the answer at 0.
                if (end && *end == '\0')
                    answer = TInstanceChannel::Answer(static_cast<int>(id), rest.substr(sp + 1));
            }
        }
        WriteAll(client, std::to_string(answer) + "\n");
    }
    close(client);
}

void Loop()
{
    while (g_running) {
        pollfd fds[2] = {{g_listenFd, POLLIN, 0}, {g_wakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLIN) {
            // Connections are served on this thread one after another, so a slow peer holds up the
            // rest while its line is read.
            int c = accept4(g_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0)
                Serve(c);
        }
    }
}

std::string HomeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return pw->pw_dir;
    return {};
}

} // namespace

std::string TInstanceChannel::SocketFolder(std::string *problem)
{
    const char *rt = std::getenv("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR=/run/user/1000 and uid 1000 this is /run/user/1000/lintara-1000;
    // without it, /tmp/lintara-1000.
    const std::string first = std::string(rt && *rt ? rt : "/tmp") + "/lintara-" + std::to_string(getuid());
    std::string why;
    if (UsePrivateFolder(first, why))
        return first + "/";
    // Any user can make that name in /tmp before us. Every instance of this user
    // meets the same refusal and so agrees on the same second folder.
    std::string reasons = why;
    if (const std::string home = HomeFolder(); !home.empty()) {
        // The results are not checked: an existing folder is left as it is, and only the run
        // folder goes to UsePrivateFolder.
        mkdir((home + "/.cache").c_str(), 0700);
        mkdir((home + "/.cache/lintara").c_str(), 0700);
        const std::string second = home + "/.cache/lintara/run";
        if (UsePrivateFolder(second, why))
            return second + "/";
        reasons += " " + why;
    }
    if (problem)
        *problem = "The request channel has no folder that only this user can use. " + reasons;
    return {};
}

void TInstanceChannel::Start()
{
    if (g_running)
        return;
    // Without a private folder this instance cannot be asked: it then answers
    // nobody rather than anyone.
    const std::string folder = SocketFolder();
    if (folder.empty())
        return;
    const std::string path = folder + AppInstanceID();
    sockaddr_un addr;
    if (!MakeSocketAddress(path, addr))
        return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // bind fails when the path exists, so a leftover of this name is removed first.
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return;
    }
    chmod(path.c_str(), 0600);
    if (pipe2(g_wakePipe, O_CLOEXEC) != 0) {
        close(fd);
        unlink(path.c_str());
        return;
    }
    g_listenFd = fd;
    g_socketPath = path;
    // Set before the thread starts, or Loop's first test of g_running would end it at once.
    g_running = true;
    g_thread = std::thread(Loop);
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit([] { TInstanceChannel::Stop(); });
    }
}

void TInstanceChannel::Stop()
{
    if (!g_running)
        return;
    g_running = false;
    ssize_t w = write(g_wakePipe[1], "x", 1);
    (void)w;
    if (g_thread.joinable())
        g_thread.join();
    close(g_listenFd);
    close(g_wakePipe[0]);
    close(g_wakePipe[1]);
    g_listenFd = g_wakePipe[0] = g_wakePipe[1] = -1;
    unlink(g_socketPath.c_str());
    g_socketPath.clear();
}

bool TInstanceChannel::Listening()
{
    return g_running;
}

void TInstanceChannel::PublishOpenCase(const void *owner, int caseID, const std::string &canonicalPath)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (caseID == 0)
        g_openCases.erase(owner);
    else
        g_openCases[owner] = {caseID, canonicalPath};
}

int TInstanceChannel::Answer(int caseID, const std::string &canonicalPath)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Only the asked path is trimmed; the published path is compared exactly as it was given.
    for (const auto &[owner, open] : g_openCases)
        if (caseID == open.first && SameTextAscii(Trim(canonicalPath), open.second))
            return kCaseOpenAnswer;
    return 0;
}

bool TInstanceChannel::AskOthers(int caseID, const std::string &canonicalPath)
{
    const std::string folder = SocketFolder();
    if (folder.empty())
        return false;
    DIR *d = opendir(folder.c_str());
    if (!d)
        return false;
    std::vector<std::string> names;
    while (struct dirent *e = readdir(d)) {
        std::string n = e->d_name;
        // Only names starting with '{' are instances' sockets. This instance's own socket is
        // skipped, and so are the service-<name> sockets that the request channel keeps in the
        // same folder.
        if (n.empty() || n[0] != '{' || n == AppInstanceID())
            continue;
        names.push_back(n);
    }
    closedir(d);
    bool found = false;
    for (const auto &n : names) {
        std::string path = folder + n;
        sockaddr_un addr;
        if (!MakeSocketAddress(path, addr))
            continue;
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        // ECONNREFUSED means the file exists with no listener, so that file is removed; any other
        // error leaves it in place.
        if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            // Nobody listens there any more: the instance is gone.
            if (errno == ECONNREFUSED)
                unlink(path.c_str());
            close(fd);
            continue;
        }
        // The case's path goes to this user's instances only, and only theirs is an answer.
        if (!PeerIsSameUser(fd)) {
            close(fd);
            continue;
        }
        WriteAll(fd, "CHECK " + std::to_string(caseID) + " " + canonicalPath + "\n");
        std::string answer;
        // Only "999" after trimming counts; a timeout, 0 or anything else means that instance does
        // not have the case open.
        if (ReadLine(fd, answer, 3000) && Trim(answer) == std::to_string(kCaseOpenAnswer))
            found = true;
        close(fd);
        if (found)
            break;
    }
    return found;
}

bool MakeSocketAddress(const std::string &path, sockaddr_un &addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating zero, so with Linux's 108-byte sun_path at
    // most 107 characters fit.
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace lintara
