/*
 * Turns text lines into raw printer output and sends it either to a CUPS queue or straight to a
 * device file; it can also draw lines onto a paged paint device. For raw output, the profile's
 * extra feed lines and a closing dot are added to the lines. The text is then encoded as
 * Windows-1250 and remapped to the profile's code page. It is framed by a make-specific control
 * header and, when the profile has a cutter, a cut trailer. SpooledData and PortData differ only
 * in whether the header and trailer get their own CR LF. PrintTextSpooled and PrintTextToPort wrap
 * the two paths and put a common message in front of any failure.
 */
#include "printing/raw_text.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <array>
#include <cerrno>
#include <cstring>

#include "foundation/core/codec.h"
#include "foundation/report/report_definition.h"

namespace {

// Windows-1250 letter and its byte in PC850, PC852 and PC437.
struct Letter {
    // MakeTable picks one of the three target bytes according to the code page.
    unsigned char win, pc850, pc852, pc437;
};
constexpr std::array<Letter, 18> kLetters{{
    {0xC1, 0xB5, 0xB5, 0x8F},  // Á
    {0xC9, 0x90, 0x90, 0x90},  // É
    {0xCD, 0xD6, 0xD6, 0x49},  // Í
    {0xD3, 0xE0, 0xE0, 0x4F},  // Ó
    {0xD5, 0x99, 0x8A, 0x4F},  // Ő
    {0xD6, 0x99, 0x99, 0x4F},  // Ö
    {0xDA, 0xE9, 0xE9, 0x55},  // Ú
    {0xDB, 0x9A, 0xEB, 0x55},  // Ű
    {0xDC, 0x9A, 0x9A, 0x55},  // Ü
    {0xE1, 0xA0, 0xA0, 0xA0},  // á
    {0xE9, 0x82, 0x82, 0x82},  // é
    {0xED, 0xA1, 0xA1, 0xA1},  // í
    {0xF3, 0xA2, 0xA2, 0xA2},  // ó
    {0xF5, 0x94, 0x8B, 0x94},  // ő
    {0xF6, 0x94, 0x94, 0x94},  // ö
    {0xFA, 0xA3, 0xA3, 0xA3},  // ú
    {0xFB, 0x81, 0xFB, 0x81},  // ű
    {0xFC, 0x81, 0x81, 0x81},  // ü
}};

// One lookup per byte: the table's targets are themselves letters of the source (Í goes
// to D6, which is Ö), so replacing letter by letter would convert some bytes twice.
std::array<unsigned char, 256> MakeTable(int codePage)
{
    std::array<unsigned char, 256> table{};
    // The table starts as the identity, so every byte that is not one of the listed letters passes
    // through unchanged.
    for (int b = 0; b < 256; ++b)
        table[size_t(b)] = static_cast<unsigned char>(b);
    // For PC852, control bytes other than CR and LF become spaces; the line breaks stay, so
    // ConvertedLines can still split on them.
    if (codePage == kCodePc852)
        for (int b = 0; b < 0x20; ++b)
            if (b != 0x0D && b != 0x0A)
                table[size_t(b)] = 0x20;
    for (const Letter& l : kLetters)
        table[l.win] = codePage == kCodePc850 ? l.pc850 : codePage == kCodePc852 ? l.pc852 : l.pc437;
    return table;
}

QByteArray Bytes(std::initializer_list<unsigned char> bytes)
{
    QByteArray out;
    for (unsigned char b : bytes)
        out.append(char(b));
    return out;
}

const QByteArray kCrLf("\r\n");

}  // namespace

QByteArray ConvertCodePage(const QByteArray& text, int codePage)
{
    // Windows-1250 and unknown codes return the text unchanged.
    if (codePage != kCodePc850 && codePage != kCodePc852 && codePage != kCodePc437)
        return text;
    // The tables are built once, on the first call. The index codePage - 1 relies on PC850, PC852
    // and PC437 being 1, 2 and 3.
    static const std::array<std::array<unsigned char, 256>, 3> tables{MakeTable(kCodePc850), MakeTable(kCodePc852),
                                                                      MakeTable(kCodePc437)};
    const auto& table = tables[size_t(codePage - 1)];
    QByteArray out(text);
    for (char& c : out)
        c = char(table[static_cast<unsigned char>(c)]);
    return out;
}

QByteArray ControlHeader(int marka, int kodlapkonv)
{
    if (marka == kMakeStar) {
        // ESC GS t n (code table), ESC M (pitch), CR LF.
        unsigned char table = 0;
        switch (kodlapkonv) {
        case kCodeWin1250:
            table = 0x21;
            break;
        case kCodePc850:  // PC850 text goes out with the PC852 table
        case kCodePc852:
            table = 0x05;
            break;
        case kCodePc437:
            table = 0x01;
            break;
        // A code page outside 0..3 gives no header at all, not a header without the table command.
        default:
            return {};
        }
        return Bytes({0x1B, 0x1D, 0x74, table, 0x1B, 0x4D, 0x0D, 0x0A});
    }
    if (marka == kMakeSamsung)  // ESC @, ESC SP 1, ESC ! 1, CR LF
        return Bytes({0x1B, 0x40, 0x1B, 0x20, 0x01, 0x1B, 0x21, 0x01, 0x0D, 0x0A});
    // Elzab, Other and unknown makes get an empty header.
    return {};
}

QByteArray ControlTrailer(int marka, bool cutter)
{
    // Without a cutter there is no trailer for any make; with a cutter, only Star and Samsung get
    // a cut command.
    if (!cutter)
        return {};
    if (marka == kMakeStar)  // ESC d "0"
        return Bytes({0x1B, 0x64, 0x30});
    if (marka == kMakeSamsung)  // GS V 1
        return Bytes({0x1D, 0x56, 0x01});
    return {};
}

QStringList WithFeedLines(const QStringList& lines, int extrasor)
{
    QStringList out = lines;
    // A zero or negative extrasor adds no blank lines, but the dot line is always added. For
    // example, extrasor 2 turns ["a"] into ["a", " ", " ", "."].
    for (int i = 0; i < extrasor; ++i)
        out << QStringLiteral(" ");
    out << QStringLiteral(".");
    return out;
}

QList<QByteArray> ConvertedLines(const QStringList& lines, int kodlapkonv)
{
    QByteArray text;
    // The lines are joined with CR LF so that the whole text is encoded and converted in one pass,
    // then split again below.
    for (const QString& line : lines)
        text += ToWin1250(line) + kCrLf;
    text = ConvertCodePage(text, kodlapkonv);

    QList<QByteArray> out;
    qsizetype start = 0;
    // The text is split on CR, LF or CR LF, so a line holding its own line break comes back as
    // several lines. An empty line stays as an empty entry.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out << text.mid(start, i - start);
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // The joined text ends with CR LF, which every conversion keeps, so this is reached only when
    // the text does not end with a break.
    if (start < text.size())
        out << text.mid(start);
    return out;
}

QByteArray SpooledData(const TNyomtato& profile, const QStringList& lines)
{
    QByteArray data = ControlHeader(profile.marka, profile.kodlapkonv);
    for (const QByteArray& line : ConvertedLines(WithFeedLines(lines, profile.extrasor), profile.kodlapkonv))
        data += line + kCrLf;
    data += ControlTrailer(profile.marka, profile.cutter);
    return data;
}

QByteArray PortData(const TNyomtato& profile, const QStringList& lines)
{
    // Header and trailer are written as lines of their own, each with its CR LF.
    QByteArray data = ControlHeader(profile.marka, profile.kodlapkonv) + kCrLf;
    for (const QByteArray& line : ConvertedLines(WithFeedLines(lines, profile.extrasor), profile.kodlapkonv))
        data += line + kCrLf;
    data += ControlTrailer(profile.marka, profile.cutter) + kCrLf;
    return data;
}

QString PortDevicePath(const QString& port, const std::function<bool(const QString&)>& exists)
{
    // Without a test function, the real file system is asked; a caller can pass its own test
    // instead.
    const auto present = exists ? exists : [](const QString& path) { return QFileInfo::exists(path); };
    // Case and surrounding spaces are ignored, so " lpt2" maps the same as LPT2.
    const QString name = port.trimmed().toUpper();
    if (name == QLatin1String("FILE"))
        return QDir::current().absoluteFilePath(QStringLiteral("FILE"));
    if (name.size() == 4 && name.startsWith(QLatin1String("LPT")) && name[3] >= QLatin1Char('1') &&
        name[3] <= QLatin1Char('3')) {
        // LPTn maps to index n-1: LPT1 uses /dev/usb/lp0 when that exists, otherwise /dev/lp0.
        const int n = name[3].digitValue() - 1;
        const QString usb = QStringLiteral("/dev/usb/lp%1").arg(n);
        return present(usb) ? usb : QStringLiteral("/dev/lp%1").arg(n);
    }
    // COMn maps to /dev/ttyS with n-1, for example COM3 to /dev/ttyS2. Any other name gives an
    // empty path, which WriteToPort reports as an unknown port.
    if (name.size() == 4 && name.startsWith(QLatin1String("COM")) && name[3] >= QLatin1Char('1') && name[3] <= QLatin1Char('6'))
        return QStringLiteral("/dev/ttyS%1").arg(name[3].digitValue() - 1);
    return QString();
}

bool WriteToPort(const QString& port, const QByteArray& data, QString* error)
{
    const QString path = PortDevicePath(port);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Ismeretlen port: %1").arg(port);
        return false;
    }
    // This uses the same trimmed, case-insensitive test as PortDevicePath, so only FILE is ever
    // created or truncated.
    const bool isFile = port.trimmed().compare(QLatin1String("FILE"), Qt::CaseInsensitive) == 0;
    // A device is opened as it is: never created (a missing /dev/lp0 must not become a
    // plain file), and without waiting for a serial line's carrier.
    const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (isFile ? O_CREAT | O_TRUNC : O_NONBLOCK);
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), flags, 0644);
    const auto fail = [&](int code) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code)));
        return false;
    };
    if (fd < 0)
        return fail(errno);
    // Non-blocking mode is needed only for the open. Clearing it makes the writes below wait for
    // the device instead of failing with EAGAIN.
    if (!isFile)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    qsizetype written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is retried.
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            return fail(code);
        }
        written += n;
    }
    // A failing close is reported too, since its error can mean the data was not delivered.
    if (::close(fd) != 0)
        return fail(errno);
    return true;
}

bool SpoolRawData(const QString& printerName, const QByteArray& data, QString* error)
{
    const QByteArray name = printerName.toUtf8();
    // The message is CUPS's last error, so fail must run right after the CUPS call that failed.
    const auto fail = [&] {
        if (error)
            *error = QString::fromUtf8(cupsLastErrorString());
        return false;
    };
    // Everything goes through the default server connection. A job id of 0 or less means no job
    // was created.
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), "Sarok", 0, nullptr);
    if (job <= 0)
        return fail();
    // The raw format asks CUPS to pass the bytes unchanged, and the final 1 marks this as the
    // job's last document.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "Sarok", CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fail();
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE) {
        // The open document is closed before the job is cancelled. The cancel's own result is not
        // checked.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fail();
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return fail();
    return true;
}

QFont ProfileFont(const TNyomtato& profile)
{
    // An empty font name falls back to Courier New, and a size of 0 or less falls back to 10
    // points.
    QFont font(MapFontFamily(profile.betutipus.isEmpty() ? QStringLiteral("Courier New") : profile.betutipus));
    font.setPointSize(profile.betumeret > 0 ? profile.betumeret : 10);
    return font;
}

int DrawTextPages(QPagedPaintDevice& device, const QStringList& lines, const QFont& font)
{
    QPainter painter;
    // Returning 0 tells a failed start apart from an empty list, which still counts as one page.
    if (!painter.begin(&device))
        return 0;
    // Without ligatures, so that the words of a PDF can be searched.
    QFont drawn(font, &device);
    drawn.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(drawn);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(painter.font(), &device);
    int pages = 1;
    int onPage = 0;
    for (int j = 0; j < lines.size(); ++j) {
        // A new page starts at every multiple of kLinesPerPage, so line number kLinesPerPage is
        // the first line of page 2.
        if (j > 0 && j % kLinesPerPage == 0) {
            device.newPage();
            ++pages;
            onPage = 0;
        }
        // drawText places the baseline; the line's top is at y.
        painter.drawText(2, 30 + onPage * metrics.height() + metrics.ascent(), lines[j]);
        ++onPage;
    }
    painter.end();
    return pages;
}

namespace {
bool Failed(const QString& cause, QString* error)
{
    // Always returns false, so a caller's || yields false once the message is set.
    if (error)
        *error = QStringLiteral("Hiba nyomtatás közben:\r\n") + cause;
    return false;
}
}  // namespace

bool PrintTextSpooled(const TNyomtato& profile, const QStringList& lines, QString* error)
{
    QString cause;
    // Here the profile's printer name is the CUPS queue, and SpoolRawData's message becomes the
    // cause.
    return SpoolRawData(profile.nyomtato_nev, SpooledData(profile, lines), &cause) || Failed(cause, error);
}

bool PrintTextToPort(const TNyomtato& profile, const QStringList& lines, QString* error)
{
    QString cause;
    // Here the printer name is read as a port name: LPT1..3, COM1..6 or FILE.
    return WriteToPort(profile.nyomtato_nev, PortData(profile, lines), &cause) || Failed(cause, error);
}
