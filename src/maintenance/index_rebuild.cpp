// "Karbantartás": every index of the tables built anew from their rows, then the file
// checked and tidied.
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>

#include "foundation/core/schema.h"
#include "foundation/engine/catalog.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "maintenance/maintenance.h"

namespace {

void Raw(const QSqlDatabase& db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(EngineHandle(db), sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        throw SqlError(text, sql);
    }
}

void RebuildTable(const QSqlDatabase& db, const QString& table)
{
    const SchemaTable* schema = FindSchemaTable(table);
    Transaction tr(db);
    // Its own indexes go, whatever their names; the primary key's is rebuilt in place.
    QStringList names;
    {
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL AND "
                           "lower(tbl_name)=lower(?)"));
        q.addBindValue(table);
        if (!q.exec())
            throw SqlError(q.lastError().text());
        while (q.next())
            names << q.value(0).toString();
    }
    if (!Catalog::TableExists(db, table))
        throw SqlError(QStringLiteral("no such table: %1").arg(table));
    for (const QString& name : names)
        Raw(db, QStringLiteral("DROP INDEX \"%1\"").arg(QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""))));
    Catalog::Reindex(db, table);
    for (const SchemaIndex& ix : schema->indexes)
        ExecStatement(db, CreateIndexStatement(*schema, ix));
    // The program's speed indexes: without one it is only slower (an older table may lack
    // a column one covers), so a failure here is no failure of the table.
    try {
        CreateSearchIndexesOf(db, table);
    } catch (const SqlError&) {
    }
    tr.commit();
}

}  // namespace

QStringList IndexRebuildTables()
{
    return {QStringLiteral("beallit"),     QStringLiteral("cikkgyujto"),   QStringLiteral("futar"),
            QStringLiteral("futarszamol"), QStringLiteral("gyujto"),       QStringLiteral("cikkszam"),
            QStringLiteral("kassza"),      QStringLiteral("kasszatip"),    QStringLiteral("kategoria"),
            QStringLiteral("mozgas"),      QStringLiteral("mozgas_sorok"), QStringLiteral("mert"),
            QStringLiteral("pwd"),         QStringLiteral("rendeles"),     QStringLiteral("rendeles_sor"),
            QStringLiteral("tulajdonos"),  QStringLiteral("ugyfel")};
}

MaintenanceOutcome RebuildIndexes(const QSqlDatabase& db, MaintenanceObserver& observer)
{
    MaintenanceOutcome out;
    const QStringList tables = IndexRebuildTables();
    observer.progress(0, kIndexRebuildSteps);
    for (int i = 0; i < tables.size(); ++i) {
        const QString file = tables[i] + QStringLiteral(".DB");
        observer.status(QStringLiteral("Index készítés: ") + file);
        try {
            RebuildTable(db, tables[i]);
        } catch (const SqlError& e) {
            observer.error(QStringLiteral("Ismeretlen hiba: ") + file + QStringLiteral("\r\n") + e.message());
        }
        observer.progress(i + 1, kIndexRebuildSteps);
    }

    observer.status(QStringLiteral("Adatbázis ellenőrzése"));
    try {
        // A damaged file is named with the engine's words and not touched further: tidying
        // it could lose what is still readable.
        const QStringList problems = Catalog::IntegrityProblems(db, 20);
        if (!problems.isEmpty()) {
            out.error = QStringLiteral("Az adatbázis fájl sérült, a program nem változtatott rajta tovább:\r\n") +
                        problems.join(QStringLiteral("\r\n"));
            return out;
        }
        observer.status(QStringLiteral("Adatbázis optimalizálása"));
        Raw(db, QStringLiteral("REINDEX"));
        Raw(db, QStringLiteral("ANALYZE"));
        Raw(db, QStringLiteral("VACUUM"));
    } catch (const SqlError& e) {
        out.error = e.message();
        return out;
    }
    out.finished = true;
    return out;
}
