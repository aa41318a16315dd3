/*
 * Backs up, dumps and purges the database of a data folder. For the ZIP archive, the engine's
 * backup interface first copies the live database into a temporary file. A second thread checks
 * that copy while libzip packs the folder, using the copy in place of the database file. Only
 * after both succeed is the finished archive renamed over the target. The SQL dump walks every
 * table inside one read transaction and streams CREATE and INSERT text in Windows-1250 to a save
 * file. The purge deletes movements and orders by key, and cash and courier records by date,
 * committing all of it at the end.
 */
#include "admin/backup.h"

#include <sqlite3.h>
#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <future>

#include "foundation/core/codec.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/catalog.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/engine/sqlite_functions.h"

QString DefaultArchiveFolder()
{
    return ConfigFolder() + QStringLiteral("/Archiv");
}

// The day is written as yyyyMMdd digits, so two archives made on the same day share one name, and
// the later one replaces the earlier at the final rename in ArchiveDataFolder.
QString ProposedArchiveName(const QString& archiveFolder, const QDate& day)
{
    return archiveFolder + QLatin1Char('/') + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".zip");
}

// The name is precise to the second: two dumps made within the same second get the same name.
QString ProposedDumpName(const QDateTime& now)
{
    return QStringLiteral("SQL") + now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".sql");
}

// ---- ZIP archive ---------------------------------------------------------------------------

namespace {

// A connection name used only by the snapshot; SnapshotDatabase opens it and its Closer closes it
// again.
const char* const kSnapshotConnection = "MorzsaArchiv";

// The engine's side files of the database (WAL, shared-memory index, rollback journal) are left
// out of the archive; the snapshot stands in for the database together with them.
bool IsJournalOf(const QString& file, const QString& database)
{
    return file == database + QStringLiteral("-wal") || file == database + QStringLiteral("-shm") ||
           file == database + QStringLiteral("-journal");
}

// The database of the folder copied page by page into `target` inside one read
// transaction: other desks go on writing, the copy is the state the transaction saw.
void SnapshotDatabase(const QString& folder, const QString& target, const ProgressFn& progress)
{
    // The closer runs on every exit from the function, including a throw, so the snapshot
    // connection never outlives the call.
    struct Closer {
        ~Closer() { CloseEngine(QString::fromLatin1(kSnapshotConnection)); }
    } closer;
    const QSqlDatabase db = OpenEngine(folder, QString::fromLatin1(kSnapshotConnection), false);
    sqlite3* source = EngineHandle(db);
    sqlite3* copy = nullptr;
    // Even when the open fails, SQLite usually hands back a handle carrying the error, so the
    // message is read from it before it is closed.
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(copy));
        sqlite3_close(copy);
        throw SqlError(message);
    }
    // The SELECT after BEGIN is what actually starts the read: a deferred BEGIN takes no snapshot
    // until the first read. The page copy below therefore sees one state while other connections
    // keep writing.
    sqlite3_exec(source, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    int rc = backup ? SQLITE_OK : sqlite3_errcode(copy);
    // A busy or locked step is retried after 50 ms. Any other code ends the loop, including
    // SQLITE_DONE once the last page is copied.
    while (backup && (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)) {
        rc = sqlite3_backup_step(backup, 4096);
        // The copy fills the first 30% of the progress: with 1000 pages and 250 remaining it
        // reports 0.3 × 0.75 = 0.225. The page count is known only after a step, hence the test
        // for zero.
        if (progress && sqlite3_backup_pagecount(backup) > 0)
            progress(0.3 * (1.0 - double(sqlite3_backup_remaining(backup)) / sqlite3_backup_pagecount(backup)));
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            QThread::msleep(50);
    }
    if (backup)
        sqlite3_backup_finish(backup);
    // The message is read before the copy handle is closed, but it is thrown only when the loop
    // ended on something other than SQLITE_DONE.
    const QString message = QString::fromUtf8(sqlite3_errmsg(copy));
    // The read transaction on the source is ended whether the copy succeeded or not.
    sqlite3_exec(source, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(copy);
    if (rc != SQLITE_DONE)
        throw SqlError(message);
}

// The problems the engine's full check finds in the copy, read-only and with the program's
// collations, which its indexes are ordered by. Runs on a thread of its own beside the
// packing, which reads the same file: on a connection of its own that it opens and closes.
QString CheckSnapshot(const QString& file)
{
    // The closer holds h by reference, so it closes whatever sqlite3_open_v2 stored there,
    // including the handle of a failed open.
    sqlite3* h = nullptr;
    struct Closer {
        sqlite3*& h;
        ~Closer() { sqlite3_close(h); }
    } closer{h};
    // RegisterEngineFunctions supplies the collations the indexes are ordered by, so the check can
    // compare index keys; a failure in either step returns the engine's message.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        RegisterEngineFunctions(h) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_stmt* st = nullptr;
    QStringList problems;
    // The argument caps the number of findings at 10.
    int rc = sqlite3_prepare_v2(h, "PRAGMA integrity_check(10)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        // A row may hold several findings, one a line, under a "*** in database main ***" head.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!line.startsWith(QLatin1String("*** ")))
                    problems << line;
        }
    }
    if (rc != SQLITE_DONE) {
        // Damage the check stumbles over is its finding too; anything else means it did not run.
        const int code = sqlite3_errcode(h) & 0xFF;
        const QString message = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
        if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB)
            return message;
        problems << message;
    }
    sqlite3_finalize(st);
    // A sound database gives exactly one row, "ok". Anything else, even an empty list, is reported
    // as damage.
    if (problems == QStringList(QStringLiteral("ok")))
        return QString();
    return QStringLiteral("Az adatbázis sérült, nem archiválható:\r\n") + problems.join(QStringLiteral("\r\n"));
}

// Carries the caller's progress function through libzip's void* callback state.
struct ZipProgress {
    const ProgressFn* progress;
};

// Packing fills the remaining 70% of the progress: done = 0.5 reports 0.3 + 0.35 = 0.65.
void OnZipProgress(zip_t*, double done, void* state)
{
    const auto* p = static_cast<ZipProgress*>(state);
    if (p->progress && *p->progress)
        (*p->progress)(0.3 + 0.7 * done);
}

}  // namespace

// Returns an empty string on success and a message otherwise. The steps run in order: snapshot,
// start the check, add the files, close the zip, wait for the check, rename. A failure at any step
// leaves the target as it was.
QString ArchiveDataFolder(const QString& folder, const QString& zipPath, const ProgressFn& progress)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return QStringLiteral("Nem létező adatbázis mappa: %1").arg(QDir::toNativeSeparators(folder));
    const QString databaseName = QString::fromLatin1(kDatabaseFileName);
    // Hidden and system files are included as well, sorted by name.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The target is made absolute so it can be compared with the folder's entries: an archive
    // written into the data folder is never packed into itself.
    const QString target = QFileInfo(zipPath).absoluteFilePath();
    // The archive is written under this name and takes the target's only when it is complete
    // and the snapshot in it passed the check.
    const QString partial = target + QStringLiteral(".resz");

    // The temporary folder and the snapshot in it are removed when the function returns, by
    // whatever path.
    QTemporaryDir snapshotDir;
    QString snapshot;
    try {
        // A folder without a database file is still archived, with no snapshot and no check.
        if (QFileInfo::exists(dir.filePath(databaseName))) {
            if (!snapshotDir.isValid())
                return QStringLiteral("Nem hozható létre ideiglenes mappa: %1").arg(snapshotDir.errorString());
            snapshot = snapshotDir.filePath(databaseName);
            SnapshotDatabase(folder, snapshot, progress);
        }
    } catch (const SqlError& e) {
        return e.message();
    }
    // The check reads the snapshot while it is packed: both only read it. Waited for before
    // the snapshot goes.
    std::future<QString> checked;
    // The future is declared after snapshotDir. On every return, its destructor therefore waits
    // for the check before the folder holding the snapshot is removed.
    if (!snapshot.isEmpty())
        checked = std::async(std::launch::async, CheckSnapshot, snapshot);
    // An empty result means either that no check ran or that it passed.
    const auto checkResult = [&checked] { return checked.valid() ? checked.get() : QString(); };

    int code = 0;
    // ZIP_TRUNCATE starts a leftover partial file over from empty.
    zip_t* zip = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        // zip_open reports only a code; the error structure turns it into text.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString message = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return message;
    }
    const auto fail = [zip](const QString& message) {
        zip_discard(zip);  // nothing is written
        return message;
    };
    int added = 0;
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        // Skipped: the target, the partial archive, and the database's side files.
        if (file.absoluteFilePath() == target || file.absoluteFilePath() == partial || IsJournalOf(name, databaseName))
            continue;
        // For the database file, the snapshot is packed in place of the live file, under the live
        // file's name.
        const QString source = name == databaseName && !snapshot.isEmpty() ? snapshot : file.absoluteFilePath();
        // Start 0 and length 0 take the whole file.
        zip_source_t* data = zip_source_file(zip, QFile::encodeName(source).constData(), 0, 0);
        if (!data)
            return fail(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(zip))));
        // ZIP_FL_ENC_UTF_8 marks the entry names as UTF-8, so accented names keep their
        // characters.
        const zip_int64_t index = zip_file_add(zip, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A source that zip_file_add did not take still belongs to the caller, so it is freed
            // here.
            zip_source_free(data);
            return fail(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(zip))));
        }
        if (zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) < 0)
            return fail(QString::fromUtf8(zip_strerror(zip)));
        ++added;
    }
    // A folder with nothing to pack (empty, or holding only skipped files) is an error rather than
    // an empty archive.
    if (added == 0)
        return fail(QStringLiteral("A mappában nincs archiválható állomány: %1").arg(QDir::toNativeSeparators(folder)));
    // The state lives on the stack until zip_close returns, which is when libzip reports its
    // progress.
    ZipProgress state{&progress};
    zip_register_progress_callback_with_state(zip, 0.01, OnZipProgress, nullptr, &state);
    // libzip writes into a temporary file beside its name and renames it only when the
    // archive is complete.
    if (zip_close(zip) < 0)
        return fail(QString::fromUtf8(zip_strerror(zip)));
    // The check is awaited only after packing, so the two run side by side.
    const QString problems = checkResult();
    if (!problems.isEmpty()) {
        // A damaged snapshot leaves no archive behind: the partial file is removed, and any older
        // archive under the target name stays.
        QFile::remove(partial);
        return problems;
    }
    // Takes the place of an older archive of the name in one step.
    std::error_code renamed;
    std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(target).toStdString(), renamed);
    // The error_code overload reports a failed rename instead of throwing.
    if (renamed) {
        QFile::remove(partial);
        return QString::fromStdString(renamed.message());
    }
    return QString();
}

// ---- SQL dump ------------------------------------------------------------------------------

namespace {

// CHAR carries its width, so width 30 gives " CHAR(30)"; every other type is written by its name
// after a space.
QString TypeText(const ColumnInfo& c)
{
    if (c.type == QLatin1String("CHAR"))
        return QStringLiteral(" CHAR(%1)").arg(c.width);
    if (c.type == QLatin1String("BLOB"))
        return QStringLiteral(" BLOB");
    return QLatin1Char(' ') + c.type;
}

// Doubles each single quote: it's gives 'it''s'.
QString Quoted(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// Doubles each double quote: a"b gives "a""b".
QString QuoteName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Reads with the byte count, so the exact length is kept even past an embedded NUL.
QString ColumnText(sqlite3_stmt* st, int i)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(st, i));
}

// The value of a column as the dump writes it, after the column's declared type.
QString ValueText(sqlite3_stmt* st, int i, const ColumnInfo& c)
{
    // Numbers stored as text have their decimal comma turned into a point: "12,5" is written as
    // 12.5. A DATE stored as yyyy-MM-dd is written as 'MM/dd/yyyy'; one that does not parse is
    // quoted as stored.
    const int storage = sqlite3_column_type(st, i);
    const QString& t = c.type;
    if (t == QLatin1String("CHAR"))
        return Quoted(ColumnText(st, i));
    if (t == QLatin1String("INT") || t == QLatin1String("SMALLINT") || t == QLatin1String("AUTOINC"))
        return storage == SQLITE_INTEGER ? QString::number(sqlite3_column_int64(st, i))
                                         : ColumnText(st, i).replace(QLatin1Char(','), QLatin1Char('.'));
    if (t == QLatin1String("FLOAT") || t == QLatin1String("MONEY"))
        return storage == SQLITE_TEXT ? ColumnText(st, i).replace(QLatin1Char(','), QLatin1Char('.'))
                                      : SqlFloat(sqlite3_column_double(st, i));
    if (t == QLatin1String("BOOLEAN")) {
        if (storage == SQLITE_TEXT) {
            const QString s = ColumnText(st, i);
            // Text counts as True for "true" in any case, "T" or "1"; any other text is False.
            return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("T") ||
                           s == QLatin1String("1")
                       ? QStringLiteral("True")
                       : QStringLiteral("False");
        }
        return sqlite3_column_int64(st, i) != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (t == QLatin1String("DATE")) {
        const QDate d = QDate::fromString(ColumnText(st, i).left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? Quoted(d.toString(QStringLiteral("MM/dd/yyyy"))) : Quoted(ColumnText(st, i));
    }
    if (t == QLatin1String("TIME"))
        return Quoted(ColumnText(st, i));
    return ColumnText(st, i).replace(QLatin1Char(','), QLatin1Char('.'));
}

// The text in the program's code page, with a short way for the plain ASCII of most of a
// dump.
void AppendWin1250(QByteArray& out, const QString& text)
{
    // A surrogate pair is looked up as one code point and gives one byte. Characters that
    // Win1250Byte has no byte for become '?'.
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    // At most one byte per UTF-16 unit, so this reservation is enough.
    out.reserve(out.size() + n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        char32_t ch = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && p[i + 1].isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(u, p[i + 1].unicode());
            ++i;
        }
        const int b = Win1250Byte(ch);
        out.append(b < 0 ? '?' : char(b));
    }
}

// Prepares in the constructor and finalizes in the destructor. A failed prepare throws with the
// engine's message.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(m_stmt);
            throw SqlError(message);
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Appends the table's text to `out`; `flush` is called now and then with what has grown.
void AppendTable(const QSqlDatabase& db, const QString& table, QString& out, const std::function<void()>& flush)
{
    // The table's text is its CREATE TABLE, its named secondary indexes, then one INSERT per row,
    // in key order when there is a primary key. Columns holding NULL are left out of both lists of
    // that row.
    const QString crlf = QStringLiteral("\r\n");
    const std::vector<ColumnInfo> columns = Catalog::Columns(db, table);
    const std::vector<IndexInfo> indexes = Catalog::Indexes(db, table);
    // A primary key is recognised only as the first index that Catalog::Indexes returns.
    const bool primaryFirst = !indexes.empty() && indexes.front().primary;

    out += QStringLiteral("CREATE TABLE ") + table.toLower() + QLatin1Char('(') + crlf;
    for (size_t i = 0; i < columns.size(); ++i) {
        out += QLatin1Char(' ') + columns[i].name.toLower() + TypeText(columns[i]);
        // The last column gets a comma only when a PRIMARY KEY line follows it.
        if (i + 1 < columns.size() || primaryFirst)
            out += QLatin1Char(',');
        out += crlf;
    }
    if (primaryFirst)
        out += QStringLiteral("PRIMARY KEY (") + indexes.front().columns.join(QLatin1Char(',')).toLower() +
               QStringLiteral("));") + crlf;
    else
        out += QStringLiteral(");") + crlf;
    for (const IndexInfo& index : indexes)
        if (!index.primary && !index.name.isEmpty())
            out += QStringLiteral("CREATE INDEX ") + index.name + QStringLiteral(" ON ") + table + QStringLiteral(" (") +
                   index.columns.join(QLatin1Char(',')).toLower() + QStringLiteral(");") + crlf;

    QStringList select;
    for (const ColumnInfo& c : columns)
        select << QuoteName(c.name);
    // Column and table names are quoted here, because the SELECT runs against the engine.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QLatin1Char(',')), QuoteName(table));
    if (primaryFirst) {
        QStringList key;
        for (const QString& k : indexes.front().columns)
            key << QuoteName(k);
        sql += QStringLiteral(" ORDER BY ") + key.join(QLatin1Char(','));
    }
    // The statement runs on db's own connection, so it sees whatever transaction the caller holds
    // there.
    Statement st(EngineHandle(db), sql);
    QStringList lowerNames;
    for (const ColumnInfo& c : columns)
        lowerNames << c.name.toLower();
    const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (");
    QString values;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        out += insert;
        values = QStringLiteral("VALUES (");
        bool any = false;
        for (int i = 0; i < int(columns.size()); ++i) {
            if (sqlite3_column_type(st.get(), i) == SQLITE_NULL)
                continue;
            if (any) {
                out += QLatin1Char(',');
                values += QLatin1Char(',');
            }
            any = true;
            out += lowerNames[i];
            values += ValueText(st.get(), i, columns[size_t(i)]);
        }
        // A row whose columns are all NULL gives "INSERT INTO t ()" followed by "VALUES ();".
        out += QLatin1Char(')') + crlf + values + QStringLiteral(");") + crlf;
        // Past 1<<20 (1 048 576) characters, the caller's flush writes out and empties the buffer.
        // TableDumpText passes no flush, so it keeps the whole table in memory.
        if (flush && out.size() > (1 << 20))
            flush();
    }
    if (rc != SQLITE_DONE)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(EngineHandle(db))));
}

}  // namespace

// The whole table's text as one string, with no writing and no progress.
QString TableDumpText(const QSqlDatabase& db, const QString& table)
{
    QString out;
    AppendTable(db, table, out, {});
    return out;
}

void WriteSqlDump(const QSqlDatabase& db, const QString& fileName, const ProgressFn& progress)
{
    if (!EngineHandle(db))
        throw SqlError(QStringLiteral("Az adatbázis nincs megnyitva."));
    // QSaveFile writes to a temporary file and replaces fileName only at commit, so a dump that
    // throws leaves any older file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw SqlError(
            QStringLiteral("A fájl nem írható: %1\r\n%2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    QString chunk;
    QByteArray bytes;
    // Converts and writes whatever chunk holds, then empties it. progress(-1) tells the caller
    // that work goes on without a known fraction.
    const auto flush = [&] {
        bytes.clear();
        AppendWin1250(bytes, chunk);
        if (file.write(bytes) != bytes.size())
            throw SqlError(
                QStringLiteral("A fájl nem írható: %1\r\n%2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
        chunk.clear();
        if (progress)
            progress(-1);  // still going
    };
    {
        // One read transaction: the dump is one state of the database.
        Transaction reading(db, Transaction::Deferred);
        // The table list is read inside the transaction, so the list and the rows come from the
        // same state.
        const QStringList tables = Catalog::Tables(db);
        for (int i = 0; i < tables.size(); ++i) {
            AppendTable(db, tables[i], chunk, flush);
            // A flush after each table lets the progress count whole tables: after table 3 of 12
            // it reports 0.25.
            flush();
            if (progress)
                progress(double(i + 1) / tables.size());
        }
        reading.commit();
    }
    if (!file.commit())
        throw SqlError(
            QStringLiteral("A fájl nem írható: %1\r\n%2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

// ---- Purge ---------------------------------------------------------------------------------

namespace {
// Binds :d and :m only when the text names them, and returns the number of rows affected.
int Exec(const QSqlDatabase& db, const QString& sql, const QDate& cut, qlonglong key)
{
    Query q(db);
    q.setSql(sql);
    if (sql.contains(QLatin1String(":d")))
        q.bind(QStringLiteral("d"), cut);
    if (sql.contains(QLatin1String(":m")))
        q.bind(QStringLiteral("m"), key);
    q.exec();
    return q.numRowsAffected();
}

qlonglong MaxBefore(const QSqlDatabase& db, const QString& sql, const QDate& cut)
{
    Query q(db);
    q.setSql(sql);
    q.bind(QStringLiteral("d"), cut);
    q.open();
    return q.first() ? FieldInt(q.value(0), 0) : 0;  // MAX of nothing is NULL: 0
}
}  // namespace

// Movements and orders are cut by key, not by date. Everything up to the largest key dated before
// the cut goes, together with its lines. If the last movement before the cut has key 500,
// movements 1 to 500 go, even one dated later. With nothing before the cut the maximum is 0, and
// only keys of 0 or less are deleted.
PurgeCounts PurgeOldData(const QSqlDatabase& db, const QDate& cut)
{
    PurgeCounts n;
    // All six deletes are committed together at the end.
    Transaction transaction(db);
    const qlonglong m = MaxBefore(db, QStringLiteral("SELECT MAX(mozgas) FROM mozgas WHERE datum < :d;"), cut);
    n.mozgas = Exec(db, QStringLiteral("DELETE FROM mozgas WHERE mozgas <= :m;"), cut, m);
    n.mozgasSorok = Exec(db, QStringLiteral("DELETE FROM mozgas_sorok WHERE mozgas <= :m;"), cut, m);
    const qlonglong r = MaxBefore(db, QStringLiteral("SELECT MAX(rendeles) FROM rendeles WHERE datum<:d;"), cut);
    n.rendeles = Exec(db, QStringLiteral("DELETE FROM rendeles WHERE rendeles <= :m;"), cut, r);
    n.rendelesSor = Exec(db, QStringLiteral("DELETE FROM rendeles_sor WHERE rendeles <= :m;"), cut, r);
    n.kassza = Exec(db, QStringLiteral("DELETE FROM kassza WHERE datum < :d;"), cut, 0);
    n.futarszamol = Exec(db, QStringLiteral("DELETE FROM futarszamol WHERE datum < :d;"), cut, 0);
    transaction.commit();
    return n;
}
