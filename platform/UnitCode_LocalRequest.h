// The local request channel that stands in for DDE: one request per
// connection on a per-user Unix socket named after the service. A request is
// a header line "EXECUTE|REQUEST <topic> <length>" followed by <length> bytes
// (the macro text or the item name); the reply is "OK <length>" or
// "ERROR <length>" followed by the reply bytes.
#pragma once

#include <cstddef>
#include <string>

namespace lintara {

enum class TRequestKind { Execute, Request };

struct TLocalRequest {
    TRequestKind Kind = TRequestKind::Execute;
    std::string Topic;
    std::string Payload;
};

// Larger requests are refused: a macro is a few short lines.
inline constexpr std::size_t kMaxRequestPayload = 64 * 1024;
inline constexpr std::size_t kMaxRequestHeader = 256;

std::string EncodeRequest(const TLocalRequest &request);
std::string EncodeReply(bool ok, const std::string &payload);

// Reads a request from bytes as they arrive.
class TLocalRequestParser {
public:
    enum class TState { NeedMore, Complete, Malformed };
    TState Feed(const char *data, std::size_t size);
    TState State() const { return m_state; }
    const TLocalRequest &Request() const { return m_request; }
    // Why the request is malformed.
    const std::string &Error() const { return m_error; }

private:
    TState Fail(const std::string &error);
    TState ParseHeader(const std::string &line);

    TState m_state = TState::NeedMore;
    std::string m_buffer;
    bool m_haveHeader = false;
    std::size_t m_length = 0;
    TLocalRequest m_request;
    std::string m_error;
};

// The socket of a service for this user: the service name is matched in any
// letter case, so the name is folded to lower case. Empty when this user has
// no private folder for it (TInstanceChannel::SocketFolder).
std::string ServiceSocketPath(const std::string &service);

struct TLocalRequestResult {
    bool Connected = false; // false: nobody of this user listens on the socket
    bool Ok = false;        // the server answered OK
    std::string Payload;    // the reply, or the error text
};

// Sends one request and waits for the reply, at most timeoutMs per step.
TLocalRequestResult SendLocalRequest(const std::string &socketPath, const TLocalRequest &request,
                                     int timeoutMs = 30000);

// Whether a server of this user accepts connections on the socket.
bool LocalServerAnswers(const std::string &socketPath);

// The client of `lintara --dde`: sends the request to the service; when nobody
// answers, starts `program /quick` and waits up to startTimeoutMs for its
// channel before sending; then waits up to replyTimeoutMs for each part of the reply.
TLocalRequestResult SendServiceRequest(const std::string &service, const TLocalRequest &request,
                                       const std::string &program, int startTimeoutMs = 30000,
                                       int replyTimeoutMs = 30000);

} // namespace lintara
