/*
 * Reads caller-ID calls from a terminal device inside the event loop. open sets the port to raw,
 * non-blocking mode, puts a read notifier on it and sends the init line. readAvailable drains the
 * port into the CallerIdParser and emits callReceived for each call the parser completes. When the
 * device ends or fails, the port is closed and lost is emitted. ReadModemSettings gives open its
 * port, speed and init line from the settings file.
 */
#include "calls/caller_id_modem.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"

namespace {

// Speeds not listed here, such as 14400, fall back to 9600.
speed_t Speed(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B9600;
    }
}

QString SystemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

}  // namespace

ModemSettings ReadModemSettings()
{
    const IniFile ini(SettingsFile());
    const QString section = QStringLiteral("Hivoazonosito");
    ModemSettings s;
    s.port = ini.readString(section, QStringLiteral("Port")).trimmed();
    // The speed defaults to 9600 and the init line to AT+VCID=1 when the keys are missing.
    s.baud = ini.readInteger(section, QStringLiteral("Sebesseg"), 9600);
    s.init = ini.readString(section, QStringLiteral("Init"), QStringLiteral("AT+VCID=1")).trimmed();
    return s;
}

CallerIdModem::CallerIdModem(QObject* parent) : QObject(parent)
{
}

CallerIdModem::~CallerIdModem()
{
    close();
}

bool CallerIdModem::open(const ModemSettings& settings)
{
    // Closing first lets open be called again without leaving the previous descriptor or notifier
    // behind.
    close();
    m_error.clear();
    const QByteArray path = settings.port.toLocal8Bit();
    // Non-blocking, so readAvailable can read until EAGAIN without stalling the window. O_NOCTTY
    // keeps the device from becoming the program's controlling terminal.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = SystemError(errno);
        return false;
    }
    termios tio{};
    // When the attributes cannot be read, the port is used with the settings it already has.
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        // Raw mode passes CR and LF through unchanged for the parser. CLOCAL ignores the modem
        // control lines and CREAD turns the receiver on.
        tio.c_cflag |= CLOCAL | CREAD;
        cfsetispeed(&tio, Speed(settings.baud));
        cfsetospeed(&tio, Speed(settings.baud));
        tcsetattr(fd, TCSANOW, &tio);
    }
    m_fd = fd;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CallerIdModem::readAvailable);
    if (!settings.init.isEmpty()) {
        const QByteArray line = settings.init.toLatin1() + '\r';
        // A modem that does not take the line at once still reports calls when it is set
        // up already; nothing waits on it.
        [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    }
    return true;
}

void CallerIdModem::close()
{
    // The notifier is removed before the descriptor is closed, so it never watches a closed one.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void CallerIdModem::readAvailable()
{
    char buffer[512];
    // Reads in 512-byte pieces until the port reports EAGAIN, so everything that has arrived is
    // handled in one call.
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            for (const IncomingCall& call : m_parser.feed(QByteArray(buffer, int(n))))
                emit callReceived(call);
            if (m_fd < 0)
                return;  // a receiver closed the port
            continue;
        }
        // EINTR is treated like EAGAIN: the next notifier activation resumes the reading.
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // End of file or an error such as EIO: the device is gone.
        const QString reason = n == 0 ? QStringLiteral("a port bezárult") : SystemError(errno);
        close();
        emit lost(reason);
        return;
    }
}
