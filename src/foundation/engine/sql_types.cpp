/*
 * Helpers for an SQL translator: they look up columns in a table schema, map declared column types
 * to field kinds, and turn m/d/yyyy dates and h:mm times into the forms that are stored. They also
 * name indexes and autoincrement triggers, quote identifiers and string literals, and build or
 * rewrite expression nodes. Each function is independent and keeps no state apart from precompiled
 * regular expressions.
 */
#include "foundation/engine/sql_translator.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include "foundation/engine/sql_translator_internal.h"

namespace sql {

// Matches case-insensitively and returns a pointer into columns to the first match, or null.
const TableSchema::Column* TableSchema::column(const QString& n) const
{
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The text prefixes are checked before any other test, and INT is checked before the float words,
// so "BIGINT" gives Integer and "INTEGER" never reaches the float list. Any declaration that
// merely contains INT, such as "POINT", also gives Integer.
FieldKind KindFromDeclaration(const QString& declaration, int* width)
{
    const QString d = declaration.trimmed().toUpper();
    if (width)
        *width = 0;
    if (d.isEmpty())
        return FieldKind::Unknown;
    for (const char* prefix : {"CHAR", "VARCHAR", "NCHAR", "NVARCHAR", "CHARACTER", "TEXT", "CLOB", "ALPHA"}) {
        if (d.startsWith(QLatin1String(prefix))) {
            const int open = int(d.indexOf(QLatin1Char('(')));
            if (width && open > 0)
                *width = d.mid(open + 1, d.indexOf(QLatin1Char(')')) - open - 1).section(QLatin1Char(','), 0, 0).toInt();
            return FieldKind::Text;
        }
    }
    if (d == QLatin1String("AUTOINC"))
        return FieldKind::AutoInc;
    if (d.startsWith(QLatin1String("BOOL")))
        return FieldKind::Boolean;
    if (d == QLatin1String("DATE"))
        return FieldKind::Date;
    if (d == QLatin1String("TIME"))
        return FieldKind::Time;
    if (d.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    for (const char* k : {"FLOAT", "REAL", "DOUB", "MONEY", "NUMERIC", "DECIMAL", "NUMBER", "BCD"})
        if (d.contains(QLatin1String(k)))
            return FieldKind::Float;
    return FieldKind::Unknown;
}

// Reads month/day/year, so "3/7/2024" becomes "2024-03-07", while "2/30/2024" fails QDate
// validation and gives an empty string.
QString StoredDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QString();
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// Seconds are optional: "9:05" becomes "09:05:00", and "25:00" is invalid and gives an empty
// string.
QString StoredTime(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QString();
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString StoredIndexName(const QString& table, const QString& index)
{
    // Only the table part is lowercased: ("Orders", "IX") gives "orders.IX", which IndexNameOf
    // turns back into "IX".
    return table.toLower() + QLatin1Char('.') + index;
}

QString IndexNameOf(const QString& storedName)
{
    const int dot = int(storedName.indexOf(QLatin1Char('.')));
    // Splits at the first dot; a name with no dot comes back whole.
    return dot < 0 ? storedName : storedName.mid(dot + 1);
}

QString AutoIncTriggerName(const QString& table, const QString& column)
{
    return QStringLiteral("mz_autoinc_%1_%2").arg(table.toLower(), column.toLower());
}

QString QuoteName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Plain identifiers stay bare; anything else is wrapped in double quotes with inner quotes
    // doubled, so my"col becomes "my""col".
    if (plain.match(name).hasMatch())
        return name;
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace sql

namespace sql::detail {

bool IsNumeric(FieldKind k)
{
    return k == FieldKind::Integer || k == FieldKind::Float || k == FieldKind::AutoInc;
}

FieldKind MergeNumeric(FieldKind a, FieldKind b)
{
    // Float wins even when the other side is not numeric; Integer with AutoInc gives Integer.
    if (a == FieldKind::Float || b == FieldKind::Float)
        return FieldKind::Float;
    if (IsNumeric(a) && IsNumeric(b))
        return FieldKind::Integer;
    return FieldKind::Unknown;
}

QString Quote(const QString& s)
{
    QString q = s;
    // Doubles single quotes: O'Brien becomes 'O''Brien'.
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// The first n characters (code points) of a text.
QString Cut(const QString& s, int n)
{
    int chars = 0;
    for (int i = 0; i < s.size(); ++i) {
        // Skipping low surrogates makes a surrogate pair count as one character; the cut falls
        // before the (n+1)th character.
        if (s[i].isLowSurrogate())
            continue;
        if (chars++ == n)
            return s.left(i);
    }
    return s;
}

// The strftime() format of an EXTRACT field.
const char* StrftimeField(const QString& field)
{
    static const char* const kFields[][2] = {{"YEAR", "%Y"}, {"MONTH", "%m"},  {"DAY", "%d"},
                                             {"HOUR", "%H"}, {"MINUTE", "%M"}, {"SECOND", "%S"}};
    for (const auto& f : kFields)
        if (field == QLatin1String(f[0]))
            return f[1];
    // Any unknown field falls back to the year.
    return "%Y";
}

bool Names(const ScopeEntry& e, const QString& qualifier)
{
    return e.alias.compare(qualifier, Qt::CaseInsensitive) == 0 || e.name.compare(qualifier, Qt::CaseInsensitive) == 0;
}

// The new Func node copies inner's source span and type; a non-empty extraNumber is appended as a
// numeric literal second argument.
ExprP Wrap(const char* function, ExprP inner, const QString& extraNumber)
{
    auto f = std::make_unique<Expr>();
    f->kind = Expr::Func;
    f->text = QString::fromLatin1(function);
    f->begin = inner->begin;
    f->end = inner->end;
    f->type = inner->type;
    f->args.push_back(std::move(inner));
    if (!extraNumber.isEmpty()) {
        auto n = std::make_unique<Expr>();
        n->kind = Expr::Literal;
        n->lit = Expr::LitNumber;
        n->text = extraNumber;
        f->args.push_back(std::move(n));
    }
    return f;
}

bool IsLiteral(const Expr& e, Expr::LitKind lit)
{
    return e.kind == Expr::Literal && e.lit == lit;
}

// Rewrites the node in place as a NULL literal and drops its arguments.
void MakeNull(Expr& e)
{
    e.kind = Expr::Literal;
    e.lit = Expr::LitNull;
    e.text = QStringLiteral("NULL");
    e.args.clear();
}

}  // namespace sql::detail
