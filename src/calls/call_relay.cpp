/*
 * Passes caller numbers to a running desk over a per-user local socket, with both ends here.
 * listen takes the socket name unless a live desk already answers on it. Each connection has its
 * peer's user checked, then sends one line that CallNumber turns into a number. The line is
 * answered OK or ERR, and an accepted number is emitted as numberReceived. SendCall is the sending
 * side, and RunCallCommand maps its result to exit codes.
 */
#include "calls/call_relay.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>

#include "calls/caller_id.h"

namespace {

constexpr int kMaxRequest = 256;

// The peer's user where the system tells it; -1 when it does not.
long PeerUser(const QLocalSocket* socket)
{
#ifdef SO_PEERCRED
    struct ucred cred {};
    socklen_t size = sizeof cred;
    // Where SO_PEERCRED is missing or the call fails, -1 leaves serve relying on the socket file's
    // access alone.
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0)
        return long(cred.uid);
#endif
    return -1;
}

void Reply(QLocalSocket* socket, const char* answer)
{
    socket->write(answer);
    socket->flush();
    // Each connection ends after one answer; its disconnected signal then deletes the socket.
    socket->disconnectFromServer();
}

void Say(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

QString CallSocketName()
{
    const QString named = qEnvironmentVariable("MORZSA_HIVO_SOCKET");
    return named.isEmpty() ? QStringLiteral("morzsa-hivo-%1").arg(getuid()) : named;
}

CallRelay::CallRelay(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One newConnection signal may cover several pending sockets, so all are drained.
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

CallRelay::~CallRelay() = default;

bool CallRelay::listen()
{
    const QString name = CallSocketName();
    {
        // A desk that answers keeps its calls; a socket file nobody answers is left over
        // from a desk that ended without closing it.
        QLocalSocket probe;
        probe.connectToServer(name);
        // A connection within 300 ms means a live desk; otherwise the stale file is removed, since
        // listening on a name whose file exists fails.
        if (probe.waitForConnected(300))
            return false;
    }
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

bool CallRelay::isListening() const
{
    return m_server->isListening();
}

void CallRelay::serve(QLocalSocket* socket)
{
    // Connected first, so refused sockets are deleted too.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const long peer = PeerUser(socket);
    if (peer >= 0 && peer != long(getuid())) {
        Reply(socket, "ERR\n");
        return;
    }
    // The guard turns null if the socket is deleted before its data arrives.
    QPointer<QLocalSocket> guard(socket);
    connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
        QLocalSocket* s = guard.data();
        if (!s || !s->canReadLine()) {
            // Without a full line, waiting goes on until more than kMaxRequest bytes have come,
            // which are refused.
            if (s && s->bytesAvailable() > kMaxRequest)
                Reply(s, "ERR\n");
            return;
        }
        const QString number = CallNumber(QString::fromUtf8(s->readLine(kMaxRequest)));
        // The answer goes out before numberReceived, so the sender does not wait while the desk
        // handles the call.
        Reply(s, number.isEmpty() ? "ERR\n" : "OK\n");
        if (!number.isEmpty())
            emit numberReceived(number);
    });
}

CallSendResult SendCall(const QString& number, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(CallSocketName());
    // No connection or no write in time means no desk; no answer line in time counts as refused.
    if (!socket.waitForConnected(timeoutMs))
        return CallSendResult::NoDesk;
    socket.write(number.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return CallSendResult::NoDesk;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs))
            return CallSendResult::Refused;
    return socket.readLine().trimmed() == "OK" ? CallSendResult::Delivered : CallSendResult::Refused;
}

int RunCallCommand(const QStringList& arguments)
{
    if (arguments.size() != 1) {
        Say(QStringLiteral("Használat: morzsa-call TELEFONSZÁM"));
        return 2;
    }
    // An empty result means the text is not accepted as a phone number.
    const QString number = CallNumber(arguments.first());
    if (number.isEmpty()) {
        Say(QStringLiteral("Nem telefonszám: %1").arg(arguments.first()));
        return 2;
    }
    switch (SendCall(number)) {
    case CallSendResult::Delivered:
        return 0;
    case CallSendResult::NoDesk:
        Say(QStringLiteral("Nem fut Morzsa ennek a felhasználónak; a hívás nem jutott el hozzá: %1").arg(number));
        return 1;
    case CallSendResult::Refused:
        break;
    }
    Say(QStringLiteral("A Morzsa nem fogadta a hívást: %1").arg(number));
    return 2;
}
