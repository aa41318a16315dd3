// The version change: missing tables, missing columns, old names and widths, in the order
// the old folders need them.
#include <QStringList>

#include <optional>
#include <vector>

#include "foundation/core/password.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/catalog.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "maintenance/maintenance.h"

namespace {

// A failure that ends the whole version change with the engine's message.
struct Stop {
    // The engine's message; VersionChange catches every Stop around the whole run and copies this
    // text into MaintenanceOutcome::error.
    QString message;
};

// Stop lets a failed ALTER or UPDATE rethrow its SqlError, which checkColumns turns into Stop and
// so ends the run. Ignore swallows the failure, and the check still counts as a finished step.
enum class OnError { Stop, Ignore };

// One column the version change makes sure of. It is applied only when the column's upper-cased
// name is absent from the table's column list.
struct ColumnCheck {
    const char* column;
    const char* type;  // ALTER ... ADD column type; empty: a rename (below)
    const char* update;  // the value of the UPDATE after it, empty: none
    OnError onError;
    // apply shows this box after its try blocks, so it also appears when Ignore swallowed a failed
    // ALTER. It does not appear when Stop rethrew.
    const char* information = nullptr;  // the box shown whenever the column was missing
    // Tested against the table as it is now rather than as its list read it.
    bool fresh = false;
};

// A table may have several lists (beallit, rendeles and futar each appear twice). Each list reads
// its columns afresh, so a later list sees the columns an earlier one added.
struct CheckList {
    const char* table;
    std::vector<ColumnCheck> checks;
};

// The checks, list by list; a list reads its table's columns once.
const std::vector<CheckList>& CheckLists()
{
    // Order matters. Each check costs one progress step whether or not it applies. The lists hold
    // 47 checks, so a run that reaches the end advances the bar 1 + 6 + 47 + 1 = 55 times against
    // kVersionChangeSteps.
    static const std::vector<CheckList> lists = {
        {"rendeles_sor", {{"cikkszam", "", "", OnError::Stop}}},
        {"beallit",
         {{"kedvcikkszam", "", "", OnError::Stop},
          {"lehetstorno", "CHAR(1)", "'N'", OnError::Stop},
          {"nevujsor", "CHAR(1)", "'N'", OnError::Stop},
          {"vanakcio", "CHAR(1)", "'N'", OnError::Ignore},
          {"ertektol", "INT", "0", OnError::Ignore},
          // Against the table as it is: the rename above took the old name away, and a
          // second run must find nothing left to add.
          {"kedvkaja", "CHAR(10)", "", OnError::Ignore, nullptr, true},
          {"akcszaz", "INT", "0", OnError::Ignore},
          {"vanemil", "CHAR(1)", "'N'", OnError::Ignore},
          {"kuldoemil", "CHAR(50)", "", OnError::Ignore},
          {"kuldoemilnev", "CHAR(50)", "", OnError::Ignore},
          {"fogadoemil", "CHAR(50)", "", OnError::Ignore},
          {"fogadoemilnev", "CHAR(50)", "", OnError::Ignore}}},
        {"futar", {{"torolve", "CHAR(1)", "'N'", OnError::Stop}}},
        {"rendeles", {{"kuldve", "CHAR(1)", "'N'", OnError::Stop}, {"futarszamol", "INT", "-1", OnError::Stop}}},
        {"pwd",
         {{"forgvisszanez", "CHAR(1)", "'I'", OnError::Stop},
          {"nyomtathat", "CHAR(1)", "'N'", OnError::Ignore},
          {"torzsadat", "CHAR(1)", "'N'", OnError::Ignore}}},
        {"rendeles", {{"hetnapja", "INT", "", OnError::Stop}, {"futelszamol", "CHAR(1)", "'I'", OnError::Ignore}}},
        {"beallit",
         {{"bevforg", "INT", "1", OnError::Ignore, "Állítsa be a bevétel forgalomból kassza típusát a futár elszámoláshoz!"},
          {"berkoltseg", "INT", "1", OnError::Ignore, "Állítsa be a bérköltség kassza típusát a futár elszámoláshoz!"},
          // The deletion password is kept as a hash, which needs the width the table has today.
          {"toroljelszo", "CHAR(128)", ":jelszo", OnError::Ignore,
           "Állítsa be a törlés jog jelszavát a rendszer menü/beállítások pontja alatt!"}}},
        {"mozgas",
         {{"ar", "FLOAT", "(SELECT SUM(ar*db) FROM mozgas_sorok WHERE mozgas.mozgas = mozgas_sorok.mozgas)", OnError::Ignore}}},
        {"futar",
         {{"irsz", "CHAR(5)", "", OnError::Ignore},
          {"ofutar", "CHAR(1)", "'I'", OnError::Ignore},
          {"varos", "CHAR(25)", "", OnError::Ignore},
          {"cim", "CHAR(50)", "", OnError::Ignore},
          {"telefon", "CHAR(25)", "", OnError::Ignore},
          {"rendszam", "CHAR(10)", "", OnError::Ignore},
          {"beosztas", "CHAR(15)", "", OnError::Ignore}}},
        {"ugyfel",
         {{"ugyfelkod", "INT", "", OnError::Ignore},
          {"torolve", "CHAR(1)", "'N'", OnError::Stop},
          {"mszam", "INT", "", OnError::Ignore},
          {"mertek", "FLOAT", "", OnError::Ignore},
          {"urendel", "DATE", "", OnError::Ignore},
          {"megjegyzes", "CHAR(255)", "", OnError::Ignore},
          {"cegnev", "CHAR(35)", "", OnError::Ignore},
          {"irsz", "CHAR(5)", "", OnError::Ignore},
          {"kerulet", "CHAR(5)", "", OnError::Ignore},
          {"kedvezmeny", "INT", "0", OnError::Ignore}}},
        {"cikkszam",
         {{"nyomtato", "INT", "0", OnError::Ignore},
          {"gongyoleg", "CHAR(10)", "", OnError::Ignore},
          {"vankedv", "CHAR(1)", "'I'", OnError::Ignore},
          {"aktiv", "CHAR(1)", "'I'", OnError::Ignore},
          {"cikkazon", "INT", "", OnError::Ignore}}},
    };
    return lists;
}

// Upper-casing lets the case-sensitive QStringList::contains in checkColumns match catalog names
// written in any case.
QStringList UpperColumns(const QSqlDatabase& db, const QString& table)
{
    QStringList out;
    for (const ColumnInfo& c : Catalog::Columns(db, table))
        out << c.name.toUpper();
    return out;
}

// Carries the connection, the observer and the progress counter through the steps. VersionChange
// calls them in a fixed order. Most SqlErrors become Stop, but create and the beallit insert only
// report theirs through observer.error and go on.
class Run {
public:
    // The observer is held by reference and must outlive the Run.
    Run(const QSqlDatabase& db, MaintenanceObserver& observer) : m_db(db), m_observer(observer) {}

    // Pre-increment: the first call reports 1 of kVersionChangeSteps, after VersionChange has
    // shown 0.
    void step() { m_observer.progress(++m_progress, kVersionChangeSteps); }

    // Binds each map entry by name before executing. Callers wrap it in try blocks for SqlError.
    void exec(const QString& sql, const QVariantMap& params = {})
    {
        Query q(m_db);
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
    }

    // Step 1: the customer columns of the old, narrow table.
    void widenCustomers()
    {
        // Only the old layout is widened. If no ugyfel_nev column is listed, width stays 0. A
        // table already at 50 fails the width == 30 test too, so a second run changes nothing
        // here.
        try {
            const auto columns = Catalog::Columns(m_db, QStringLiteral("ugyfel"));
            int width = 0;
            for (const ColumnInfo& c : columns)
                if (c.name.compare(QLatin1String("ugyfel_nev"), Qt::CaseInsensitive) == 0)
                    width = c.width;
            if (width != 30)
                return;
            // All eight widenings are committed together, and only after the last one succeeded.
            Transaction tr(m_db);
            const std::pair<const char*, int> widths[] = {{"ugyfel_nev", 50}, {"cimvaros", 50}, {"cim", 50},
                                                          {"kozterulet", 25}, {"hazszam", 25},  {"emeletajto", 25},
                                                          {"csengonev", 50},  {"telefon", 50}};
            for (const auto& [column, w] : widths)
                Catalog::WidenColumn(m_db, QStringLiteral("ugyfel"), QLatin1String(column), w);
            tr.commit();
        } catch (const SqlError& e) {
            throw Stop{e.message()};
        }
    }

    void createTables()
    {
        m_observer.status(QStringLiteral("Táblák létrehozása"));
        // Table names are upper-cased once, and the lambda upper-cases each name it asks about, so
        // the test ignores case.
        QStringList present;
        for (const QString& t : Catalog::Tables(m_db))
            present << t.toUpper();
        const auto missing = [&](const char* name) { return !present.contains(QString::fromLatin1(name).toUpper()); };
        // Step 2: the table list has been read.
        step();

        // Step 3: the weekdays.
        if (missing("hetnapok")) {
            try {
                Transaction tr(m_db);
                exec(QStringLiteral("CREATE TABLE hetnapok (nap INT,nap_nev CHAR(25),PRIMARY KEY(nap));"));
                // Indexed by n - 1, so nap 1 is Hétfő and nap 7 is Vasárnap.
                static const char* const kDays[] = {"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat", "Vasárnap"};
                for (int n = 1; n <= 7; ++n)
                    exec(QStringLiteral("INSERT INTO hetnapok (nap,nap_nev) VALUES (:n,:nev);"),
                         {{QStringLiteral("n"), n}, {QStringLiteral("nev"), QString::fromUtf8(kDays[n - 1])}});
                tr.commit();
            } catch (const SqlError& e) {
                throw Stop{e.message()};
            }
        }
        step();

        // Step 4: the price list of the oldest folders was called kaja; it stays beside the copy.
        if (missing("cikkszam")) {
            try {
                Transaction tr(m_db);
                // Table kaja's own columns are renamed in place first, so the copy below gets the
                // new column names. kaja itself is not dropped.
                Catalog::RenameColumn(m_db, QStringLiteral("kaja"), QStringLiteral("kaja"), QStringLiteral("cikkszam"));
                Catalog::RenameColumn(m_db, QStringLiteral("kaja"), QStringLiteral("kaja_nev"),
                                      QStringLiteral("cikkszam_nev"));
                copyTable(QStringLiteral("kaja"), QStringLiteral("cikkszam"));
                tr.commit();
            } catch (const SqlError& e) {
                throw Stop{e.message()};
            }
        }
        step();

        // Steps 5 to 7: a table that cannot be made is named and the run goes on.
        if (missing("beallit")) {
            // A failed CREATE has already been reported by create, and then the seed row is
            // skipped. A failed INSERT is reported too, and the run goes on.
            if (create("beallit")) {
                try {
                    exec(QStringLiteral("INSERT INTO beallit (vanbelep,toroljelszo)\nVALUES ('I',:jelszo);"),
                         {{QStringLiteral("jelszo"), deletePasswordHash()}});
                } catch (const SqlError& e) {
                    m_observer.error(QStringLiteral("Hiba: ") + e.message());
                }
            }
        }
        step();
        // Failures here are reported by create and do not stop the run.
        if (missing("osszegzo"))
            create("osszegzo");
        step();
        for (const char* name : {"rendeles", "futarszamol", "kassza", "kasszatip", "rendeles_sor", "mozgas", "irsz",
                                 "kategoria", "mert", "mozgas_sorok", "gyujto", "cikkgyujto"})
            if (missing(name))
                create(name);
        step();
    }

    void checkColumns()
    {
        m_observer.status(QStringLiteral("Mezők ellenőrzése, létrehozása"));
        // Each list commits on its own. A Stop from a later list leaves the earlier lists' changes
        // committed.
        for (const CheckList& list : CheckLists()) {
            const QString table = QString::fromLatin1(list.table);
            try {
                const QStringList columns = UpperColumns(m_db, table);
                // One table's changes stand or fall together.
                Transaction tr(m_db);
                for (const ColumnCheck& check : list.checks) {
                    // A fresh check re-reads the table, so it sees renames and additions made
                    // earlier in the same list.
                    const QStringList& seen = check.fresh ? UpperColumns(m_db, table) : columns;
                    if (!seen.contains(QString::fromLatin1(check.column).toUpper()))
                        apply(table, check);
                    // Counted for every check, applied or not, so the bar total does not depend on
                    // the folder's state.
                    step();
                }
                tr.commit();
            } catch (const SqlError& e) {
                throw Stop{e.message()};
            }
        }
    }

    // Step 9: the item identifier was once numbered by the engine; it is the program's now.
    void cikkazonToInt()
    {
        try {
            // Converts only a cikkazon still typed AUTOINC. The cikkszam list has just added a
            // missing cikkazon as INT, and that one is left alone.
            for (const ColumnInfo& c : Catalog::Columns(m_db, QStringLiteral("cikkszam")))
                if (c.name.compare(QLatin1String("cikkazon"), Qt::CaseInsensitive) == 0 &&
                    c.type == QLatin1String("AUTOINC")) {
                    Transaction tr(m_db);
                    Catalog::AutoIncToInt(m_db, QStringLiteral("cikkszam"), c.name);
                    tr.commit();
                }
        } catch (const SqlError& e) {
            throw Stop{e.message()};
        }
        // Reached only when no Stop was thrown, so a failed conversion does not advance the bar.
        step();
    }

private:
    // Hashed anew on each call: once for a new beallit row, and once for each :jelszo update.
    QString deletePasswordHash() const
    {
        // The same setting a new folder takes its deletion password from.
        return HashPassword(NewFolderDeletePassword());
    }

    // Builds the CREATE statement from the schema's definition of the named table. Returns false
    // after reporting the error, so callers can skip follow-up rows.
    bool create(const char* name)
    {
        try {
            exec(CreateTableStatement(*FindSchemaTable(QString::fromLatin1(name))));
            return true;
        } catch (const SqlError& e) {
            m_observer.error(QStringLiteral("Hiba: ") + e.message());
            return false;
        }
    }

    // The table as it is, under a new name: its columns, key and rows.
    void copyTable(const QString& from, const QString& to)
    {
        // Each column becomes " name declaration," and the primary key's columns are taken from
        // the index marked primary.
        QStringList defs, key;
        for (const ColumnInfo& c : Catalog::Columns(m_db, from))
            defs << QStringLiteral(" %1 %2,").arg(c.name, c.declaration());
        for (const IndexInfo& ix : Catalog::Indexes(m_db, from))
            if (ix.primary)
                key = ix.columns;
        QString sql = QStringLiteral("CREATE TABLE %1(\n%2\n").arg(to, defs.join(QLatin1Char('\n')));
        // With key a over columns a INT and b CHAR(10), the statement reads "CREATE TABLE
        // cikkszam(\n a INT,\n b CHAR(10),\nPRIMARY KEY (a));".
        sql += key.isEmpty() ? QString() : QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QLatin1Char(',')));
        // Without a key the text ends in ",\n". Chopping 2 characters leaves "... b CHAR(10)"
        // before ");".
        if (key.isEmpty())
            sql.chop(2);
        sql += QStringLiteral(");");
        exec(sql);
        // SELECT * lines up because the new table was built from the same column list in the same
        // order.
        exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2;").arg(to, from));
    }

    void apply(const QString& table, const ColumnCheck& check)
    {
        const QString column = QString::fromLatin1(check.column);
        // An empty type string means the check is a rename.
        if (!*check.type) {
            rename(table, column);
        } else {
            try {
                // With Ignore, a failed ALTER falls through to the UPDATE. With Stop, the SqlError
                // goes up to checkColumns.
                exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3;").arg(table, column, QLatin1String(check.type)));
            } catch (const SqlError&) {
                if (check.onError == OnError::Stop)
                    throw;
            }
            if (*check.update) {
                // A failed ALTER does not keep the UPDATE from running.
                try {
                    // The marker ":jelszo" is not used as SQL text. The column is set to the bound
                    // hash of the new-folder deletion password.
                    if (QLatin1String(check.update) == QLatin1String(":jelszo"))
                        exec(QStringLiteral("UPDATE %1 SET %2=:jelszo;").arg(table, column),
                             {{QStringLiteral("jelszo"), deletePasswordHash()}});
                    else
                        exec(QStringLiteral("UPDATE %1 SET %2=%3;").arg(table, column, QLatin1String(check.update)));
                } catch (const SqlError&) {
                    if (check.onError == OnError::Stop)
                        throw;
                }
            }
        }
        // Given only when the column was missing, because apply is called only then.
        if (check.information)
            m_observer.information(QString::fromUtf8(check.information));
    }

    void rename(const QString& table, const QString& column)
    {
        // The rendeles_sor check: both the code column and its name column move from the kaja
        // names together.
        if (column == QLatin1String("cikkszam")) {
            Catalog::RenameColumn(m_db, table, QStringLiteral("kaja"), QStringLiteral("cikkszam"));
            Catalog::RenameColumn(m_db, table, QStringLiteral("kaja_nev"), QStringLiteral("cikkszam_nev"));
            return;
        }
        // kedvcikkszam: once called kedvkaja. A settings table that has neither (one made by
        // this run, say) gets the column the program reads.
        bool hasOld = false;
        for (const ColumnInfo& c : Catalog::Columns(m_db, table))
            hasOld = hasOld || c.name.compare(QLatin1String("kedvkaja"), Qt::CaseInsensitive) == 0;
        // Otherwise the only rename check is kedvcikkszam. It takes over kedvkaja's data when that
        // column exists, or else is added empty as CHAR(10).
        if (hasOld)
            Catalog::RenameColumn(m_db, table, QStringLiteral("kedvkaja"), column);
        else
            exec(QStringLiteral("ALTER TABLE %1 ADD %2 CHAR(10);").arg(table, column));
    }

    // A QSqlDatabase handle to the caller's connection.
    QSqlDatabase m_db;
    MaintenanceObserver& m_observer;
    int m_progress = 0;
};

}  // namespace

// finished is true only when every step returned. Table-creation errors reported through
// observer.error do not clear it; a Stop leaves finished false and fills error.
MaintenanceOutcome VersionChange(const QSqlDatabase& db, MaintenanceObserver& observer)
{
    MaintenanceOutcome out;
    Run run(db, observer);
    // Resets the bar before the first step reports 1.
    observer.progress(0, kVersionChangeSteps);
    try {
        run.widenCustomers();
        run.step();
        run.createTables();
        run.checkColumns();
        run.cikkazonToInt();
        out.finished = true;
    } catch (const Stop& stop) {
        out.error = stop.message;
    }
    return out;
}
