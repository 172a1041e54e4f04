// The server side of the local request channel: listens on the service's
// per-user socket, answers only this user's processes, hands EXECUTE to the
// macro handler and REQUEST to the item list, one request at a time on the
// user-interface thread.
#pragma once

#include "app/UnitCode_DdeService.h"
#include "platform/UnitCode_LocalRequest.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace lintara {

class TDdeServer : public QObject {
public:
    // socketPath empty: the service's own per-user socket.
    explicit TDdeServer(IDdeServiceHost &host, const QString &socketPath = {}, QObject *parent = nullptr);
    ~TDdeServer() override;

    // False when the socket is held by another live server, or when this user
    // has no private folder for it.
    bool Listen();
    // How long a client may take to send its whole request.
    void SetRequestTimeoutMs(int ms) { m_requestTimeoutMs = ms; }

private:
    void AcceptConnection();
    void ReadRequest(QLocalSocket *socket);

    TDdeService m_service;
    QString m_socketPath;
    QLocalServer *m_server;
    int m_requestTimeoutMs;
    // The request read so far on each connection.
    std::map<const QObject *, std::unique_ptr<TLocalRequestParser>> m_parsers;
};

} // namespace lintara
