/*
 * Runs one statement of the program's SQL dialect on a SQLite connection and keeps its result rows
 * in memory. run() splits the text, refuses more than one statement and has the engine state
 * translate it; runTranslation() prepares each resulting engine statement, binds the named values
 * through BindValue by the translation's parameter kinds, and steps it, keeping rows only from the
 * last one. Rows are kept as a flat row-major array of Cell (type, number, length), with text and
 * blob bytes appended to one shared buffer; value() turns a cell back into a QVariant by the
 * column's FieldKind through MakeValue. A cursor (m_pos) walks the kept rows, and every setSql()
 * or run starts with close(), which drops them. ExecScript runs a text of several statements as
 * one Query each.
 */
#include "foundation/engine/query.h"

#include <sqlite3.h>

#include <cstring>

#include "foundation/engine/engine_state.h"
#include "foundation/engine/sql_ast.h"
#include "foundation/engine/sql_error.h"
#include "foundation/engine/sql_translator.h"
#include "foundation/engine/type_checks.h"

namespace {

QString Utf8(const unsigned char* s, int n)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s), n);
}

// Reads exactly n decimal digits; any other byte gives -1, which QDate and QTime then reject as
// invalid, e.g. "07" gives 7 and "0x" gives -1.
int Digits(const unsigned char* s, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// 'yyyy-mm-dd', optionally followed by a time.
bool ParseDate(const unsigned char* s, int n, QDate* out)
{
    // Only the dashes at positions 4 and 7 and the separator at 10 are checked here; the digits
    // are checked by QDate, and a time after the separator is not read at all.
    if (n < 10 || s[4] != '-' || s[7] != '-' || (n > 10 && s[10] != ' ' && s[10] != 'T'))
        return false;
    const QDate d(Digits(s, 4), Digits(s + 5, 2), Digits(s + 8, 2));
    if (!d.isValid())
        return false;
    *out = d;
    return true;
}

// 'hh:mm', 'hh:mm:ss' or 'hh:mm:ss.zzz', optionally after a date.
bool ParseTime(const unsigned char* s, int n, QTime* out)
{
    // A full date-time of at least 19 characters has its date part and separator (11 characters)
    // skipped, leaving "hh:mm:ss" or longer.
    if (n >= 19 && s[4] == '-' && (s[10] == ' ' || s[10] == 'T')) {
        s += 11;
        n -= 11;
    }
    if (n < 5 || s[2] != ':')
        return false;
    int sec = 0;
    int ms = 0;
    // Five to seven characters read only hours and minutes, with seconds 0; a non-digit second
    // gives -1 and makes the QTime invalid.
    if (n >= 8) {
        if (s[5] != ':')
            return false;
        sec = Digits(s + 6, 2);
        // Milliseconds are read only with a dot and three digits after it; unreadable milliseconds
        // (-1) become 0 on the next line instead of failing the time.
        if (n >= 12 && s[8] == '.')
            ms = Digits(s + 9, 3);
    }
    const QTime t(Digits(s, 2), Digits(s + 3, 2), sec, ms < 0 ? 0 : ms);
    if (!t.isValid())
        return false;
    *out = t;
    return true;
}

// Case-insensitive "true", and exactly "T", "1" or "I"; everything else, including "false", "" and
// a lowercase "t", reads as false.
bool TextIsTrue(const QString& s)
{
    return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("T") ||
           s == QLatin1String("1") || s == QLatin1String("I");
}

// A stored value as the program reads it, typed by the column's declared type.
QVariant MakeValue(int type, qint64 integer, double real, const unsigned char* s, int n, FieldKind kind)
{
    switch (type) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        switch (kind) {
        case FieldKind::Boolean:
            return integer != 0;
        case FieldKind::Float:
            return double(integer);
        case FieldKind::Text:
            return QString::number(integer);
        default:
            return integer;
        }
    case SQLITE_FLOAT:
        // Fifteen significant digits, so 0.1 comes back as "0.1" rather than its full binary
        // expansion.
        if (kind == FieldKind::Text)
            return QString::number(real, 'g', 15);
        if (kind == FieldKind::Boolean)
            return real != 0;
        return real;
    // Text is parsed by the column's kind; when parsing fails the switch breaks and the cell comes
    // back as the plain string below.
    case SQLITE_TEXT:
        switch (kind) {
        case FieldKind::Date: {
            QDate d;
            if (ParseDate(s, n, &d))
                return d;
            break;
        }
        case FieldKind::Time: {
            QTime t;
            if (ParseTime(s, n, &t))
                return t;
            break;
        }
        case FieldKind::Boolean:
            return TextIsTrue(Utf8(s, n));
        case FieldKind::Integer:
        case FieldKind::AutoInc: {
            bool ok = false;
            const qlonglong v = Utf8(s, n).toLongLong(&ok);
            if (ok)
                return v;
            break;
        }
        case FieldKind::Float: {
            bool ok = false;
            const double v = Utf8(s, n).toDouble(&ok);
            if (ok)
                return v;
            break;
        }
        default:
            break;
        }
        return Utf8(s, n);
    // Blobs come back as their bytes.
    default:
        return QByteArray(reinterpret_cast<const char*>(s), n);
    }
}

int BindText(sqlite3_stmt* st, int index, const QString& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone when this
    // returns.
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// A value in the form the column it meets stores.
int BindValue(sqlite3_stmt* st, int index, const QVariant& v, FieldKind kind)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, index);
    switch (v.typeId()) {
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        // Dates are stored as "yyyy-MM-dd" text and times as "HH:mm:ss", so the milliseconds of a
        // QTime are dropped.
        return d.isValid() ? BindText(st, index, d.toString(QStringLiteral("yyyy-MM-dd"))) : sqlite3_bind_null(st, index);
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return t.isValid() ? BindText(st, index, t.toString(QStringLiteral("HH:mm:ss"))) : sqlite3_bind_null(st, index);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return sqlite3_bind_null(st, index);
        // A date-time is narrowed to the column: only its date for a date column, only its time
        // for a time column.
        if (kind == FieldKind::Date)
            return BindText(st, index, dt.date().toString(QStringLiteral("yyyy-MM-dd")));
        if (kind == FieldKind::Time)
            return BindText(st, index, dt.time().toString(QStringLiteral("HH:mm:ss")));
        return BindText(st, index, dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    case QMetaType::Bool:
        return sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(st, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default:
        break;
    }
    // Anything else goes through its text; for date and time columns sql::StoredDate or StoredTime
    // converts it, and the text is bound as given when they return null.
    const QString s = v.toString();
    switch (kind) {
    case FieldKind::Date:
    case FieldKind::Time: {
        // An empty text is stored as NULL in date, time, logical and numeric columns; text columns
        // keep the empty string.
        if (s.isEmpty())
            return sqlite3_bind_null(st, index);
        const QString stored = kind == FieldKind::Date ? sql::StoredDate(s) : sql::StoredTime(s);
        return BindText(st, index, stored.isNull() ? s : stored);
    }
    case FieldKind::Boolean:
        if (s.isEmpty())
            return sqlite3_bind_null(st, index);
        return sqlite3_bind_int(st, index, TextIsTrue(s) ? 1 : 0);
    case FieldKind::Integer:
    case FieldKind::AutoInc:
    case FieldKind::Float:
        if (s.isEmpty())
            return sqlite3_bind_null(st, index);
        break;
    default:
        break;
    }
    return BindText(st, index, s);
}

// Finalizes the prepared statement when the scope ends, so a throw after preparing does not leave
// it open.
struct Finalizer {
    sqlite3_stmt* st;
    ~Finalizer() { sqlite3_finalize(st); }
};

bool ChangesRows(const QByteArray& sql)
{
    // Only the first 8 characters are looked at: "  insert into t" gives "INSERT", while a
    // statement that starts with a comment is not counted and leaves rowsAffected at 0.
    const QByteArray head = sql.left(8).trimmed().toUpper();
    return head.startsWith("INSERT") || head.startsWith("UPDATE") || head.startsWith("DELETE") || head.startsWith("REPLACE");
}

const QString& SeveralStatements()
{
    static const QString message =
        QStringLiteral("Egyszerre csak egy SQL utasítás futtatható; a szöveg több utasítást tartalmaz.");
    return message;
}

// The statements of a text, split at ";" outside literals and comments; pieces of nothing
// but comments are left out. Most texts hold one, maybe with a closing ";".
QStringList Statements(const QString& text)
{
    // Fast path: with no ";", or only white space after the first one, the whole text (without the
    // ";") is the single statement, e.g. "SELECT 1;  " gives {"SELECT 1"}.
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    if (semicolon < 0 || QStringView(text).mid(semicolon + 1).trimmed().isEmpty()) {
        const QString one = semicolon < 0 ? text.trimmed() : text.left(semicolon).trimmed();
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
    QStringList out;
    for (const QString& piece : sql::SplitStatements(text)) {
        // A piece whose tokens are only the end token held nothing but comments; a piece that
        // cannot be tokenized is kept so that running it reports the error.
        try {
            if (sql::Tokenize(piece).size() == 1)
                continue;  // only the end: a comment
        } catch (const sql::ParseError&) {
            // The engine reports on it.
        }
        out << piece;
    }
    return out;
}

// True when the text after the statement the engine prepared holds more than white space
// and comments. The engine prepares one statement and passes over the rest, which text
// that the dialect's reader could not split may still hold.
bool MoreFollows(sqlite3* h, const char* rest, const char* end)
{
    // SQLite gives a null statement for text of only white space or comments; the loop moves past
    // such pieces by the tail pointer and stops when the tail no longer moves on.
    while (rest < end) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(h, rest, int(end - rest), &st, &tail);
        const bool statement = rc != SQLITE_OK || st;  // what cannot be read counts as more
        sqlite3_finalize(st);
        if (statement)
            return true;
        if (!tail || tail <= rest)
            break;
        rest = tail;  // past a comment or an empty ";"
    }
    return false;
}

}  // namespace

// Takes the named connection without opening it; run() throws when it has no open engine handle.
Query::Query(const QString& connectionName) : m_db(QSqlDatabase::database(connectionName, false))
{
}

Query::Query(const QSqlDatabase& db) : m_db(db)
{
}

Query::~Query() = default;

void Query::setSql(const QString& text)
{
    close();
    m_sql = text;
}

// A leading ":" is dropped and names compare case-insensitively, so a second bind of the same name
// replaces the value; bindings survive setSql() and close().
void Query::bind(const QString& name, const QVariant& value)
{
    const QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (auto& b : m_bindings) {
        if (b.first.compare(key, Qt::CaseInsensitive) == 0) {
            b.second = value;
            return;
        }
    }
    m_bindings.emplace_back(key, value);
}

void Query::clearBindings()
{
    m_bindings.clear();
}

void Query::open()
{
    run(true);
}

void Query::exec()
{
    run(false);
}

// Assigning fresh containers releases the buffers' memory; rowsAffected and lastInsertId are not
// reset here.
void Query::close()
{
    m_open = false;
    m_fields.clear();
    m_kinds.clear();
    m_cells = std::vector<Cell>();
    m_bytes = std::string();
    m_rowCount = 0;
    m_pos = -1;
}

void Query::run(bool keepRows)
{
    close();
    m_rowsAffected = 0;
    sqlite3* h = EngineHandle(m_db);
    if (!h)
        throw SqlError(QStringLiteral("Az adatbázis nincs megnyitva."), m_sql);
    // One statement only: a text of several runs only as a script (ExecScript), so that
    // text that reaches a statement can never add one of its own.
    const QStringList statements = Statements(m_sql);
    if (statements.isEmpty())
        throw SqlError(QStringLiteral("Nincs végrehajtható utasítás."), m_sql);
    if (statements.size() > 1)
        throw SqlError(SeveralStatements(), m_sql);
    auto state = engine::EngineState::Of(h);
    state->refresh();
    const auto translation = state->translate(statements.first());
    if (!translation->error.isEmpty())
        throw SqlError(translation->error, m_sql);
    // The change runs inside a SchemaChange that is finished before the engine state is
    // invalidated, so the next translation reads the new definitions.
    if (translation->changesSchema) {
        // The typed columns' checks follow the tables' definitions.
        engine::SchemaChange change(h);
        runTranslation(h, *translation, keepRows);
        change.finish();
        state->invalidate();
    } else {
        runTranslation(h, *translation, keepRows);
    }
    // Only open() leaves the query open with the cursor on row 0; exec() keeps no rows.
    if (keepRows) {
        m_open = true;
        m_pos = 0;
    }
}

void Query::runTranslation(sqlite3* h, const sql::Translation& tr, bool keepRows)
{
    // One statement of the program may take several of the engine's: all or none.
    const bool atomic = tr.statements.size() > 1;
    // With several engine statements a savepoint wraps them; on any throw the catch below rolls
    // back to it and releases it, undoing those already run.
    if (atomic)
        engine::Exec(h, QStringLiteral("SAVEPOINT mz_statement"));
    try {
        for (size_t k = 0; k < tr.statements.size(); ++k) {
            const QByteArray& text = tr.statements[k];
            // When rows are kept, only the last engine statement supplies them; the earlier ones
            // are stepped and their rows dropped.
            const bool rows = keepRows && k + 1 == tr.statements.size();
            sqlite3_stmt* st = nullptr;
            const char* tail = nullptr;
            const int prepared = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, &tail);
            if (prepared != SQLITE_OK) {
                // The message is read before finalizing, then thrown with the prepare code.
                const QString message = engine::ErrorMessage(h);
                sqlite3_finalize(st);
                throw SqlError(message, m_sql, prepared);
            }
            Finalizer guard{st};
            // A second statement hidden in the translated text is refused just as one in the
            // program's text is.
            if (tail && MoreFollows(h, tail, text.constData() + text.size()))
                throw SqlError(SeveralStatements(), m_sql);
            if (!st)
                continue;  // nothing but a comment

            const int params = sqlite3_bind_parameter_count(st);
            // Each parameter is looked up by its name without the prefix character; a name with no
            // binding throws, and the translation's kind for the lowercased name decides how the
            // value is stored.
            for (int p = 1; p <= params; ++p) {
                const char* raw = sqlite3_bind_parameter_name(st, p);
                const QString name = raw ? QString::fromUtf8(raw + 1) : QString();
                const QVariant* value = nullptr;
                for (const auto& b : m_bindings)
                    if (b.first.compare(name, Qt::CaseInsensitive) == 0)
                        value = &b.second;
                if (!value)
                    throw SqlError(QStringLiteral("Hiányzó paraméterérték: :%1").arg(name), m_sql);
                const int bound = BindValue(st, p, *value, tr.params.value(name.toLower(), FieldKind::Unknown));
                if (bound != SQLITE_OK)
                    throw SqlError(engine::ErrorMessage(h), m_sql, bound);
            }

            const int columns = sqlite3_column_count(st);
            if (rows) {
                if (columns == 0)
                    throw SqlError(QStringLiteral("Az utasítás nem ad vissza sorokat."), m_sql);
                // The translation's output names and kinds are used only when their count matches
                // the statement's columns; otherwise, or where they are empty or Unknown, SQLite's
                // column name and declared type are used.
                const bool known = tr.outputs.size() == size_t(columns);
                for (int c = 0; c < columns; ++c) {
                    QString name = known ? tr.outputs[size_t(c)].name : QString();
                    if (name.isEmpty())
                        name = QString::fromUtf8(sqlite3_column_name(st, c));
                    FieldKind kind = known ? tr.outputs[size_t(c)].kind : FieldKind::Unknown;
                    if (kind == FieldKind::Unknown)
                        if (const char* decl = sqlite3_column_decltype(st, c))
                            kind = sql::KindFromDeclaration(QString::fromUtf8(decl));
                    m_fields << name;
                    m_kinds.push_back(kind);
                }
            }
            for (;;) {
                const int rc = sqlite3_step(st);
                if (rc == SQLITE_ROW) {
                    if (!rows)
                        continue;
                    // Grows by doubling plus room for 64 rows, e.g. 3 columns from empty reserve
                    // 192 cells.
                    if (m_cells.capacity() == m_cells.size())
                        m_cells.reserve(m_cells.size() * 2 + size_t(columns) * 64);
                    for (int c = 0; c < columns; ++c) {
                        // One call into the statement per value; the readers of a value
                        // do not lock the connection again.
                        sqlite3_value* v = sqlite3_column_value(st, c);
                        Cell cell;
                        cell.type = sqlite3_value_type(v);
                        switch (cell.type) {
                        case SQLITE_INTEGER:
                            cell.number = sqlite3_value_int64(v);
                            break;
                        case SQLITE_FLOAT: {
                            const double d = sqlite3_value_double(v);
                            // A real's bits are kept in the integer field; value() copies them
                            // back out.
                            std::memcpy(&cell.number, &d, sizeof d);
                            break;
                        }
                        case SQLITE_TEXT:
                        case SQLITE_BLOB: {
                            // The bytes as stored (UTF-8 for text), without asking for a closing zero.
                            const void* p = sqlite3_value_blob(v);
                            cell.length = sqlite3_value_bytes(v);
                            // For text and blob, number is the offset into m_bytes; an empty value
                            // appends nothing.
                            cell.number = qint64(m_bytes.size());
                            if (cell.length > 0)
                                m_bytes.append(static_cast<const char*>(p), size_t(cell.length));
                            break;
                        }
                        default:
                            break;
                        }
                        m_cells.push_back(cell);
                    }
                    ++m_rowCount;
                    continue;
                }
                if (rc == SQLITE_DONE)
                    break;
                throw SqlError(engine::ErrorMessage(h), m_sql, rc);
            }
            // Rows affected are taken for INSERT, UPDATE, DELETE and REPLACE only, and the last
            // insert id only for INSERT.
            if (ChangesRows(text)) {
                m_rowsAffected = int(sqlite3_changes(h));
                if (text.trimmed().left(6).toUpper() == "INSERT")
                    m_lastInsertId = sqlite3_last_insert_rowid(h);
            }
        }
        if (atomic)
            engine::Exec(h, QStringLiteral("RELEASE mz_statement"));
    } catch (...) {
        // After undoing the statement's partial work, close() drops any rows already kept before
        // rethrowing.
        if (atomic) {
            engine::ExecQuietly(h, "ROLLBACK TO mz_statement");
            engine::ExecQuietly(h, "RELEASE mz_statement");
        }
        close();
        throw;
    }
}

// An exact case-insensitive match wins; otherwise the part after the last dot is tried, e.g.
// "c.Name" then "Name", giving -1 when nothing matches.
int Query::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot >= 0 ? fieldIndex(name.mid(dot + 1)) : -1;
}

FieldKind Query::fieldKind(int column) const
{
    return column >= 0 && column < int(m_kinds.size()) ? m_kinds[size_t(column)] : FieldKind::Unknown;
}

// Cells are row-major: row r, column c is at r * columnCount() + c; out-of-range positions give a
// null QVariant.
QVariant Query::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QVariant();
    const Cell& c = m_cells[size_t(row) * size_t(columnCount()) + size_t(column)];
    double real = 0;
    if (c.type == SQLITE_FLOAT)
        std::memcpy(&real, &c.number, sizeof real);
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_bytes.data());
    return MakeValue(c.type, c.number, real, (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) ? bytes + c.number : nullptr,
                     c.length, m_kinds[size_t(column)]);
}

// The view points into the query's byte buffer, so it holds only until the next close() or run;
// non-text cells give a null view.
QByteArrayView Query::textBytes(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QByteArrayView();
    const Cell& c = m_cells[size_t(row) * size_t(columnCount()) + size_t(column)];
    if (c.type != SQLITE_TEXT)
        return QByteArrayView();
    // An empty text has no bytes in the buffer; it is still not a null view.
    return c.length == 0 ? QByteArrayView("", 0) : QByteArrayView(m_bytes.data() + c.number, c.length);
}

QVariant Query::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

// No range check; value() gives null for a position outside the rows.
void Query::setPos(int row)
{
    m_pos = row;
}

bool Query::first()
{
    m_pos = 0;
    return !eof();
}

bool Query::next()
{
    // The position stops at rowCount(), so repeated calls past the end do not move it further.
    if (m_pos < rowCount())
        ++m_pos;
    return !eof();
}

QVariant Query::value(const QString& field) const
{
    return value(m_pos, fieldIndex(field));
}

QVariant Query::value(int column) const
{
    return value(m_pos, column);
}

// Runs text that must hold exactly one statement, throwing SqlError on any failure.
void ExecStatement(const QSqlDatabase& db, const QString& text)
{
    Query q(db);
    q.setSql(text);
    q.exec();
}

// Each statement runs in a fresh Query, so bindings do not carry over; the callback may bind and
// run it itself, otherwise it is executed. A throw stops the script, and statements already run
// stay applied.
void ExecScript(const QSqlDatabase& db, const QString& text, const std::function<void(Query&)>& each)
{
    for (const QString& statement : Statements(text)) {
        Query q(db);
        q.setSql(statement);
        if (each)
            each(q);
        else
            q.exec();
    }
}
