/*
 * Converts between database values and the program's text, and runs small statements for the rest
 * of the program. The Field* readers turn any QVariant into text, a whole number, a float, a flag,
 * a date or a time, and fall back to the caller's default on null or unreadable input; the Sql*
 * writers go the other way, into statement literals. ExecSql, the Query* readers, NextId and
 * FillWeekdays all run on the connection named by g_helperConnection, which SetHelperConnection
 * changes and UseHelperConnection swaps for one scope. The clause editors rewrite a statement one
 * line at a time, and the padding and block helpers build fixed-width printed lists.
 */
#include "foundation/core/helpers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "foundation/core/clock.h"
#include "foundation/core/codec.h"
#include "foundation/core/format.h"
#include "foundation/core/services.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"

namespace {

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool isIntegerType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

// A whole number from any value; nullopt when the value holds none.
std::optional<qlonglong> toWhole(const QVariant& v)
{
    const int type = v.typeId();
    if (isIntegerType(type))
        return v.toLongLong();
    if (type == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isFloatType(type)) {
        const double d = v.toDouble();
        // Doubles are rounded half to even, so 2.5 gives 2 and 3.5 gives 4. Values beyond ±9.2e18
        // are refused because they would not fit in a qlonglong.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            return std::nullopt;
        return qlonglong(RoundHalfEven(d));
    }
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        bool ok = false;
        // Text must be a whole number once trimmed: " 42 " gives 42, while "12,5" gives nothing.
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T].*)?$)"));
    static const QRegularExpression us(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})$)"));
    static const QRegularExpression hu(QStringLiteral(R"(^(\d{4})\.\s?(\d{1,2})\.\s?(\d{1,2})\.?$)"));
    // Three forms are tried in turn: ISO "2024-01-31" with anything after a space or T,
    // month-first "01/31/2024", and "2024. 01. 31." with optional spaces and an optional final
    // dot. Out-of-range parts such as month 13 give an invalid date.
    if (auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (auto m = us.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (auto m = hu.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

QTime parseTime(const QString& text)
{
    // "14:05", "14:05:30" and "14:05:30.250" all match. A missing seconds group reads as 0, and
    // the fraction is dropped.
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\.\d+)?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return QTime();
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// Lines as the old string lists split them: CR LF, LF or CR; a final break adds no line.
QStringList splitLines(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // An empty text gives an empty list, and "a\r\nb\r\n" gives "a" and "b".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Where the lines of a statement begin: after each line break that stands outside quoted
// literals and names and outside comments. A line break inside a literal or a block
// comment belongs to the line it started on, so a clause line is found only where the
// statement has one and is replaced whole, literal and all.
std::vector<qsizetype> clauseLineStarts(const QString& text)
{
    std::vector<qsizetype> starts{0};
    const qsizetype n = text.size();
    QChar close;  // the character that ends the literal or name we are in
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!close.isNull()) {
            if (c == close)
                close = QChar();  // a doubled quote closes and opens again
            continue;
        }
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('\n')) {
            starts.push_back(i + 1);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The line comment is skipped up to just before its newline, so the next pass still
            // records the following line start. A comment with no newline after it ends the scan.
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i + 2);  // the break still ends the line
            if (end < 0)
                break;
            i = end - 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                break;
            i = end + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            close = c;
        } else if (c == QLatin1Char('[')) {
            close = QLatin1Char(']');
        }
    }
    return starts;
}

QString replaceClauseLine(const QString& text, const QString& keyword, const std::function<QString(const QString&)>& rebuild)
{
    const std::vector<qsizetype> starts = clauseLineStarts(text);
    for (size_t k = 0; k < starts.size(); ++k) {
        const qsizetype begin = starts[k];
        // The line runs up to its '\n', and a CR just before it is left out. So rebuild sees the
        // line without its break, and the break stays in the text.
        qsizetype end = k + 1 < starts.size() ? starts[k + 1] - 1 : text.size();  // at its line break
        if (end > begin && text[end - 1] == QLatin1Char('\r'))
            --end;
        // Only the first line that begins with the keyword is rebuilt. The match is a
        // case-insensitive prefix, and an indented line does not match.
        if (QStringView(text).mid(begin, end - begin).startsWith(keyword, Qt::CaseInsensitive))
            return text.left(begin) + rebuild(text.mid(begin, end - begin)) + text.mid(end);
    }
    return text;
}

QString g_helperConnection = QString::fromLatin1(kConnectionName);

}  // namespace

// ---- Readers ------------------------------------------------------------------------------

QString FieldText(const QVariant& value, const QString& def)
{
    if (isNull(value))
        return def;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return ShortDateText(value.toDate());
    case QMetaType::QTime:
        return LongTimeText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at midnight is shown as the date alone; any other is shown as short date, a
        // space and the long time.
        return dt.time() == QTime(0, 0) ? ShortDateText(dt.date())
                                        : ShortDateText(dt.date()) + QLatin1Char(' ') + LongTimeText(dt.time());
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s = QString::number(value.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

int FieldInt(const QVariant& value, int def)
{
    if (isNull(value))
        return def;
    const auto n = toWhole(value);
    // Values outside the int range, such as 3000000000 or 3e9, give the default, as does text that
    // is not a whole number.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return def;
    return int(*n);
}

double FieldFloat(const QVariant& value, double def)
{
    if (isNull(value))
        return def;
    const int type = value.typeId();
    if (isIntegerType(type) || isFloatType(type))
        return value.toDouble();
    if (type == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (type == QMetaType::QString) {
        QString t = value.toString().trimmed();
        // Both a decimal comma and a point are read, so "12,5" and "12.5" give 12.5, while "1
        // 234,5" fails and gives the default.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? d : def;
    }
    return def;
}

bool FieldBool(const QVariant& value, bool def)
{
    if (isNull(value))
        return def;
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return value.toBool();
    if (isIntegerType(type) || isFloatType(type))
        return value.toDouble() != 0;
    if (type == QMetaType::QString) {
        const QString t = value.toString().trimmed().toUpper();
        static const QStringList yes = {QStringLiteral("I"),   QStringLiteral("IGEN"), QStringLiteral("Y"),
                                        QStringLiteral("YES"), QStringLiteral("T"),    QStringLiteral("TRUE"),
                                        QStringLiteral("1")};
        static const QStringList no =
            {QString(),           QStringLiteral("N"),     QStringLiteral("NEM"), QStringLiteral("NO"),
             QStringLiteral("F"), QStringLiteral("FALSE"), QStringLiteral("0")};
        // Text is trimmed and upper-cased before the lookup. Anything in neither list, such as
        // "maybe", gives the default.
        if (yes.contains(t))
            return true;
        if (no.contains(t))
            return false;
    }
    return def;
}

QDate FieldDate(const QVariant& value, const QDate& def)
{
    if (isNull(value))
        return def;
    QDate d;
    // Only dates, date-times and text are read; any other type gives the default.
    switch (value.typeId()) {
    case QMetaType::QDate:
        d = value.toDate();
        break;
    case QMetaType::QDateTime:
        d = value.toDateTime().date();
        break;
    case QMetaType::QString:
        d = parseDate(value.toString());
        break;
    default:
        break;
    }
    return d.isValid() ? d : def;
}

QTime FieldTime(const QVariant& value, const QTime& def)
{
    if (isNull(value))
        return def;
    QTime t;
    switch (value.typeId()) {
    case QMetaType::QTime:
        t = value.toTime();
        break;
    case QMetaType::QDateTime:
        t = value.toDateTime().time();
        break;
    case QMetaType::QString:
        t = parseTime(value.toString());
        break;
    default:
        break;
    }
    return t.isValid() ? t : def;
}

// ---- Literals ----------------------------------------------------------------------------

QString SqlDate(const QDate& date)
{
    if (!date.isValid())
        return QStringLiteral("NULL");
    // Dates go into statements month first, in quotes: 31 January 2024 becomes '01/31/2024'. An
    // invalid date becomes the unquoted NULL.
    return QStringLiteral("'%1/%2/%3'")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString SqlDate(const QDateTime& moment)
{
    return SqlDate(moment.date());
}

QString SqlTime(const QTime& time)
{
    if (!time.isValid())
        return QStringLiteral("NULL");
    // Only hours and minutes are written; seconds are dropped.
    return QStringLiteral("'%1:%2'").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString SqlFloat(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("NULL");
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    // QString::number writes a point whatever the locale, and the 'g' form may use an exponent for
    // very large values: 1e20 gives "1e+20".
    return QString::number(value, 'g', 15);
}

QString SqlQuoted(const QVariant& value)
{
    // The value goes through FieldText and SingleLine before single quotes are doubled: it's
    // becomes 'it''s'. A null gives ''.
    QString text = SingleLine(FieldText(value, QString()));
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString SqlInt(const QVariant& value)
{
    if (isNull(value))
        return QStringLiteral("0");
    const auto n = toWhole(value);
    // Null or unreadable values give 0, so the literal is a number in every case.
    return QString::number(n ? *n : 0);
}

QString PeriodText(const QDate& from, const QDate& to)
{
    return FormatDateMask(QStringLiteral("yyyy.mm.dd"), from) + QStringLiteral(" - ") +
           FormatDateMask(QStringLiteral("yyyy.mm.dd"), to);
}

// ---- Statement helpers -------------------------------------------------------------------

QString HelperConnection()
{
    return g_helperConnection;
}

void SetHelperConnection(const QString& connectionName)
{
    g_helperConnection = connectionName.isEmpty() ? QString::fromLatin1(kConnectionName) : connectionName;
}

// The constructor keeps the current name and the destructor puts it back, so nested scopes unwind
// in reverse order.
UseHelperConnection::UseHelperConnection(const QString& connectionName) : m_previous(HelperConnection())
{
    SetHelperConnection(connectionName);
}

UseHelperConnection::~UseHelperConnection()
{
    SetHelperConnection(m_previous);
}

namespace {

// The first column of the first row, or an invalid value when there is none.
QVariant firstValue(const QString& text)
{
    Query QryTmp(HelperConnection());
    QryTmp.setSql(text);
    QryTmp.open();
    // An empty result gives an invalid value, which each reader turns into its default.
    const QVariant v = QryTmp.rowCount() > 0 && QryTmp.columnCount() > 0 ? QryTmp.value(0, 0) : QVariant();
    QryTmp.close();
    return v;
}

}  // namespace

void ExecSql(const QString& text)
{
    Query QryTmp(HelperConnection());
    QryTmp.setSql(text);
    QryTmp.exec();
}

int QueryInt(const QString& text, int def)
{
    return FieldInt(firstValue(text), def);
}

QString QueryText(const QString& text, const QString& def)
{
    return FieldText(firstValue(text), def);
}

QDateTime QueryDate(const QString& text, const QDateTime& def)
{
    const QVariant v = firstValue(text);
    if (isNull(v))
        return def;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A bare time is put on 1899-12-30, the same day FormatTimeMask uses.
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        const QDate d = parseDate(t);
        if (!d.isValid())
            return def;
        // The time is read from after the first space or T: "2024-01-31 14:05" gives 14:05. "2024.
        // 01. 31." contains spaces, so "01. 31." fails as a time and midnight is used.
        const qsizetype sep = t.indexOf(QRegularExpression(QStringLiteral("[ T]")));
        const QTime time = sep > 0 ? parseTime(t.mid(sep + 1)) : QTime(0, 0);
        return QDateTime(d, time.isValid() ? time : QTime(0, 0));
    }
    default:
        return def;
    }
}

int NextId(const QString& column, const QString& table)
{
    const QString from = table.isEmpty() ? column : table;
    Query QryTmp(HelperConnection());
    // With no table given, the column text also serves as the FROM part.
    QryTmp.setSql(QStringLiteral("SELECT MAX(") + column + QStringLiteral(") AS maxid FROM ") + from + QStringLiteral(";"));
    QryTmp.open();
    // An empty table gives a NULL maximum, which reads as 0, so the first id handed out is 1.
    const int max = QryTmp.rowCount() > 0 ? FieldInt(QryTmp.value(0, QStringLiteral("maxid")), 0) : 0;
    QryTmp.close();
    return max + 1;
}

// ---- Clause editing ----------------------------------------------------------------------

QString ReplaceOrderBy(const QString& text, const QString& order)
{
    // The whole ORDER line is replaced and ends with ';'. A statement with no line beginning with
    // ORDER comes back unchanged.
    return replaceClauseLine(text, QStringLiteral("ORDER"),
                             [&](const QString&) { return QStringLiteral("ORDER BY ") + order + QLatin1Char(';'); });
}

QString ReplaceWhere(const QString& text, const QString& condition)
{
    return replaceClauseLine(text, QStringLiteral("WHERE"),
                             [&](const QString&) { return QStringLiteral("WHERE ") + condition; });
}

QString AppendWhere(const QString& text, const QString& addition)
{
    // The addition is joined straight onto the end of the WHERE line, so it must carry its own
    // leading space and operator.
    return replaceClauseLine(text, QStringLiteral("WHERE"), [&](const QString& line) { return line + addition; });
}

// ---- Fixed-width text --------------------------------------------------------------------

QString PadRight(const QVariant& value, int width)
{
    if (width <= 0)
        return QString();
    // Text longer than the width is cut to it.
    return FieldText(value).leftJustified(width, QLatin1Char(' '), true);
}

QString PadLeft(const QVariant& value, int width)
{
    // Unlike PadRight, text longer than the width is kept whole.
    return FieldText(value).rightJustified(std::max(width, 0), QLatin1Char(' '), false);
}

QString CenterText(const QString& text, int width)
{
    const int w = std::max(width, 0);
    const int len = int(text.size());
    if (len > w)
        return text.left(w);
    // Only left padding is added: width 40 and "ABC" get 19 spaces (20 - 1). Longer text is cut,
    // so a width of 0 gives an empty string.
    return QString(w / 2 - len / 2, QLatin1Char(' ')) + text;
}

// ---- Other text helpers ------------------------------------------------------------------

QString NthField(const QString& separators, const QString& text, int n)
{
    // Fields are numbered from 1, and adjacent separators leave empty fields. With ";" as
    // separator, "a;b;;c" gives "" for field 3 and "c" for field 4; a number past the last field
    // gives empty text.
    if (n < 1)
        return QString();
    int field = 1;
    QString current;
    for (QChar c : text) {
        if (separators.contains(c)) {
            if (field == n)
                return current;
            ++field;
            current.clear();
        } else if (field == n) {
            current += c;
        }
    }
    return field == n ? current : QString();
}

QString SingleLine(const QString& text)
{
    const auto breaks = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.isNull(); };
    if (std::none_of(text.cbegin(), text.cend(), breaks))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!breaks(c)) {
            out += c;
            continue;
        }
        out += QLatin1Char(' ');
        // CR LF counts as one break, so each break, whether CR, LF, CR LF or NUL, becomes one
        // space.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
    }
    return out;
}

QString ReplaceChar(const QVariant& value, QChar from, QChar to)
{
    QString text = FieldText(value);
    text.replace(from, to);
    return text;
}

QString JoinLines(const QString& text, const QString& separator)
{
    QString out;
    for (const QString& line : splitLines(text))
        out += line + separator;
    // The chop drops the separator after the last line: "a\r\nb\r\n" with ";" gives "a;b".
    out.chop(1);
    return out;
}

int CountChar(QChar character, const QString& text)
{
    return int(text.count(character));
}

int ParseNumber(const QString& text)
{
    QString kept;
    for (QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.'))
            kept += c;
    bool ok = false;
    // Only digits, commas and points survive before the text is read as a whole number. So "12 db"
    // gives 12, while "1,5" or "1.5" give 0 because the kept text is not an integer.
    const int n = kept.trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

QString SafeFileName(const QString& text)
{
    static const QString dashed = QStringLiteral(" !\"#%&'*+/:?@\\");
    QString out;
    for (char32_t ch : text.toUcs4()) {
        const int b = Win1250Byte(ch);
        // Characters Win1250Byte gives no byte for, and the listed ASCII characters, become '-'.
        // Bytes from 129 up become '_', the rest are kept, and the whole name is then lower-cased.
        if (b < 0 || (b < 0x80 && dashed.contains(QChar(b))))
            out += QLatin1Char('-');  // what has no code-page byte became "?" in the old program
        else if (b >= 129)
            out += QLatin1Char('_');
        else
            out += QString::fromUcs4(&ch, 1);
    }
    return out.toLower();
}

double SafeDivide(double a, double b)
{
    // The result is b divided by a, and 0 when a is zero.
    return a == 0 ? 0 : b / a;
}

int DateYear(const QDate& date)
{
    return date.year();
}

int DateMonth(const QDate& date)
{
    return date.month();
}

int IsoWeek(const QDate& date)
{
    return date.weekNumber();
}

// ---- List conveniences -------------------------------------------------------------------

QString RecordPosText(int rows, int current)
{
    if (rows <= 0)
        return QStringLiteral("0: 0");
    // Written as rows, a colon and the current position: 12 rows at row 3 give "12: 3".
    return QString::number(rows) + QStringLiteral(": ") + QString::number(current);
}

QColor DarkenColour(const QColor& colour, int amount)
{
    const QColor rgb = colour.toRgb();
    // Each channel drops by amount and stops at 0; alpha is kept.
    return QColor(std::max(rgb.red() - amount, 0), std::max(rgb.green() - amount, 0), std::max(rgb.blue() - amount, 0),
                  rgb.alpha());
}

// ---- Printed-list blocks -----------------------------------------------------------------

int ProfileOneLineWidth()
{
    // Gives 0 when no width provider is set, and CenterText then turns every centred line into
    // empty text.
    return Services().profileOneWidth ? Services().profileOneWidth() : 0;
}

void PrintHeaderBlock(QStringList& lines, const QString& title)
{
    const int width = ProfileOneLineWidth();
    // Seven lines are added: blank, Beall.TulajNev, Beall.TulajCim, Beall.TulajTelefon, blank, the
    // title and blank, each centred on the profile width.
    lines << QString() << CenterText(Beall.TulajNev, width) << CenterText(Beall.TulajCim, width)
          << CenterText(Beall.TulajTelefon, width) << QString() << CenterText(title, width) << QString();
}

void PrintFooterBlock(QStringList& lines)
{
    const QString address = MakerAddress();
    const int width = ProfileOneLineWidth();
    // The banner is padded so that MakerAddress ends at the line width; four blank lines follow.
    lines << QString() << FormatDateTimeMask(QStringLiteral("yyyy.mm.dd hh:mm:ss"), Clock::Now())
          << PadRight(QString::fromLatin1(kVersionBanner), width - int(address.size())) + address;
    for (int i = 0; i < 4; ++i)
        lines << QString();
}

QString BannerLine()
{
    // The banner is padded to Beall.CharCount + 25 characters before MakerAddress.
    return PadRight(QString::fromLatin1(kVersionBanner), Beall.CharCount + 25) + MakerAddress();
}

void FillWeekdays()
{
    Query qry(HelperConnection());
    qry.setSql(QStringLiteral("SELECT DISTINCT datum FROM rendeles\nWHERE (hetnapja IS NULL) OR (hetnapja=0);"));
    qry.open();
    std::vector<QDate> dates;
    // All dates are gathered and the query closed before any update runs, so no rows are read
    // while they change.
    for (int r = 0; r < qry.rowCount(); ++r) {
        const QDate d = FieldDate(qry.value(r, 0));
        if (d.isValid())  // an order without a date has no weekday to give
            dates.push_back(d);
    }
    qry.close();
    if (dates.empty())
        return;
    // One transaction: a folder on a network share would otherwise sync every row.
    Transaction transaction(EngineConnection(HelperConnection()));
    for (const QDate& d : dates)
        ExecSql(QStringLiteral("UPDATE rendeles SET hetnapja=") + QString::number(d.dayOfWeek()) +
                QStringLiteral(" WHERE datum=") + SqlDate(d) + QLatin1Char(';'));
    transaction.commit();
}
