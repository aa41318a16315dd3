#pragma once
#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/engine/catalog.h"

class Query;

// What the console's "Futtat" makes of a text: a table to edit ("TABLE:ugyfel" on the first
// line), a query (SELECT in any letter case) or a script of statements.
enum class ConsoleKind { Table, Select, Script };
ConsoleKind ConsoleTextKind(const QString& text);
// The table a "TABLE" text names: the second ":"-field of its first line, trimmed.
QString ConsoleTableName(const QString& text);

// A script run statement by statement, each ended by its ";" outside quotes and comments;
// text after the last ";" is not run. A failing statement stops the run, and the ones
// before it stay applied. The statements of one slice are committed together (a commit
// of every statement would make a dump's restore crawl); a script that manages its own
// transactions runs each statement on its own.
class ConsoleScript {
public:
    ConsoleScript(const QSqlDatabase& db, const QString& text);

    int total() const { return int(m_statements.size()); }
    int done() const { return m_done; }
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }  // the engine's message
    bool finished() const { return failed() || m_done >= total(); }

    // Runs statements for about `milliseconds`; false when the script has finished or failed.
    bool runSlice(int milliseconds);
    // Runs the whole script; false when a statement failed.
    bool runAll();

private:
    QSqlDatabase m_db;
    QStringList m_statements;
    bool m_batch = true;
    int m_done = 0;
    QString m_error;

    void runOne(int index);
};

// The rows of a query as the console's grid shows them: read-only, values as the engine
// types them (dates as yyyy-mm-dd).
class QueryRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Takes an opened query.
    explicit QueryRowsModel(std::unique_ptr<Query> query, QObject* parent = nullptr);
    ~QueryRowsModel() override;

    const Query& query() const { return *m_query; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    std::unique_ptr<Query> m_query;
};

// A whole table for editing in the grid ("TABLE:name"). Every write goes at once through
// the engine like every other write (texts cut to the column's width, an empty text stored
// as NULL, typed columns checked), rows addressed by the table's primary key. A table
// without one is shown read-only: the engine's row numbers are no lasting address (VACUUM
// renumbers them). AUTOINC columns are the engine's to fill and never edited. A refused
// write leaves the grid as the table is and is told by writeFailed() with the engine's words.
//
// A new row is kept aside as the last row ("*") until it is posted: it is written when the
// user leaves it (postPending), dropped when nothing was typed into it.
class TableEditModel : public QueryRowsModel {
    Q_OBJECT
public:
    // Throws SqlError when the table does not exist ("Nem létező tábla: x").
    TableEditModel(const QSqlDatabase& db, const QString& table, QObject* parent = nullptr);

    QString table() const { return m_table; }
    bool editable() const { return !m_key.isEmpty(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The empty new row at the end (the one already there when there is one); -1 when the
    // table is read-only.
    int appendRow();
    bool hasPending() const { return m_pending.has_value(); }
    int pendingRow() const { return m_pending ? int(m_rows.size()) : -1; }
    // Writes the new row. True when it is written (the row then shows what the engine
    // stored, its AUTOINC filled) or was dropped empty; false when the engine refused it:
    // the row stays new, with what was typed, to be corrected or dropped.
    bool postPending();
    void dropPending();
    // Deletes the row from the table (a new row is only dropped). False when the engine
    // refused it; the row then stays.
    bool deleteRow(int row);

signals:
    void writeFailed(const QString& message);

private:
    struct Row {
        int snapshot = -1;  // row of the query, or -1 for a row added here
        std::vector<std::pair<int, QVariant>> changed;  // values written since the table was read
        std::vector<QVariant> added;  // every value of a row added here
    };
    QSqlDatabase m_db;
    QString m_table;
    std::vector<ColumnInfo> m_columns;
    QStringList m_key;
    std::vector<int> m_keyColumns;
    std::vector<Row> m_rows;
    std::optional<std::vector<QVariant>> m_pending;
    bool m_dropping = false;

    bool isAutoInc(int column) const;
    QVariant current(int row, int column) const;
    void bindKey(Query& q, int row, const QString& prefix, QStringList* where) const;
    std::vector<QVariant> readRow(const QString& condition, const std::function<void(Query&)>& bind) const;
};
