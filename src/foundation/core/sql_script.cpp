#include "foundation/core/sql_script.h"

QStringList SplitSqlScript(const QString& text, QString* rest)
{
    QStringList out;
    QString current;
    QChar quote;
    for (const QChar c : text) {
        current += c;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty() && current.trimmed() != QLatin1String(";"))
                out << current;
            current.clear();
        }
    }
    if (rest)
        *rest = current;
    return out;
}

bool IsSelectStatement(const QString& text)
{
    return text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}
