// The statement texts the program writes inline where it runs them, against a fresh data
// folder with the full schema and a few rows: each must run. The statements of the lists,
// pickers and printouts are taken from the functions that build them, in
// tests/orders/statement_functions_test.cpp.
#include "foundation/core/schema.h"

#include <QProcess>
#include <QTemporaryDir>

#include "engine_fixture.h"

namespace {

// A query is opened and its rows are counted, while any other statement is only executed.
struct Statement {
    const char* text;
    bool query;
};

// Rows every window below has something to read in.
const char* const kRows[] = {
    "INSERT INTO ugyfel (ugyfel_nev,cimvaros,cim,kozterulet,hazszam,emeletajto,telefon,tiltott,ugyfelkod,torolve,mszam,"
    "mertek,kedvezmeny,irsz,kerulet) VALUES ('Kovács János','Budapest','Váci','utca','12','3/1','06-30-123',False,1,'N',0,0,"
    "0,'1136','13');",
    "INSERT INTO irsz (irsz,varos) VALUES ('1136','Budapest');",
    "INSERT INTO futar (futar,futar_nev,torolve,ofutar) VALUES ('F1','Futár Feri','N','I');",
    "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,gongyoleg,vankedv,aktiv,cikkazon) "
    "VALUES ('P1','Pizza','pizza',1500,1,'D1','I','I',1);",
    "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv,cikkazon) "
    "VALUES ('D1','Doboz','csomag',100,-1,'N','I',2);",
    "INSERT INTO kategoria (kategoria,kategoria_nev) VALUES (1,'Liszt');",
    "INSERT INTO mert (mert,mert_nev) VALUES (1,'kg');",
    "INSERT INTO gyujto (gyujto,gyujto_kod,gyujto_nev,kategoria,mert,db,kelldb,torolve,ar) "
    "VALUES (10,'LISZT','Liszt BL55',1,1,20,'I','N',250.5);",
    "INSERT INTO cikkgyujto (cikkazon,gyujto,db) VALUES (1,10,0.25);",
    "INSERT INTO rendeles (ssz,datum,ido,ugyfel,kiadva,dat_kiadni,ido_kiadni,ar,storno,kuldve,futelszamol) "
    "VALUES (1,'01/31/2024','11:05',1,'N','01/31/2024','12:00',3200,'N','N','N');",
    "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,extra,ar,db) "
    "VALUES (1,1,'P1','Pizza','pizza','csípős',1500,2);",
    "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db) VALUES (1,2,'D1','Doboz','csomag',100,2);",
    "INSERT INTO kasszatip (kasszatip_nev,bevet) VALUES ('Forgalom','I');",
    "INSERT INTO kassza (datum,kasszatip,bevetel,kiadas,zaro,szoveg) VALUES ('01/31/2024',1,3200,0,3200,'Bev: F1');",
    "INSERT INTO mozgas (mozgas,datum,ugyfel,konyvelve,storno,prntip,mozgaz) VALUES (1,'01/30/2024','Metro','N','N','B',1);",
    "INSERT INTO mozgas_sorok (mozgas,sor,gyujto,db,ar) VALUES (1,1,10,5,240);",
};

// The entries run in this order on one database, and each sees what the earlier ones did. hetnapja
// is set before the weekday report reads it. The ALTER sequence copies cikkazon into cikkazon1,
// drops and re-adds cikkazon, copies back and drops cikkazon1. The purge deletes come last, so
// moving a query after them lowers the row total. The final DELETE has no semicolon; the tool test
// adds one.
const Statement kStatements[] = {
    // Shared helpers.
    {"SELECT MAX(ugyfelkod) AS maxid FROM ugyfel;", true},
    {"SELECT DISTINCT datum FROM rendeles\nWHERE (hetnapja IS NULL) OR (hetnapja=0);", true},
    {"UPDATE rendeles SET hetnapja=3 WHERE datum='01/31/2024';", false},
    // Main window and customers.
    {"SELECT DISTINCT cimvaros FROM ugyfel ORDER BY 1;", true},
    {"SELECT DISTINCT kozterulet FROM ugyfel ORDER BY 1;", true},
    {"SELECT varos FROM irsz WHERE irsz = '1136';", true},
    {"SELECT ugyfel_nev+' '+cimvaros+' '+cim+' '+kozterulet+' '+hazszam FROM ugyfel WHERE UPPER(ugyfel_nev) LIKE 'KOVÁCS%';",
     true},
    // Order entry, picker, dispatch.
    {"SELECT gongyoleg FROM cikkszam WHERE cikkszam = 'P1';", true},
    {"SELECT MAX(rendeles) FROM rendeles;", true},
    {"UPDATE ugyfel SET mszam = mszam + 1,mertek = mertek + 3200,urendel='01/31/2024' WHERE ugyfel = 1;", false},
    {"UPDATE rendeles SET futar='F1',kiadva='I',dat_kiadva='01/31/2024',ido_kiadva='12:10' WHERE rendeles = 1;", false},
    {"SELECT cikkszam.cikkazon, rendeles_sor.db AS db FROM rendeles_sor INNER JOIN cikkszam ON (rendeles_sor.cikkszam = "
     "cikkszam.cikkszam) WHERE rendeles_sor.rendeles = :prendel;",
     true},
    {"SELECT cikkgyujto.gyujto, cikkgyujto.db FROM cikkgyujto WHERE cikkgyujto.cikkazon=:pcikkazon;", true},
    // Kitchen tickets.
    {"SELECT COUNT(*) FROM rendeles_sor INNER JOIN cikkszam ON (rendeles_sor.cikkszam=cikkszam.cikkszam) WHERE "
     "(rendeles_sor.rendeles=1) AND (cikkszam.nyomtato=1);",
     true},
    // Couriers and cash.
    {"SELECT futar FROM futar WHERE futar = 'F1';", true},
    {"SELECT futar,COUNT(*) rendelesszam,SUM(ar) forgalom FROM rendeles WHERE (futelszamol='N') AND (futar='F1') GROUP BY "
     "rendeles.futar;",
     true},
    {"INSERT INTO futarszamol (futar,datum,forgalom,cimek,leadando) VALUES ('F1','01/31/2024',3200,1,3200);", false},
    {"UPDATE rendeles SET futelszamol='I',futarszamol=1 WHERE (futar='F1') AND (futelszamol = 'N');", false},
    {"SELECT futarszamol.*, futar.futar_nev FROM futarszamol JOIN futar ON (futarszamol.futar = futar.futar) WHERE datum = "
     ":pdatum ORDER BY 1;",
     true},
    {"SELECT futarszamol.futarszamol, rendeles.rendeles, rendeles.ssz rendel, rendeles.dat_kiadva datum, ugyfel.ugyfel_nev, "
     "futar.futar, futar.futar_nev, rendeles.ar, ugyfel.cim + ' ' + ugyfel.hazszam ugyfcim FROM futarszamol INNER JOIN "
     "futar "
     "ON (futarszamol.futar = futar.futar) INNER JOIN rendeles ON (futarszamol.futarszamol = rendeles.futarszamol) INNER "
     "JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel) WHERE futarszamol.futarszamol = :pfutarszamol ORDER BY 1,2,3;",
     true},
    {"SELECT * FROM futarszamol WHERE (futarszamol = :pfutarszamol);", true},
    {"SELECT futarszamol.*, futar.futar_nev FROM futarszamol INNER JOIN futar ON (futarszamol.futar=futar.futar) WHERE "
     "(futarszamol.datum BETWEEN :pd1 AND :pd2) ORDER BY 1;",
     true},
    {"SELECT r.futarszamol, r.rendeles, r.dat_kiadva, u.ugyfel_nev, r.ar FROM rendeles r JOIN ugyfel u ON (r.ugyfel = "
     "u.ugyfel) WHERE (r.storno = 'N') AND (r.kiadva = 'I') AND (r.futarszamol = :pfutarszamol) ORDER BY 1;",
     true},
    {"SELECT rendeles.rendeles, rendeles.ssz AS rendel, rendeles.dat_kiadva AS datum, ugyfel.ugyfel_nev, rendeles.futar, "
     "futar.futar_nev, rendeles.ar, rendeles.futelszamol FROM rendeles LEFT OUTER JOIN futar ON (rendeles.futar = "
     "futar.futar) LEFT OUTER JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel) WHERE (rendeles.dat_kiadva BETWEEN :d1 AND "
     ":d2) AND (rendeles.storno='N') AND (rendeles.kiadva='I') ORDER BY rendeles.futar, rendeles.dat_kiadva, "
     "rendeles.rendeles;",
     true},
    {"SELECT rendeles.futar, SUM(rendeles.ar) AS ft, COUNT(rendeles.rendeles) AS rdb FROM rendeles WHERE "
     "(rendeles.dat_kiadva BETWEEN :pd1 AND :pd2) AND (rendeles.storno='N') AND (rendeles.kiadva='I') GROUP BY "
     "rendeles.futar ORDER BY rendeles.futar;",
     true},
    {"SELECT futar.futar, futar.futar_nev, rendeles.dat_kiadva AS datum, rendeles.ssz AS rendel, rendeles_sor.sor, "
     "ugyfel.ugyfel_nev, rendeles_sor.cikkszam, rendeles_sor.cikkszam_nev, rendeles_sor.ar * rendeles_sor.db AS ar, "
     "rendeles_sor.db FROM rendeles LEFT OUTER JOIN rendeles_sor ON (rendeles.rendeles = rendeles_sor.rendeles) LEFT OUTER "
     "JOIN futar ON (rendeles.futar = futar.futar) LEFT OUTER JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel) WHERE "
     "(rendeles.dat_kiadva BETWEEN :d1 AND :d2) AND (rendeles.storno = 'N') AND (rendeles.kiadva='I') ORDER BY 1,3,4,5;",
     true},
    {"SELECT kassza.*, kasszatip.kasszatip_nev FROM kassza INNER JOIN kasszatip ON (kassza.kasszatip=kasszatip.kasszatip) "
     "WHERE datum BETWEEN :d1 AND :d2 ORDER BY 1;",
     true},
    {"SELECT kassza.*, kasszatip.kasszatip_nev FROM kassza INNER JOIN kasszatip ON (kassza.kasszatip=kasszatip.kasszatip) "
     "WHERE kassza.datum BETWEEN :d1 AND :d2 ORDER BY kassza.kassza;",
     true},
    // Price list, recipes, stock.
    {"SELECT cikkgyujto.cikkazon, cikkgyujto.gyujto, cikkgyujto.db, gyujto.gyujto_kod, gyujto.gyujto_nev FROM cikkgyujto "
     "INNER JOIN gyujto ON (cikkgyujto.gyujto=gyujto.gyujto) WHERE cikkgyujto.cikkazon=:pcikkazon ORDER BY 4;",
     true},
    {"SELECT COUNT(cikkgyujto.gyujto) AS tetel, SUM(cikkgyujto.db*gyujto.ar) AS ar FROM cikkgyujto INNER JOIN gyujto ON "
     "(cikkgyujto.gyujto=gyujto.gyujto) WHERE cikkgyujto.cikkazon=:pcikkazon;",
     true},
    {"SELECT DISTINCT tipus FROM cikkszam ORDER BY 1;", true},
    {"SELECT cikkszam_nev FROM cikkszam WHERE cikkszam='P1';", true},
    {"INSERT INTO cikkgyujto (cikkazon,gyujto,db) VALUES (2,10,0.5);", false},
    {"DELETE FROM cikkgyujto WHERE (cikkazon=2) AND (gyujto=10);", false},
    {"SELECT mozgas.mozgas, SUM(mozgas_sorok.db * mozgas_sorok.ar) AS osszar FROM mozgas INNER JOIN mozgas_sorok ON "
     "(mozgas.mozgas = mozgas_sorok.mozgas) WHERE mozgas.mozgas = :pmozgas GROUP BY mozgas.mozgas ORDER BY mozgas.mozgas;",
     true},
    {"SELECT MAX(mozgaz) AS maxazon FROM mozgas WHERE prntip='B';", true},
    {"SELECT ugyfel FROM mozgas GROUP BY ugyfel ORDER BY ugyfel;", true},
    {"SELECT kategoria.kategoria_nev, gyujto.gyujto_kod, gyujto.gyujto_nev, gyujto.db, gyujto.ar, gyujto.db * gyujto.ar AS "
     "ertek FROM gyujto LEFT OUTER JOIN kategoria ON (gyujto.kategoria = kategoria.kategoria) WHERE (gyujto.torolve = 'N') "
     "ORDER BY 1,2;",
     true},
    {"UPDATE rendeles SET kuldve='N' WHERE kuldve IS NULL;", false},
    {"SELECT gyujto.gyujto_kod, gyujto.gyujto_nev, SUM(cikkgyujto.db * rendeles_sor.db) AS mennyiseg FROM rendeles INNER "
     "JOIN rendeles_sor ON (rendeles.rendeles = rendeles_sor.rendeles) INNER JOIN cikkszam ON (rendeles_sor.cikkszam = "
     "cikkszam.cikkszam) INNER JOIN cikkgyujto ON (cikkszam.cikkazon = cikkgyujto.cikkazon) INNER JOIN gyujto ON "
     "(cikkgyujto.gyujto = gyujto.gyujto) WHERE (rendeles.datum BETWEEN :d1 AND :d2) AND (rendeles.storno = 'N') AND "
     "(rendeles.kiadva='I') GROUP BY gyujto.gyujto_kod, gyujto.gyujto_nev ORDER BY 1,2;",
     true},
    {"UPDATE gyujto SET db=db-0.5 WHERE gyujto_kod='LISZT';", false},
    {"UPDATE rendeles SET kuldve='I';", false},
    {"SELECT cikkszam.cikkszam AS cikkszam, cikkszam.cikkszam_nev AS cikkszam_nev, cikkszam.tipus AS kategoria, cikkszam.ar "
     "AS ar, SUM(gyujto.ar*cikkgyujto.db) AS bekerules FROM cikkszam LEFT OUTER JOIN cikkgyujto ON "
     "(cikkszam.cikkazon=cikkgyujto.cikkazon) LEFT OUTER JOIN gyujto ON (cikkgyujto.gyujto=gyujto.gyujto) GROUP BY "
     "cikkszam.cikkszam,cikkszam.cikkszam_nev,cikkszam.tipus,cikkszam.ar ORDER BY 3,1;",
     true},
    // Period reports and charts.
    {"DELETE FROM osszegzo;", false},
    {"INSERT INTO osszegzo (blokk,tipus,crendel,ossz) SELECT 'Teljes' AS blokk, cikkszam.tipus AS tipus,  "
     "SUM(rendeles_sor.db) AS crendel,SUM(rendeles_sor.db * rendeles_sor.ar) AS ossz FROM rendeles INNER JOIN rendeles_sor "
     "ON "
     "(rendeles.rendeles=rendeles_sor.rendeles)  LEFT OUTER JOIN cikkszam ON (rendeles_sor.cikkszam=cikkszam.cikkszam) "
     "WHERE "
     "(rendeles.dat_kiadva BETWEEN '01/01/2024' AND '01/31/2024') AND (rendeles.storno='N') AND (rendeles.kiadva = 'I') "
     "GROUP "
     "BY cikkszam.tipus;",
     false},
    {"INSERT INTO osszegzo (blokk,tipus,crendel,ossz) SELECT 'Futar' AS blokk,rendeles.futar tipus,  "
     "COUNT(rendeles.rendeles) crendel,  SUM(rendeles.ar) ossz FROM rendeles WHERE (rendeles.dat_kiadva BETWEEN "
     "'01/01/2024' "
     "AND '01/31/2024') AND (rendeles.storno='N') AND (rendeles.kiadva = 'I') GROUP BY rendeles.futar;",
     false},
    {"SELECT * FROM osszegzo ORDER BY blokk,tipus;", true},
    {"SELECT ugyfel.ugyfel_nev, ugyfel.cim, ugyfel.hazszam, ugyfel.emeletajto, COUNT(*)/1 AS renddb, SUM(rendeles.ar) AS "
     "ossz "
     "FROM rendeles JOIN ugyfel ON (rendeles.ugyfel=ugyfel.ugyfel) WHERE (rendeles.dat_kiadva BETWEEN :d1 AND :d2) AND "
     "(rendeles.storno='N') AND (rendeles.kiadva='I') GROUP BY ugyfel_nev, cim, hazszam, emeletajto ORDER BY ossz DESC;",
     true},
    {"SELECT ugyfel.ugyfel_nev, COUNT(rendeles.rendeles) AS rendelesszam, SUM(rendeles.ar) AS ertek, AVG(rendeles.ar) AS "
     "atlag FROM rendeles INNER JOIN ugyfel ON (rendeles.ugyfel=ugyfel.ugyfel) WHERE rendeles.dat_kiadva BETWEEN :d1 AND "
     ":d2 "
     "GROUP BY ugyfel.ugyfel_nev ORDER BY 3 DESC;",
     true},
    {"SELECT rendeles.dat_kiadva, cikkszam.tipus, SUM(rendeles_sor.db) AS osszdb, SUM(rendeles_sor.ar*rendeles_sor.db) AS "
     "ossz FROM rendeles JOIN rendeles_sor ON (rendeles.rendeles=rendeles_sor.rendeles) JOIN cikkszam ON "
     "(rendeles_sor.cikkszam=cikkszam.cikkszam) WHERE (rendeles.dat_kiadva BETWEEN :d1 AND :d2) AND (rendeles.storno='N') "
     "AND (rendeles.kiadva='I') GROUP BY rendeles.dat_kiadva,cikkszam.tipus ORDER BY rendeles.dat_kiadva,cikkszam.tipus;",
     true},
    {"SELECT rendeles_sor.tipus, rendeles_sor.cikkszam, rendeles_sor.cikkszam_nev, SUM(rendeles_sor.db) AS osszdb, "
     "SUM(rendeles_sor.ar * rendeles_sor.db) AS osszar FROM rendeles_sor INNER JOIN rendeles ON (rendeles_sor.rendeles = "
     "rendeles.rendeles) WHERE (rendeles.dat_kiadva BETWEEN :d1 AND :d2) AND (rendeles.storno='N') AND "
     "(rendeles.kiadva='I') GROUP BY rendeles_sor.tipus, rendeles_sor.cikkszam, rendeles_sor.cikkszam_nev ORDER BY "
     "rendeles_sor.tipus, rendeles_sor.cikkszam;",
     true},
    {"SELECT rendeles.hetnapja, hetnapok.nap_nev, COUNT(*) rendeldb, SUM(rendeles.ar) AS osszar FROM rendeles INNER JOIN "
     "hetnapok ON (rendeles.hetnapja=hetnapok.nap) WHERE rendeles.datum BETWEEN :d1 AND :d2 GROUP BY "
     "rendeles.hetnapja,hetnapok.nap_nev ORDER BY 1;",
     true},
    {"SELECT rendeles.futar, SUM(rendeles.ar) AS osszar FROM rendeles WHERE (rendeles.dat_kiadva BETWEEN :d1 and :d2) AND "
     "(kiadva='I') and (storno='N') GROUP BY rendeles.futar ORDER BY 1;",
     true},
    {"SELECT rendeles_sor.tipus, SUM(rendeles_sor.db*rendeles_sor.ar) AS osszar FROM rendeles_sor INNER JOIN rendeles ON "
     "(rendeles_sor.rendeles = rendeles.rendeles) WHERE (rendeles.dat_kiadva BETWEEN :d1 and :d2) AND (kiadva='I') and "
     "(storno='N') GROUP BY rendeles_sor.tipus ORDER BY 1;",
     true},
    {"SELECT rendeles.dat_kiadva, SUM(rendeles.ar) AS osszar FROM rendeles WHERE (rendeles.dat_kiadva BETWEEN :d1 and :d2) "
     "AND (kiadva='I') and (storno='N') GROUP BY rendeles.dat_kiadva ORDER BY 1;",
     true},
    {"SELECT kassza.datum, SUM(kassza.bevetel-kassza.kiadas) AS osszar FROM kassza WHERE (kassza.datum BETWEEN :d1 and :d2) "
     "GROUP BY kassza.datum ORDER BY 1;",
     true},
    // Maintenance: columns, a dumped table read back, the old recipe key.
    {"ALTER TABLE beallit ADD kedvkaja CHAR(10);", false},
    {"UPDATE mozgas SET ar=(SELECT SUM(ar*db) FROM mozgas_sorok WHERE mozgas.mozgas = mozgas_sorok.mozgas);", false},
    {"ALTER TABLE cikkszam ADD cikkazon1 INT;", false},
    {"UPDATE cikkszam SET cikkazon1=cikkazon;", false},
    {"ALTER TABLE cikkszam DROP cikkazon;", false},
    {"ALTER TABLE cikkszam ADD cikkazon INT;", false},
    {"UPDATE cikkszam SET cikkazon=cikkazon1;", false},
    {"ALTER TABLE cikkszam DROP cikkazon1;", false},
    {"CREATE TABLE proba(\n proba AUTOINC,\n nev CHAR(20),\n sa BOOLEAN,\n nap DATE,\n ido TIME,\n osszeg MONEY,\n"
     " db SMALLINT,\n megj BLOB(0,1),\nPRIMARY KEY (proba));",
     false},
    {"CREATE INDEX ixproba ON proba (nev,nap);", false},
    {"INSERT INTO proba (proba,nev,sa,nap,ido,osszeg,db,megj)\nVALUES "
     "(7,'O''Brien',True,'01/31/2024','14:05:00',12.5,3,'hosszú "
     "szöveg');",
     false},
    // Purge, price-list import.
    {"SELECT MAX(mozgas) FROM mozgas WHERE datum < '01/31/2024';", true},
    {"DELETE FROM mozgas WHERE mozgas <= 1;", false},
    {"DELETE FROM mozgas_sorok WHERE mozgas <= 1;", false},
    {"SELECT MAX(rendeles) FROM rendeles WHERE datum<'02/01/2024';", true},
    {"DELETE FROM rendeles WHERE rendeles <= 1;", false},
    {"DELETE FROM rendeles_sor WHERE rendeles <= 1;", false},
    {"DELETE FROM kassza WHERE datum < '02/01/2024';", false},
    {"DELETE FROM futarszamol WHERE datum < '02/01/2024';", false},
    {"UPDATE ugyfel SET torolve = 'I' WHERE ugyfel = 1;", false},
    {"DELETE FROM cikkszam", false},
};

// Builds the full schema, then inserts kRows in one transaction. Each test therefore starts from
// the same small set of rows.
class ProgramStatementsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // If the base fixture failed fatally, m_db cannot be relied on, so the schema and rows are
        // skipped and the test reports that failure.
        if (HasFatalFailure())
            return;
        NewFolderOptions options;
        options.deletePassword.clear();
        CreateSchema(m_db, options);
        // All the inserts are committed together at the end, so the tests see either every row or
        // none of the later ones.
        Transaction tr(m_db);
        for (const char* s : kRows)
            Exec(QString::fromUtf8(s));
        tr.commit();
    }
};

// The sample values the statements' parameters are bound to.
const QVariantMap kParams = {
    {QStringLiteral("d1"), QDate(2024, 1, 1)},
    {QStringLiteral("d2"), QDate(2024, 1, 31)},
    {QStringLiteral("pd1"), QDate(2024, 1, 1)},
    {QStringLiteral("pd2"), QDate(2024, 1, 31)},
    {QStringLiteral("pdatum"), QDate(2024, 1, 31)},
    {QStringLiteral("prendeles"), 1},
    {QStringLiteral("prendel"), 1},
    {QStringLiteral("pugyfel"), 1},
    {QStringLiteral("pnyomtato"), 1},
    {QStringLiteral("pfutarszamol"), 1},
    {QStringLiteral("pcikkazon"), 1},
    {QStringLiteral("pmozgas"), 1},
};

// Each statement gets all twelve kParams values bound, whether its text uses those names or not. A
// statement with no parameters is bound the same twelve names.
TEST_F(ProgramStatementsTest, EveryStatementRuns)
{
    const QVariantMap& params = kParams;
    int rows = 0;
    // A statement that throws is recorded as a non-fatal failure with its text, and the loop goes
    // on. One broken statement therefore does not hide the others, though later statements still
    // see whatever earlier ones changed.
    for (const Statement& s : kStatements) {
        Query q(m_db);
        q.setSql(QString::fromUtf8(s.text));
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bind(it.key(), it.value());
        try {
            if (s.query) {
                q.open();
                // The total over all queries is compared with 40 after the loop. This catches
                // joins and filters that run but find nothing in the sample rows.
                rows += q.rowCount();
            } else {
                q.exec();
            }
        } catch (const SqlError& e) {
            ADD_FAILURE() << e.message().toStdString() << "\n" << s.text;
        }
    }
    // The rows above reach most of the queries.
    EXPECT_GT(rows, 40);
}

// Starts from the fixture rows alone, where customer 1 has mszam 0 and mertek 0. After the first
// update they read back as 1 and 3200, and the date written as 01/31/2024 prints as 2024-01-31.
TEST_F(ProgramStatementsTest, ReadsBackWhatTheyWrote)
{
    Exec(
        QStringLiteral("UPDATE ugyfel SET mszam = mszam + 1,mertek = mertek + 3200,urendel='01/31/2024' WHERE ugyfel = 1;"));
    Exec(
        QStringLiteral("UPDATE rendeles SET futar='F1',kiadva='I',dat_kiadva='01/31/2024',ido_kiadva='12:10' "
                       "WHERE rendeles = 1;"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT mszam, mertek, urendel FROM ugyfel WHERE ugyfel = 1;")),
              QStringLiteral("1,3200,2024-01-31"));
    EXPECT_EQ(Rows(QStringLiteral(
                       "SELECT rendeles.futar, SUM(rendeles.ar) AS ft, COUNT(rendeles.rendeles) AS rdb FROM rendeles "
                       "WHERE (rendeles.dat_kiadva BETWEEN :pd1 AND :pd2) AND (rendeles.storno='N') AND "
                       "(rendeles.kiadva='I') GROUP BY rendeles.futar ORDER BY rendeles.futar;"),
                   {{QStringLiteral("pd1"), QDate(2024, 1, 31)}, {QStringLiteral("pd2"), QDate(2024, 1, 31)}}),
              QStringLiteral("F1,3200,1"));
    // Here + joins the texts with spaces into one column. UPPER turns á into Á, so 'Kovács János'
    // matches 'KOVÁCS%'.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ugyfel_nev+' '+cimvaros+' '+cim+' '+kozterulet+' '+hazszam FROM ugyfel "
                                  "WHERE UPPER(ugyfel_nev) LIKE 'KOVÁCS%';")),
              QStringLiteral("Kovács János Budapest Váci utca 12"));
}

// The same statements through morzsa-sql on a demo folder, as an administrator runs them:
// one script on standard input, the parameters given with -p.
TEST(ProgramStatementsTool, EveryStatementRunsThroughMorzsaSqlOnADemoFolder)
{
    // Runs the morzsa-sql tool at the build-given MORZSA_SQL_TOOL path. The first call makes the
    // demo folder, and the second feeds every statement as one script.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("demo"));
    // MORZSA_CONFIG_DIR points at the temporary folder, so the tool's configuration stays inside
    // it. The input is written and the write channel closed, so the tool reads to the end. The
    // wait is capped at 120 seconds, and standard error is shown if the exit code is not 0.
    const auto run = [&](const QStringList& args, const QByteArray& input) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MORZSA_CONFIG_DIR"), dir.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MORZSA_SQL_TOOL), args);
        // EXPECT rather than ASSERT, because the lambda must return a QString. A failed start is
        // recorded and the run goes on.
        EXPECT_TRUE(p.waitForStarted());
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // The demo folder is created with empty input. It holds the tool's demo rows, not kRows, so
    // this test checks only that the statements run.
    run({QStringLiteral("--create"), folder, QStringLiteral("--demo")}, QByteArray());

    // The folder comes first, then one -p name=value per kParams entry. Dates go out in ISO form,
    // e.g. -p d1=2024-01-01, and other values as text, e.g. -p prendel=1.
    QStringList args{folder};
    for (auto it = kParams.begin(); it != kParams.end(); ++it) {
        const QVariant& v = it.value();
        args << QStringLiteral("-p")
             << it.key() + QLatin1Char('=') +
                    (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
    }
    QByteArray script;
    int queries = 0;
    for (const Statement& s : kStatements) {
        // Each text is trimmed and given a closing semicolon if it lacks one, as for DELETE FROM
        // cikkszam. A text with inner line breaks, such as CREATE TABLE proba, still spans several
        // script lines.
        QByteArray text = QByteArray(s.text).trimmed();
        if (!text.endsWith(';'))
            text += ';';
        script += text + '\n';
        queries += s.query ? 1 : 0;
    }
    // queries counts the entries marked as queries. Each prints at least one line, so the output
    // must hold at least that many line breaks.
    const QString out = run(args, script);
    // Each query prints at least its header line.
    EXPECT_GE(out.count(QLatin1Char('\n')), queries);
}

}  // namespace
