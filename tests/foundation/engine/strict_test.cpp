// The translator runs only what it understands: a statement it cannot read is refused with
// a clear error instead of reaching the engine without the dialect's dates and "+"; the
// engine's own commands (PRAGMA, transactions, upkeep) run as written. Window functions and
// INSERT OR REPLACE are of the dialect.
#include "engine_fixture.h"

namespace {

// Each case runs its setup commands through the fixture's Exec and then one query through Rows.
// The test then either compares the query's row text with rows, or checks that the query is
// refused with exactly the message in error. A failing setup command fails the test outright,
// because only the query may be refused. The cases cover four things: writes with a conflict
// clause, which must still store dates in the column's form; window-function queries, whose dates
// and "+" are translated like any other; statements refused with an exact message; and engine
// commands passed through unchanged.
struct StrictCase {
    const char* name;
    std::vector<const char*> commands;
    const char* query;
    const char* rows;  // "a,b;c,d"
    const char* error;  // of the query; null: it runs
};

// gtest finds this overload by argument-dependent lookup and prints only the case's name in
// failure messages, instead of the struct's raw bytes.
void PrintTo(const StrictCase& c, std::ostream* os)
{
    *os << c.name;
}

// Expected rows rest on the fixture's order data and on the stored forms: a date written as
// mm/dd/yyyy reads back as yyyy-mm-dd, and '12:30' reads back as '12:30:00'. InsertOrIgnore
// expects the row's old ssz and date, which shows the ignored insert left it alone. In
// NamedWindowWithAFrame, each sum is the row's ar plus the previous row's ar, e.g. 2499 = 1500 +
// 999, because the frame is one preceding row plus the current row.
const StrictCase kCases[] = {
    // Values written take the column's stored form.
    {"InsertOrReplaceStoresTheDate",
     {"INSERT OR REPLACE INTO rendeles (rendeles,ssz,datum,ido) VALUES (1,9,'01/31/2027','12:30');"},
     "SELECT rendeles, ssz, datum, ido FROM rendeles WHERE ssz = 9;",
     "1,9,2027-01-31,12:30:00",
     nullptr},
    {"ReplaceIntoStoresTheDate",
     {"REPLACE INTO rendeles (rendeles,ssz,datum) VALUES (2,8,'02/29/2028');"},
     "SELECT rendeles, datum FROM rendeles WHERE ssz = 8;",
     "2,2028-02-29",
     nullptr},
    {"InsertOrIgnoreKeepsTheRow",
     {"INSERT OR IGNORE INTO rendeles (rendeles,ssz,datum) VALUES (1,9,'01/31/2027');"},
     "SELECT ssz, datum FROM rendeles WHERE rendeles = 1;",
     "1,2024-01-01",
     nullptr},
    {"UpdateOrReplaceStoresTheDate",
     {"UPDATE OR REPLACE rendeles SET datum = '03/01/2024' WHERE rendeles = 5;"},
     "SELECT datum FROM rendeles WHERE rendeles = 5;",
     "2024-03-01",
     nullptr},
    // ALTER TABLE ... ADD is read to its end: a new AUTOINC column gets its numbering.
    {"AlterTableAddAutoIncIsNumbered",
     {"ALTER TABLE jegyzet ADD sorszam AUTOINC;", "INSERT INTO jegyzet (szoveg) VALUES ('harmadik');"},
     "SELECT szoveg, sorszam FROM jegyzet WHERE sorszam IS NOT NULL;",
     "harmadik,1",
     nullptr},

    // Window functions: the rest of the statement is translated as anywhere else.
    {"PlusJoinsBesideAWindowFunction",
     {},
     "SELECT ugyfel_nev + ' / ' + telefon, ROW_NUMBER() OVER (ORDER BY ugyfel) FROM ugyfel WHERE ugyfel <= 2;",
     "Kovács János / 06-30-123,1;árvíztűrő tükörfúrógép / 06-1-555,2",
     nullptr},
    {"CountOverKeepsTheDateOfTheWhere", {}, "SELECT COUNT(*) OVER () FROM rendeles WHERE datum >= '01/31/2024';", "2;2", nullptr},
    {"PartitionAndOrder",
     {},
     "SELECT rendeles, SUM(ar) OVER (PARTITION BY futar ORDER BY rendeles) AS futo FROM rendeles WHERE futar IS NOT NULL "
     "ORDER BY rendeles;",
     "1,1500;2,3500;3,700;4,999",
     nullptr},
    {"NamedWindowWithAFrame",
     {},
     "SELECT rendeles, SUM(ar) OVER w FROM rendeles WHERE datum BETWEEN '01/01/2024' AND '01/31/2024' "
     "WINDOW w AS (ORDER BY datum ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) ORDER BY datum;",
     "1,1500;4,2499;5,1299;2,2300",
     nullptr},
    {"TextInAWindowSortsInHungarianOrder",
     {},
     "SELECT ugyfel_nev, RANK() OVER (ORDER BY ugyfel_nev) FROM ugyfel WHERE ugyfel_nev IN ('alma','Ágnes Kiss','Béla') "
     "ORDER BY 2;",
     "Ágnes Kiss,1;alma,2;Béla,3",
     nullptr},
    {"FilterTakesTheDate", {}, "SELECT COUNT(*) FILTER (WHERE datum < '01/15/2024') FROM rendeles;", "1", nullptr},
    {"LagDefaultTakesTheDate",
     {},
     "SELECT rendeles, LAG(datum, 1, '12/31/2023') OVER (ORDER BY datum) FROM rendeles WHERE rendeles IN (1,4) ORDER BY "
     "datum;",
     "1,2023-12-31;4,2024-01-01",
     nullptr},

    // Refused, with nothing done.
    {"UnknownCommand", {}, "CREATE VIEW v AS SELECT * FROM ugyfel;", nullptr, "Ismeretlen utasítás: CREATE VIEW."},
    {"UnknownDrop", {}, "DROP TRIGGER mz_autoinc_ugyfel_ugyfel;", nullptr, "Ismeretlen utasítás: DROP TRIGGER."},
    {"CommonTableExpression", {}, "WITH t AS (SELECT 1 AS x) SELECT x FROM t;", nullptr, "Ismeretlen utasítás: WITH."},
    {"Misspelt", {}, "SELEKT * FROM ugyfel;", nullptr, "Ismeretlen utasítás: SELEKT."},
    {"CutShort", {}, "SELECT * FROM ugyfel WHERE", nullptr, "Az utasítás nem értelmezhető (váratlanul véget ér)."},
    {"UnknownOperator",
     {},
     "SELECT ugyfel FROM ugyfel WHERE ugyfel_nev REGEXP 'K';",
     nullptr,
     "Az utasítás nem értelmezhető (hiba itt: \"REGEXP\")."},
    {"UpsertClause",
     {},
     "INSERT INTO hetnapok (nap,nap_nev) VALUES (1,'H') ON CONFLICT (nap) DO UPDATE SET nap_nev='H';",
     nullptr,
     "Az utasítás nem értelmezhető (hiba itt: \"ON\")."},

    // The engine's own commands.
    {"EngineCommands",
     {"PRAGMA user_version = 7;", "BEGIN;", "UPDATE hetnapok SET nap_nev = 'H' WHERE nap = 1;", "SAVEPOINT s;", "RELEASE s;",
      "COMMIT;", "ANALYZE;", "REINDEX;", "VACUUM;"},
     "PRAGMA user_version;",
     "7",
     nullptr},
};

// OrderDataTest supplies Exec and Rows over the order data, and WithParamInterface makes GetParam
// return the current StrictCase.
class StrictTest : public OrderDataTest, public ::testing::WithParamInterface<StrictCase> {};

TEST_P(StrictTest, RunsWhatItUnderstandsAndRefusesTheRest)
{
    const StrictCase& c = GetParam();
    // FAIL returns from the test, so a setup command that is refused stops the case before its
    // query runs, and reports both the message and the statement.
    try {
        for (const char* command : c.commands)
            Exec(QString::fromUtf8(command));
    } catch (const SqlError& e) {
        FAIL() << e.message().toStdString() << "\n" << e.statement().toStdString();
    }
    try {
        const QString rows = Rows(QString::fromUtf8(c.query));
        // Reaching this line means the query ran, so the case must not expect an error; the
        // produced rows are printed to show what a statement meant to be refused returned.
        EXPECT_EQ(c.error, nullptr) << "ran: " << rows.toStdString();
        // Only refused cases have null rows, so they skip the comparison.
        if (c.rows) {
            EXPECT_EQ(rows.toStdString(), std::string(c.rows));
        }
    } catch (const SqlError& e) {
        // The assertion stops the test before std::string is built from a null error, since
        // building a std::string from a null pointer is undefined behaviour.
        ASSERT_NE(c.error, nullptr) << e.message().toStdString();
        EXPECT_EQ(e.message().toStdString(), std::string(c.error));
    }
}

// The case name becomes the test name; gtest needs these names to be unique and made of letters,
// digits or underscores, which every name in kCases is.
INSTANTIATE_TEST_SUITE_P(Statements, StrictTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StrictCase>& info) { return std::string(info.param.name); });

}  // namespace
