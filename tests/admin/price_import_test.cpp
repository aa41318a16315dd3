/*
 * Checks ImportPriceList, which replaces the cikkszam price list of the data folder with rows read
 * from the folder named in Beall.SarokAdatbazis, after a yes/no confirmation. SetUp writes the
 * same four source rows in two forms under a temporary directory, a database in uj and a Paradox
 * table file in regi. The import must give the same list from either form. A refused confirmation
 * leaves the list untouched, and so does every unreadable source, which ends in an error box.
 * PriceList flattens the target table into sorted strings for comparison.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "admin/price_import.h"
#include "admin/price_import_window.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/paradox_table.h"
#include "foundation/engine/query.h"
#include "support/data_folder.h"
#include "support/scripted_responder.h"
#include "support/test_environment.h"

namespace {

// The sibling's rows: code, name, category, price, recipe key, deleted flag.
struct SourceRow {
    const char* cikkszam;
    const char* nev;
    const char* kategoria;
    double ar;
    int cikkazon;
    const char* torolve;
};

// The rows cover each rule: a first P1 that is kept, a deleted row that is dropped, a second P1
// skipped as a duplicate, and a row whose code, name and category are longer than the target
// keeps.
const SourceRow kSource[] = {
    {"P1", "Pizza Margherita", "PIZZA", 1890.4, 11, "N"},
    {"OLD", "Régi tétel", "EGYEB", 100, 12, "I"},
    {"P1", "Pizza másodszor", "PIZZA", 2000, 13, "N"},
    {"LEVES00000001", "Újházi tyúkhúsleves nagyon hosszú névvel, ami nem fér el", "LEVESEK", 990.5, 14, "N"},
};

class PriceImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This X9 row is what the second test finds before any import; the first test deletes and
        // reinserts it for each form.
        ExecSql("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,aktiv,vankedv) VALUES ('X9','Maradó','T',5,'I','N');");
        // The sibling's newer form: a morzsa.db with its own cikkszam.
        const QString db = m_dir.filePath("uj");
        {
            const QSqlDatabase sibling = OpenEngine(db, "sarok-uj", true);
            ExecStatement(sibling,
                          "CREATE TABLE cikkszam (cikkszam CHAR(15),cikkszam_nev CHAR(42),kategoria CHAR(5),"
                          "ar FLOAT,cikkazon INT,torolve CHAR(1));");
            Query insert(sibling);
            insert.setSql(
                "INSERT INTO cikkszam (cikkszam,cikkszam_nev,kategoria,ar,cikkazon,torolve) "
                "VALUES (:c,:n,:k,:a,:z,:t)");
            for (const SourceRow& r : kSource) {
                insert.bind("c", QString::fromUtf8(r.cikkszam));
                insert.bind("n", QString::fromUtf8(r.nev));
                insert.bind("k", QString::fromUtf8(r.kategoria));
                insert.bind("a", r.ar);
                insert.bind("z", r.cikkazon);
                insert.bind("t", QString::fromUtf8(r.torolve));
                insert.exec();
            }
        }
        // Called after the block has ended, when no handle to the named connection remains.
        CloseEngine("sarok-uj");
        // The older form: the table file cikkszam.DB.
        QDir().mkpath(m_dir.filePath("regi"));
        using Paradox::FieldType;
        // The Alpha widths match the CHAR sizes of the database form, so the name and category are
        // cut to 42 and 5 characters before writing.
        const QList<Paradox::Field> fields = {{"cikkszam", FieldType::Alpha, 15}, {"cikkszam_nev", FieldType::Alpha, 42},
                                              {"kategoria", FieldType::Alpha, 5}, {"ar", FieldType::Number, 0},
                                              {"cikkazon", FieldType::Long, 0},   {"torolve", FieldType::Alpha, 1}};
        QList<QVariantList> rows;
        for (const SourceRow& r : kSource)
            rows.append({QString::fromUtf8(r.cikkszam), QString::fromUtf8(r.nev).left(42),
                         QString::fromUtf8(r.kategoria).left(5), r.ar, r.cikkazon, QString::fromUtf8(r.torolve)});
        // WriteTable reports success with an empty message.
        ASSERT_EQ(Paradox::WriteTable(m_dir.filePath("regi/cikkszam.DB"), fields, rows), QString());
    }
    static QStringList PriceList()
    {
        Query q(HelperConnection());
        // Columns are joined with '|' in SQL so each row compares as one string. aktiv is read
        // separately so that NULL gets its own marker. Ordering by code puts LEVES00000 before P1.
        q.setSql(
            "SELECT cikkszam+'|'+cikkszam_nev+'|'+tipus+'|'+CAST(ar AS CHAR(10))+'|'+CAST(cikkazon AS CHAR(10))+'|'+"
            "vankedv, aktiv FROM cikkszam ORDER BY cikkszam");
        q.open();
        QStringList rows;
        for (int r = 0; r < q.rowCount(); ++r)
            rows << FieldText(q.value(r, 0)) + (q.value(r, 1).isNull() ? "|aktiv NULL" : "|aktiv " + FieldText(q.value(r, 1)));
        return rows;
    }

    TestEnvironment m_env;
    // Members are built in declaration order, so the environment is set up before the data folder
    // and torn down after it.
    TempDataFolder m_folder{NewFolderOptions{}, QString::fromLatin1(kConnectionName)};
    QTemporaryDir m_dir;
};

TEST_F(PriceImportTest, ActiveItemsReplaceThePriceListAndDuplicatesAreSkippedAndCounted)
{
    // From the four source rows, OLD is left out as deleted and the second P1 is skipped and
    // counted, giving 2 imported and 1 skipped. The first P1's name and key win, and the code
    // arrives cut to 10 characters. The name is cut to 30 characters and the category to LEVES,
    // and prices become whole (1890.4 to 1890, 990.5 to 991). vankedv is I, aktiv is NULL, and X9
    // is gone.
    const QStringList expected = {
        "LEVES00000|Újházi tyúkhúsleves nagyon hos|LEVES|991|14|I|aktiv NULL",
        "P1|Pizza Margherita|PIZZA|1890|11|I|aktiv NULL",
    };
    for (const char* form : {"uj", "regi"}) {
        SCOPED_TRACE(form);
        ExecSql("DELETE FROM cikkszam;");
        ExecSql("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar) VALUES ('X9','Maradó','T',5);");
        // The folder alone decides which source form is read.
        Beall.SarokAdatbazis = m_dir.filePath(QString::fromLatin1(form));
        ScriptedResponder dialogs;
        // The yes answers the overwrite question; the OK closes the final report.
        dialogs.yes().ok();
        ImportPriceList(nullptr);
        ASSERT_EQ(dialogs.kinds(), QStringList({"yesno", "info"}));
        EXPECT_EQ(dialogs.asked()[0].text, "Az aktuális árlista felülíródik, folytassam?");
        EXPECT_EQ(dialogs.asked()[0].title, "Megerősítés");
        EXPECT_EQ(dialogs.last().text,
                  "Árlista áttöltés kész.\r\nÁttöltött tételek: 2\r\nKihagyott tételek (ismétlődő cikkszám): 1");
        EXPECT_EQ(PriceList(), expected);
    }
}

TEST_F(PriceImportTest, NoOrAnUnreadableSourceLeavesThePriceListAsItWas)
{
    const QStringList before = PriceList();
    {
        Beall.SarokAdatbazis = m_dir.filePath("uj");
        ScriptedResponder dialogs;
        // Answering no ends the import before anything changes.
        dialogs.no();
        ImportPriceList(nullptr);
        EXPECT_EQ(PriceList(), before);
    }
    QDir().mkpath(m_dir.filePath("ures"));
    QDir().mkpath(m_dir.filePath("serult-db"));
    QDir().mkpath(m_dir.filePath("serult-tabla"));
    QDir().mkpath(m_dir.filePath("masik"));
    {
        QFile f(m_dir.filePath("serult-db/morzsa.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A repeated byte leaves a file under the expected name that cannot be read as a database.
        f.write(QByteArray(4096, '\x13'));
    }
    {
        QFile f(m_dir.filePath("serult-tabla/CIKKSZAM.DB"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, '\x01'));
    }
    // A database whose cikkszam lacks the sibling's columns.
    OpenEngine(m_dir.filePath("masik"), "masik", true);
    ExecStatement(EngineConnection("masik"), "CREATE TABLE cikkszam (cikkszam CHAR(10), ar INT);");
    CloseEngine("masik");
    struct Case {
        const char* title;
        QString folder;
    };
    const Case cases[] = {
        {"missing folder", m_dir.filePath("nincs")},
        {"no folder set", QString()},
        {"empty folder", m_dir.filePath("ures")},
        {"damaged database", m_dir.filePath("serult-db")},
        {"damaged table file", m_dir.filePath("serult-tabla")},
        {"not the sibling's table", m_dir.filePath("masik")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Beall.SarokAdatbazis = c.folder;
        ScriptedResponder dialogs;
        dialogs.yes().ok();
        ImportPriceList(nullptr);
        // Each case is confirmed and then ends in a single error message instead of the report.
        EXPECT_EQ(dialogs.kinds(), QStringList({"yesno", "error"}));
        // The X9 row from SetUp survives every failure.
        EXPECT_EQ(PriceList(), before);
    }
}

}  // namespace
