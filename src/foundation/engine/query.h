#pragma once
#include <QByteArrayView>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/engine/database.h"

namespace sql {
struct Translation;
}

// Declared type of a result column, as far as the schema tells it.
enum class FieldKind { Unknown, Text, Integer, Float, Date, Time, Boolean, AutoInc };

// A statement as the program writes it (Paradox-style dialect: 'mm/dd/yyyy' dates,
// 'hh:nn' times, string +, ...) run through the translation layer.
//
// open() runs a query and keeps every row in memory: the result is a snapshot that stays
// readable after later changes of the same table. exec() runs a command.
// Both throw SqlError carrying the engine's message. Either runs exactly one statement (a
// closing ";" and comments are allowed): a text of several is refused before anything runs.
// Scripts run through ExecScript.
//
// Values come back typed by the column's declared type: DATE as QDate, TIME as QTime,
// BOOLEAN as bool, INT/AUTOINC as qlonglong, FLOAT as double, CHAR as QString; NULL as an
// invalid QVariant. A text column holding '12/24/2024' comes back unchanged.
class Query {
public:
    explicit Query(const QString& connectionName = kConnectionName);
    explicit Query(const QSqlDatabase& db);
    ~Query();

    void setSql(const QString& text);
    QString sql() const { return m_sql; }

    // Named parameter, written ":d1" or "d1". QDate/QTime/QDateTime/int/double/QString/bool
    // are stored in the forms the schema uses; an invalid QVariant binds NULL.
    void bind(const QString& name, const QVariant& value);
    void clearBindings();

    void open();
    void exec();
    void close();
    bool isOpen() const { return m_open; }

    int numRowsAffected() const { return m_rowsAffected; }
    qint64 lastInsertId() const { return m_lastInsertId; }

    // Result set.
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_fields.size(); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const;  // case-insensitive, -1 when missing
    FieldKind fieldKind(int column) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const;
    // A text value's bytes as the engine holds them (UTF-8), with no QVariant made: for
    // loops over a great many rows. A null view for any other value, NULL included. Valid
    // until the query is closed or run again.
    QByteArrayView textBytes(int row, int column) const;

    // Cursor over the snapshot.
    int pos() const { return m_pos; }
    void setPos(int row);
    bool first();
    bool next();
    bool eof() const { return m_pos < 0 || m_pos >= rowCount(); }
    QVariant value(const QString& field) const;  // current row
    QVariant value(int column) const;  // current row

private:
    void run(bool keepRows);
    void runTranslation(sqlite3* db, const sql::Translation& translation, bool keepRows);

    QSqlDatabase m_db;
    QString m_sql;
    std::vector<std::pair<QString, QVariant>> m_bindings;
    QStringList m_fields;
    std::vector<FieldKind> m_kinds;
    // The snapshot keeps the engine's values as they came, text in one buffer, and types them
    // when read: a list of a hundred thousand customers is opened to show a screenful.
    struct Cell {
        qint64 number = 0;  // the integer, the bits of a double, or where the bytes start
        int length = 0;  // bytes of text or blob
        int type = 0;  // the engine's storage class
    };
    std::vector<Cell> m_cells;  // row after row
    std::string m_bytes;
    int m_rowCount = 0;
    int m_pos = -1;
    bool m_open = false;
    int m_rowsAffected = 0;
    qint64 m_lastInsertId = 0;
};

// Runs one statement on the connection without a result.
void ExecStatement(const QSqlDatabase& db, const QString& text);

// A script: the statements of the text, split at ";" outside quoted literals and names and
// outside comments, run one after another, each as its own Query (so each reads the schema
// as the ones before it left it). Stops at the first SqlError; what ran before stays done.
// Pieces of nothing but comments are left out. `each`, when given, runs every statement
// itself on a Query set to it (to bind values or read rows); otherwise each is executed.
void ExecScript(const QSqlDatabase& db, const QString& text, const std::function<void(Query&)>& each = {});
