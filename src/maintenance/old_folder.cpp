// The old program's table files into a new database: each table as it was, so that the
// version change then brings it up to date like any older folder.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include "foundation/core/folder_use.h"
#include "foundation/engine/database.h"
#include "foundation/engine/paradox_table.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "maintenance/maintenance.h"

namespace {

using Paradox::FieldType;

// Thrown by ConvertTable for any table it cannot bring over, carrying the text shown to the
// operator. ConvertOldTables catches only this type, so engine SqlErrors are rewritten into it
// before they leave ConvertTable.
struct Failure {
    QString message;
};

// The column as the new table declares it; empty for a type the program has no column for.
QString Declaration(const Paradox::Field& f)
{
    switch (f.type) {
    case FieldType::Alpha:
        return QStringLiteral("CHAR(%1)").arg(f.length);
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Time:
        return QStringLiteral("TIME");
    case FieldType::Short:
        return QStringLiteral("SMALLINT");
    case FieldType::Long:
        return QStringLiteral("INT");
    case FieldType::AutoInc:
        return QStringLiteral("AUTOINC");
    case FieldType::Number:
    case FieldType::Bcd:
        return QStringLiteral("FLOAT");
    case FieldType::Currency:
        return QStringLiteral("MONEY");
    case FieldType::Logical:
        return QStringLiteral("BOOLEAN");
    // A time stamp keeps its milliseconds as text; memos are texts of any length.
    case FieldType::Timestamp:
        // Twenty-three characters is the length of the "yyyy-MM-dd HH:mm:ss.zzz" text that Insert
        // binds for a date-time.
        return QStringLiteral("CHAR(23)");
    case FieldType::Memo:
    case FieldType::FormattedMemo:
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
    case FieldType::Bytes:
        return QStringLiteral("BLOB");
    }
    // Reached only for a type value that no case names; ConvertTable treats the empty result as a
    // field it cannot convert.
    return QString();
}

// Table and column names are placed in the CREATE TABLE and INSERT text as they stand. Only a
// letter or underscore followed by up to 63 letters, digits or underscores passes, and names
// starting with mz_ or sqlite in any case are refused. For example, "ugyfel" passes, but "2tabla",
// "név" and "SQLITE_x" do not.
bool IsName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return re.match(name).hasMatch() && !name.startsWith(QLatin1String("mz_"), Qt::CaseInsensitive) &&
           !name.startsWith(QLatin1String("sqlite"), Qt::CaseInsensitive);
}

// One prepared INSERT is reused for every row of a table, and it also counts the times whose
// milliseconds it dropped. Copying is deleted because the destructor finalizes the statement.
class Insert {
public:
    Insert(sqlite3* db, const QString& sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)), sql);
        m_db = db;
    }
    ~Insert() { sqlite3_finalize(m_stmt); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    void run(const QVariantList& values)
    {
        // The reset lets the statement, finished by the previous row, step again. Values bind to
        // parameters 1 upward, in field order.
        sqlite3_reset(m_stmt);
        for (int i = 0; i < values.size(); ++i)
            bind(i + 1, values[i]);
        // Any result but SQLITE_DONE, such as a repeated primary key, becomes an SqlError, which
        // ConvertTable rewrites into a Failure naming the file.
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            throw SqlError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

private:
    void text(int index, const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    // The values in the forms the program's columns hold.
    void bind(int index, const QVariant& v)
    {
        // An invalid or null variant becomes SQL NULL whatever the column's type.
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(m_stmt, index);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::QString:
            text(index, v.toString());
            return;
        case QMetaType::QDate:
            text(index, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
            return;
        case QMetaType::QTime: {
            // A time column holds whole seconds; the old tables' milliseconds are counted.
            const QTime t = v.toTime();
            // For example, 12:30:05.250 is written as "12:30:05" and the count rises by 1, while
            // 12:30:05.000 is not counted.
            if (t.msec())
                ++m_cutMilliseconds;
            text(index, t.toString(QStringLiteral("HH:mm:ss")));
            return;
        }
        case QMetaType::QDateTime:
            text(index, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            return;
        case QMetaType::Bool:
            sqlite3_bind_int(m_stmt, index, v.toBool() ? 1 : 0);
            return;
        case QMetaType::Int:
            sqlite3_bind_int64(m_stmt, index, v.toLongLong());
            return;
        case QMetaType::Double:
            sqlite3_bind_double(m_stmt, index, v.toDouble());
            return;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            return;
        }
        // Any other variant type is stored as its toString() text.
        default:
            text(index, v.toString());
        }
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;

public:
    // It is public so that ConvertTable can copy the count into its result once every row is in.
    int m_cutMilliseconds = 0;
};

// Creates one table from one old file and copies its rows in one transaction. "UGYFEL.DB" becomes
// the table "ugyfel", while the report keeps "UGYFEL.DB".
ConvertedTable ConvertTable(const QString& path, const QSqlDatabase& db)
{
    const QString file = QFileInfo(path).fileName();
    const QString table = QFileInfo(path).completeBaseName().toLower();
    Paradox::Reader reader;
    if (!reader.Open(path))
        throw Failure{reader.error()};
    if (!IsName(table))
        throw Failure{QStringLiteral("A(z) %1 tábla neve nem használható táblanévként.").arg(file)};

    QStringList defs, names, marks;
    QStringList key;
    const QList<Paradox::Field>& fields = reader.fields();
    bool hasAutoInc = false;
    // The first keyFieldCount() fields form the primary key, in field order, and each field gets
    // one "?" parameter.
    for (int i = 0; i < fields.size(); ++i) {
        const Paradox::Field& f = fields[i];
        const QString declaration = Declaration(f);
        if (!IsName(f.name) || declaration.isEmpty())
            throw Failure{QStringLiteral("A(z) %1 tábla %2 mezője (%3) ismeretlen, nem alakítható át.")
                              .arg(file, f.name, Paradox::TypeName(f.type))};
        // SQL column names match without regard to case, so "Nev" after "NEV" counts as a repeat.
        if (names.contains(f.name, Qt::CaseInsensitive))
            throw Failure{QStringLiteral("A(z) %1 táblában kétszer szerepel a(z) %2 mező.").arg(file, f.name)};
        defs << QStringLiteral(" %1 %2,").arg(f.name, declaration);
        names << f.name;
        marks << QStringLiteral("?");
        if (i < reader.keyFieldCount())
            key << f.name;
        hasAutoInc = hasAutoInc || f.type == FieldType::AutoInc;
    }
    // A table without a key stays without one: its rows may repeat.
    QString body = defs.join(QLatin1Char('\n'));
    // Each definition ends in a comma: with no key the last one is cut, and with a key the PRIMARY
    // KEY clause follows it. For example, kod CHAR(10) and db INT with one key field give " kod
    // CHAR(10),\n db INT,\nPRIMARY KEY (kod)".
    if (key.isEmpty())
        body.chop(1);
    else
        body += QStringLiteral("\nPRIMARY KEY (%1)").arg(key.join(QLatin1Char(',')));

    ConvertedTable out;
    out.table = file;
    try {
        Transaction tr(db);
        ExecStatement(db, QStringLiteral("CREATE TABLE %1(\n%2);").arg(table, body));
        {
            // The enclosing block finalizes this statement before the count query runs and the
            // transaction commits.
            Insert insert(EngineHandle(db),
                          QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)")
                              .arg(table, names.join(QStringLiteral("\",\"")), marks.join(QLatin1Char(','))));
            QVariantList row;
            while (reader.Next(row)) {
                insert.run(row);
                ++out.read;
            }
            out.cutMilliseconds = insert.m_cutMilliseconds;
        }
        // Next() returns false both at the end and on a read error, and a non-empty error tells
        // them apart. This Failure passes the SqlError handler and leaves the transaction
        // uncommitted.
        if (!reader.error().isEmpty())
            throw Failure{reader.error()};
        if (hasAutoInc && reader.nextAutoInc() > 0) {
            // The next number continues where the old program would have gone on.
            sqlite3* h = EngineHandle(db);
            sqlite3_stmt* st = nullptr;
            // max keeps a counter that is already further on. With the counter at 57 and
            // nextAutoInc() at 60 it becomes 60; with nextAutoInc() at 40 it stays 57. Only an
            // existing sqlite_sequence row is changed.
            if (sqlite3_prepare_v2(h, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE lower(name) = ?2", -1, &st,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(st, 1, reader.nextAutoInc());
                const QByteArray name = table.toUtf8();
                sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                sqlite3_step(st);
            }
            sqlite3_finalize(st);
        }
        Query count(db);
        count.setSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        count.open();
        out.written = count.value(0, 0).toInt();
        tr.commit();
    } catch (const SqlError& e) {
        throw Failure{QStringLiteral("A(z) %1 tábla nem írható át: %2").arg(file, e.message())};
    }
    // This is checked after the commit: 120 rows read and 118 written stops the conversion with
    // both numbers.
    if (out.written != out.read)
        throw Failure{
            QStringLiteral("A(z) %1 táblából %2 sort olvasott a program, de %3 sort írt.").arg(file).arg(out.read).arg(out.written)};
    return out;
}

}  // namespace

// Writes one line per table as "file: read / written", adding the count of shortened times when
// there were any, with lines joined by CRLF.
QString Conversion::summary() const
{
    QStringList lines{QStringLiteral("A régi táblák átalakítása kész (olvasott / írt sorok):")};
    for (const ConvertedTable& t : tables)
        lines << QStringLiteral("%1: %2 / %3").arg(t.table).arg(t.read).arg(t.written) +
                     (t.cutMilliseconds ? QStringLiteral(" (%1 időpont másodpercre kerekítve)").arg(t.cutMilliseconds)
                                        : QString());
    return lines.join(QStringLiteral("\r\n"));
}

// Stops at the first Failure, with error set and tables holding only the tables converted before
// it. Progress advances once per finished table.
Conversion ConvertOldTables(const QString& oldFolder, const QSqlDatabase& db, MaintenanceObserver& observer)
{
    Conversion out;
    const QStringList files = OldTableFiles(oldFolder);
    observer.progress(0, int(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        observer.status(QStringLiteral("Átalakítás: ") + files[i]);
        try {
            out.tables << ConvertTable(QDir(oldFolder).filePath(files[i]), db);
        } catch (const Failure& f) {
            out.error = f.message;
            return out;
        }
        observer.progress(i + 1, int(files.size()));
    }
    return out;
}
