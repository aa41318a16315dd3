// A DATE, TIME, INT, SMALLINT, FLOAT or MONEY column takes only a value of its type, by
// whatever road the value comes; a refused value names the column and itself, and nothing
// of the statement is written.
#include <sqlite3.h>

#include <functional>

#include "engine_fixture.h"
#include "foundation/engine/catalog.h"

namespace {

// Each test checks that the typed columns of a table accept only values of their type. SetUp
// creates table proba, which has typed columns and one seeded row, and ExpectRefused snapshots the
// whole table before a write and compares it afterwards, so a refusal must leave no partial write.
// The first test drives each value along five roads: literal insert, bound insert, insert from
// select, literal update and bound update. The others check expressions and multi-row writes, a
// database file created straight through sqlite3 and then opened by the engine, and table changes
// made through ALTER TABLE and Catalog. A refusal message must contain "table.column" and the
// quoted value.
class TypeCheckTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // If the base SetUp hit a fatal failure, the engine may not be usable, so the table is not
        // created.
        if (HasFatalFailure())
            return;
        Exec(
            QStringLiteral("CREATE TABLE proba (id INT, ssz INT, kicsi SMALLINT, ar FLOAT, penz MONEY, datum DATE, "
                           "ido TIME, nev CHAR(12), PRIMARY KEY (id));"));
        // Row 1 is what the update roads change, and the insert-from-select road reads exactly
        // this row through its WHERE id=1.
        Exec(QStringLiteral("INSERT INTO proba (id,ssz,datum,ido,nev) VALUES (1,5,'01/02/2024','10:00','első');"));
    }

    // The whole table as text, ordered by id, serves as the before-and-after snapshot.
    QString Table() { return Rows(QStringLiteral("SELECT * FROM proba ORDER BY id")); }

    // Runs a write that must be refused: its message names the column and the value, and
    // the table is as it was.
    void ExpectRefused(const QString& sql, const QVariantMap& params, const QString& label, const QString& shown)
    {
        const QString before = Table();
        try {
            Exec(sql, params);
            // The write was accepted; the table is printed so the stored value can be seen.
            ADD_FAILURE() << "stored: " << Table().toStdString();
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.message().contains(label)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(shown)) << e.message().toStdString();
        }
        // This comparison runs after a refusal too, and proves that no row of the statement was
        // kept.
        EXPECT_EQ(Table(), before);
    }
};

TEST_F(TypeCheckTest, EveryTypedColumnTakesOnlyItsTypeByLiteralParameterAndUpdate)
{
    // A value is refused when stored is null. The ranges checked are -2147483648..2147483647 for
    // INT and -32768..32767 for SMALLINT. The integer 20240101 is not a date even though its
    // digits look like one, and exact integer text such as '12' is accepted for INT. The refusal
    // quotes a value in single quotes even when it was written as a number, e.g. 2147483648 is
    // quoted as '2147483648'.
    const struct {
        const char* column;
        const char* literal;  // as the program writes it
        QVariant bound;  // the same as a parameter
        const char* stored;  // read back; null: refused
        const char* shown;  // what the refusal quotes
    } cases[] = {
        {"datum", "'02/30/2024'", QStringLiteral("02/30/2024"), nullptr, "'02/30/2024'"},
        {"datum", "'2023-02-29'", QStringLiteral("2023-02-29"), nullptr, "'2023-02-29'"},
        {"datum", "20240101", qlonglong(20240101), nullptr, "'20240101'"},
        {"ido", "'25:61'", QStringLiteral("25:61"), nullptr, "'25:61'"},
        {"ido", "'24:00'", QStringLiteral("24:00"), nullptr, "'24:00'"},
        {"ssz", "'abc'", QStringLiteral("abc"), nullptr, "'abc'"},
        {"ssz", "2147483648", qlonglong(2147483648LL), nullptr, "'2147483648'"},
        {"ssz", "12.5", 12.5, nullptr, "'12.5'"},
        {"kicsi", "32768", 32768, nullptr, "'32768'"},
        {"kicsi", "-32769", -32769, nullptr, "'-32769'"},
        {"ar", "'xyz'", QStringLiteral("xyz"), nullptr, "'xyz'"},
        {"penz", "'sok'", QStringLiteral("sok"), nullptr, "'sok'"},

        {"datum", "'02/29/2024'", QDate(2024, 2, 29), "2024-02-29", nullptr},
        {"datum", "'2024-02-29'", QStringLiteral("2024-02-29"), "2024-02-29", nullptr},
        {"ido", "'23:59'", QTime(23, 59), "23:59:00", nullptr},
        {"ssz", "-2147483648", qlonglong(-2147483648LL), "-2147483648", nullptr},
        {"ssz", "2147483647", 2147483647, "2147483647", nullptr},
        {"ssz", "'12'", QStringLiteral("12"), "12", nullptr},  // exact integer text is the integer
        {"kicsi", "-32768", -32768, "-32768", nullptr},
        {"ar", "1.5", 1.5, "1.5", nullptr},
        {"penz", "12", 12, "12", nullptr},
        {"datum", "NULL", QVariant(), "NULL", nullptr},
    };
    // The five roads. The bound roads put the placeholder :v in place of the value, and the value
    // travels in the parameter map.
    const struct {
        const char* road;
        const char* sql;  // %1 column, %2 value
        bool bound;
    } roads[] = {
        {"insert", "INSERT INTO proba (id,%1) VALUES (2,%2);", false},
        {"insert with parameter", "INSERT INTO proba (id,%1) VALUES (2,%2);", true},
        {"insert from select", "INSERT INTO proba (id,%1) SELECT 2,%2 FROM proba WHERE id=1;", false},
        {"update", "UPDATE proba SET %1=%2 WHERE id=1;", false},
        {"update with parameter", "UPDATE proba SET %1=%2 WHERE id=1;", true},
    };
    // With 22 cases and 5 roads, the loop makes 110 runs, and every run reuses the same table.
    for (const auto& road : roads) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(road.road) + ": " + c.column + " = " + c.literal);
            const QString column = QString::fromLatin1(c.column);
            const QString sql =
                QString::fromLatin1(road.sql).arg(column, road.bound ? QStringLiteral(":v") : QString::fromUtf8(c.literal));
            const QVariantMap params = road.bound ? QVariantMap{{QStringLiteral("v"), c.bound}} : QVariantMap{};
            // Updates write row 1 and inserts write row 2, so the value is read back from the row
            // that was written. An accepted update is not undone, so later snapshots see row 1 as
            // that update left it.
            const int row = QString::fromLatin1(road.sql).startsWith(QLatin1String("UPDATE")) ? 1 : 2;
            if (!c.stored) {
                ExpectRefused(sql, params, QStringLiteral("proba.") + column, QString::fromUtf8(c.shown));
                continue;
            }
            Exec(sql, params);
            EXPECT_EQ(Rows(QStringLiteral("SELECT %1 FROM proba WHERE id=%2").arg(column).arg(row)),
                      QString::fromLatin1(c.stored));
            // Id is the primary key, so the next insert of row 2 needs this row gone. On update
            // roads no row 2 exists and the delete removes nothing. Refused cases skip it, because
            // the table is unchanged.
            Exec(QStringLiteral("DELETE FROM proba WHERE id=2"));
        }
    }
}

TEST_F(TypeCheckTest, ExpressionsAndSeveralRowsAreCheckedAsAWhole)
{
    // Row 2's ssz makes ssz*1000 overflow only for that row: 5*1000 = 5000 fits, but 3000000*1000
    // = 3000000000 exceeds 2147483647. The whole statement must be undone, including row 1's
    // change. The same row's 3000000 is too large for SMALLINT in the insert from select.
    Exec(QStringLiteral("INSERT INTO proba (id,ssz,nev) VALUES (2,3000000,'második');"));
    // The dialect's + joins text, so ar=nev+'x' yields 'elsőx' for row 1, which is not a number.
    // In the two-row insert, the valid '11:00' row must not stay behind when the '11:60' row is
    // refused.
    const struct {
        const char* sql;
        const char* label;
        const char* shown;
    } cases[] = {
        {"UPDATE proba SET ssz=ssz*1000;", "proba.ssz", "'3000000000'"},  // the first row fits, the second not
        {"UPDATE proba SET datum=nev WHERE id=1;", "proba.datum", "'első'"},
        {"UPDATE proba SET ar=nev+'x';", "proba.ar", "'elsőx'"},
        {"INSERT INTO proba (id,ido) VALUES (3,'11:00'),(4,'11:60');", "proba.ido", "'11:60'"},
        {"INSERT INTO proba (id,kicsi) SELECT id+10, ssz FROM proba;", "proba.kicsi", "'3000000'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        ExpectRefused(QString::fromUtf8(c.sql), {}, QString::fromLatin1(c.label), QString::fromUtf8(c.shown));
    }
}

// A folder written before the checks, or by another program: the opening adds them, and
// what it already holds stays readable and its rows stay changeable.
TEST(TypeCheckOpenTest, AnOlderFolderGetsItsChecksAtOpen)
{
    // The file is written through the sqlite3 API directly, so the table has no checks and its
    // date is stored as the raw text '12/24/2023'.
    QTemporaryDir dir;
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(DatabaseFile(dir.path()).toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE regi (id INT, datum DATE, db INT, PRIMARY KEY (id));"
                               "INSERT INTO regi VALUES (1, '12/24/2023', 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The raw connection is closed before the engine opens the same file.
        sqlite3_close(raw);
    }
    const QString name = QStringLiteral("type-check-old");
    // Statements that return rows are opened and their text is returned; all others are executed
    // and yield an empty string.
    const auto run = [&](const QString& sql) {
        Query q(name);
        q.setSql(sql);
        if (!sql.startsWith(QLatin1String("SELECT")) && !sql.startsWith(QLatin1String("PRAGMA"))) {
            q.exec();
            return QString();
        }
        q.open();
        return RowsText(q);
    };
    OpenEngine(dir.path(), name);
    try {
        // The checks are present right after opening, so an impossible date is refused and the
        // message names regi.datum.
        run(QStringLiteral("INSERT INTO regi (id,datum) VALUES (2,'02/30/2024');"));
        ADD_FAILURE() << "stored";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("regi.datum"))) << e.message().toStdString();
    }
    // The row's old datum is not in the form the engine writes, yet changing another column must
    // go through and leave that datum as it was.
    run(QStringLiteral("UPDATE regi SET db=2 WHERE id=1;"));
    EXPECT_EQ(run(QStringLiteral("SELECT datum, db FROM regi")), QStringLiteral("12/24/2023,2"));

    // An opening that finds the checks in place writes nothing.
    const QString version = run(QStringLiteral("PRAGMA schema_version"));
    CloseEngine(name);
    OpenEngine(dir.path(), name);
    EXPECT_EQ(run(QStringLiteral("PRAGMA schema_version")), version);
    CloseEngine(name);
}

TEST_F(TypeCheckTest, ChangesOfTheTableKeepTheChecksRight)
{
    // The AUTOINC table serves the last case, which turns its counter into a plain number.
    Exec(QStringLiteral("CREATE TABLE szamlalo (id AUTOINC, nev CHAR(10), PRIMARY KEY (id));"));
    const struct {
        const char* what;
        std::function<void()> change;
        const char* refused;  // a write the changed table must refuse
        const char* label;
    } cases[] = {
        {"column renamed",
         [&] { Catalog::RenameColumn(m_db, QStringLiteral("proba"), QStringLiteral("datum"), QStringLiteral("nap")); },
         "INSERT INTO proba (id,nap) VALUES (5,'02/30/2024');", "proba.nap"},
        {"text column widened", [&] { Catalog::WidenColumn(m_db, QStringLiteral("proba"), QStringLiteral("nev"), 20); },
         "UPDATE proba SET nap='x';", "proba.nap"},
        {"typed column dropped", [&] { Exec(QStringLiteral("ALTER TABLE proba DROP ido;")); }, "UPDATE proba SET ssz='x';",
         "proba.ssz"},
        {"column added", [&] { Exec(QStringLiteral("ALTER TABLE proba ADD lejar DATE;")); },
         "UPDATE proba SET lejar='13/01/2024';", "proba.lejar"},
        {"table renamed", [&] { Exec(QStringLiteral("ALTER TABLE proba RENAME TO teszt;")); },
         "INSERT INTO teszt (id,kicsi) VALUES (6,40000);", "teszt.kicsi"},
        {"counter made a plain number", [&] { Catalog::AutoIncToInt(m_db, QStringLiteral("szamlalo"), QStringLiteral("id")); },
         "INSERT INTO szamlalo (id,nev) VALUES ('x','a');", "szamlalo.id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The changes build on each other in order. The widen step's check uses nap, which was
        // renamed in the first step, and every step after the table rename uses teszt.
        c.change();
        try {
            Exec(QString::fromUtf8(c.refused));
            ADD_FAILURE() << "stored";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.label))) << e.message().toStdString();
        }
    }
    // Good values still go in after all the changes.
    Exec(QStringLiteral("INSERT INTO teszt (id,nap,lejar,ssz) VALUES (7,'03/01/2024','03/02/2024',7);"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT nap, lejar, ssz FROM teszt WHERE id=7")),
              QStringLiteral("2024-03-01,2024-03-02,7"));
    // The checks are no table, index or column of the catalogue.
    EXPECT_EQ(Catalog::Tables(m_db), QStringList({QStringLiteral("szamlalo"), QStringLiteral("teszt")}));
    EXPECT_EQ(Catalog::Indexes(m_db, QStringLiteral("teszt")).size(), 1u);
}

}  // namespace
