/*
 * Describes the tables of a data folder and builds the SQL that makes them: one fixed table list
 * is built once, and CREATE TABLE and CREATE INDEX statements are made from it. Beside it sit
 * extra search indexes, a phone-key table that triggers keep current, and a table of order-form
 * holds. CreateDataFolder claims the database file exclusively, opens the engine and runs
 * CreateSchema inside one immediate transaction; on any failure it removes the file and the side
 * files it made itself. The Ensure functions bring an existing folder up to date and return false
 * instead of throwing when it cannot be written.
 */
#include "foundation/core/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

#include "foundation/core/demo_data.h"
#include "foundation/core/password.h"
#include "foundation/core/services.h"
#include "foundation/engine/catalog.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/engine/sql_translator.h"

namespace {

// Each entry gives the table name, its columns as name and type pairs, the primary key columns and
// named indexes; the trailing true on the first five marks the base tables that
// MissingProgramTables checks. CreateSchema creates the tables in this order.
std::vector<SchemaTable> BuildTables()
{
    std::vector<SchemaTable> t;

    // Base tables: an old folder brings these with it.
    t.push_back({"tulajdonos",
                 {{"tulajdonos", "CHAR(50)"},
                  {"telefon", "CHAR(50)"},
                  {"irsz", "CHAR(5)"},
                  {"varos", "CHAR(25)"},
                  {"cim", "CHAR(50)"}},
                 {"tulajdonos"},
                 {},
                 true});
    // jelszo holds an Argon2id hash, hence wider than the old 10 characters.
    t.push_back({"pwd",
                 {{"felhasznalo", "CHAR(10)"},
                  {"jelszo", "CHAR(128)"},
                  {"sa", "BOOLEAN"},
                  {"forgvisszanez", "CHAR(1)"},
                  {"nyomtathat", "CHAR(1)"},
                  {"torzsadat", "CHAR(1)"}},
                 {"felhasznalo"},
                 {},
                 true});
    t.push_back(
        {"ugyfel",
         {{"ugyfel", "AUTOINC"},      {"ugyfel_nev", "CHAR(50)"}, {"cimvaros", "CHAR(50)"},   {"cim", "CHAR(50)"},
          {"kozterulet", "CHAR(25)"}, {"hazszam", "CHAR(25)"},    {"emeletajto", "CHAR(25)"}, {"csengonev", "CHAR(50)"},
          {"telefon", "CHAR(50)"},    {"tiltott", "BOOLEAN"},     {"ugyfelkod", "INT"},       {"torolve", "CHAR(1)"},
          {"mszam", "INT"},           {"mertek", "FLOAT"},        {"urendel", "DATE"},        {"megjegyzes", "CHAR(255)"},
          {"cegnev", "CHAR(35)"},     {"irsz", "CHAR(5)"},        {"kerulet", "CHAR(5)"},     {"kedvezmeny", "INT"}},
         {"ugyfel"},
         {{"ixugyfel", {"ugyfel_nev"}},
          {"ixtelefon", {"telefon"}},
          {"ixkerulet", {"kerulet"}},
          {"ixcim", {"cim"}},
          {"ixkozterulet", {"kozterulet"}},
          {"ixhazszam", {"hazszam"}},
          {"ixemeletajto", {"emeletajto"}},
          {"ixcsengonev", {"csengonev"}},
          {"ixkedvezmeny", {"kedvezmeny"}},
          {"ixugyfelkod", {"ugyfelkod"}},
          {"idx_cegnev", {"cegnev"}}},
         true});
    t.push_back({"cikkszam",
                 {{"cikkszam", "CHAR(10)"},
                  {"cikkszam_nev", "CHAR(30)"},
                  {"tipus", "CHAR(10)"},
                  {"ar", "INT"},
                  {"nyomtato", "INT"},
                  {"gongyoleg", "CHAR(10)"},
                  {"vankedv", "CHAR(1)"},
                  {"aktiv", "CHAR(1)"},
                  {"cikkazon", "INT"}},
                 {"cikkszam"},
                 {{"idx_tipus", {"tipus", "cikkszam_nev"}},
                  {"idx_cikkszam_nev", {"cikkszam_nev"}},
                  {"idx_ar", {"ar"}},
                  {"idx_vankedv", {"vankedv"}},
                  {"idx_aktiv", {"aktiv"}}},
                 true});
    t.push_back({"futar",
                 {{"futar", "CHAR(10)"},
                  {"futar_nev", "CHAR(25)"},
                  {"megjegyzes", "CHAR(40)"},
                  {"torolve", "CHAR(1)"},
                  {"irsz", "CHAR(5)"},
                  {"ofutar", "CHAR(1)"},
                  {"varos", "CHAR(25)"},
                  {"cim", "CHAR(50)"},
                  {"telefon", "CHAR(25)"},
                  {"rendszam", "CHAR(10)"},
                  {"beosztas", "CHAR(15)"}},
                 {"futar"},
                 {},
                 true});

    // Tables the maintenance program creates, in its order.
    t.push_back({"hetnapok", {{"nap", "INT"}, {"nap_nev", "CHAR(25)"}}, {"nap"}, {}});
    // toroljelszo holds a hash as well.
    t.push_back({"beallit",
                 {{"beallit", "AUTOINC"},
                  {"vanbelep", "CHAR(1)"},
                  {"toroljelszo", "CHAR(128)"},
                  {"lehetstorno", "CHAR(1)"},
                  {"nevujsor", "CHAR(1)"},
                  {"vanakcio", "CHAR(1)"},
                  {"ertektol", "INT"},
                  {"kedvcikkszam", "CHAR(10)"},
                  {"akcszaz", "INT"},
                  {"vanemil", "CHAR(1)"},
                  {"kuldoemil", "CHAR(50)"},
                  {"kuldoemilnev", "CHAR(50)"},
                  {"fogadoemil", "CHAR(50)"},
                  {"fogadoemilnev", "CHAR(50)"},
                  {"bevforg", "INT"},
                  {"berkoltseg", "INT"}},
                 {"beallit"},
                 {}});
    t.push_back(
        {"osszegzo",
         {{"osszegzo", "AUTOINC"}, {"blokk", "CHAR(10)"}, {"tipus", "CHAR(20)"}, {"crendel", "FLOAT"}, {"ossz", "FLOAT"}},
         {"osszegzo"},
         {}});
    // The third member of the index entry asks for a descending index, so CreateIndexStatement
    // appends DESC to its column.
    t.push_back({"rendeles",
                 {{"rendeles", "AUTOINC"},
                  {"ssz", "INT"},
                  {"datum", "DATE"},
                  {"ido", "TIME"},
                  {"ugyfel", "INT"},
                  {"futar", "CHAR(10)"},
                  {"kiadva", "CHAR(1)"},
                  {"dat_kiadva", "DATE"},
                  {"ido_kiadva", "TIME"},
                  {"dat_kiadni", "DATE"},
                  {"ido_kiadni", "TIME"},
                  {"ar", "FLOAT"},
                  {"storno", "CHAR(1)"},
                  {"megjegyzes", "CHAR(40)"},
                  {"kuldve", "CHAR(1)"},
                  {"futarszamol", "INT"},
                  {"hetnapja", "INT"},
                  {"futelszamol", "CHAR(1)"}},
                 {"rendeles"},
                 {{"ixrendelesdesc", {"rendeles"}, true}}});
    t.push_back({"futarszamol",
                 {{"futarszamol", "AUTOINC"},
                  {"futar", "CHAR(10)"},
                  {"datum", "DATE"},
                  {"forgalom", "FLOAT"},
                  {"cimek", "INT"},
                  {"napidij", "FLOAT"},
                  {"cimpenz", "FLOAT"},
                  {"kiszallas", "FLOAT"},
                  {"jegy", "FLOAT"},
                  {"leadando", "FLOAT"}},
                 {"futarszamol"},
                 {}});
    t.push_back({"kassza",
                 {{"kassza", "AUTOINC"},
                  {"datum", "DATE"},
                  {"kasszatip", "INT"},
                  {"bevetel", "FLOAT"},
                  {"kiadas", "FLOAT"},
                  {"zaro", "FLOAT"},
                  {"szoveg", "CHAR(40)"}},
                 {"kassza"},
                 {}});
    t.push_back({"kasszatip",
                 {{"kasszatip", "AUTOINC"}, {"kasszatip_nev", "CHAR(25)"}, {"bevet", "CHAR(1)"}},
                 {"kasszatip"},
                 {{"idx_kasszatip_nev", {"kasszatip_nev"}}}});
    // Keyed by order and line number together, so one order's lines are unique by sor; its search
    // indexes come from kSearchIndexes.
    t.push_back({"rendeles_sor",
                 {{"rendeles", "INT"},
                  {"sor", "INT"},
                  {"cikkszam", "CHAR(10)"},
                  {"cikkszam_nev", "CHAR(30)"},
                  {"tipus", "CHAR(10)"},
                  {"extra", "CHAR(50)"},
                  {"ar", "INT"},
                  {"db", "INT"},
                  {"megjegyzes", "CHAR(40)"}},
                 {"rendeles", "sor"},
                 {}});
    t.push_back({"mozgas",
                 {{"mozgas", "INT"},
                  {"datum", "DATE"},
                  {"ugyfel", "CHAR(50)"},
                  {"konyvelve", "CHAR(1)"},
                  {"storno", "CHAR(1)"},
                  {"prntip", "CHAR(1)"},
                  {"mozgaz", "INT"},
                  {"ar", "FLOAT"}},
                 {"mozgas"},
                 {}});
    t.push_back({"irsz", {{"id", "AUTOINC"}, {"irsz", "CHAR(5)"}, {"varos", "CHAR(75)"}}, {"id"}, {}});
    t.push_back({"kategoria",
                 {{"kategoria", "INT"}, {"kategoria_nev", "CHAR(20)"}},
                 {"kategoria"},
                 {{"idx_kategoria_nev", {"kategoria_nev"}}}});
    t.push_back({"mert", {{"mert", "INT"}, {"mert_nev", "CHAR(20)"}}, {"mert"}, {{"idx_mert_nev", {"mert_nev"}}}});
    t.push_back({"mozgas_sorok",
                 {{"mozgas", "INT"}, {"sor", "INT"}, {"gyujto", "INT"}, {"db", "FLOAT"}, {"ar", "FLOAT"}},
                 {"mozgas", "sor"},
                 {}});
    t.push_back({"gyujto",
                 {{"gyujto", "INT"},
                  {"gyujto_kod", "CHAR(15)"},
                  {"gyujto_nev", "CHAR(42)"},
                  {"kategoria", "INT"},
                  {"mert", "INT"},
                  {"afakulcs", "FLOAT"},
                  {"itj", "CHAR(20)"},
                  {"db", "FLOAT"},
                  {"kelldb", "CHAR(1)"},
                  {"torolve", "CHAR(1)"},
                  {"ar", "FLOAT"},
                  {"ujdb", "FLOAT"},
                  {"minkeszlet", "FLOAT"}},
                 {"gyujto"},
                 {{"idx_gyujto_kod", {"gyujto_kod"}},
                  {"idx_gyujto_nev", {"gyujto_nev"}},
                  {"idx_minkeszlet", {"minkeszlet"}},
                  {"idx_db", {"db"}},
                  {"idx_ar", {"ar"}}}});
    // The two-column key lets each pair of cikkazon and gyujto appear at most once.
    t.push_back({"cikkgyujto", {{"cikkazon", "INT"}, {"gyujto", "INT"}, {"db", "FLOAT"}}, {"cikkazon", "gyujto"}, {}});
    return t;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the pointers FindSchemaTable
// returns stay valid.
const std::vector<SchemaTable>& SchemaTables()
{
    static const std::vector<SchemaTable> tables = BuildTables();
    return tables;
}

// A linear scan matching names without regard to case; an unknown name gives nullptr.
const SchemaTable* FindSchemaTable(const QString& name)
{
    for (const SchemaTable& t : SchemaTables())
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Example: the irsz entry gives "CREATE TABLE irsz(\n id AUTOINC,\n irsz CHAR(5),\n varos
// CHAR(75),\nPRIMARY KEY (id));". The comma after the last column is followed by the key clause,
// so the list stays well formed.
QString CreateTableStatement(const SchemaTable& table)
{
    QString s = QStringLiteral("CREATE TABLE %1(\n").arg(QLatin1String(table.name));
    for (const SchemaColumn& c : table.columns)
        s += QStringLiteral(" %1 %2,\n").arg(QLatin1String(c.name), QLatin1String(c.type));
    s += QStringLiteral("PRIMARY KEY (%1));").arg(table.primaryKey.join(QLatin1Char(',')));
    return s;
}

// DESC goes on every column of the index: ixrendelesdesc gives "CREATE INDEX ixrendelesdesc ON
// rendeles (rendeles DESC);".
QString CreateIndexStatement(const SchemaTable& table, const SchemaIndex& index)
{
    QStringList cols = index.columns;
    if (index.descending)
        for (QString& c : cols)
            c += QStringLiteral(" DESC");
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3);")
        .arg(QLatin1String(index.name), QLatin1String(table.name), cols.join(QLatin1Char(',')));
}

namespace {

// columns is one comma-separated list pasted into the statement as it stands, so COLLATE clauses
// travel with their column.
struct SearchIndex {
    const char* table;
    const char* name;
    const char* columns;
};

const SearchIndex kSearchIndexes[] = {
    // Covers the customer search of the main window: the list is read in name order
    // straight from the index, with every searched column at hand.
    {"ugyfel", "mz_ugyfel_kereses", "ugyfel_nev,torolve,cegnev,ugyfelkod,telefon,cim"},
    // The line editor's "last extra" of an item, and the day's highest serial.
    {"rendeles_sor", "mz_sor_cikkszam", "cikkszam COLLATE BINARY,extra COLLATE BINARY"},
    // The consumption reads the code and quantity of every line of the chosen orders from
    // the index alone, not from the rows themselves.
    {"rendeles_sor", "mz_sor_fogyas", "rendeles,cikkszam,db"},
    {"rendeles", "mz_rendeles_nap", "datum,ssz"},
    // The period reports and charts pick the orders of their days by the dispatch day, and
    // read what they need of an order (state, customer, total, courier) from the index alone.
    {"rendeles", "mz_rendeles_kiadott",
     "dat_kiadva,kiadva COLLATE BINARY,storno COLLATE BINARY,ugyfel,ar,futar COLLATE BINARY"},
    // A courier's unsettled orders at settlement, and the orders of one settlement.
    {"rendeles", "mz_rendeles_futar", "futar COLLATE BINARY,futelszamol COLLATE BINARY"},
    {"rendeles", "mz_rendeles_futarszamol", "futarszamol"},
};

// ifNotExists is true for a folder being topped up, so an index already there is skipped; a new
// folder uses the plain form, where a clash fails. Example: mz_rendeles_futarszamol with true
// gives "CREATE INDEX IF NOT EXISTS mz_rendeles_futarszamol ON rendeles (futarszamol);".
QString SearchIndexStatement(const SearchIndex& ix, bool ifNotExists)
{
    return QStringLiteral("CREATE INDEX %1%2 ON %3 (%4);")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), QString::fromLatin1(ix.name),
             QString::fromLatin1(ix.table), QString::fromLatin1(ix.columns));
}

}  // namespace

// The names as written in kSearchIndexes, in its order, not as the engine stores them.
QStringList SearchIndexNames()
{
    QStringList names;
    for (const SearchIndex& ix : kSearchIndexes)
        names << QString::fromLatin1(ix.name);
    return names;
}

// Without IF NOT EXISTS, so an index that is already there makes the statement fail instead of
// passing unnoticed.
void CreateSearchIndexes(const QSqlDatabase& db)
{
    for (const SearchIndex& ix : kSearchIndexes)
        ExecStatement(db, SearchIndexStatement(ix, false));
}

// The table is matched without regard to case; indexes already present stay as they are.
void CreateSearchIndexesOf(const QSqlDatabase& db, const QString& table)
{
    for (const SearchIndex& ix : kSearchIndexes)
        if (table.compare(QLatin1String(ix.table), Qt::CaseInsensitive) == 0)
            ExecStatement(db, SearchIndexStatement(ix, true));
}

// Creates only the search indexes the catalogue lacks, each on its own, so one failure does not
// stop the rest. Returns false when the catalogue cannot be read or any creation failed.
bool EnsureSearchIndexes(const QSqlDatabase& db)
{
    // Read first, so that an up-to-date folder is opened without asking for the write lock.
    QStringList present;
    {
        // The braces end the query before any index is created, so its read statement is not left
        // open during the writes.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'")))
            return false;
        while (q.next())
            present << q.value(0).toString().toLower();
    }
    bool ok = true;
    for (const SearchIndex& ix : kSearchIndexes) {
        // The catalogue is searched for the name StoredIndexName gives for the table and index,
        // lower-cased on both sides.
        const QString stored = sql::StoredIndexName(QString::fromLatin1(ix.table), QString::fromLatin1(ix.name));
        if (present.contains(stored.toLower()))
            continue;
        try {
            ExecStatement(db, SearchIndexStatement(ix, true));
        } catch (const SqlError&) {
            ok = false;  // only slower without it
        }
    }
    return ok;
}

namespace {

// The triggers carry the version of the keys in their names: a folder whose triggers have
// another name gets its keys made anew.
const char* const kPhoneTriggers[] = {"mz_ugyfel_telefon1_uj", "mz_ugyfel_telefon1_mod", "mz_ugyfel_telefon1_torol"};

// The customer's keys, after its old ones are gone (INSERT OR REPLACE into ugyfel removes
// the row it replaces without the delete trigger).
QString PhoneKeysInsert(const char* row)
{
    // row is "NEW" in both triggers. json_each yields a key and a value for each element of what
    // mz_telefon_kulcsok returns for the phone field: the key goes to kulcs, the value to egesz.
    // OR REPLACE makes a key that occurs twice for one customer keep a single row instead of
    // failing the statement.
    return QStringLiteral(
               "DELETE FROM mz_ugyfel_telefon WHERE ugyfel = %1.ugyfel; "
               "INSERT OR REPLACE INTO mz_ugyfel_telefon (kulcs, ugyfel, egesz) "
               "SELECT key, %1.ugyfel, value FROM json_each(mz_telefon_kulcsok(%1.telefon));")
        .arg(QLatin1String(row));
}

// The order counts: the table and its index first, then the three triggers, then the key table is
// emptied and refilled from every current customer, so rows written before the triggers existed
// get their keys too. The update trigger deletes by OLD.ugyfel because the customer number itself
// may change. The triggers have no IF NOT EXISTS, which is why CreatePhoneKeys drops the old ones
// first.
QStringList PhoneKeysStatements()
{
    return {
        // Keys compare as bytes: they are digits only.
        QStringLiteral("CREATE TABLE IF NOT EXISTS mz_ugyfel_telefon (kulcs TEXT NOT NULL, ugyfel INTEGER NOT NULL, "
                       "egesz INTEGER NOT NULL, PRIMARY KEY (kulcs, ugyfel)) WITHOUT ROWID"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS mz_ugyfel_telefon_ugyfel ON mz_ugyfel_telefon (ugyfel)"),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON ugyfel BEGIN %2 END")
            .arg(QLatin1String(kPhoneTriggers[0]), PhoneKeysInsert("NEW")),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF ugyfel, telefon ON ugyfel BEGIN "
                       "DELETE FROM mz_ugyfel_telefon WHERE ugyfel = OLD.ugyfel; %2 END")
            .arg(QLatin1String(kPhoneTriggers[1]), PhoneKeysInsert("NEW")),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON ugyfel BEGIN "
                       "DELETE FROM mz_ugyfel_telefon WHERE ugyfel = OLD.ugyfel; END")
            .arg(QLatin1String(kPhoneTriggers[2])),
        QStringLiteral("DELETE FROM mz_ugyfel_telefon"),
        QStringLiteral("INSERT INTO mz_ugyfel_telefon (kulcs, ugyfel, egesz) SELECT k.key, u.ugyfel, k.value "
                       "FROM ugyfel u, json_each(mz_telefon_kulcsok(u.telefon)) k"),
    };
}

// The engine's own statements, past the dialect: the dialect has no triggers.
void ExecEngineStatement(const QSqlDatabase& db, const QString& statement)
{
    // A failure throws SqlError with the engine's text and the statement, which the Ensure
    // functions catch.
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw SqlError(q.lastError().databaseText(), statement);
}

// The escaped underscores match literally, so every trigger whose name starts with
// mz_ugyfel_telefon is found, whatever its version. A failing query gives an empty list.
QStringList PresentTriggers(const QSqlDatabase& db)
{
    QStringList names;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger' AND name LIKE 'mz\\_ugyfel\\_telefon%' "
                              "ESCAPE '\\'")))
        while (q.next())
            names << q.value(0).toString();
    return names;
}

}  // namespace

// Drops the phone triggers of any version, then makes the table, the triggers and the keys anew;
// the table itself is kept and its rows rebuilt. It opens no transaction of its own: CreateSchema
// and EnsurePhoneKeys call it inside theirs.
void CreatePhoneKeys(const QSqlDatabase& db)
{
    for (const QString& trigger : PresentTriggers(db))
        ExecEngineStatement(db, QStringLiteral("DROP TRIGGER %1").arg(sql::QuoteName(trigger)));
    for (const QString& statement : PhoneKeysStatements())
        ExecEngineStatement(db, statement);
}

// A folder whose triggers carry another version lacks these three names, so it counts as not ready
// and its keys are made anew.
bool PhoneKeysReady(const QSqlDatabase& db)
{
    const QStringList present = PresentTriggers(db);
    for (const char* trigger : kPhoneTriggers)
        if (!present.contains(QLatin1String(trigger)))
            return false;
    // The triggers name the table, but a table can be dropped under them.
    return Catalog::TableExists(db, QStringLiteral("mz_ugyfel_telefon"));
}

// An up-to-date folder returns without asking for the write lock. Otherwise the immediate
// transaction takes the lock at once, so the drop, create and refill are committed together.
bool EnsurePhoneKeys(const QSqlDatabase& db)
{
    if (PhoneKeysReady(db))
        return true;
    try {
        Transaction tr(db, Transaction::Immediate);
        CreatePhoneKeys(db);
        tr.commit();
        return true;
    } catch (const SqlError&) {
        return false;  // a folder this desk cannot write; searched by the text alone
    }
}

namespace {

// The order forms' holds (see OrderLock): bookkeeping between desks, not data. Named like
// the program's own indexes, so the catalogue keeps it apart from the tables of the data.
const char* const kHoldTableStatement =
    "CREATE TABLE mz_rendeles_zarolas(\n"
    " rendeles INT,\n"
    " kulcs CHAR(40),\n"
    " munkahely CHAR(100),\n"
    " atveve BIGINT,\n"
    " megujitva BIGINT,\n"
    "PRIMARY KEY (rendeles));";

}  // namespace

// A plain CREATE TABLE, so it fails when the table is already there.
void CreateHoldTable(const QSqlDatabase& db)
{
    ExecStatement(db, QString::fromLatin1(kHoldTableStatement));
}

// Only the table's existence is checked, not its columns.
bool EnsureHoldTable(const QSqlDatabase& db)
{
    try {
        if (!Catalog::TableExists(db, QStringLiteral("mz_rendeles_zarolas")))
            CreateHoldTable(db);
        return true;
    } catch (const SqlError&) {
        return false;  // a folder this desk cannot write; the order form says so when it opens
    }
}

// Only the base tables and beallit must be present; the other tables are not checked here.
// Example: an old folder that has the five base tables but no beallit gives ["beallit"].
QStringList MissingProgramTables(const QSqlDatabase& db)
{
    QStringList missing;
    for (const SchemaTable& t : SchemaTables()) {
        const QString name = QString::fromLatin1(t.name);
        // beallit is read at every start, before anything else.
        if ((t.baseTable || name == QLatin1String("beallit")) && !Catalog::TableExists(db, name))
            missing << name;
    }
    return missing;
}

void CreateSchema(const QSqlDatabase& db, const NewFolderOptions& options)
{
    // Everything below runs in one immediate transaction: the tables and their indexes first, then
    // the search indexes and the phone keys, which need ugyfel and rendeles to exist, then the
    // hold table and the first rows.
    Transaction tr(db, Transaction::Immediate);
    for (const SchemaTable& t : SchemaTables()) {
        ExecStatement(db, CreateTableStatement(t));
        for (const SchemaIndex& ix : t.indexes)
            ExecStatement(db, CreateIndexStatement(t, ix));
    }

    CreateSearchIndexes(db);
    CreatePhoneKeys(db);
    CreateHoldTable(db);

    static const char* const kDays[] = {"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat", "Vasárnap"};
    // nap runs from 1 to 7 and takes the name at index n - 1, so day 1 gets the first name of
    // kDays and day 7 the last.
    for (int n = 1; n <= 7; ++n) {
        Query q(db);
        q.setSql(QStringLiteral("INSERT INTO hetnapok (nap,nap_nev) VALUES (:n,:nev);"));
        q.bind(QStringLiteral("n"), n);
        q.bind(QStringLiteral("nev"), QString::fromUtf8(kDays[n - 1]));
        q.exec();
    }

    // Logins are switched on only for a named administrator without demo data. Example: a name
    // with demoData set gives vanbelep 'N', yet the pwd row below is still written.
    const bool logins = !options.adminName.isEmpty() && !options.demoData;
    {
        Query q(db);
        q.setSql(
            QStringLiteral("INSERT INTO beallit (vanbelep,toroljelszo,lehetstorno,nevujsor,vanakcio,vanemil)\n"
                           "VALUES (:vanbelep,:jelszo,'N','N','N','N');"));
        q.bind(QStringLiteral("vanbelep"), logins ? QStringLiteral("I") : QStringLiteral("N"));
        // An empty deletion password is stored as NULL, not as the hash of an empty string.
        q.bind(QStringLiteral("jelszo"),
               options.deletePassword.isEmpty() ? QVariant() : QVariant(HashPassword(options.deletePassword)));
        q.exec();
    }

    if (!options.adminName.isEmpty()) {
        Query q(db);
        q.setSql(
            QStringLiteral("INSERT INTO pwd (felhasznalo,jelszo,sa,forgvisszanez,nyomtathat,torzsadat)\n"
                           "VALUES (:nev,:jelszo,:sa,'I','I','I');"));
        q.bind(QStringLiteral("nev"), options.adminName);
        // An empty administrator password is hashed as well, so the stored value is always a hash.
        q.bind(QStringLiteral("jelszo"), HashPassword(options.adminPassword));
        q.bind(QStringLiteral("sa"), true);
        q.exec();
    }

    // The demo rows go into the same transaction, so they are committed together with the schema.
    if (options.demoData)
        FillDemoData(db);
    tr.commit();
}

// Makes the folder, claims the database file, then fills it; whatever this call made is removed
// again when any step throws.
void CreateDataFolder(const QString& folder, const NewFolderOptions& options)
{
    const QString file = DatabaseFile(folder);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw SqlError(QStringLiteral("A mappa nem hozható létre: %1").arg(folder));
    // Tests stand for another workstation creating the database at this moment.
    if (Services().beforeDatabaseCreate)
        Services().beforeDatabaseCreate();

    // Files beside the database that were there before this call are not ours to remove.
    const QStringList sideFiles = {file + QStringLiteral("-journal"), file + QStringLiteral("-wal"),
                                   file + QStringLiteral("-shm")};
    // The side files are recorded before the claim, so the cleanup below removes only those that
    // did not exist before this call.
    QStringList ownSideFiles;
    for (const QString& side : sideFiles)
        if (!QFileInfo::exists(side))
            ownSideFiles << side;

    // The file is made exclusively: when another workstation created it a moment ago, this
    // fails here instead of opening, and later deleting, that workstation's database.
    {
        QFile claim(file);
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // QFileInfo::exists follows links, so a link pointing nowhere reports false; isSymLink
            // catches that case and reports it as an existing database.
            if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
                throw SqlError(QStringLiteral("Az adatbázis már létezik: %1").arg(file));
            throw SqlError(QStringLiteral("Az adatbázis nem hozható létre: %1\r\n%2").arg(file, claim.errorString()));
        }
    }

    // The connection name is made from the address of options, so two creations in one process
    // with separate option objects at the same time use separate connections.
    const QString conn = QStringLiteral("MorzsaCreate-%1").arg(quintptr(&options));
    try {
        QSqlDatabase db = OpenEngine(folder, conn, true);
        CreateSchema(db, options);
    } catch (...) {
        // The connection is closed before the files are removed, so the database file is no longer
        // held open.
        CloseEngine(conn);
        // A half-made database is no use to anyone; only what this call made goes.
        QFile::remove(file);
        for (const QString& side : ownSideFiles)
            QFile::remove(side);
        throw;
    }
    CloseEngine(conn);
}
