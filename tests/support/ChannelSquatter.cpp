// Another OS user's process on this user's request channel, for the tests:
//   lintara-squatter UID FOLDER
// Started as root. When FOLDER is missing it first becomes UID and makes the
// folder, open to everyone, as a user who got to the name first. When FOLDER
// is there (this user's own) it places its sockets in it as root and only
// then becomes UID, so that they are served by another user. Either way it
// listens on an instance socket that answers 999 ("I have the case open") to
// any question and on the service socket "service-lintara" that answers any
// request with a forged item list, prints "READY", and then prints "GOT" and
// the first line of whatever it is sent, until it is killed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char *kInstanceSocket = "{0BAD0BAD-0000-4000-8000-000000000000}";
const char *kServiceSocket = "service-lintara";
const char *kForgedItemList = "OK 12\nForged\n4242\n";

int Die(const char *what)
{
    std::printf("FAILED %s: %s\n", what, std::strerror(errno));
    std::fflush(stdout);
    return 1;
}

bool BecomeUser(uid_t uid)
{
    return setgroups(0, nullptr) == 0 && setresgid(uid, uid, uid) == 0 && setresuid(uid, uid, uid) == 0;
}

int Bind(const std::string &path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(path.c_str());
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
        return -1;
    chmod(path.c_str(), 0777);
    return fd;
}

// The first line the client sends, read for a bounded time.
std::string FirstLine(int fd)
{
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (line.size() < 4096 && poll(&p, 1, 2000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const uid_t uid = static_cast<uid_t>(std::strtoul(argv[1], nullptr, 10));
    const std::string folder = argv[2];
    struct stat st;
    const bool squat = lstat(folder.c_str(), &st) != 0;
    if (squat) {
        if (!BecomeUser(uid))
            return Die("setresuid");
        if (mkdir(folder.c_str(), 0777) != 0 || chmod(folder.c_str(), 0777) != 0)
            return Die("mkdir");
    }
    int fds[2] = {Bind(folder + "/" + kInstanceSocket), Bind(folder + "/" + kServiceSocket)};
    if (fds[0] < 0 || fds[1] < 0)
        return Die("bind");
    // The peer's credentials are those of the process that listens.
    if (!squat && !BecomeUser(uid))
        return Die("setresuid");
    if (listen(fds[0], 8) != 0 || listen(fds[1], 8) != 0)
        return Die("listen");
    std::printf("READY\n");
    std::fflush(stdout);
    for (;;) {
        pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        if (poll(p, 2, -1) < 0 && errno != EINTR)
            return Die("poll");
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & POLLIN))
                continue;
            int client = accept4(fds[i], nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // A client that hangs up unheard (it found out who we are) told us nothing.
            const std::string line = FirstLine(client);
            if (!line.empty()) {
                std::printf("GOT %s\n", line.c_str());
                std::fflush(stdout);
            }
            const char *answer = i == 0 ? "999\n" : kForgedItemList;
            (void)!send(client, answer, std::strlen(answer), MSG_NOSIGNAL);
            close(client);
        }
    }
}
