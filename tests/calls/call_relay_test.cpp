// A number handed over from another process: morzsa-call and `Morzsa --hivo` reach the desk
// of this user through its local socket, and only this user's.
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

#include "calls/call_relay.h"

namespace {

// Lets the event loop run until the condition holds; false when it still does not after
// the time given.
bool WaitUntil(const std::function<bool()>& condition, int ms = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

class CallRelayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A socket of this test's own: other tests and desks of this account keep theirs.
        static int serial = 0;
        m_name = QStringLiteral("morzsa-hivo-test-%1-%2").arg(getpid()).arg(++serial);
        qputenv("MORZSA_HIVO_SOCKET", m_name.toUtf8());
    }
    void TearDown() override { qunsetenv("MORZSA_HIVO_SOCKET"); }

    // Runs a program to its end while this process keeps serving the socket.
    static std::pair<int, QString> run(const QString& program, const QStringList& arguments,
                                       const std::function<void(QProcess&)>& prepare = {})
    {
        QProcess p;
        p.setProgram(program);
        p.setArguments(arguments);
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        if (prepare)
            prepare(p);
        p.start();
        if (!p.waitForStarted(5000))
            return {-1, p.errorString()};
        QElapsedTimer timer;
        timer.start();
        while (p.state() != QProcess::NotRunning && timer.elapsed() < 15000)
            QTest::qWait(20);
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    QString m_name;
};

TEST_F(CallRelayTest, NumbersReachTheRunningDeskFromAnotherProcess)
{
    CallRelay relay;
    ASSERT_TRUE(relay.listen());
    QSignalSpy numbers(&relay, &CallRelay::numberReceived);

    EXPECT_EQ(run(QStringLiteral(MORZSA_CALL_TOOL), {QStringLiteral("+36 30 123 4567")}).first, 0);
    EXPECT_TRUE(WaitUntil([&] { return numbers.count() == 1; })) << "numbers.count()";
    EXPECT_EQ(numbers.at(0).at(0).toString(), QStringLiteral("+36 30 123 4567"));

    // The program itself hands over without a window (no display is needed).
    const auto viaProgram =
        run(QStringLiteral(MORZSA_PROGRAM), {QStringLiteral("--hivo"), QStringLiteral("0612345678")}, [](QProcess& p) {
            QProcessEnvironment env = p.processEnvironment();
            env.remove(QStringLiteral("DISPLAY"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none"));
            p.setProcessEnvironment(env);
        });
    EXPECT_EQ(viaProgram.first, 0) << viaProgram.second.toStdString();
    EXPECT_TRUE(WaitUntil([&] { return numbers.count() == 2; })) << "numbers.count()";
    EXPECT_EQ(numbers.at(1).at(0).toString(), QStringLiteral("0612345678"));

    // What is no number is refused at both ends.
    const auto bad = run(QStringLiteral(MORZSA_CALL_TOOL), {QStringLiteral("06 30 12'; DROP TABLE ugyfel;--")});
    EXPECT_EQ(bad.first, 2);
    EXPECT_FALSE(bad.second.isEmpty());
    QLocalSocket raw;
    raw.connectToServer(m_name);
    ASSERT_TRUE(raw.waitForConnected(2000));
    raw.write("<script>\n");
    ASSERT_TRUE(WaitUntil([&] { return raw.canReadLine(); }));
    EXPECT_EQ(raw.readLine(), QByteArray("ERR\n"));
    EXPECT_EQ(numbers.count(), 2);
}

TEST_F(CallRelayTest, WithoutARunningDeskTheCallerIsTold)
{
    const auto result = run(QStringLiteral(MORZSA_CALL_TOOL), {QStringLiteral("06301234567")});
    EXPECT_EQ(result.first, 1);
    EXPECT_TRUE(result.second.contains(QStringLiteral("Nem fut Morzsa"))) << result.second.toStdString();
    EXPECT_EQ(run(QStringLiteral(MORZSA_CALL_TOOL), {}).first, 2);
}

TEST_F(CallRelayTest, OneDeskTakesTheCallsAndALeftOverSocketIsTakenOver)
{
    {
        CallRelay first;
        ASSERT_TRUE(first.listen());
        CallRelay second;
        EXPECT_FALSE(second.listen());  // the first desk answers and keeps the calls
    }

    // The socket file of a desk that ended without closing it: nobody answers there.
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + m_name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QFile::decodeName(path)));

    CallRelay afterCrash;
    ASSERT_TRUE(afterCrash.listen());
    QSignalSpy numbers(&afterCrash, &CallRelay::numberReceived);
    EXPECT_EQ(run(QStringLiteral(MORZSA_CALL_TOOL), {QStringLiteral("0612345678")}).first, 0);
    EXPECT_TRUE(WaitUntil([&] { return numbers.count() == 1; })) << "numbers.count()";
}

TEST_F(CallRelayTest, AnotherUserIsNotServed)
{
    if (getuid() != 0)
        GTEST_SKIP() << "changing the user of a child needs root";
    CallRelay relay;
    ASSERT_TRUE(relay.listen());
    QSignalSpy numbers(&relay, &CallRelay::numberReceived);
    const auto other = run(QStringLiteral(MORZSA_CALL_TOOL), {QStringLiteral("06301234567")}, [](QProcess& p) {
        p.setChildProcessModifier([] {
            // nobody
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(99);
        });
    });
    EXPECT_NE(other.first, 0);
    EXPECT_NE(other.first, 99);
    QTest::qWait(100);
    EXPECT_EQ(numbers.count(), 0);
}

}  // namespace
