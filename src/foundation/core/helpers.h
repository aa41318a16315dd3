#pragma once
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>

// The small routines every window calls. Widget routines (FillCombo, window geometry,
// sort-column painting, capitalising edits) live with the windows, not here.

// ---- NULL-safe readers --------------------------------------------------------------
// A NULL (invalid or null QVariant) gives the default. Text that does not convert gives
// the default as well.
QString FieldText(const QVariant& value, const QString& def = QString());
int FieldInt(const QVariant& value, int def = 0);
double FieldFloat(const QVariant& value, double def = 0);
bool FieldBool(const QVariant& value, bool def = false);
QDate FieldDate(const QVariant& value, const QDate& def = QDate());
QTime FieldTime(const QVariant& value, const QTime& def = QTime());

// ---- SQL literals ---------------------------------------------------------------------
// '01/31/2024' whatever the locale; NULL for an invalid date.
QString SqlDate(const QDate& date);
QString SqlDate(const QDateTime& moment);
// '14:05'; NULL for an invalid time.
QString SqlTime(const QTime& time);
// 2350.5: shortest form, up to 15 significant digits, "." always, no quotes.
QString SqlFloat(double value);
// FieldText(value) in single quotes with inner quotes doubled: 'O''Brien'; NULL gives ''.
// The literal stays on one line: line breaks and NUL become spaces as in SingleLine (a
// statement's clauses are edited line by line, and the engine reads its text only up to a
// NUL). Text that has to keep them goes to the statement as a bound parameter.
QString SqlQuoted(const QVariant& value);
// The integer in decimal; "0" for NULL or text that is no number.
QString SqlInt(const QVariant& value);
// "2024.01.01 - 2024.01.31"
QString PeriodText(const QDate& from, const QDate& to);

// ---- Statement helpers ----------------------------------------------------------------
// Each call runs on a fresh scratch query `QryTmp` on the helper connection (the program's
// "Morzsa" connection unless a tool or test points them elsewhere), so no copy of the
// connection outlives the call. Errors are not caught: SqlError goes to the caller.
QString HelperConnection();
void SetHelperConnection(const QString& connectionName);

// Points the helpers at another connection for the lifetime of the object.
class UseHelperConnection {
public:
    explicit UseHelperConnection(const QString& connectionName);
    ~UseHelperConnection();
    UseHelperConnection(const UseHelperConnection&) = delete;
    UseHelperConnection& operator=(const UseHelperConnection&) = delete;

private:
    QString m_previous;
};

void ExecSql(const QString& text);
// First column of the first row; the default when there is no row or the value is NULL.
int QueryInt(const QString& text, int def);
QString QueryText(const QString& text, const QString& def);
QDateTime QueryDate(const QString& text, const QDateTime& def);
// "SELECT MAX(column) AS maxid FROM table;" plus one, NULL counting as 0. An empty table
// name means the table named like the column. Reads without a lock: a caller that inserts
// the number runs both inside one Transaction so no other workstation slips in between.
int NextId(const QString& column, const QString& table = QString());

// ---- Clause editing -------------------------------------------------------------------
// The first line whose upper-cased text begins with the keyword (no leading blanks) is
// replaced; without such a line the text comes back unchanged. Lines are read as the
// engine reads the statement: a line break inside a quoted literal or name or inside a
// /* */ comment does not end a line, and a quote inside a comment opens no literal. So a
// literal holding line breaks stays whole with the line it stands on.
QString ReplaceOrderBy(const QString& text, const QString& order);  // "ORDER BY " order ";"
QString ReplaceWhere(const QString& text, const QString& condition);  // "WHERE " condition
QString AppendWhere(const QString& text, const QString& addition);  // line + addition

// ---- Fixed-width text -----------------------------------------------------------------
QString PadRight(const QVariant& value, int width);  // cut or padded to exactly width
QString PadLeft(const QVariant& value, int width);  // padded in front, never cut
QString CenterText(const QString& text, int width);  // width/2 - length/2 spaces in front

// ---- Other text helpers ---------------------------------------------------------------
// Field n (from 1); every character of `separators` ends a field; missing fields are empty.
QString NthField(const QString& separators, const QString& text, int n);
// The text as one line: each line break (CR LF, LF or CR) and each NUL becomes one space.
QString SingleLine(const QString& text);
QString ReplaceChar(const QVariant& value, QChar from, QChar to);
// Each line followed by the separator, then the last character dropped.
QString JoinLines(const QString& text, const QString& separator);
int CountChar(QChar character, const QString& text);
// Keeps 0-9 "," "."; a whole number then, else 0: "12 db" -> 12, "12,5" -> 0.
int ParseNumber(const QString& text);
// Punctuation that files or mail programs dislike -> "-", code-page letters 129..255
// -> "_", then lower case.
QString SafeFileName(const QString& text);
// b / a, 0 when a is 0 (note the order).
double SafeDivide(double a, double b);
int DateYear(const QDate& date);
int DateMonth(const QDate& date);
int IsoWeek(const QDate& date);

// ---- List conveniences ----------------------------------------------------------------
// "25: 3" for the third of 25 rows; `current` counts from 1, "0: 0" for an empty list.
QString RecordPosText(int rows, int current);
// Each of red, green and blue lowered by amount, not below 0.
QColor DarkenColour(const QColor& colour, int amount);

// ---- Printed-list blocks --------------------------------------------------------------
// Line width of printer profile 1 (`szeles`) through Services().profileOneWidth, which the
// printer-profile module sets; until then, and without profile 1, the width is 0.
int ProfileOneLineWidth();

void PrintHeaderBlock(QStringList& lines, const QString& title);
void PrintFooterBlock(QStringList& lines);
QString BannerLine();

// Weekday number (1 Monday .. 7 Sunday) of the orders that lack one.
void FillWeekdays();
