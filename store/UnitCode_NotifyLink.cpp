#include "store/UnitCode_NotifyLink.h"

#include <algorithm>

namespace lintara {

TNotifyLinkServer::TNotifyLinkServer(void *sender) : m_sender(sender) {}

TNotifyLinkServer::~TNotifyLinkServer()
{
    m_sender = nullptr;
    while (!m_clients.empty())
        RemoveClient(*m_clients.back());
}

void TNotifyLinkServer::BeginUpdate()
{
    if (m_updateCount == 0)
        m_pending = false;
    ++m_updateCount;
}

void TNotifyLinkServer::EndUpdate()
{
    if (m_updateCount <= 0)
        return; // unbalanced EndUpdate: nothing to end
    --m_updateCount;
    if (m_updateCount == 0 && m_pending) {
        m_pending = false;
        Notify();
    }
}

void TNotifyLinkServer::Notify()
{
    if (m_updateCount > 0) {
        m_pending = true;
        return;
    }
    // A handler may attach or detach clients (even destroy one): walk a
    // snapshot and skip those that left in the meantime.
    const std::vector<TNotifyLinkClient *> snapshot = m_clients;
    for (TNotifyLinkClient *client : snapshot) {
        if (std::find(m_clients.begin(), m_clients.end(), client) != m_clients.end())
            client->DoNotify();
    }
}

void TNotifyLinkServer::AddClient(TNotifyLinkClient &client)
{
    // A client listens to one server at a time; leaving the old one keeps
    // no dangling entry behind there.
    if (client.m_server)
        client.m_server->RemoveClient(client);
    client.m_server = this;
    client.m_sender = m_sender;
    m_clients.push_back(&client);
}

void TNotifyLinkServer::RemoveClient(TNotifyLinkClient &client)
{
    for (auto it = m_clients.rbegin(); it != m_clients.rend(); ++it) {
        if (*it == &client) {
            client.m_server = nullptr;
            client.m_sender = nullptr;
            m_clients.erase(std::next(it).base());
            return;
        }
    }
}

TNotifyLinkClient::TNotifyLinkClient(THandler handler) : m_onNotify(std::move(handler)) {}

TNotifyLinkClient::~TNotifyLinkClient()
{
    if (m_server)
        m_server->RemoveClient(*this);
}

void TNotifyLinkClient::DoNotify()
{
    if (m_onNotify)
        m_onNotify(m_sender);
}

} // namespace lintara
