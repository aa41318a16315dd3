#pragma once
#include <QObject>
#include <QString>

#include "calls/caller_id.h"

class QSocketNotifier;

// Where the caller-ID modem is: the [Hivoazonosito] section of Morzsa.ini.
struct ModemSettings {
    QString port;  // Port: the device ("/dev/ttyACM0"); empty: no modem
    int baud = 9600;  // Sebesseg
    QString init;  // Init: sent once, followed by CR ("AT+VCID=1"); empty: nothing
};
ModemSettings ReadModemSettings();

// Reads a caller-ID modem on a serial or USB port (any terminal device) as the program
// runs, without a thread: the port is read whenever it has bytes.
class CallerIdModem : public QObject {
    Q_OBJECT
public:
    explicit CallerIdModem(QObject* parent = nullptr);
    ~CallerIdModem() override;

    // Opens the port raw at the speed and sends the init line. False with the reason in
    // error() when the port cannot be opened.
    bool open(const ModemSettings& settings);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    QString error() const { return m_error; }
    const CallerIdParser& parser() const { return m_parser; }

signals:
    void callReceived(const IncomingCall& call);
    // The port went away (the modem was unplugged); it is closed.
    void lost(const QString& reason);

private:
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    CallerIdParser m_parser;
    QString m_error;

    void readAvailable();
};
