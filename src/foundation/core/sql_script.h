#pragma once
#include <QString>
#include <QStringList>

// Splits a script into statements, each ending with its ";". A ";" inside a quoted
// literal does not end a statement (a dumped remark may hold one). Text after the last
// ";" is returned in *rest, not as a statement.
QStringList SplitSqlScript(const QString& text, QString* rest = nullptr);

// True when the trimmed statement starts with SELECT (any letter case).
bool IsSelectStatement(const QString& text);
