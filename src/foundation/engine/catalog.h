#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// Column as the schema words it: type "CHAR", "INT", "SMALLINT", "FLOAT", "MONEY", "DATE",
// "TIME", "BOOLEAN", "AUTOINC" or "BLOB"; width for CHAR, else 0.
struct ColumnInfo {
    QString name;
    QString type;
    int width = 0;
    QString declaration() const;  // "CHAR(10)", "INT", ...
};

struct IndexInfo {
    QString name;
    QStringList columns;
    bool primary = false;
    bool descending = false;
    bool caseInsensitive = true;
};

// Catalogue services over an open connection. Table and column names compare without
// regard to case. Every change keeps the table's rows. All throw SqlError.
namespace Catalog {
QStringList Tables(const QSqlDatabase& db);  // sorted, without internal tables
bool TableExists(const QSqlDatabase& db, const QString& table);
std::vector<ColumnInfo> Columns(const QSqlDatabase& db, const QString& table);
std::vector<IndexInfo> Indexes(const QSqlDatabase& db, const QString& table);  // primary first
void RenameColumn(const QSqlDatabase& db, const QString& table, const QString& from, const QString& to);
void WidenColumn(const QSqlDatabase& db, const QString& table, const QString& column, int width);
void AutoIncToInt(const QSqlDatabase& db, const QString& table, const QString& column);
void DropIndex(const QSqlDatabase& db, const QString& table, const QString& index);
// Builds every index of the table, the primary one too, anew from its rows.
void Reindex(const QSqlDatabase& db, const QString& table);
// "ok" or the problems the engine found.
QString IntegrityCheck(const QSqlDatabase& db);
// The problems the engine's check of the whole file finds (at most `limit`), one per
// entry; empty when the file is sound. Throws SqlError when the check cannot run.
QStringList IntegrityProblems(const QSqlDatabase& db, int limit = 100);
}  // namespace Catalog
