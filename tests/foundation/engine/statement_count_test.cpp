// A query runs one statement; several run only as a script, and only where the caller asks.
#include "engine_fixture.h"

namespace {

// The fixture adds counts(), which proves that a refused statement changed nothing.
class StatementCountTest : public OrderDataTest {
protected:
    // Rows of rendeles and jegyzet.
    std::string counts()
    {
        // Both counts come back in one row as "rendeles,jegyzet"; untouched data gives "5,2".
        return Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM rendeles), (SELECT COUNT(*) FROM jegyzet);")).toStdString();
    }
};

// Text holding more than one statement is refused whole by both open and exec, with the same
// message and with statement set to the full text. Nothing runs, so the counts stay 5,2. The
// second statement hides after a quoted line break, after a comment, behind a statement the
// dialect does not know, and behind a character the reader cannot read.
TEST_F(StatementCountTest, AQueryOfSeveralStatementsIsRefusedAndRunsNothing)
{
    struct Case {
        const char* what;
        QString sql;
        // Default refusal text; only the unreadable-text case overrides it.
        const char* refusal = "Egyszerre csak egy SQL utasítás futtatható; a szöveg több utasítást tartalmaz.";
    };
    const Case cases[] = {
        {"two commands", QStringLiteral("DELETE FROM jegyzet; DELETE FROM rendeles")},
        {"a query, then a command", QStringLiteral("SELECT COUNT(*) FROM jegyzet; DELETE FROM rendeles;")},
        {"after a literal with a line break",
         QStringLiteral("SELECT * FROM ugyfel WHERE cim LIKE '%zz\n%'\n ; DELETE FROM rendeles --%'")},
        {"after a comment", QStringLiteral("SELECT id FROM jegyzet -- ;\n; DELETE FROM rendeles")},
        {"a statement the dialect does not know", QStringLiteral("PRAGMA user_version = 7; DELETE FROM rendeles")},
        // Text the dialect's reader gives up on is refused whole, what follows with it.
        {"text the dialect cannot read", QString::fromUtf8("SELECT 1 AS \u20AC; DELETE FROM rendeles"),
         "Az utasítás nem értelmezhető (váratlan karakter: €)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is tried through both exec and open, on a fresh Query each time.
        for (const bool open : {false, true}) {
            Query q(m_db);
            q.setSql(c.sql);
            try {
                open ? q.open() : q.exec();
                ADD_FAILURE() << "ran: " << c.sql.toStdString();
            } catch (const SqlError& e) {
                EXPECT_EQ(e.message().toStdString(), c.refusal);
                EXPECT_EQ(e.statement().toStdString(), c.sql.toStdString());
            }
            EXPECT_FALSE(q.isOpen());
            EXPECT_EQ(counts(), "5,2");
        }
    }
}

// Semicolons inside single- or double-quoted text or comments, and empty statements after the last
// separator, are not counted as further statements. Each text therefore runs as one query and
// returns 2.
TEST_F(StatementCountTest, SeparatorsInsideLiteralsAndCommentsLeaveOneStatement)
{
    const char* const statements[] = {
        "SELECT COUNT(*) FROM jegyzet WHERE szoveg <> 'a;b';",
        "SELECT COUNT(*) FROM jegyzet WHERE szoveg <> 'a;\nb' AND szoveg <> \"x;y\";",
        "SELECT COUNT(*) FROM jegyzet /* ; DELETE FROM rendeles; */ WHERE 1 = 1",
        "-- ; DELETE FROM rendeles;\nSELECT COUNT(*) FROM jegyzet;",
        "SELECT COUNT(*) FROM jegyzet; -- the end; really",
        "SELECT COUNT(*) FROM jegyzet;;\n",
    };
    for (const char* s : statements)
        EXPECT_EQ(Rows(QString::fromUtf8(s)).toStdString(), "2") << s;
}

TEST_F(StatementCountTest, AScriptRunsItsStatementsInTurn)
{
    // Separators inside literals and comments are text; each statement reads the schema as
    // the ones before it left it.
    ExecScript(m_db, QStringLiteral("CREATE TABLE napi (datum DATE, szoveg CHAR(20), PRIMARY KEY (datum));\n"
                                    "INSERT INTO napi (datum, szoveg) VALUES ('05/01/2024', 'a;b'); -- c; d\n"
                                    "/* ; */ INSERT INTO napi (datum, szoveg) VALUES ('05/02/2024', 'e\n;f')\n"
                                    ";; -- nothing more"));
    // Dates written month-first are stored in ISO form, and the line break and semicolons inside
    // the literal come back unchanged.
    EXPECT_EQ(Rows(QStringLiteral("SELECT datum, szoveg FROM napi ORDER BY datum;")).toStdString(),
              "2024-05-01,a;b;2024-05-02,e\n;f");

    // A statement of its own may look at each Query before it runs.
    QStringList seen;
    // With a callback, ExecScript hands over each statement's Query and the callback runs it. The
    // same bind is applied to both statements, and binding s on the SELECT, which has no such
    // parameter, does not raise.
    ExecScript(m_db, QStringLiteral("UPDATE napi SET szoveg = :s WHERE datum = '05/01/2024'; SELECT szoveg FROM napi;"),
               [&](Query& q) {
                   q.bind(QStringLiteral("s"), QStringLiteral("x"));
                   if (q.sql().startsWith(QLatin1String("SELECT"))) {
                       q.open();
                       seen << RowsText(q);
                   } else {
                       q.exec();
                       seen << QString::number(q.numRowsAffected());
                   }
               });
    EXPECT_EQ(seen, QStringList({QStringLiteral("1"), QStringLiteral("x;e\n;f")}));
}

// The first statement runs and is kept, leaving jegyzet at 1. The error carries the failing
// statement's text without its separator, and the third statement never runs, so rendeles keeps
// its 5 rows.
TEST_F(StatementCountTest, AScriptStopsAtTheFirstError)
{
    try {
        ExecScript(m_db, QStringLiteral("DELETE FROM jegyzet WHERE id = 1; DELETE FROM nincs; DELETE FROM rendeles;"));
        ADD_FAILURE() << "no error";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("nincs"))) << e.message().toStdString();
        EXPECT_EQ(e.statement().toStdString(), "DELETE FROM nincs");
    }
    EXPECT_EQ(counts(), "5,1");
}

}  // namespace
