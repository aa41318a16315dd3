// The statement forms the program writes, run through the engine on a small data set:
// each case runs its commands, then its query, and compares the rows.
#include "engine_fixture.h"
#include "foundation/engine/sql_translator.h"

namespace {

// One scenario: the commands run in listed order through Exec, then the query runs through Rows.
// The rendered text must equal expected exactly, with rows split by ';' and cells by ',' as
// RowsText writes them, and NULL, ISO dates, hh:mm:ss times and true/false standing for those
// values.
struct DialectCase {
    const char* name;
    std::vector<const char*> commands;
    const char* query;
    const char* expected;  // "a,b;c,d"
};

// The case's name stands for it in test names and failures (not its bytes).
void PrintTo(const DialectCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case reads freshly seeded tables, because the fixture's SetUp runs again for every
// parameter, so one case's commands never change what the next case reads. The expected rows
// follow from the seed data. DateBetweenInclusive keeps orders 1, 2 and 4, whose dat_kiadva fall
// on 01/01, 01/31 and 01/15. It drops order 3 (02/01) and order 5, which has no dat_kiadva. In
// PlusNumericKeepsNull, customer 1 stays NULL, while customer 2 goes from 3 and 1000 to 4 and
// 1250.5.
const DialectCase kCases[] = {
    // String "+" concatenates with NULL as empty text; numeric "+" keeps NULL.
    {"PlusTextWithNull", {}, "SELECT 'a'+NULL AS x FROM hetnapok WHERE nap=1;", "a"},
    {"PlusTextColumns", {}, "SELECT ugyfel_nev+' '+cegnev+'/'+cim FROM ugyfel WHERE ugyfel=1;", "Kovács János /cukor"},
    {"PlusInSelectListWithAlias",
     {},
     "SELECT ugyfel.cim + ' ' + ugyfel.hazszam ugyfcim FROM rendeles INNER JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel) "
     "WHERE rendeles.rendeles = 2;",
     "csiga "},
    {"PlusNumericKeepsNull",
     {"UPDATE ugyfel SET mszam = mszam + 1,mertek = mertek + 250.5,urendel='02/03/2024' WHERE ugyfel = 1;",
      "UPDATE ugyfel SET mszam = mszam + 1,mertek = mertek + 250.5,urendel='02/03/2024' WHERE ugyfel = 2;"},
     "SELECT ugyfel, mszam, mertek, urendel FROM ugyfel WHERE ugyfel <= 2 ORDER BY ugyfel;",
     "1,NULL,NULL,2024-02-03;2,4,1250.5,2024-02-03"},

    // Date and time literals as the program writes them meet DATE and TIME columns.
    {"DateBetweenInclusive",
     {},
     "SELECT rendeles FROM rendeles WHERE (dat_kiadva BETWEEN '01/01/2024' AND '01/31/2024') ORDER BY rendeles;",
     "1;2;4"},
    {"DateEqualsAndIn",
     {},
     "SELECT ssz FROM rendeles WHERE datum='01/15/2024' OR datum IN ('02/01/2024','1/20/2024') ORDER BY 1;",
     "3;4;5"},
    {"DateOnTheLeft", {}, "SELECT COUNT(*) FROM rendeles r WHERE '01/31/2024' <= r.datum;", "2"},
    {"TimeLiteral", {}, "SELECT ssz FROM rendeles WHERE (ido >= '12:30') AND (ido < '18:00') ORDER BY ssz;", "2;3"},
    {"TextColumnKeepsDateAndTimeLookalikes",
     {},
     "SELECT szoveg FROM jegyzet WHERE szoveg = '12/24/2024' OR szoveg = '12:30' ORDER BY id;",
     "12/24/2024;12:30"},
    {"MaxOfDateIsADate", {}, "SELECT MAX(datum) AS utolso FROM rendeles WHERE datum < '02/01/2024';", "2024-01-31"},
    {"MaxOverEmptySetIsNull", {}, "SELECT\n MAX(ssz) AS ssz\nFROM rendeles\nWHERE datum='01/01/1990';", "NULL"},

    // Searching: Hungarian capitals, card numbers as text, case-sensitive LIKE.
    {"UpperLikeAccentedCapitals", {}, "SELECT ugyfel FROM ugyfel WHERE UPPER(ugyfel_nev) LIKE '%ÁRVÍZ%';", "2"},
    {"UpperLikeWildcardsAndNot",
     {},
     "SELECT (SELECT COUNT(*) FROM ugyfel WHERE UPPER(ugyfel_nev) LIKE '_RVÍZ%' OR UPPER(cim) LIKE 'B_LA'), "
     "(SELECT COUNT(*) FROM ugyfel WHERE UPPER(ugyfel_nev) NOT LIKE '%A%'), "
     "(SELECT COUNT(*) FROM ugyfel WHERE UPPER(cegnev) NOT LIKE '%X%') FROM hetnapok WHERE nap=1;",
     "2,3,1"},
    {"CastToCharLike", {}, "SELECT ugyfel FROM ugyfel WHERE CAST(ugyfelkod AS CHAR(10)) LIKE '%12%' ORDER BY 1;", "1;2;6"},
    {"LikeIsCaseSensitive",
     {},
     "SELECT (SELECT COUNT(*) FROM ugyfel WHERE ugyfel_nev LIKE '%kov%'), (SELECT COUNT(*) FROM ugyfel WHERE ugyfel_nev "
     "LIKE 'Kov%'), (SELECT COUNT(*) FROM ugyfel WHERE ugyfel_nev LIKE 'ÁRVÍZ%') FROM hetnapok WHERE nap=1;",
     "0,1,0"},
    {"CustomerSearch",
     {},
     "SELECT ugyfel.* FROM ugyfel\nWHERE (torolve = 'N') AND ((UPPER(ugyfel_nev) LIKE '%KOV%') OR (UPPER(cegnev) LIKE "
     "'%KOV%') "
     "OR (CAST(ugyfelkod AS CHAR(10)) LIKE '%KOV%') OR (UPPER(telefon) LIKE '%KOV%') OR (UPPER(cim) LIKE '%KOV%'))\n"
     "ORDER BY ugyfel_nev;",
     "1,Kovács János,NULL,cukor,NULL,NULL,NULL,NULL,06-30-123,false,12,N,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL;"
     "3,Nagy Éva,NULL,dob,NULL,NULL,NULL,NULL,NULL,NULL,NULL,N,NULL,NULL,NULL,NULL,Kovász Kft.,NULL,NULL,NULL"},

    // Ordering: Hungarian, without regard to case, by name, alias and position.
    {"OrderByPositionHungarian", {}, "SELECT DISTINCT cim FROM ugyfel ORDER BY 1;", "Ágnes;alma;Béla;cukor;csiga;dob"},
    {"OrderByAliasHungarian", {}, "SELECT cim AS utca FROM ugyfel ORDER BY utca DESC;", "dob;csiga;cukor;Béla;alma;Ágnes"},
    {"OrderByColumnAfterStar", {}, "SELECT ugyfel.ugyfel FROM ugyfel WHERE ugyfel > 1 ORDER BY ugyfel_nev;", "4;6;2;5;3"},
    {"OrderByPositionOverStar",
     {},
     "SELECT\n rendeles.*,\n ugyfel.ugyfel_nev\nFROM rendeles\n JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel)\n"
     "WHERE (storno='N') AND (rendeles.rendeles >= 4)\nORDER BY 19;",
     "5,5,2024-01-20,19:00:00,2,NULL,N,NULL,NULL,NULL,NULL,300,N,NULL,NULL,NULL,NULL,N,árvíztűrő tükörfúrógép;"
     "4,4,2024-01-15,18:00:00,3,F9,I,2024-01-15,NULL,NULL,NULL,999,N,NULL,NULL,NULL,NULL,N,Nagy Éva"},

    // Grouping, aliases without AS, joins.
    {"CountAliasWithoutAs",
     {},
     "SELECT futar,COUNT(*) rendelesszam,SUM(ar) forgalom FROM rendeles WHERE (futelszamol='N') AND (futar='F1') "
     "GROUP BY rendeles.futar;",
     "F1,2,3500"},
    {"LeftOuterJoinFourTables",
     {},
     "SELECT rendeles.rendeles, rendeles_sor.sor, futar.futar_nev, ugyfel.ugyfel_nev, rendeles_sor.ar * rendeles_sor.db AS "
     "ar "
     "FROM rendeles LEFT OUTER JOIN rendeles_sor ON (rendeles.rendeles = rendeles_sor.rendeles) "
     "LEFT OUTER JOIN futar ON (rendeles.futar = futar.futar) LEFT OUTER JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel) "
     "WHERE (rendeles.dat_kiadva BETWEEN '01/01/2024' AND '01/31/2024') AND (rendeles.storno = 'N') "
     "AND (rendeles.kiadva='I') ORDER BY 1,2;",
     "1,1,Futár Egy,Kovács János,1000;1,2,Futár Egy,Kovács János,500;2,1,Futár Egy,árvíztűrő tükörfúrógép,2000;"
     "4,1,NULL,Nagy Éva,999"},
    {"NameOfTwoJoinedTablesMeansTheFirst",
     {},
     "SELECT futar, futar_nev FROM rendeles JOIN futar ON (rendeles.futar = futar.futar) WHERE (UPPER(futar) LIKE 'F%') "
     "ORDER BY 1;",
     "F1,Futár Egy;F1,Futár Egy;F2,Béla futár"},
    {"TableAliasesAndConstants",
     {},
     "SELECT r.rendeles, u.ugyfel_nev, 'I' AS vankedv FROM rendeles r JOIN ugyfel u ON (r.ugyfel = u.ugyfel) "
     "WHERE r.futar = 'F2';",
     "3,Kovács János,I"},
    {"InsertSelectWithGrouping",
     {"DELETE FROM osszegzo;",
      "INSERT INTO osszegzo (blokk,tipus,crendel,ossz) SELECT 'Teljes' AS blokk, cikkszam.tipus AS tipus,  "
      "SUM(rendeles_sor.db) AS crendel,SUM(rendeles_sor.db * rendeles_sor.ar) AS ossz FROM rendeles INNER JOIN rendeles_sor "
      "ON (rendeles.rendeles=rendeles_sor.rendeles)  LEFT OUTER JOIN cikkszam ON (rendeles_sor.cikkszam=cikkszam.cikkszam) "
      "WHERE (rendeles.dat_kiadva BETWEEN '01/01/2024' AND '01/31/2024') AND (rendeles.storno='N') AND "
      "(rendeles.kiadva = 'I') GROUP BY cikkszam.tipus;",
      "INSERT INTO osszegzo (blokk,tipus,crendel,ossz) SELECT 'Futar' AS blokk,rendeles.futar tipus,  "
      "COUNT(rendeles.rendeles) crendel,  SUM(rendeles.ar) ossz FROM rendeles WHERE (rendeles.dat_kiadva BETWEEN "
      "'01/01/2024' AND '01/31/2024') AND (rendeles.storno='N') AND (rendeles.kiadva = 'I') GROUP BY rendeles.futar;"},
     "SELECT blokk,tipus,crendel,ossz FROM osszegzo ORDER BY blokk,tipus;",
     "Futar,F1,2,3500;Futar,F9,1,999;Teljes,NULL,1,999;Teljes,ital,2,500;Teljes,pizza,3,3000"},
    {"CorrelatedUpdate",
     {"UPDATE mozgas SET ar=(SELECT SUM(ar*db) FROM mozgas_sorok WHERE mozgas.mozgas = mozgas_sorok.mozgas);"},
     "SELECT mozgas, ar FROM mozgas ORDER BY mozgas;",
     "1,401;2,30;3,NULL"},
    {"DeleteByIdentifierAndAll",
     {"DELETE FROM rendeles WHERE rendeles <= 2;", "DELETE FROM cikkszam"},
     "SELECT (SELECT COUNT(*) FROM rendeles), (SELECT COUNT(*) FROM cikkszam) FROM hetnapok WHERE nap=1;",
     "3,0"},

    // Definitions.
    {"AlterTableAddWithDefault",
     {"ALTER TABLE beallit ADD lehetstorno CHAR(1);", "UPDATE beallit SET lehetstorno='N';"},
     "SELECT vanbelep, lehetstorno FROM beallit;",
     "I,N"},
    {"AlterTableRebuildsColumnAsPlainInt",
     {"ALTER TABLE cikkszam ADD cikkazon1 INT;", "UPDATE cikkszam SET cikkazon1=cikkazon;",
      "ALTER TABLE cikkszam DROP cikkazon;", "ALTER TABLE cikkszam ADD cikkazon INT;",
      "UPDATE cikkszam SET cikkazon=cikkazon1;", "ALTER TABLE cikkszam DROP cikkazon1;"},
     "SELECT * FROM cikkszam ORDER BY cikkszam;",
     "K1,Kóla,ital,250,2,NULL,I,I,2;P1,Pizza,pizza,1000,1,NULL,I,I,1"},
    {"AlterTableDropIndexedColumn",
     {"ALTER TABLE cikkszam DROP tipus;"},
     "SELECT * FROM cikkszam WHERE cikkszam='P1';",
     "P1,Pizza,1000,1,NULL,I,I,1"},

    // Storage: CHAR(n) cut, empty text NULL, booleans as the dump writes them.
    {"CharCutOnInsertAndUpdate",
     {"UPDATE rendeles_sor SET extra='123456789012345678901234567890123456789012345678901234567890' WHERE rendeles=1;",
      "INSERT INTO jegyzet (szoveg) SELECT cikkszam_nev + ' ' + extra + ' ' + cikkszam_nev FROM rendeles_sor WHERE "
      "rendeles=2;"},
     "SELECT DISTINCT extra FROM rendeles_sor WHERE rendeles=1 UNION ALL SELECT szoveg FROM jegyzet WHERE id=3;",
     "12345678901234567890123456789012345678901234567890;Pizza extra sajt Piz"},
    {"EmptyTextStoredAsNull",
     {"INSERT INTO jegyzet (szoveg) VALUES ('');", "UPDATE rendeles SET megjegyzes='x';",
      "UPDATE rendeles SET megjegyzes='' WHERE rendeles=1;"},
     "SELECT (SELECT COUNT(*) FROM jegyzet WHERE szoveg IS NULL), (SELECT COUNT(*) FROM rendeles WHERE megjegyzes IS NULL) "
     "FROM hetnapok WHERE nap=1;",
     "1,1"},
    {"BooleanWords",
     {"INSERT INTO ugyfel (ugyfel_nev,tiltott) VALUES ('Tiltott',True);"},
     "SELECT ugyfel_nev, tiltott FROM ugyfel WHERE tiltott = True ORDER BY 1;",
     "árvíztűrő tükörfúrógép,true;Tiltott,true"},
    {"DumpStyleInsert",
     {"INSERT INTO ugyfel (ugyfel,ugyfel_nev,tiltott,urendel,mertek)\nVALUES (40,'O''Brien',False,'01/31/2024',12.5);"},
     "SELECT ugyfel, ugyfel_nev, tiltott, urendel, mertek FROM ugyfel WHERE ugyfel = 40;",
     "40,O'Brien,false,2024-01-31,12.5"},
};

// Combines the seeded fixture with gtest's parameter interface, so GetParam yields one DialectCase
// and each instantiated test gets its own temporary folder, connection and rows.
class DialectTest : public OrderDataTest, public ::testing::WithParamInterface<DialectCase> {};

TEST_P(DialectTest, RunsAsTheProgramWritesIt)
{
    const DialectCase& c = GetParam();
    // Exec and Rows report engine failures as SqlError. Catching it here turns a rejected command
    // or query into a test failure that prints the engine's message and the statement, instead of
    // an uncaught exception.
    try {
        // Commands run one at a time in order, and several cases depend on that.
        // AlterTableRebuildsColumnAsPlainInt, for example, copies cikkazon out, drops it, re-adds
        // it and copies it back. The first command that throws stops the case.
        for (const char* command : c.commands)
            Exec(QString::fromUtf8(command));
        // The whole rendered text is compared, so row order, column count and number formatting
        // all count. CharCutOnInsertAndUpdate expects CHAR(50) to cut the 60-digit extra to 50
        // characters. It also expects jegyzet's CHAR(20) to cut the 22-character joined text to
        // 20, read back as id 3 because the seed already holds two jegyzet rows. CorrelatedUpdate
        // expects 2*150.5+1*100 = 401 for mozgas 1, 3*10 = 30 for mozgas 2, and NULL for mozgas 3,
        // which has no lines.
        EXPECT_EQ(Rows(QString::fromUtf8(c.query)).toStdString(), std::string(c.expected));
    } catch (const SqlError& e) {
        FAIL() << e.message().toStdString() << "\n" << e.statement().toStdString();
    }
}

// Each test is named after DialectCase::name, so gtest's rule binds on every new case:
// parameterised test names must be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Statements, DialectTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DialectCase>& info) { return std::string(info.param.name); });

}  // namespace

// A search for typed text that holds "%" or "_" (escaped, ESCAPE '\') over several columns
// takes the same one-call path as any other search; anything else stays a LIKE.
TEST(DialectSearch, EscapedTextSearchIsOneCallAndOtherPatternsStayLikes)
{
    // The translator needs only a schema, not a database. One table t with two CHAR(20) text
    // columns, a and b, gives each search two columns to span.
    auto table = std::make_shared<sql::TableSchema>();
    table->name = QStringLiteral("t");
    for (const char* c : {"a", "b"}) {
        sql::TableSchema::Column col;
        col.name = QString::fromLatin1(c);
        col.declaration = QStringLiteral("CHAR(20)");
        col.kind = FieldKind::Text;
        col.width = 20;
        table->columns.push_back(col);
    }
    // table matches the name t in any letter case and returns nullptr for every other name;
    // indexes reports no index for any table.
    sql::SchemaLookup lookup;
    lookup.table = [table](const QString& name) {
        return name.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0 ? table : nullptr;
    };
    lookup.indexes = [](const QString&) { return QStringList(); };
    // expected is searched for as a substring of the translated statement, so each case pins only
    // the part that decides the path. In the first case, '%A\%B%' unescapes to the literal text
    // A%B. In the second, '%A\_\\%' unescapes to A_\, which is why the expected call ends its text
    // with a lone backslash.
    const struct {
        const char* where;
        const char* expected;  // in the statement handed to SQLite
    } cases[] = {
        {R"((UPPER(a) LIKE '%A\%B%' ESCAPE '\') OR (UPPER(b) LIKE '%A\%B%' ESCAPE '\'))", "mz_search_text('A%B'"},
        {R"((UPPER(a) LIKE '%A\_\\%' ESCAPE '\') OR (UPPER(b) LIKE '%A\_\\%' ESCAPE '\'))", R"(mz_search_text('A_\')"},
        {R"((UPPER(a) LIKE '%A%' ESCAPE '\') OR (UPPER(b) LIKE '%A%'))", "LIKE"},  // escape on one only
        {R"((UPPER(a) LIKE '%A_B%' ESCAPE '\') OR (UPPER(b) LIKE '%A_B%' ESCAPE '\'))", "LIKE"},  // a real wildcard
        {R"((UPPER(a) LIKE '%AB\%' ESCAPE '\') OR (UPPER(b) LIKE '%AB\%' ESCAPE '\'))", "LIKE"},  // ends escaped
        {R"((UPPER(a) LIKE '%AB%') OR (UPPER(b) LIKE '%AB%'))", "mz_search('%AB%'"},
    };
    for (const auto& c : cases) {
        // All cases share the same assertions, so the trace tags any failure in this pass with its
        // WHERE clause.
        SCOPED_TRACE(c.where);
        // Each clause is wrapped in a full SELECT over t and ended with ';' before translation.
        const sql::Translation t =
            sql::Translate(QStringLiteral("SELECT * FROM t WHERE ") + QString::fromUtf8(c.where) + QLatin1Char(';'), lookup);
        // These ASSERTs end the test at the first clause that fails to translate or that yields
        // other than one statement, so statements[0] is read only when it exists.
        ASSERT_TRUE(t.error.isEmpty()) << t.error.toStdString();
        ASSERT_EQ(t.statements.size(), 1u);
        // A substring match, so text around the expected call or keyword does not matter.
        EXPECT_TRUE(QString::fromUtf8(t.statements[0]).contains(QString::fromUtf8(c.expected)))
            << t.statements[0].toStdString();
    }
}
