// Query: typed values, parameters, snapshots, errors, identifiers.
#include <sqlite3.h>
#include <QDateTime>

#include "engine_fixture.h"

namespace {

using QueryTest = OrderDataTest;

// Reads one joined row and checks that each value comes back as the type its column declares: the
// auto-increment key as a 64-bit integer, date and time columns as QDate and QTime, the price as a
// double, a NULL column as an invalid QVariant and the joined customer flag as bool. Field names
// are found regardless of case ("KIADVA") and may be qualified with the table name.
TEST_F(QueryTest, ValuesComeBackTypedByTheirDeclaredType)
{
    Query q(m_db);
    q.setSql(
        QStringLiteral("SELECT rendeles.*, ugyfel.tiltott, ugyfel.ugyfel_nev FROM rendeles "
                       "JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel) WHERE rendeles.rendeles = 2;"));
    q.open();
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.value(QStringLiteral("rendeles")).typeId(), QMetaType::LongLong);
    // The key column is classified as AutoInc, not merely typed as an integer.
    EXPECT_EQ(q.fieldKind(q.fieldIndex(QStringLiteral("rendeles"))), FieldKind::AutoInc);
    EXPECT_EQ(q.value(QStringLiteral("datum")), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(q.value(QStringLiteral("ido")), QVariant(QTime(12, 30)));
    EXPECT_EQ(q.value(QStringLiteral("ar")).typeId(), QMetaType::Double);
    EXPECT_EQ(q.value(QStringLiteral("KIADVA")), QVariant(QStringLiteral("I")));
    EXPECT_FALSE(q.value(QStringLiteral("megjegyzes")).isValid());
    EXPECT_EQ(q.value(QStringLiteral("tiltott")), QVariant(true));
    EXPECT_EQ(q.value(QStringLiteral("ugyfel.ugyfel_nev")), QVariant(QStringLiteral("árvíztűrő tükörfúrógép")));
}

// Aggregates have no declared column, yet they still get a type from what they compute over: MAX
// of a date column gives a QDate and MIN of a time column gives a QTime. Their field name is the
// alias where one is given, otherwise the expression text as written.
TEST_F(QueryTest, ComputedColumnsAreTypedAndNamed)
{
    Query q(m_db);
    q.setSql(
        QStringLiteral("SELECT MAX(dat_kiadva), COUNT(*) rendelesszam, AVG(ar) AS atlag, SUM(ssz), "
                       "MIN(ido_kiadva) FROM rendeles WHERE kiadva='I';"));
    q.open();
    EXPECT_EQ(q.value(0), QVariant(QDate(2024, 2, 1)));
    EXPECT_EQ(q.fieldNames(),
              QStringList({QStringLiteral("MAX(dat_kiadva)"), QStringLiteral("rendelesszam"), QStringLiteral("atlag"),
                           QStringLiteral("SUM(ssz)"), QStringLiteral("MIN(ido_kiadva)")}));
    EXPECT_EQ(q.value(1).typeId(), QMetaType::LongLong);
    EXPECT_EQ(q.value(2).typeId(), QMetaType::Double);
    // SUM over the integer ssz stays an integer, 10 across the issued orders.
    EXPECT_EQ(q.value(3), QVariant(qlonglong(10)));
    EXPECT_EQ(q.value(4), QVariant(QTime(11, 40)));
}

// Parameter names match with or without the leading colon and regardless of case (":pdatum",
// "PKIADVA"). Each value is converted to its column's form: a QDateTime bound to a time column
// keeps only the time, "03/06/2024" is read month-first as 2024-03-06, "10:15" gains seconds, and
// both a null QVariant and a null QString store SQL NULL.
TEST_F(QueryTest, ParametersAreStoredInTheColumnsForms)
{
    Exec(QStringLiteral("INSERT INTO rendeles (ssz,datum,ido,dat_kiadva,ido_kiadva,ugyfel,megjegyzes,ar) "
                        "VALUES (:pssz,:pdatum,:pido,:pkiadva,:pidokiadva,:pugyfel,:pmegj,:par);"),
         {{QStringLiteral("pssz"), 9},
          {QStringLiteral(":pdatum"), QDate(2024, 3, 5)},
          {QStringLiteral("pido"), QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))},
          {QStringLiteral("PKIADVA"), QStringLiteral("03/06/2024")},
          {QStringLiteral("pidokiadva"), QStringLiteral("10:15")},
          {QStringLiteral("pugyfel"), QVariant()},
          {QStringLiteral("pmegj"), QString()},
          {QStringLiteral("par"), 12.25}});
    EXPECT_EQ(Rows(QStringLiteral("SELECT datum, ido, dat_kiadva, ido_kiadva, ugyfel, megjegyzes, ar FROM rendeles "
                                  "WHERE ssz = :pssz AND datum = :pdatum;"),
                   {{QStringLiteral("pssz"), 9}, {QStringLiteral("pdatum"), QDate(2024, 3, 5)}})
                  .toStdString(),
              "2024-03-05,09:07:03,2024-03-06,10:15:00,NULL,NULL,12.25");
    // The stored forms themselves, as another program reads the file.
    EXPECT_EQ(Rows(
                  QStringLiteral("SELECT CAST(datum AS CHAR(10)) + ' ' + CAST(ido AS CHAR(8)) FROM rendeles WHERE ssz = 9;"))
                  .toStdString(),
              "2024-03-05 09:07:03");
}

// The width limit counts characters, not bytes: é takes two UTF-8 bytes, yet 50 of the 60 survive.
TEST_F(QueryTest, BoundTextIsCutToTheColumnWidth)
{
    const QString sixty = QString(60, QChar(0x00E9));
    Exec(QStringLiteral("UPDATE rendeles_sor SET extra=:pextra WHERE (rendeles=:prendeles);"),
         {{QStringLiteral("pextra"), sixty}, {QStringLiteral("prendeles"), 1}});
    // DISTINCT folds every order line of rendeles 1 into one value, so all the updated lines must
    // hold the same cut text.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT extra FROM rendeles_sor WHERE rendeles=1;")), QString(50, QChar(0x00E9)));
}

TEST_F(QueryTest, SearchOverSeveralColumnsMatchesTheSeparateLikes)
{
    // The search conjunct runs as one call of ours; in parentheses the values go to the
    // engine's own LIKE.
    const char* const patterns[] = {"%A%", "%12%", "%Á%", "%SS%", "%_A%", "%%", "%ÉVA", "%06-%", "%KOV%", "%b%"};
    for (const char* p : patterns) {
        const QString one = Rows(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE (torolve='N') AND ((UPPER(ugyfel_nev) LIKE "
                                                "'%1') OR (CAST(ugyfelkod AS CHAR(2)) LIKE '%1') OR (cim LIKE '%1') OR "
                                                "(UPPER(telefon) LIKE '%1')) ORDER BY 1;")
                                     .arg(QString::fromUtf8(p)));
        const QString engines =
            Rows(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE (torolve='N') AND (((UPPER(ugyfel_nev)) "
                                "LIKE '%1') OR ((CAST(ugyfelkod AS CHAR(2))) LIKE '%1') OR (cim LIKE "
                                "'%1') OR ((UPPER(telefon)) LIKE '%1') OR (1 = 0)) ORDER BY 1;")
                     .arg(QString::fromUtf8(p)));
        // Streaming the pattern into the failure message names the pattern whose results differed.
        EXPECT_EQ(one, engines) << p;
    }
    // A fixed case pins the result itself. "12" matches customers 1 and 6 through the name or the
    // code cast to text, and Rows joins rows with ';'.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE (UPPER(ugyfel_nev) LIKE '%12%') OR "
                                  "(CAST(ugyfelkod AS CHAR(2)) LIKE '%12%') ORDER BY 1;")),
              QStringLiteral("1;6"));
}

// Opening with a named parameter that was never bound throws a SqlError whose message names the
// parameter, and the query stays closed.
TEST_F(QueryTest, MissingParameterIsAnError)
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM rendeles WHERE datum=:pdatum;"));
    try {
        q.open();
        FAIL() << "no error";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("pdatum"))) << e.message().toStdString();
    }
    EXPECT_FALSE(q.isOpen());
}

// open takes a snapshot of the result. After every row of rendeles is deleted, the query still
// walks its 5 rows, whose ssz values sum to 15, while a fresh count sees 0.
TEST_F(QueryTest, SnapshotSurvivesDeleteOfTheSameTable)
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM rendeles ORDER BY rendeles;"));
    q.open();
    Exec(QStringLiteral("DELETE FROM rendeles;"));
    ASSERT_EQ(q.rowCount(), 5);
    int seen = 0;
    for (q.first(); !q.eof(); q.next())
        seen += q.value(QStringLiteral("ssz")).toInt();
    EXPECT_EQ(seen, 15);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM rendeles;")), QStringLiteral("0"));
}

// textBytes(row, column) gives the stored UTF-8 of a text value without conversion; a date column
// counts as text and returns its stored ISO form. It is null for NULL, for a number, and outside
// the result: row 1 of a one-row result, or column 4 of four.
TEST_F(QueryTest, TextBytesAreTheStoredTextAndNullForOtherValues)
{
    Query q(m_db);
    q.setSql(
        QStringLiteral("SELECT ugyfel.ugyfel_nev, rendeles.megjegyzes, rendeles.ar, rendeles.datum FROM rendeles "
                       "JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel) WHERE rendeles.rendeles = 2;"));
    q.open();
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.textBytes(0, 0), QByteArrayView(QStringLiteral("árvíztűrő tükörfúrógép").toUtf8()));
    EXPECT_TRUE(q.textBytes(0, 1).isNull());  // NULL
    EXPECT_TRUE(q.textBytes(0, 2).isNull());  // a number
    EXPECT_EQ(q.textBytes(0, 3), QByteArrayView("2024-01-31"));  // a date as stored
    EXPECT_TRUE(q.textBytes(1, 0).isNull());
    EXPECT_TRUE(q.textBytes(0, 4).isNull());
}

// Each failing statement throws a SqlError whose message contains the engine's text, or the
// dialect's own for an unknown keyword. Its statement is the SQL exactly as given, and what()
// equals the message.
TEST_F(QueryTest, ErrorCarriesTheEnginesMessageAndTheStatement)
{
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"SELECT nincs FROM ugyfel;", "no such column: nincs"},
        {"SELECT * FROM nincstabla", "no such table: nincstabla"},
        {"SELEKT 1", "Ismeretlen utasítás: SELEKT."},
        {"INSERT INTO hetnapok (nap,nap_nev) VALUES (1,'Hétfő');", "UNIQUE constraint failed"},
    };
    for (const auto& c : cases) {
        Query q(m_db);
        q.setSql(QString::fromUtf8(c.sql));
        try {
            q.exec();
            ADD_FAILURE() << "no error: " << c.sql;
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
            EXPECT_EQ(e.statement(), QString::fromUtf8(c.sql));
            EXPECT_EQ(std::string(e.what()), e.message().toStdString());
        }
    }
}

// Running exec again on the same Query repeats the insert. Deleting the newest row (id 3) does not
// let the next insert reuse 3; that insert gets 4.
TEST_F(QueryTest, AutoIncNeverReusesTheTopValue)
{
    Query q(m_db);
    q.setSql(QStringLiteral("INSERT INTO jegyzet (szoveg) VALUES ('harmadik');"));
    q.exec();
    EXPECT_EQ(q.lastInsertId(), 3);
    EXPECT_EQ(q.numRowsAffected(), 1);
    Exec(QStringLiteral("DELETE FROM jegyzet WHERE id = 3;"));
    q.exec();
    EXPECT_EQ(q.lastInsertId(), 4);
    EXPECT_EQ(Rows(QStringLiteral("SELECT MAX(id) FROM jegyzet;")), QStringLiteral("4"));
}

// numRowsAffected reflects only the last statement: 5 after the UPDATE, then 0 for the CREATE
// TABLE rather than the earlier 5.
TEST_F(QueryTest, RowsAffectedCountsOnlyTheCommand)
{
    Query q(m_db);
    q.setSql(QStringLiteral("UPDATE rendeles SET kuldve='N' WHERE kuldve IS NULL;"));
    q.exec();
    EXPECT_EQ(q.numRowsAffected(), 5);
    q.setSql(QStringLiteral("CREATE TABLE uj (a INT, PRIMARY KEY (a));"));
    q.exec();
    EXPECT_EQ(q.numRowsAffected(), 0);
}

// open is only for queries. Given a DELETE it throws before anything runs, so all 5 rows remain.
TEST_F(QueryTest, OpenOfACommandIsRefusedBeforeItRuns)
{
    Query q(m_db);
    q.setSql(QStringLiteral("DELETE FROM rendeles;"));
    EXPECT_THROW(q.open(), SqlError);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM rendeles;")), QStringLiteral("5"));
}

TEST_F(QueryTest, FailingStatementOfSeveralEngineStepsLeavesNothingBehind)
{
    // Dropping an indexed column takes the index first; when the drop fails the index stays.
    // A view over the column makes the engine refuse the drop (the dialect has no views).
    ASSERT_EQ(sqlite3_exec(EngineHandle(m_db), "CREATE VIEW v AS SELECT tipus FROM cikkszam;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // After the refused drop, exactly one named index on cikkszam must remain. Indexes with NULL
    // sql, which the engine creates for keys, are left out of the count.
    EXPECT_THROW(Exec(QStringLiteral("ALTER TABLE cikkszam DROP tipus;")), SqlError);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND tbl_name='cikkszam' "
                                  "AND sql IS NOT NULL;")),
              QStringLiteral("1"));
}

// A Transaction that is not committed rolls back when it leaves scope, so the first DELETE is
// undone. The inner Transaction is also dropped uncommitted and undoes only its own DELETE; the
// outer commit then keeps its single-row delete, leaving 4 of 5.
TEST_F(QueryTest, TransactionRollsBackUnlessCommittedAndNests)
{
    {
        Transaction tr(m_db);
        Exec(QStringLiteral("DELETE FROM rendeles;"));
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM rendeles;")), QStringLiteral("5"));
    {
        Transaction outer(m_db, Transaction::Exclusive);
        Exec(QStringLiteral("DELETE FROM rendeles WHERE rendeles = 1;"));
        {
            Transaction inner(m_db);
            Exec(QStringLiteral("DELETE FROM rendeles;"));
        }
        outer.commit();
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM rendeles;")), QStringLiteral("4"));
}

// The second connection has busy_timeout 0, so it fails at once instead of waiting. While the
// first connection holds an Immediate transaction, starting a second one must be refused with a
// busy SqlError: its engine message mentions "locked" and its user message is kDatabaseBusyText.
TEST_F(QueryTest, ImmediateTransactionTakesTheWriteLockAtOnce)
{
    const QString other = m_name + QStringLiteral("-other");
    QSqlDatabase second = OpenEngine(m_dir.path(), other);
    ExecStatement(second, QStringLiteral("PRAGMA busy_timeout=0"));
    {
        Transaction tr(m_db, Transaction::Immediate);
        try {
            Transaction competing(second, Transaction::Immediate);
            ADD_FAILURE() << "second writer got in";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.busy());
            EXPECT_TRUE(e.engineMessage().contains(QLatin1String("locked"))) << e.engineMessage().toStdString();
            EXPECT_EQ(e.message(), QString::fromUtf8(kDatabaseBusyText));
        }
    }
    // The QSqlDatabase copy is dropped before CloseEngine, so no handle to that connection is
    // still alive when it closes.
    second = QSqlDatabase();
    CloseEngine(other);
}

}  // namespace
