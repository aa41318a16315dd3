/*
 * Checks the references between a database's tables and reports the result as Hungarian text.
 * CheckDataFolder takes the engine's integrity report, then for each entry of kReferences checks
 * that the needed tables and columns exist, counts the rows whose reference names no row of the
 * target and keeps up to kSamples of their keys. A missing column sends the entry to notChecked
 * and a failing statement to failed, and the loop goes on. FolderCheckReport turns the resulting
 * FolderCheck into lines, listing faults apart from the rows that deletions are expected to leave.
 */
#include "foundation/core/folder_check.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

#include "foundation/engine/catalog.h"
#include "foundation/engine/database.h"
#include "foundation/engine/sql_error.h"

namespace {

// A column that names a row of another table. Rows whose column is NULL (or outside
// `condition`) name nothing.
struct Reference {
    // The table whose rows are checked; column holds the reference, and target and targetColumn
    // are where the named row should be.
    const char* table;
    const char* column;
    const char* target;
    const char* targetColumn;
    const char* key;  // the columns that name the row in the report
    const char* condition;  // besides IS NOT NULL; may be empty
    // The report's wording for the problem.
    const char* what;
    // True lists the rows as faults and counts them in faultKinds; false lists them only in the
    // note.
    bool fault;
};

// Master data with a deleted flag is never removed, orders and stock documents go with
// their lines (and the purge takes both): a row naming a missing one is damage. Items,
// categories, units and cash entry types are deleted for good, so rows naming them are
// expected and only noted.
constexpr Reference kReferences[] = {
    {"rendeles", "ugyfel", "ugyfel", "ugyfel", "rendeles", "", "rendelés, amelynek ügyfele nincs meg", true},
    {"rendeles", "futar", "futar", "futar", "rendeles", "", "rendelés, amelynek futára nincs meg", true},
    {"rendeles", "futarszamol", "futarszamol", "futarszamol", "rendeles", "futarszamol > 0",
     "rendelés, amelynek futárelszámolása nincs meg", true},
    {"rendeles_sor", "rendeles", "rendeles", "rendeles", "rendeles, sor", "", "rendelés sor, amelynek rendelése nincs meg",
     true},
    {"futarszamol", "futar", "futar", "futar", "futarszamol", "", "futárelszámolás, amelynek futára nincs meg", true},
    {"mozgas_sorok", "mozgas", "mozgas", "mozgas", "mozgas, sor", "", "bizonylatsor, amelynek bizonylata nincs meg", true},
    {"mozgas_sorok", "gyujto", "gyujto", "gyujto", "mozgas, sor", "", "bizonylatsor, amelynek nyersanyaga nincs meg", true},
    {"cikkgyujto", "gyujto", "gyujto", "gyujto", "cikkazon, gyujto", "", "receptsor, amelynek nyersanyaga nincs meg", true},
    {"rendeles_sor", "cikkszam", "cikkszam", "cikkszam", "rendeles, sor", "", "rendelés sor törölt cikkel", false},
    {"cikkgyujto", "cikkazon", "cikkszam", "cikkazon", "cikkazon, gyujto", "", "receptsor törölt cikkhez", false},
    {"cikkszam", "gongyoleg", "cikkszam", "cikkszam", "cikkszam", "", "cikk törölt göngyöleggel", false},
    {"gyujto", "kategoria", "kategoria", "kategoria", "gyujto", "kategoria <> 0", "nyersanyag törölt kategóriával", false},
    {"gyujto", "mert", "mert", "mert", "gyujto", "mert <> 0", "nyersanyag törölt mértékegységgel", false},
    {"kassza", "kasszatip", "kasszatip", "kasszatip", "kassza", "", "pénztári tétel törölt tételtípussal", false},
};

// Sample keys kept per reference; the report adds ", ..." when the count is larger.
constexpr int kSamples = 5;

// False when the table is missing; column names are compared case-insensitively.
bool HasColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    if (!Catalog::TableExists(db, table))
        return false;
    const auto columns = Catalog::Columns(db, table);
    return std::any_of(columns.begin(), columns.end(),
                       [&](const ColumnInfo& c) { return c.name.compare(column, Qt::CaseInsensitive) == 0; });
}

// Throws SqlError with the database's own message, or Qt's general error text when that is empty.
void Run(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw SqlError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
}

}  // namespace

// Counts kinds, not rows: any number of dangling rows under one reference count once.
int FolderCheck::faultKinds() const
{
    return int(std::count_if(dangling.begin(), dangling.end(), [](const DanglingRows& d) { return d.fault; }));
}

FolderCheck CheckDataFolder(const QSqlDatabase& db)
{
    FolderCheck check;
    check.file = DatabaseFile(EngineFolder(db));
    check.integrity = Catalog::IntegrityProblems(db);

    QSqlQuery q(db);
    for (const Reference& r : kReferences) {
        const QString table = QString::fromLatin1(r.table);
        const QString column = QString::fromLatin1(r.column);
        const QString target = QString::fromLatin1(r.target);
        const QString targetColumn = QString::fromLatin1(r.targetColumn);
        // A label such as "rendeles.ugyfel -> ugyfel", used in the report and in notChecked and
        // failed.
        const QString reference = QStringLiteral("%1.%2 -> %3").arg(table, column, target);
        // Split on ", " exactly, so "rendeles, sor" gives two key columns.
        const QStringList keys = QString::fromLatin1(r.key).split(QStringLiteral(", "));
        try {
            const bool keysThere =
                std::all_of(keys.begin(), keys.end(), [&](const QString& k) { return HasColumn(db, table, k); });
            // Any missing table or column skips the reference instead of letting its query fail.
            if (!HasColumn(db, table, column) || !HasColumn(db, target, targetColumn) || !keysThere) {
                check.notChecked << reference;
                continue;
            }
            // For the futarszamol entry this gives t.futarszamol IS NOT NULL AND t.futarszamol > 0
            // AND NOT EXISTS (SELECT 1 FROM futarszamol x WHERE x.futarszamol = t.futarszamol).
            QString where = QStringLiteral("t.%1 IS NOT NULL").arg(column);
            if (*r.condition)
                where += QStringLiteral(" AND t.") + QString::fromLatin1(r.condition);
            where +=
                QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 x WHERE x.%2 = t.%3)").arg(target, targetColumn, column);
            const QString from = QStringLiteral(" FROM %1 t WHERE ").arg(table) + where;

            Run(q, QStringLiteral("SELECT COUNT(*)") + from);
            // No result row counts as zero, and zero adds no entry.
            const int count = q.next() ? q.value(0).toInt() : 0;
            if (count == 0)
                continue;
            DanglingRows rows;
            rows.reference = reference;
            rows.what = QString::fromUtf8(r.what);
            rows.count = count;
            rows.fault = r.fault;
            QStringList keyColumns;
            for (const QString& k : keys)
                keyColumns << QStringLiteral("t.") + k;
            // Same WHERE, ordered by the keys, so the samples are the lowest keys, at most
            // kSamples of them.
            Run(q, QStringLiteral("SELECT %1").arg(keyColumns.join(QStringLiteral(", "))) + from +
                       QStringLiteral(" ORDER BY %1 LIMIT %2").arg(keyColumns.join(QStringLiteral(", "))).arg(kSamples));
            while (q.next()) {
                QStringList parts;
                for (int i = 0; i < keys.size(); ++i)
                    parts << q.value(i).toString();
                // A sample joins its key values with "/", e.g. rendeles 12, sor 3 gives "12/3".
                rows.samples << parts.join(QLatin1Char('/'));
            }
            check.dangling.push_back(rows);
        } catch (const SqlError& e) {
            // A failure drops this reference's partial result, and the loop goes on with the next
            // one.
            check.failed << reference + QStringLiteral(": ") + e.message();
        }
    }
    return check;
}

QString FolderCheckReport(const FolderCheck& check)
{
    QStringList out;
    out << QStringLiteral("Adatbázis: %1").arg(QDir::toNativeSeparators(check.file));
    if (check.integrity.isEmpty()) {
        out << QStringLiteral("A fájl épsége: rendben");
    } else {
        out << QStringLiteral("A fájl épsége: %1 hiba").arg(check.integrity.size());
        for (const QString& line : check.integrity)
            out << QStringLiteral("  ") + line;
    }
    // One line per entry of the given kind: count, wording, label, samples, and ", ..." when more
    // rows exist than were sampled.
    const auto listed = [&](bool fault) {
        for (const DanglingRows& d : check.dangling) {
            if (d.fault != fault)
                continue;
            const QString more = d.count > d.samples.size() ? QStringLiteral(", ...") : QString();
            out << QStringLiteral("  %1 %2 (%3): %4%5")
                       .arg(d.count)
                       .arg(d.what, d.reference, d.samples.join(QStringLiteral(", ")), more);
        }
    };
    if (check.faultKinds() == 0) {
        out << QStringLiteral("Hivatkozások: rendben");
    } else {
        out << QStringLiteral("Hivatkozások: %1 fajta hiba").arg(check.faultKinds());
        listed(true);
    }
    // Non-fault entries exist exactly when there are more entries than fault kinds.
    if (int(check.dangling.size()) > check.faultKinds()) {
        out << QStringLiteral("Megjegyzés (a program törléseiből, nem hiba):");
        listed(false);
    }
    if (!check.notChecked.isEmpty())
        out << QStringLiteral("Nem ellenőrizhető (hiányzó tábla vagy oszlop): ") +
                   check.notChecked.join(QStringLiteral(", "));
    if (!check.failed.isEmpty()) {
        out << QStringLiteral("Nem futott le:");
        for (const QString& line : check.failed)
            out << QStringLiteral("  ") + line;
    }
    // A verdict of 0 reads RENDBEN, 2 reads NEM ELLENŐRIZHETŐ, and any other HIBÁS, with a reason
    // chosen by whether integrity problems exist and how many fault kinds were found.
    if (check.verdict() == 0)
        out << QStringLiteral("Eredmény: RENDBEN");
    else if (check.verdict() == 2)
        out << QStringLiteral("Eredmény: NEM ELLENŐRIZHETŐ");
    else
        out << QStringLiteral("Eredmény: HIBÁS (%1)")
                   .arg(check.integrity.isEmpty() ? QStringLiteral("%1 fajta hivatkozási hiba").arg(check.faultKinds())
                        : check.faultKinds() == 0
                            ? QStringLiteral("a fájl sérült")
                            : QStringLiteral("a fájl sérült, és %1 fajta hivatkozási hiba").arg(check.faultKinds()));
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
