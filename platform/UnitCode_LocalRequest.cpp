/*
 * Puts the request channel's wire format into code and runs its client side. EncodeRequest and
 * EncodeReply build a header line followed by the bytes. TLocalRequestParser keeps its state
 * across Feed calls, so bytes can be given to it as they arrive. Every connection is checked with
 * PeerIsSameUser before anything is written. SendServiceRequest starts the program with /quick
 * when no server answers and polls until one does; SendLocalRequest then writes the request, reads
 * until the server closes and checks the reply's length.
 */
#include "platform/UnitCode_LocalRequest.h"

#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_PrivateFolder.h"
#include "platform/UnitCode_StringUtils.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lintara {

namespace {

const char *KindName(TRequestKind kind)
{
    return kind == TRequestKind::Execute ? "EXECUTE" : "REQUEST";
}

// A decimal length with nothing else in it.
bool ParseLength(const std::string &text, std::size_t &value)
{
    // Leading zeros pass, e.g. "0012" gives 12; a sign, a space or an eleventh digit fails.
    if (text.empty() || text.size() > 10)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return true;
}

// A socket connected to a server of this user, or -1 when nobody listens or
// the one who does runs as another user (then foreign is set): its answers
// would be forged and our request would tell it the user's cases.
int ConnectTo(const std::string &socketPath, bool *foreign = nullptr)
{
    sockaddr_un addr;
    if (socketPath.empty() || !MakeSocketAddress(socketPath, addr))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    if (!PeerIsSameUser(fd)) {
        if (foreign)
            *foreign = true;
        close(fd);
        return -1;
    }
    return fd;
}

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        // On EINTR the wait is retried with the full timeout; a timeout or any other error gives
        // false.
        int r = poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

bool WriteAll(int fd, const std::string &data, int timeoutMs)
{
    std::size_t done = 0;
    while (done < data.size()) {
        // Each chunk waits up to timeoutMs for room, so a slow reader can stretch the whole write
        // beyond one timeout.
        if (!WaitFor(fd, POLLOUT, timeoutMs))
            return false;
        ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Starts the program detached from this process, so that it outlives the client.
bool StartDetached(const std::string &program, const std::string &argument)
{
    // Double fork: the child starts a new session and exits at once, so waitpid below returns
    // quickly. The grandchild that runs the program is not the client's child and outlives it. If
    // exec fails, the grandchild exits with 127 unseen, so true only means the fork worked.
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        setsid();
        if (fork() != 0)
            _exit(0);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        // Whatever else the client holds (a caller's pipes) must not stay open in the server.
        close_range(3, ~0U, 0);
        execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

} // namespace

std::string EncodeRequest(const TLocalRequest &request)
{
    // {Execute, "System", "[Open]"} gives "EXECUTE System 6\n[Open]".
    return FormatStr("%s %s %zu\n", KindName(request.Kind), request.Topic.c_str(), request.Payload.size()) +
           request.Payload;
}

std::string EncodeReply(bool ok, const std::string &payload)
{
    // ok with "done" gives "OK 4\ndone".
    return FormatStr("%s %zu\n", ok ? "OK" : "ERROR", payload.size()) + payload;
}

TLocalRequestParser::TState TLocalRequestParser::Fail(const std::string &error)
{
    // The state stays Malformed, so later Feed calls return at once without buffering more.
    m_error = error;
    m_buffer.clear();
    return m_state = TState::Malformed;
}

TLocalRequestParser::TState TLocalRequestParser::ParseHeader(const std::string &line)
{
    std::vector<std::string> parts = SplitString(line, ' ');
    if (parts.size() != 3)
        return Fail("Malformed request: expected \"EXECUTE|REQUEST <topic> <length>\".");
    if (parts[0] == "EXECUTE")
        m_request.Kind = TRequestKind::Execute;
    else if (parts[0] == "REQUEST")
        m_request.Kind = TRequestKind::Request;
    else
        return Fail("Malformed request: unknown request kind \"" + parts[0] + "\".");
    if (parts[1].empty())
        return Fail("Malformed request: no topic.");
    m_request.Topic = parts[1];
    if (!ParseLength(parts[2], m_length))
        return Fail("Malformed request: the length is not a number.");
    // Checked on the header alone, before any payload byte is kept.
    if (m_length > kMaxRequestPayload)
        return Fail(FormatStr("Request too large: at most %zu bytes are accepted.", kMaxRequestPayload));
    m_haveHeader = true;
    return m_state;
}

TLocalRequestParser::TState TLocalRequestParser::Feed(const char *data, std::size_t size)
{
    // A parser reads one request; once it is complete or malformed, further bytes are ignored.
    if (m_state != TState::NeedMore)
        return m_state;
    m_buffer.append(data, size);
    if (!m_haveHeader) {
        std::size_t eol = m_buffer.find('\n');
        if (eol == std::string::npos) {
            // No newline yet: more than 256 buffered bytes already rules out a valid header.
            if (m_buffer.size() > kMaxRequestHeader)
                return Fail("Malformed request: the header line is too long.");
            return m_state;
        }
        // eol is the header's length without the newline, so exactly 256 bytes pass and 257 fail.
        if (eol > kMaxRequestHeader)
            return Fail("Malformed request: the header line is too long.");
        std::string line = m_buffer.substr(0, eol);
        m_buffer.erase(0, eol + 1);
        if (ParseHeader(line) == TState::Malformed)
            return m_state;
    }
    // A payload longer than announced is refused, e.g. length 5 with 7 bytes. Length 0 completes
    // as soon as the header line is read.
    if (m_buffer.size() > m_length)
        return Fail("Malformed request: more bytes than the header announced.");
    if (m_buffer.size() == m_length) {
        m_request.Payload = std::move(m_buffer);
        m_buffer.clear();
        m_state = TState::Complete;
    }
    return m_state;
}

std::string ServiceSocketPath(const std::string &service)
{
    const std::string folder = TInstanceChannel::SocketFolder();
    // E.g. service "Lintara" gives "<folder>service-lintara", beside the instances' sockets.
    return folder.empty() ? std::string() : folder + "service-" + LowerCaseAscii(service);
}

bool LocalServerAnswers(const std::string &socketPath)
{
    int fd = ConnectTo(socketPath);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

TLocalRequestResult SendLocalRequest(const std::string &socketPath, const TLocalRequest &request, int timeoutMs)
{
    TLocalRequestResult result;
    bool foreign = false;
    int fd = ConnectTo(socketPath, &foreign);
    if (fd < 0) {
        result.Payload = foreign ? "Refused: the server on " + socketPath + " runs as another user."
                                 : "No server answers on " + socketPath + ".";
        return result;
    }
    result.Connected = true;
    std::string reply;
    bool sent = WriteAll(fd, EncodeRequest(request), timeoutMs);
    // The server may answer (an error) before it read everything, so read even after a failed write.
    char buf[4096];
    bool timedOut = false;
    for (;;) {
        // Reading ends when the server closes, on an error, past 64 MiB, or when no byte comes
        // within timeoutMs; the wait restarts for each chunk.
        if (!WaitFor(fd, POLLIN, timeoutMs)) {
            timedOut = true;
            break;
        }
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        reply.append(buf, static_cast<std::size_t>(n));
        if (reply.size() > 64 * 1024 * 1024)
            break;
    }
    close(fd);
    std::size_t eol = reply.find('\n');
    std::size_t length = 0;
    // Only the first line is split; without a newline an empty text is split, and the check below
    // fails.
    std::vector<std::string> parts = SplitString(reply.substr(0, eol == std::string::npos ? 0 : eol), ' ');
    // The announced length must equal the bytes after the newline exactly: "OK 4\ndone" passes and
    // "OK 5\ndone" fails.
    if (eol == std::string::npos || parts.size() != 2 || (parts[0] != "OK" && parts[0] != "ERROR") ||
        !ParseLength(parts[1], length) || reply.size() - eol - 1 != length) {
        // The cause is chosen in order: an unsent request, then silence until the timeout, else a
        // bad reply. A timeoutMs of 30000 is reported as 30 seconds.
        if (!sent)
            result.Payload = "The request could not be sent.";
        else if (timedOut && reply.empty())
            result.Payload = FormatStr(
                "No reply within %d seconds: Lintara may be waiting for an answer in its window.", timeoutMs / 1000);
        else
            result.Payload = "The server's reply is incomplete or malformed.";
        return result;
    }
    // A well-formed ERROR reply is still a result: Connected is true, Ok is false, and the
    // server's text is in Payload.
    result.Ok = parts[0] == "OK";
    result.Payload = reply.substr(eol + 1);
    return result;
}

TLocalRequestResult SendServiceRequest(const std::string &service, const TLocalRequest &request,
                                       const std::string &program, int startTimeoutMs, int replyTimeoutMs)
{
    std::string problem;
    // Checked first so that the reason for a missing folder reaches the caller instead of a
    // no-server message.
    if (TInstanceChannel::SocketFolder(&problem).empty()) {
        TLocalRequestResult r;
        r.Payload = problem;
        return r;
    }
    const std::string path = ServiceSocketPath(service);
    if (!LocalServerAnswers(path)) {
        if (!StartDetached(program, "/quick")) {
            TLocalRequestResult r;
            r.Payload = "Could not start " + program + ".";
            return r;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMs);
        // Polls every 100 ms until the new instance's channel accepts or the deadline passes.
        while (!LocalServerAnswers(path)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                TLocalRequestResult r;
                r.Payload = "Started " + program + " /quick, but its request channel did not open in time.";
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    return SendLocalRequest(path, request, replyTimeoutMs);
}

} // namespace lintara
