#pragma once
#include <QString>
#include <QStringList>

// Splits a script into statements, each ending with its ";". A ";" inside a quoted
// literal or a comment (-- to the end of the line, /* */) does not end a statement, and a
// quote inside a comment opens no literal. Statements that hold only comments are left
// out. Text after the last ";" is returned in *rest (empty when it is only comments), not
// as a statement.
QStringList SplitSqlScript(const QString& text, QString* rest = nullptr);

// True when the statement, after leading white space and comments, starts with SELECT
// (any letter case).
bool IsSelectStatement(const QString& text);
