#include "app/UnitComp_DdeServer.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_LocalRequest.h"
#include "platform/UnitCode_PrivateFolder.h"
#include "platform/UnitCode_StringUtils.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace lintara {

namespace {

// A client that never finishes its request must not hold the server.
constexpr int kRequestTimeoutMs = 10000;

// The macro may run a nested event loop (a message box) during which the
// client can go away; the reply then has nobody to go to.
void Reply(const QPointer<QLocalSocket> &socket, bool ok, const std::string &payload)
{
    if (!socket)
        return;
    std::string reply = EncodeReply(ok, payload);
    socket->write(reply.data(), static_cast<qint64>(reply.size()));
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace

TDdeServer::TDdeServer(IDdeServiceHost &host, const QString &socketPath, QObject *parent)
    : QObject(parent), m_service(host),
      m_socketPath(socketPath.isEmpty() ? QString::fromStdString(ServiceSocketPath(kDdeServiceName)) : socketPath),
      m_server(new QLocalServer(this)), m_requestTimeoutMs(kRequestTimeoutMs)
{
    connect(m_server, &QLocalServer::newConnection, this, &TDdeServer::AcceptConnection);
}

TDdeServer::~TDdeServer()
{
    // The connections go first, while their parsers are still there.
    delete m_server;
}

bool TDdeServer::Listen()
{
    if (m_server->isListening())
        return true;
    // No folder of this user's own: no channel rather than one others can reach.
    if (m_socketPath.isEmpty())
        return false;
    if (LocalServerAnswers(m_socketPath.toStdString()))
        return false;
    // A socket file left by a crashed server answers nobody; take its place.
    QLocalServer::removeServer(m_socketPath);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    return m_server->listen(m_socketPath);
}

void TDdeServer::AcceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(static_cast<int>(socket->socketDescriptor()))) {
            Reply(socket, false, "Refused: the request channel answers only its own user.");
            continue;
        }
        m_parsers[socket] = std::make_unique<TLocalRequestParser>();
        connect(socket, &QObject::destroyed, this, [this, socket] { m_parsers.erase(socket); });
        // The time allowed is for sending the request, not for running it: a
        // macro may open a case or wait on a message box for as long as it takes.
        auto *timeout = new QTimer(socket);
        timeout->setObjectName(QStringLiteral("requestTimeout"));
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, [socket] {
            if (socket->state() == QLocalSocket::ConnectedState)
                Reply(socket, false, "Malformed request: incomplete after the time allowed.");
        });
        timeout->start(m_requestTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

void TDdeServer::ReadRequest(QLocalSocket *socket)
{
    auto it = m_parsers.find(socket);
    TLocalRequestParser *parser = it == m_parsers.end() ? nullptr : it->second.get();
    if (!parser || parser->State() != TLocalRequestParser::TState::NeedMore) {
        socket->readAll();
        return;
    }
    QByteArray data = socket->readAll();
    const TLocalRequestParser::TState state = parser->Feed(data.constData(), static_cast<std::size_t>(data.size()));
    if (state != TLocalRequestParser::TState::NeedMore) {
        if (auto *timeout = socket->findChild<QTimer *>(QStringLiteral("requestTimeout")))
            timeout->stop();
    }
    switch (state) {
    case TLocalRequestParser::TState::NeedMore:
        return;
    case TLocalRequestParser::TState::Malformed:
        Reply(socket, false, parser->Error());
        return;
    case TLocalRequestParser::TState::Complete:
        break;
    }
    const TLocalRequest request = parser->Request();
    QPointer<QLocalSocket> guarded(socket);
    if (!SameTextAscii(request.Topic, kDdeTopic)) {
        Reply(socket, false, "Unknown topic \"" + request.Topic + "\".");
        return;
    }
    try {
        if (request.Kind == TRequestKind::Execute) {
            m_service.Execute(request.Payload);
            Reply(guarded, true, {});
        } else {
            std::vector<std::string> lines;
            if (!m_service.Request(request.Payload, lines)) {
                Reply(socket, false, "Unknown item \"" + request.Payload + "\".");
                return;
            }
            std::string text;
            for (const std::string &line : lines)
                text += line + "\n";
            Reply(guarded, true, text);
        }
    } catch (const EAbort &) {
        Reply(guarded, false, "The request was cancelled.");
    } catch (const std::exception &e) {
        Reply(guarded, false, e.what());
    }
}

} // namespace lintara
