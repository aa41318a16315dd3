/*
 * Turns a caller-ID modem's byte stream into calls. feed joins the bytes into lines across reads
 * and passes each finished line to line. line fills the pending call from DATE, TIME and NAME, and
 * hands the call on at NMBR. The partial line, the pending call and the garbled count stay in the
 * parser between feeds. CallNumber decides which NMBR values are numbers.
 */
#include "calls/caller_id.h"

namespace {

// A modem line is short; anything longer is noise without an end of line.
constexpr int kMaxLine = 200;

// True only when every byte is 0x20 to 0x7e, so the 0x01 that feed puts into an overlong line
// makes that line garbled.
bool Printable(const QByteArray& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    return true;
}

}  // namespace

QString CallNumber(const QString& text)
{
    const QString number = text.trimmed();
    if (number.isEmpty() || number.size() > 50)
        return QString();
    bool digit = false;
    for (int i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c == QLatin1Char('+') ? i != 0 : !QStringLiteral(" -/.()").contains(c))
            return QString();
    }
    return digit ? number : QString();
}

QList<IncomingCall> CallerIdParser::feed(const QByteArray& bytes)
{
    QList<IncomingCall> out;
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (!m_line.isEmpty())
                line(m_line, &out);
            m_line.clear();
        } else if (m_line.size() < kMaxLine) {
            m_line += c;
        } else {
            // Kept from growing; the line is counted as garbled when it ends.
            m_line[kMaxLine - 1] = '\x01';
        }
    }
    return out;
}

void CallerIdParser::line(const QByteArray& raw, QList<IncomingCall>* out)
{
    const QByteArray text = raw.trimmed();
    if (text.isEmpty())
        return;
    if (!Printable(text)) {
        ++m_garbled;
        return;
    }
    // A line without '=' is a modem answer. Only RING counts: it starts a new call, so fields left
    // from the previous call are dropped.
    const int eq = text.indexOf('=');
    if (eq < 0) {
        // RING, OK, ERROR, CONNECT and the echo of our own commands.
        if (text == "RING")
            m_pending = IncomingCall();
        return;
    }
    // Spaces round '=' and the key's case do not matter: "nmbr = 0630" gives key NMBR and value
    // "0630".
    const QByteArray key = text.left(eq).trimmed().toUpper();
    const QString value = QString::fromLatin1(text.mid(eq + 1).trimmed());
    if (key == "DATE") {
        m_pending.date = value;
    } else if (key == "TIME") {
        m_pending.time = value;
    } else if (key == "NAME") {
        m_pending.name = value;
    } else if (key == "NMBR") {
        // A NMBR that is no number counts as garbled and leaves the pending fields in place until
        // the next RING or NMBR.
        IncomingCall call = m_pending;
        if (value == QLatin1String("P")) {
            call.kind = IncomingCall::Kind::Withheld;
        } else if (value == QLatin1String("O")) {
            call.kind = IncomingCall::Kind::Unavailable;
        } else {
            call.number = CallNumber(value);
            if (call.number.isEmpty()) {
                ++m_garbled;
                return;
            }
        }
        out->append(call);
        m_pending = IncomingCall();
    }
    // Other keys (MESG, DDN_NMBR ...) carry nothing the desk uses.
}
