#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// Numbers handed to the running desk from outside: a telephone exchange's script runs
// `morzsa-call NUMBER` (or `Morzsa --hivo NUMBER`), which passes the number through a local
// socket to the Morzsa this user is running. One line goes each way: the number, then "OK"
// or "ERR".

// The socket's name: one per user ("morzsa-hivo-<uid>"), so that a desk never takes
// another user's calls; MORZSA_HIVO_SOCKET names another one (several desks of one
// account, tests).
QString CallSocketName();

// The desk's end. Only peers of this user are served: the socket file is the user's own,
// and the peer's user is checked again on every connection where the system tells it.
class CallRelay : public QObject {
    Q_OBJECT
public:
    explicit CallRelay(QObject* parent = nullptr);
    ~CallRelay() override;

    // False when another desk of this user already takes the calls, or the socket cannot
    // be made; the desk runs on without it then.
    bool listen();
    bool isListening() const;

signals:
    void numberReceived(const QString& number);

private:
    QLocalServer* m_server;

    void serve(QLocalSocket* socket);
};

enum class CallSendResult {
    Delivered,
    NoDesk,  // no Morzsa of this user is running
    Refused,  // the desk did not take it (not a number)
};
CallSendResult SendCall(const QString& number, int timeoutMs = 3000);

// The command line of morzsa-call and `Morzsa --hivo`: the arguments after the program's
// name (and after "--hivo"). Returns the exit code: 0 delivered, 1 no desk running,
// 2 refused or wrong arguments; messages go to standard error.
int RunCallCommand(const QStringList& arguments);
