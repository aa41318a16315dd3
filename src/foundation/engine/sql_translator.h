#pragma once
// Turns a statement of the program's dialect into SQLite statements, using the column
// types of the tables it names. Everything SQLite-specific about statement text lives here.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/engine/query.h"  // FieldKind

namespace sql {

struct TableSchema {
    struct Column {
        QString name;
        QString declaration;  // as stored: "CHAR(10)", "INTEGER" for AUTOINC
        FieldKind kind = FieldKind::Unknown;
        int width = 0;  // CHAR(n)
        int primaryKey = 0;  // position in the primary key, from 1; 0 = not in it
        bool notNull = false;
        QString defaultValue;
    };
    struct Index {
        QString name;  // as the table knows it: "idx_ar"
        QString storedName;  // as the engine knows it: "cikkszam.idx_ar"
        QStringList columns;
    };
    QString name;  // as stored
    std::vector<Column> columns;
    std::vector<Index> indexes;  // named (secondary) indexes
    QStringList triggers;
    const Column* column(const QString& name) const;
};

struct SchemaLookup {
    // The table of that name (compared without regard to case), or null when there is none.
    std::function<std::shared_ptr<const TableSchema>(const QString& table)> table;
    // Stored names of the indexes that tables know by this name.
    std::function<QStringList(const QString& index)> indexes;
};

struct OutputColumn {
    FieldKind kind = FieldKind::Unknown;
    QString name;  // empty: the engine's own name is right
};

struct Translation {
    std::vector<QByteArray> statements;  // UTF-8, run in order and as one
    bool changesSchema = false;
    QHash<QString, FieldKind> params;  // lower-case name: type of what the parameter meets
    std::vector<OutputColumn> outputs;  // result columns, when the schema tells them
    QString error;  // the statement cannot run: why
};

Translation Translate(const QString& statement, const SchemaLookup& schema);

// Column type from a declaration as the schema writes it; *width gets n of CHAR(n).
FieldKind KindFromDeclaration(const QString& declaration, int* width = nullptr);

// The stored form of a legacy literal: 'mm/dd/yyyy' -> 'yyyy-mm-dd', 'hh:nn' ->
// 'hh:nn:ss'. Null when the text is not such a literal (or not a real date or time).
QString StoredDate(const QString& text);
QString StoredTime(const QString& text);

// Index names belong to their table (two tables may both have idx_ar); the engine's are one
// namespace, so an index is stored as "table.index".
QString StoredIndexName(const QString& table, const QString& index);
QString IndexNameOf(const QString& storedName);

// Name of the trigger that numbers a non-key AUTOINC column.
QString AutoIncTriggerName(const QString& table, const QString& column);

// An identifier as SQLite reads it, quoted when needed.
QString QuoteName(const QString& name);

}  // namespace sql
