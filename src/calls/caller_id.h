#pragma once
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

// A call as a caller-ID modem reports it between two rings:
//
//   RING
//   DATE = 1213
//   TIME = 0845
//   NMBR = 06301234567
//   NAME = KOVACS JANOS
//   RING
//
// The call is reported at its NMBR line, so that the operator sees it at the first ring;
// DATE, TIME and NAME read before it come with it. "P" (private) and "O" (out of area)
// stand for a withheld number.
struct IncomingCall {
    enum class Kind { Number, Withheld, Unavailable };
    Kind kind = Kind::Number;
    QString number;  // as the caller's exchange gave it: digits, maybe a leading "+"
    QString name;  // NAME before NMBR, when the modem sends it first
    QString date;  // DATE as sent (mmdd)
    QString time;  // TIME as sent (hhmm)
};

// Reads the byte stream of a modem, in whatever pieces it comes. Lines the parser does
// not know (RING, OK, echoes of commands, noise on the line) are passed over; a line with
// bytes that no modem sends, or a NMBR that is no number, is a garbled line and dropped.
class CallerIdParser {
public:
    // The calls whose NMBR line the bytes complete.
    QList<IncomingCall> feed(const QByteArray& bytes);
    int garbledLines() const { return m_garbled; }

private:
    QByteArray m_line;
    IncomingCall m_pending;
    int m_garbled = 0;

    void line(const QByteArray& text, QList<IncomingCall>* out);
};

// The number as it may travel on and go into the search: digits, formatting characters and
// one leading "+", at most 50 characters (a phone field's width), trimmed. Empty when the
// text is anything else.
QString CallNumber(const QString& text);

Q_DECLARE_METATYPE(IncomingCall)
