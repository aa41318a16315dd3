#pragma once
// Text an operator can paste into a search box, each of which has to reach the statement
// as nothing but text; and the row counts of a folder, to show that nothing was lost.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "foundation/core/schema.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

// A value seeded into each searched table, made of the characters the texts play with. Short
// enough for the narrowest searched column (futar_nev, CHAR(25)).
inline QString HostileSeed()
{
    return QString::fromUtf8("Q;--/*'\"\\\U0001F355");
}

struct HostileText {
    const char* what;
    QString text;
    bool inSeed;  // the seeded value holds it (in capitals): the search finds that row alone
};

inline const std::vector<HostileText>& HostileTexts()
{
    static const std::vector<HostileText> texts = {
        {"line feed, then a statement", QStringLiteral("zz\n ; DELETE FROM rendeles --"), false},
        {"carriage return", QStringLiteral("zz\r ; DELETE FROM rendeles --"), false},
        {"CR LF", QStringLiteral("zz\r\n ; DELETE FROM rendeles --"), false},
        {"a WHERE line inside the text", QStringLiteral("1))\nwhere 1=1 ; delete from rendeles;--"), false},
        {"an ORDER BY line inside the text", QStringLiteral("1))\norder by 1 ; delete from rendeles;--"), false},
        {"quote, then a statement", QStringLiteral("'); DELETE FROM rendeles; --"), false},
        {"semicolon", QStringLiteral(";"), true},
        {"line comment", QStringLiteral("--"), true},
        {"block comment", QStringLiteral("/*"), true},
        {"single quote", QStringLiteral("'"), true},
        {"double quote", QStringLiteral("\""), true},
        {"backslash", QStringLiteral("\\"), true},
        {"NUL", QStringLiteral("zz") + QChar(0) + QStringLiteral("'; DELETE FROM rendeles --"), false},
        {"100 000 characters", QString(100000, QLatin1Char('x')), false},
        {"outside the Basic Multilingual Plane", QString::fromUtf8("\U0001F355"), true},
        {"the seeded value in small letters", HostileSeed().toLower(), true},
    };
    return texts;
}

// The text after one Backspace: the last character, a surrogate pair as one.
inline QString Backspace(const QString& text)
{
    if (text.size() >= 2 && text.back().isLowSurrogate())
        return text.chopped(2);
    return text.isEmpty() ? text : text.chopped(1);
}

// "table=rows, ..." of every table of the folder.
inline std::string TableCounts(const QString& connection)
{
    QStringList counts;
    for (const SchemaTable& t : SchemaTables()) {
        Query q(connection);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t.name));
        q.open();
        counts << QString::fromLatin1(t.name) + QLatin1Char('=') + q.value(0, 0).toString();
    }
    return counts.join(QStringLiteral(", ")).toStdString();
}
