// Change notification between a list and its listeners. A server belongs to
// the notifying object; clients belong to the listeners. Nested bulk updates
// collapse every notification into one at the outermost end.
#pragma once

#include <functional>
#include <vector>

namespace lintara {

class TNotifyLinkClient;

class TNotifyLinkServer {
public:
    explicit TNotifyLinkServer(void *sender);
    ~TNotifyLinkServer();
    TNotifyLinkServer(const TNotifyLinkServer &) = delete;
    TNotifyLinkServer &operator=(const TNotifyLinkServer &) = delete;

    void BeginUpdate();
    void EndUpdate();
    // Tells every client now, or once at the end of the outermost bulk update.
    void Notify();

    void AddClient(TNotifyLinkClient &client);
    void RemoveClient(TNotifyLinkClient &client);

    void *Sender() const { return m_sender; }
    int UpdateCount() const { return m_updateCount; }
    bool Pending() const { return m_pending; }
    int ClientCount() const { return static_cast<int>(m_clients.size()); }

private:
    std::vector<TNotifyLinkClient *> m_clients;
    void *m_sender;
    int m_updateCount = 0;
    bool m_pending = false;
};

class TNotifyLinkClient {
public:
    using THandler = std::function<void(void *sender)>;

    explicit TNotifyLinkClient(THandler handler = {});
    // Detaches from the server first.
    ~TNotifyLinkClient();
    TNotifyLinkClient(const TNotifyLinkClient &) = delete;
    TNotifyLinkClient &operator=(const TNotifyLinkClient &) = delete;

    void DoNotify();
    void SetOnNotify(THandler handler) { m_onNotify = std::move(handler); }

    TNotifyLinkServer *Server() const { return m_server; }
    void *Sender() const { return m_sender; }

private:
    friend class TNotifyLinkServer;
    THandler m_onNotify;
    void *m_sender = nullptr;
    TNotifyLinkServer *m_server = nullptr;
};

// RAII bulk update of a notifier.
class TNotifyUpdate {
public:
    explicit TNotifyUpdate(TNotifyLinkServer &server) : m_server(server) { m_server.BeginUpdate(); }
    ~TNotifyUpdate() { m_server.EndUpdate(); }
    TNotifyUpdate(const TNotifyUpdate &) = delete;
    TNotifyUpdate &operator=(const TNotifyUpdate &) = delete;

private:
    TNotifyLinkServer &m_server;
};

} // namespace lintara
