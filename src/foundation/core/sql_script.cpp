#include "foundation/core/sql_script.h"

namespace {

// Index of the first character after the comment starting at i, or i when none starts there.
qsizetype SkipComment(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    // A comment needs two characters, so the last character of the text never starts one.
    if (i + 1 >= n)
        return i;
    if (text[i] == QLatin1Char('-') && text[i + 1] == QLatin1Char('-')) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), i + 2);
        return end < 0 ? n : end;  // the line break stays white space
    }
    if (text[i] == QLatin1Char('/') && text[i + 1] == QLatin1Char('*')) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

}  // namespace

QStringList SplitSqlScript(const QString& text, QString* rest)
{
    QStringList out;
    qsizetype start = 0;
    bool content = false;  // something besides white space and comments since start
    QChar quote;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Inside a literal only the matching quote ends it; a doubled quote as in 'it''s' closes
        // and at once reopens the literal, which gives the same result.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        const qsizetype after = SkipComment(text, i);
        if (after != i) {
            // One less than after, because the loop's ++i then lands on it.
            i = after - 1;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            content = true;
        } else if (c == QLatin1Char(';')) {
            // A ";" with nothing before it but spaces or comments, for example " -- x\n;", adds no
            // statement, yet start still moves past it.
            if (content)
                out << text.mid(start, i + 1 - start);
            start = i + 1;
            content = false;
        } else if (!c.isSpace()) {
            content = true;
        }
    }
    if (rest)
        *rest = content ? text.mid(start) : QString();
    return out;
}

bool IsSelectStatement(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype after = SkipComment(text, i);
        // Stops at the first character that is neither white space nor the start of a comment.
        if (after == i)
            break;
        i = after;
    }
    return QStringView(text).mid(i).startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}
