/*
 * Exercises raw-material consumption around order hand-over. HandOverOrder deducts tracked
 * materials from local stock, PrepareConsumption and the browser list what handed-over orders
 * used, and CloseConsumption or a successful SendConsumption marks those orders so they stop
 * showing. Further tests cover the consumption and cost reports, the stock count, and sending to a
 * Sarok folder that is either another engine data folder or an old Paradox gyujto table. The
 * fixtures build on each other: ConsumptionTest adds materials, items and recipe lines, and each
 * send fixture then hands over one two-pizza order and prepares consumption, so every send test
 * starts with four browser rows.
 */
#include <QFile>
#include <memory>

#include "foundation/core/schema.h"
#include "foundation/engine/paradox_table.h"
#include "foundation/report/report_layout.h"
#include "orders/order_lifecycle.h"
#include "stock/consumption.h"
#include "stock_fixture.h"

// Items P1 (two pizzas' worth of flour and cheese) and L1 (soup, no recipe) on the raw
// materials 1 LISZT (tracked), 2 MOZZ (tracked), 3 SO (untracked) and 4 REGI (deleted).
class ConsumptionTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // The arguments are id, code, name, stock and price, as the stock and cost figures below
        // bear out. SO is added untracked and REGI deleted.
        AddGyujto(1, "LISZT", "Liszt", 10, 300);
        AddGyujto(2, "MOZZ", "Mozzarella", 5, 2000);
        AddGyujto(3, "SO", "Só", 2, 100, 0, false);
        AddGyujto(4, "REGI", "Régi", 1, 50, 0, true, true);
        AddItem("P1", "Margherita", "Pizza", 2000, 1);
        AddItem("L1", "Gulyásleves", "Leves", 1450, 2);
        // Recipe 1, item P1, uses per pizza 0.25 LISZT, 0.15 MOZZ, 0.01 SO and 0.5 REGI. L1's
        // recipe 2 has no lines here.
        AddRecipe(1, 1, 0.25);
        AddRecipe(1, 2, 0.15);
        AddRecipe(1, 3, 0.01);
        AddRecipe(1, 4, 0.5);
        ExecSql("INSERT INTO ugyfel (ugyfel,ugyfel_nev,torolve) VALUES (1,'Nagy Éva','N');");
    }

    // An order dated `datum`, pending; `kuldve` stays NULL as order entry leaves it.
    int AddOrder(const QDate& datum, const char* cikkszam, int db)
    {
        // The insert gives no rendeles key, so the new id is read back from lastInsertId. Its
        // single line is priced 100 apiece.
        Query q(HelperConnection());
        q.setSql(
            "INSERT INTO rendeles (ssz,datum,ido,ugyfel,kiadva,ar,storno,futelszamol) "
            "VALUES (1,:d,'11:00',1,'N',0,'N','N');");
        q.bind("d", datum);
        q.exec();
        const int id = int(q.lastInsertId());
        ExecSql(QString("INSERT INTO rendeles_sor (rendeles,sor,cikkszam,ar,db) VALUES (%1,1,'%2',100,%3);")
                    .arg(id)
                    .arg(cikkszam)
                    .arg(db));
        return id;
    }
    // Returns column 0 (the code) and column 2 (the quantity) of each row of the
    // unclosed-consumption source, in the source's order.
    static std::vector<std::pair<QString, double>> Browser()
    {
        const std::shared_ptr<MemoryReportSource> q = UnclosedConsumption();
        std::vector<std::pair<QString, double>> rows;
        for (int r = 0; r < q->rowCount(); ++r)
            rows.emplace_back(q->value(r, 0).toString(), FieldFloat(q->value(r, 2)));
        return rows;
    }
    using Rows = std::vector<std::pair<QString, double>>;
};

TEST_F(ConsumptionTest, HandOverDeductsTrackedMaterialsAndTheBrowserCountsUntilClosed)
{
    const int order = AddOrder(QDate(2024, 3, 15), "P1", 2);
    const int pending = AddOrder(QDate(2024, 3, 15), "P1", 1);
    // Only this order is handed over, so 10 - 2 x 0.25 = 9.5 LISZT remains.
    ASSERT_EQ(HandOverOrder(order, "F01", false).outcome, StepOutcome::Done);
    EXPECT_NEAR(Stock(1), 9.5, 1e-9);
    EXPECT_NEAR(Stock(2), 4.7, 1e-9);  // 2 x 0.15
    EXPECT_DOUBLE_EQ(Stock(3), 2);  // untracked
    EXPECT_DOUBLE_EQ(Stock(4), 1);  // deleted

    PrepareConsumption();
    // Preparing marks both orders with kuldve 'N', whether handed over or not.
    EXPECT_EQ(FieldInt(Value("SELECT COUNT(*) FROM rendeles WHERE kuldve='N';")), 2);
    const Rows rows = Browser();
    ASSERT_EQ(rows.size(), 4u);  // every material of the recipe, tracked or not, deleted or not
    EXPECT_EQ(rows[1].first, "MOZZ");
    // 0.3 is only the handed-over order's 2 x 0.15; the pending order adds nothing yet. Rows come
    // in code order: LISZT, MOZZ, REGI, SO.
    EXPECT_NEAR(rows[1].second, 0.3, 1e-12);

    // Cancelled after the hand-over: out of the browser, still deducted.
    ExecSql(QString("UPDATE rendeles SET storno='I' WHERE rendeles=%1;").arg(order));
    EXPECT_TRUE(Browser().empty());
    EXPECT_NEAR(Stock(2), 4.7, 1e-9);

    // "Zárás" marks the pending order too: handed over later it never shows.
    ExecSql(QString("UPDATE rendeles SET storno='N' WHERE rendeles=%1;").arg(order));
    CloseConsumption();
    // Closing sets kuldve 'I' on both orders, including the one not yet handed over.
    EXPECT_EQ(FieldInt(Value("SELECT COUNT(*) FROM rendeles WHERE kuldve='I';")), 2);
    ASSERT_EQ(HandOverOrder(pending, "F01", false).outcome, StepOutcome::Done);
    EXPECT_TRUE(Browser().empty());
}

TEST_F(ConsumptionTest, LinesMatchItemsWithoutRegardToCaseAndEachCodeAndNameIsOneRow)
{
    AddGyujto(5, "LISZT", "Liszt", 0, 0);  // a second row of the same code and name
    AddRecipe(2, 5, 1.0);
    const int order = AddOrder(QDate(2024, 3, 15), "P1", 2);
    // The lowercase code 'l1' still finds item L1, whose recipe 2 uses material 5.
    ExecSql(QString("INSERT INTO rendeles_sor (rendeles,sor,cikkszam,ar,db) VALUES (%1,2,'l1',100,3);").arg(order));
    ASSERT_EQ(HandOverOrder(order, "F01", false).outcome, StepOutcome::Done);
    PrepareConsumption();
    const Rows rows = Browser();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].first, "LISZT");
    // Materials 1 and 5 share a code and a name, so their use merges into one row: 2 x 0.25 + 3 x
    // 1.0 = 3.5.
    EXPECT_NEAR(rows[0].second, 3.5, 1e-12);
    EXPECT_EQ(rows[3].first, "SO");
}

TEST_F(ConsumptionTest, ConsumptionReportSelectsByOrderDate)
{
    const int inside = AddOrder(QDate(2024, 3, 10), "P1", 2);
    const int cancelled = AddOrder(QDate(2024, 3, 11), "P1", 5);
    const int outside = AddOrder(QDate(2024, 2, 1), "P1", 7);
    AddOrder(QDate(2024, 3, 12), "P1", 9);  // not handed over
    for (int o : {inside, cancelled, outside})
        ASSERT_EQ(HandOverOrder(o, "F01", false).outcome, StepOutcome::Done);
    // The 'inside' order is closed as well, so closing alone does not drop an order from the
    // report, but cancelling does.
    ExecSql(QString("UPDATE rendeles SET storno='I', kuldve='I' WHERE rendeles=%1;").arg(cancelled));
    ExecSql(QString("UPDATE rendeles SET kuldve='I' WHERE rendeles=%1;").arg(inside));

    const ReportDocument doc = LayoutReport(
        TqrAlapanyagFogy(PeriodConsumption(QDate(2024, 3, 1), QDate(2024, 3, 15)), QDate(2024, 3, 1), QDate(2024, 3, 15)));
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.text("lbIdoszak"), "2024.03.01 - 2024.03.15");
    QStringList quantities;
    for (const ReportItem* item : doc.items("fdMennyiseg"))
        quantities << item->text;
    // Only the 'inside' order of 2 pizzas counts: 2 x 0.25, 2 x 0.15, 2 x 0.5 and 2 x 0.01, which
    // sum to 1.82. The February order is out of range, and the 03-12 order was never handed over.
    EXPECT_EQ(quantities, QStringList({"0,50", "0,30", "1,00", "0,02"}));  // LISZT MOZZ REGI SO
    EXPECT_EQ(doc.text("exOsszesen"), "Összesen: 1,82");
    EXPECT_EQ(doc.text("qrFooterId"), "qrAlapanyagFogy");
}

TEST_F(ConsumptionTest, CostReportMargins)
{
    // Haszon gives the margin as a percentage of the price. No cost gives 100, |2000 - 3000| /
    // 2000 gives 50, and a zero price gives 0.
    EXPECT_DOUBLE_EQ(Haszon(QVariant(), 1450), 100.0);
    EXPECT_DOUBLE_EQ(Haszon(3000.0, 2000), 50.0);  // a cost above the price is positive too
    EXPECT_DOUBLE_EQ(Haszon(500.0, 0), 0.0);

    Query q(HelperConnection());
    q.setSql(CostReportSql());
    q.open();
    const ReportDocument doc = LayoutReport(TqrBekerules(std::make_shared<QueryReportSource>(q)));
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    // Leves first (ORDER BY type): no recipe.
    EXPECT_EQ(doc.text("fdKategoria", 0), "Leves");
    EXPECT_EQ(doc.text("fdBekerules", 0), "");
    EXPECT_EQ(doc.text("fdHaszon", 0), "100,00");
    // Margherita: 0.25*300 + 0.15*2000 + 0.01*100 + 0.5*50 = 401
    EXPECT_EQ(doc.text("fdBekerules", 1), "401");
    // (2000 - 401) / 2000 = 79.95 percent.
    EXPECT_EQ(doc.text("fdHaszon", 1), "79,95");
    EXPECT_EQ(doc.text("exOsszesen"), "Összesen: 2 tétel");
    EXPECT_EQ(doc.text("stIdo"), "2024.03.15 18:06:30");
    EXPECT_EQ(doc.text("qrFooterId"), "qrBekerules");
}

TEST_F(ConsumptionTest, StockCountReplacesTheStockWhereCountedAndPrintsTheDifferences)
{
    StartStockCount();
    // Starting the count copies each material's stock into ujdb.
    EXPECT_DOUBLE_EQ(FieldFloat(Value("SELECT ujdb FROM gyujto WHERE gyujto=4;")), 1);  // deleted ones too
    EXPECT_TRUE(SetCountedStock(1, 8.25).isEmpty());
    // A null count is accepted and prints as 0,00 below, but ApplyStockCount leaves that
    // material's stock unchanged.
    EXPECT_TRUE(SetCountedStock(3, QVariant()).isEmpty());
    EXPECT_EQ(SetCountedStock(2, -1.0), "Negatív érték nem adható meg.");

    Query rows(HelperConnection());
    rows.setSql(StockCountSql("gyujto_nev"));
    rows.open();
    // Rows follow the name order asked for. The code column is five characters wide, so LISZT runs
    // straight into its name. The eltér column is the old stock minus the count, 10 - 8.25 = 1.75.
    QStringList expected{"", ""};
    expected << ShopHeader() << "" << QString(11, ' ') + "Készletek frissítése"
             << ""
             << ""
             << "kód  név        klt.most új klt  eltér"
             << "LISZTLiszt            10,00   8,25   1,75"
             << "MOZZ Mozzarella        5,00   5,00   0,00"
             << "REGI Régi              1,00   1,00   0,00"
             << "SO   Só                2,00   0,00   2,00"
             << ""
             << ""
             << "2024.március.15 18:06:30"
             << ""
             << "Morzsa V17.0.1.503       www.morzsa.hu";
    for (int i = 0; i < 6; ++i)
        expected << "";
    EXPECT_EQ(ComposeStockCountText(rows), expected);

    ApplyStockCount();
    EXPECT_DOUBLE_EQ(Stock(1), 8.25);
    EXPECT_DOUBLE_EQ(Stock(2), 5);
    EXPECT_DOUBLE_EQ(Stock(3), 2);  // no count given
}

// Sets up a second data folder beside ours in which MOZZ and LISZT swap ids relative to ours. The
// expected figures therefore only hold when amounts are matched by code, not by id.
class SarokSendTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        ASSERT_TRUE(m_sarokDir.isValid());
        m_sarok = m_sarokDir.path() + "/sarok";
        CreateDataFolder(m_sarok, NewFolderOptions());
        QSqlDatabase db = OpenEngine(m_sarok, "SarokTest");
        ExecStatement(db,
                      "INSERT INTO gyujto (gyujto,gyujto_kod,gyujto_nev,db,kelldb,torolve) "
                      "VALUES (1,'MOZZ','Mozzarella',20,'I','N');");
        ExecStatement(db,
                      "INSERT INTO gyujto (gyujto,gyujto_kod,gyujto_nev,db,kelldb,torolve) "
                      "VALUES (2,'LISZT','Liszt',50,'I','N');");
        // The handle is dropped before CloseEngine, because Qt does not cleanly remove a named
        // connection that is still referenced.
        db = QSqlDatabase();
        CloseEngine("SarokTest");
        const int order = AddOrder(QDate(2024, 3, 15), "P1", 2);
        ASSERT_EQ(HandOverOrder(order, "F01", false).outcome, StepOutcome::Done);
        PrepareConsumption();
    }
    // Opens the sibling for a single read and returns -1 when the code has no row. The inner block
    // destroys the query before the handle is released.
    double SarokStock(const QString& kod)
    {
        QSqlDatabase db = OpenEngine(m_sarok, "SarokTest");
        double v = 0;
        {
            Query q(db);
            q.setSql("SELECT db FROM gyujto WHERE gyujto_kod = :k;");
            q.bind("k", kod);
            q.open();
            v = q.first() ? FieldFloat(q.value(0)) : -1;
        }
        db = QSqlDatabase();
        CloseEngine("SarokTest");
        return v;
    }
    QTemporaryDir m_sarokDir;
    QString m_sarok;
};

TEST_F(SarokSendTest, SendsToTheSiblingEngineFolderThenClosesOurOrders)
{
    EXPECT_EQ(InspectSarokFolder(m_sarok).form, SarokForm::Engine);
    const SendResult r = SendConsumption(m_sarok);
    ASSERT_TRUE(r.sent) << r.message.toStdString();
    // All four browser rows are counted, even though the sibling holds only two of the materials.
    EXPECT_EQ(r.rows, 4);
    // 20 - 2 x 0.15 and 50 - 2 x 0.25.
    EXPECT_NEAR(SarokStock("MOZZ"), 19.7, 1e-9);
    EXPECT_NEAR(SarokStock("LISZT"), 49.5, 1e-9);
    EXPECT_TRUE(Browser().empty());
    EXPECT_NEAR(Stock(2), 4.7, 1e-9);  // our own stock is not touched by sending
}

TEST_F(SarokSendTest, AFailureMarksNothingAndSaysWhat)
{
    // A sibling whose gyujto table lacks the stock column: nothing changes there or here.
    {
        QSqlDatabase db = OpenEngine(m_sarok, "SarokTest");
        ExecStatement(db, "DROP TABLE gyujto;");
        ExecStatement(db, "CREATE TABLE gyujto (gyujto INT, gyujto_kod CHAR(15), PRIMARY KEY (gyujto));");
        db = QSqlDatabase();
        CloseEngine("SarokTest");
    }
    // A failed send leaves our orders unclosed, so the browser keeps its four rows.
    SendResult r = SendConsumption(m_sarok);
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(r.message.startsWith("A Sarok adatbázis frissítése nem sikerült, semmi sem változott: "))
        << r.message.toStdString();
    EXPECT_EQ(Browser().size(), 4u);

    QFile file(m_sarokDir.path() + "/file");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QDir(m_sarokDir.path()).mkdir("empty");
    // Each bad folder must fail with its own message prefix and close nothing; our own data folder
    // is also refused as a target.
    const struct {
        QString folder;
        QString start;
    } cases[] = {
        {"", "Nincs megadva a Sarok adatbázis mappája."},
        {m_sarokDir.path() + "/nowhere", "A Sarok adatbázis mappája nem létezik: "},
        {m_sarokDir.path() + "/file", "A Sarok adatbázis nem mappa, hanem fájl: "},
        {m_sarokDir.path() + "/empty", "A Sarok mappában nincs gyujto tábla: "},
        {m_folder->folder(), "A Sarok adatbázis mappája a saját adatbázisunk: "},
    };
    for (const auto& c : cases) {
        r = SendConsumption(c.folder);
        EXPECT_FALSE(r.sent);
        EXPECT_TRUE(r.message.startsWith(c.start)) << r.message.toStdString();
        EXPECT_EQ(Browser().size(), 4u);
    }
    // Offering is looser than sending: an empty folder is offered even though sending refuses it
    // for lacking a gyujto table.
    EXPECT_FALSE(SarokSendOffered(m_sarokDir.path() + "/file"));
    EXPECT_TRUE(SarokSendOffered(m_sarokDir.path() + "/empty"));
}

namespace {

// The old-style table's fields are a long id, a 15-character alpha code, a 42-character alpha name
// and a numeric stock.
const QList<Paradox::Field> kOldGyujto{{"gyujto", Paradox::FieldType::Long},
                                       {"gyujto_kod", Paradox::FieldType::Alpha, 15},
                                       {"gyujto_nev", Paradox::FieldType::Alpha, 42},
                                       {"db", Paradox::FieldType::Number}};

}  // namespace

class OldSarokSendTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_table = m_dir.filePath("gyujto.DB");
        // HAGYMA is in no recipe, and SO's stock is left null.
        const QString error = Paradox::WriteTable(m_table, kOldGyujto,
                                                  {{1, "LISZT", "Liszt", 50.0},
                                                   {2, "MOZZ", "Mozzarella", 20.0},
                                                   {3, "HAGYMA", "Hagyma", 3.0},
                                                   {4, "SO", "Só", QVariant()}},
                                                  1);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const int order = AddOrder(QDate(2024, 3, 15), "P1", 2);
        ASSERT_EQ(HandOverOrder(order, "F01", false).outcome, StepOutcome::Done);
        PrepareConsumption();
    }
    QList<QVariantList> Rows() const
    {
        const Paradox::TableData data = Paradox::ReadTable(m_table);
        EXPECT_TRUE(data.error.isEmpty()) << data.error.toStdString();
        return data.rows;
    }
    QTemporaryDir m_dir;
    QString m_table;
};

TEST_F(OldSarokSendTest, ChangesTheStockOfTheOldTableInPlace)
{
    EXPECT_EQ(InspectSarokFolder(m_dir.path()).form, SarokForm::OldTables);
    const SendResult r = SendConsumption(m_dir.path());
    ASSERT_TRUE(r.sent) << r.message.toStdString();
    const QList<QVariantList> rows = Rows();
    ASSERT_EQ(rows.size(), 4);
    // Rows keep their order and only the stock field changes: 50 - 0.5 and 20 - 0.3.
    EXPECT_NEAR(rows[0][3].toDouble(), 49.5, 1e-9);
    EXPECT_NEAR(rows[1][3].toDouble(), 19.7, 1e-9);
    EXPECT_DOUBLE_EQ(rows[2][3].toDouble(), 3.0);  // not consumed
    EXPECT_TRUE(rows[3][3].isNull());  // an empty stock stays empty
    EXPECT_EQ(rows[1][2].toString(), "Mozzarella");
    EXPECT_TRUE(Browser().empty());
}

TEST_F(OldSarokSendTest, AnIndexThatMayCoverTheStockRefusesTheWholeSend)
{
    // A gyujto.XG0 file being present is enough to refuse the send, even though its content is not
    // a valid index.
    QFile index(m_dir.filePath("gyujto.XG0"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("not an index");
    index.close();
    QFile table(m_table);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // The table's bytes are saved so the test can show afterwards that nothing was written.
    const QByteArray before = table.readAll();
    table.close();

    const SendResult r = SendConsumption(m_dir.path());
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(r.message.startsWith("A Sarok adatbázis frissítése nem sikerült, semmi sem változott: "));
    EXPECT_TRUE(r.message.contains("gyujto.XG0")) << r.message.toStdString();
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_EQ(table.readAll(), before);
    EXPECT_EQ(Browser().size(), 4u);
}
