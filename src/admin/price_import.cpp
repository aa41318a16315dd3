/*
 * Reads the sibling program's active price items either from its database through a named
 * connection of their own or from a Paradox table file, and rewrites cikkszam from that list in
 * one transaction. Reading and replacing are separate calls, so the whole source is in memory
 * before any row is deleted. Failures come out as SqlError.
 */
#include "admin/price_import.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "foundation/core/helpers.h"
#include "foundation/engine/database.h"
#include "foundation/engine/paradox_table.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

namespace {

// The name of the separate connection opened on the sibling's folder and closed again by
// ReadFromDatabase.
const char* const kSarokConnection = "Sarok";

std::vector<SarokItem> ReadFromDatabase(const QString& folder)
{
    // Declared before db and q, so it runs after both are destroyed. It closes the named
    // connection on a normal return and also when opening or the query throws.
    struct Closer {
        ~Closer() { CloseEngine(QString::fromLatin1(kSarokConnection)); }
    } closer;
    const QSqlDatabase db = OpenEngine(folder, QString::fromLatin1(kSarokConnection), false);
    Query q(db);
    q.setSql(
        QStringLiteral("SELECT\n"
                       " cikkszam AS cikkszam,\n"
                       " cikkszam_nev AS cikkszam_nev,\n"
                       " kategoria AS tipus,\n"
                       " ar,\n"
                       " cikkazon,\n"
                       " 'I' AS vankedv\n"
                       "FROM cikkszam\n"
                       "WHERE torolve='N';"));
    q.open();
    std::vector<SarokItem> items;
    items.reserve(size_t(q.rowCount()));
    // Positions 0 to 4 follow the SELECT list, and the constant vankedv column is not read.
    for (int r = 0; r < q.rowCount(); ++r)
        items.push_back(
            {FieldText(q.value(r, 0)), FieldText(q.value(r, 1)), FieldText(q.value(r, 2)), q.value(r, 3), q.value(r, 4)});
    return items;
}

std::vector<SarokItem> ReadFromTableFile(const QString& path)
{
    Paradox::Reader reader;
    if (!reader.Open(path))
        throw SqlError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reader.error()));
    // Finds a column by name regardless of case. A missing column throws with its name, before any
    // row is read.
    const auto field = [&](const char* name) {
        for (int i = 0; i < reader.fields().size(); ++i)
            if (reader.fields()[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return i;
        throw SqlError(QStringLiteral("%1: nincs ilyen mező: %2").arg(QDir::toNativeSeparators(path), QLatin1String(name)));
    };
    const int code = field("cikkszam"), name = field("cikkszam_nev"), category = field("kategoria"), price = field("ar"),
              recipe = field("cikkazon"), deleted = field("torolve");
    std::vector<SarokItem> items;
    QVariantList values;
    while (reader.Next(values)) {
        // A row whose torolve is anything but "N", including empty or NULL, is left out.
        if (FieldText(values[deleted]) != QLatin1String("N"))
            continue;
        items.push_back(
            {FieldText(values[code]), FieldText(values[name]), FieldText(values[category]), values[price], values[recipe]});
    }
    // Next also returns false on a read error, so the reader's error text separates a damaged file
    // from the end of the table.
    if (!reader.error().isEmpty())
        throw SqlError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reader.error()));
    return items;
}

// NULL or text that does not parse as a number becomes NULL. Otherwise llround rounds half away
// from zero: 1234.5 gives 1235 and -0.5 gives -1.
QVariant WholeForints(const QVariant& price)
{
    if (!price.isValid() || price.isNull())
        return {};
    bool ok = false;
    const double value = price.toDouble(&ok);
    return ok ? QVariant(qlonglong(std::llround(value))) : QVariant();
}

}  // namespace

// A blank folder is rejected before QDir sees it, since an empty QDir path means the current
// directory. The database file takes precedence, and the table file is matched case-insensitively,
// so CIKKSZAM.db is found too.
std::vector<SarokItem> ReadSarokPriceList(const QString& folder)
{
    const QDir dir(folder);
    if (folder.trimmed().isEmpty() || !dir.exists())
        throw SqlError(QStringLiteral("Nem létező Sarok adatbázis mappa: %1").arg(QDir::toNativeSeparators(folder)));
    if (QFileInfo::exists(dir.filePath(QString::fromLatin1(kDatabaseFileName))))
        return ReadFromDatabase(folder);
    for (const QString& file : dir.entryList(QDir::Files))
        if (file.compare(QLatin1String("cikkszam.db"), Qt::CaseInsensitive) == 0)
            return ReadFromTableFile(dir.filePath(file));
    throw SqlError(
        QStringLiteral("A Sarok mappában nincs árlista (morzsa.db vagy cikkszam.DB): %1").arg(QDir::toNativeSeparators(folder)));
}

PriceImportOutcome ReplacePriceList(const QSqlDatabase& db, const std::vector<SarokItem>& items)
{
    PriceImportOutcome outcome;
    Transaction transaction(db);
    ExecStatement(db, QStringLiteral("DELETE FROM cikkszam"));
    Query insert(db);
    insert.setSql(
        QStringLiteral("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,vankedv,cikkazon)\n"
                       "VALUES (:cikkszam,:nev,:tipus,:ar,'I',:cikkazon);"));
    for (const SarokItem& item : items) {
        insert.bind(QStringLiteral("cikkszam"), item.cikkszam);
        insert.bind(QStringLiteral("nev"), item.cikkszam_nev);
        insert.bind(QStringLiteral("tipus"), item.tipus);
        insert.bind(QStringLiteral("ar"), WholeForints(item.ar));
        // A NULL cikkazon stays NULL instead of becoming a number through FieldInt.
        insert.bind(QStringLiteral("cikkazon"), item.cikkazon.isNull() ? QVariant() : QVariant(FieldInt(item.cikkazon)));
        try {
            insert.exec();
            ++outcome.imported;
        } catch (const SqlError&) {
            // A row that cannot be saved is skipped, unless the engine gave the whole
            // transaction up with it.
            sqlite3* h = EngineHandle(db);
            if (!h || sqlite3_get_autocommit(h))
                throw;
            ++outcome.skipped;
        }
    }
    // Commit comes only after every item was tried; an exception before it leaves the transaction
    // uncommitted.
    transaction.commit();
    return outcome;
}

// The skipped line is added only when at least one row was skipped.
QString PriceImportMessage(const PriceImportOutcome& outcome)
{
    QString text = QStringLiteral("Árlista áttöltés kész.\r\nÁttöltött tételek: %1").arg(outcome.imported);
    if (outcome.skipped > 0)
        text += QStringLiteral("\r\nKihagyott tételek (ismétlődő cikkszám): %1").arg(outcome.skipped);
    return text;
}
