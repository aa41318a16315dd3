// The lines of a caller-ID modem, read from a pseudo-terminal standing in for the modem.
#include <gtest/gtest.h>

#include <functional>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "calls/caller_id.h"
#include "calls/caller_id_modem.h"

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

QString Describe(const IncomingCall& call)
{
    switch (call.kind) {
    case IncomingCall::Kind::Withheld:
        return QStringLiteral("P");
    case IncomingCall::Kind::Unavailable:
        return QStringLiteral("O");
    case IncomingCall::Kind::Number:
        break;
    }
    return call.number + QLatin1Char('|') + call.date + QLatin1Char('|') + call.time + QLatin1Char('|') + call.name;
}

QStringList Parse(const QByteArray& bytes, int* garbled = nullptr)
{
    CallerIdParser parser;
    QStringList calls;
    for (const IncomingCall& c : parser.feed(bytes))
        calls << Describe(c);
    if (garbled)
        *garbled = parser.garbledLines();
    return calls;
}

TEST(CallerIdParserTest, LinesBetweenRings)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList calls;
        int garbled;
    } cases[] = {
        {"a ring with its number",
         "RING\r\n\r\nDATE = 1213\r\nTIME = 0845\r\nNMBR = 06301234567\r\nNAME = KOVACS\r\n\r\nRING\r\n",
         {"06301234567|1213|0845|"},
         0},
        {"rings without a number", "RING\r\n\r\nRING\r\n\r\nRING\r\n", {}, 0},
        {"withheld and unavailable", "RING\r\nDATE = 1213\r\nTIME = 0901\r\nNMBR = P\r\nRING\r\nNMBR = O\r\n", {"P", "O"}, 0},
        {"a name before the number, no spaces, LF only",
         "NAME=SZABO EVA\nNMBR=+36 1 234 5678\n",
         {"+36 1 234 5678|||SZABO EVA"},
         0},
        {"a garbled number and noise between two calls",
         "NMBR = 0630\x07\x1b[12\r\nNMBR = 06-30-ABC\r\nOK\r\n\xff\xfe\x01\r\nNMBR = 0612345678\r\n",
         {"0612345678|||"},
         3},
        {"a ring forgets what came before it",
         "DATE = 1212\r\nTIME = 2359\r\nRING\r\nNMBR = 0612345678\r\n",
         {"0612345678|||"},
         0},
        {"a line without its end is no call", "NMBR = 06301234567", {}, 0},
    };
    for (const auto& c : cases) {
        int garbled = -1;
        EXPECT_EQ(Parse(c.bytes, &garbled), c.calls) << c.what;
        EXPECT_EQ(garbled, c.garbled) << c.what;
    }

    // Pieces of any size make the same calls as the whole.
    const QByteArray whole = cases[0].bytes;
    CallerIdParser parser;
    QStringList calls;
    for (const char c : whole)
        for (const IncomingCall& call : parser.feed(QByteArray(1, c)))
            calls << Describe(call);
    EXPECT_EQ(calls, cases[0].calls);

    // A line that never ends does not grow without bound and is dropped when it ends.
    int garbled = 0;
    EXPECT_TRUE(Parse("NMBR = " + QByteArray(100000, '1') + "\r\nNMBR = 0612345678\r\n", &garbled) ==
                QStringList({"0612345678|||"}));
    EXPECT_EQ(garbled, 1);
}

TEST(CallerIdParserTest, NumbersThatMayTravel)
{
    EXPECT_EQ(CallNumber(QStringLiteral(" +36 (30) 123-4567 ")), QStringLiteral("+36 (30) 123-4567"));
    EXPECT_EQ(CallNumber(QStringLiteral("06/1/2345678")), QStringLiteral("06/1/2345678"));
    for (const char* bad : {"", "   ", "P", "06 30 12a", "36+30", "++36", "--", "1'; DROP TABLE ugyfel;--",
                            "061234567890123456789012345678901234567890123456789"})
        EXPECT_TRUE(CallNumber(QString::fromUtf8(bad)).isEmpty()) << bad;
}

// A pseudo-terminal pair: the program opens the terminal end by its name as it would open
// /dev/ttyACM0, the test writes the modem's lines into the other end.
class ModemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int terminal = -1;
        char name[256] = {};
        ASSERT_EQ(openpty(&m_modem, &terminal, name, nullptr, nullptr), 0);
        m_port = QString::fromLocal8Bit(name);
        // Only the program keeps the terminal end open, as with a real port.
        ::close(terminal);
        fcntl(m_modem, F_SETFL, fcntl(m_modem, F_GETFL) | O_NONBLOCK);
    }
    void TearDown() override
    {
        if (m_modem >= 0)
            ::close(m_modem);
    }

    void send(const QByteArray& bytes)
    {
        ASSERT_EQ(::write(m_modem, bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    QByteArray received()
    {
        QByteArray all;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(m_modem, buffer, sizeof buffer)) > 0)
            all.append(buffer, int(n));
        return all;
    }

    int m_modem = -1;
    QString m_port;
};

TEST_F(ModemTest, CallsComeOffThePortAsTheModemSendsThem)
{
    CallerIdModem modem;
    ModemSettings settings;
    settings.port = m_port;
    settings.init = QStringLiteral("AT+VCID=1");
    ASSERT_TRUE(modem.open(settings)) << modem.error().toStdString();
    QSignalSpy calls(&modem, &CallerIdModem::callReceived);
    QSignalSpy lost(&modem, &CallerIdModem::lost);
    // The modem was told to report callers.
    QByteArray told;
    EXPECT_TRUE(WaitUntil([&] {
        told += received();
        return told == QByteArray("AT+VCID=1\r");
    })) << told.toStdString();

    // A ring with a number, in two pieces.
    send("RING\r\n\r\nDATE = 1213\r\nTIME = 0845\r\nNM");
    QTest::qWait(50);
    EXPECT_EQ(calls.count(), 0);
    send("BR = 06301234567\r\nNAME = KOVACS JANOS\r\n");
    EXPECT_TRUE(WaitUntil([&] { return calls.count() == 1; })) << "calls.count()";
    EXPECT_EQ(Describe(calls.at(0).at(0).value<IncomingCall>()), QStringLiteral("06301234567|1213|0845|"));

    // A ring without a number, a garbled line, a withheld and an unavailable number.
    send("RING\r\n\r\nRING\r\nNMBR = 06\x1b\x7f\x80\r\nRING\r\nNMBR = P\r\nRING\r\nNMBR = O\r\nRING\r\n");
    EXPECT_TRUE(WaitUntil([&] { return calls.count() == 3; })) << "calls.count()";
    EXPECT_EQ(Describe(calls.at(1).at(0).value<IncomingCall>()), QStringLiteral("P"));
    EXPECT_EQ(Describe(calls.at(2).at(0).value<IncomingCall>()), QStringLiteral("O"));
    EXPECT_EQ(modem.parser().garbledLines(), 1);

    // The modem unplugged: the port closes and says so once.
    ::close(m_modem);
    m_modem = -1;
    EXPECT_TRUE(WaitUntil([&] { return lost.count() == 1; })) << "lost.count()";
    EXPECT_FALSE(modem.isOpen());
}

TEST_F(ModemTest, APortThatCannotBeOpenedSaysWhy)
{
    CallerIdModem modem;
    ModemSettings settings;
    settings.port = m_port + QStringLiteral("-nincs");
    EXPECT_FALSE(modem.open(settings));
    EXPECT_FALSE(modem.error().isEmpty());
    EXPECT_FALSE(modem.isOpen());
}

}  // namespace
