/*
 * Each test lays out or renders the cash book definition from cash_book_report.h. The sources are
 * in-memory rows, rows read from a data folder through kCashBookReportSql with the period bound,
 * and an empty source; the last test renders the report to a PDF. LayoutReport returns a document
 * whose items are looked up by the names the definition gave them, one item per printed row. The
 * fixture's TestEnvironment fixes the clock, so the footer's time stamp is known.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "cash_book_report.h"
#include "foundation/core/clock.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"
#include "foundation/report/report_layout.h"
#include "foundation/report/report_render.h"
#include "support/data_folder.h"
#include "support/test_environment.h"

namespace {

// The field names match the query's columns. zaro is given, not computed, as the running balance:
// 10000, then −2500 gives 7500, +20000 gives 27500, and −9500 gives 18000. The third entry's long
// text forces a wrap.
std::shared_ptr<MemoryReportSource> CashRows()
{
    auto rows = std::make_shared<MemoryReportSource>(
        QStringList{"kassza", "datum", "kasszatip", "bevetel", "kiadas", "zaro", "szoveg", "kasszatip_nev"});
    const auto add = [&](qlonglong id, QDate day, double in, double out, double balance, const char* text, const char* type) {
        rows->addRow({id, day, qlonglong(1), in, out, balance, QString::fromUtf8(text), QString::fromUtf8(type)});
    };
    add(1, {2024, 3, 1}, 10000, 0, 10000, "Nyitó", "Forgalom");
    add(2, {2024, 3, 1}, 0, 2500, 7500, "Futár bér", "Bérköltség");
    add(3, {2024, 3, 2}, 20000, 0, 27500,
        "Futár elszámolás: Kovács Béla esti műszak, tizennégy cím, a kiszállás és a jegyek levonva", "Forgalom");
    add(4, {2024, 3, 3}, 0, 9500, 18000, "Zöldség", "Beszerzés");
    return rows;
}

class CashBookReport : public ::testing::Test {
protected:
    // The stamp in the footer is taken from this fixed clock.
    TestEnvironment m_env{QDateTime(QDate(2024, 3, 31), QTime(18, 45, 10))};
};

TEST_F(CashBookReport, LaysOutHeaderRowsTotalsAndFooter)
{
    const ReportDefinition def = BuildCashBookReport(CashRows(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    const ReportDocument doc = LayoutReport(def);
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    EXPECT_EQ(doc.title, QString::fromUtf8("Kasszatörténet"));
    EXPECT_EQ(doc.pageSize, QSizeF(75, 1000));
    ASSERT_EQ(doc.pageCount(), 1);

    EXPECT_EQ(doc.text("lbCim"), QString::fromUtf8("Kasszatörténet"));
    EXPECT_TRUE(doc.items("lbCim")[0]->font.bold);
    EXPECT_EQ(doc.items("lbCim")[0]->font.points, 10);
    EXPECT_EQ(doc.text("lbIdoszak"), "2024.03.01 - 2024.03.31");
    EXPECT_EQ(doc.text("lbDatum"), QString::fromUtf8("dátum"));
    EXPECT_EQ(doc.text("lbTipus"), QString::fromUtf8("kassza típus"));
    EXPECT_TRUE(doc.items("lbTipus")[0]->font.italic);
    EXPECT_EQ(doc.items("shKeret").size(), 1u);

    struct Row {
        const char* datum;
        const char* tipus;
        const char* bevetel;
        const char* kiadas;
        const char* zaro;
    };
    const Row expected[] = {
        {"2024.03.01", "Forgalom", "10 000", "0", "10 000"},
        {"2024.03.01", "Bérköltség", "0", "2 500", "7 500"},
        {"2024.03.02", "Forgalom", "20 000", "0", "27 500"},
        {"2024.03.03", "Beszerzés", "0", "9 500", "18 000"},
    };
    // Asserting the count first keeps the loop's indexes within the items.
    ASSERT_EQ(doc.items("fdDatum").size(), std::size(expected));
    for (int i = 0; i < int(std::size(expected)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.text("fdDatum", i), expected[i].datum);
        EXPECT_EQ(doc.text("fdTipus", i), QString::fromUtf8(expected[i].tipus));
        EXPECT_EQ(doc.text("fdBevetel", i), expected[i].bevetel);
        EXPECT_EQ(doc.text("fdKiadas", i), expected[i].kiadas);
        EXPECT_EQ(doc.text("fdZaro", i), expected[i].zaro);
        EXPECT_EQ(doc.items("fdZaro")[size_t(i)]->alignment, Qt::AlignRight);
        // The amounts end at the right edge of the 71 mm band.
        EXPECT_NEAR(doc.items("fdZaro")[size_t(i)]->rect.right(), 73, 0.01);
    }

    // The long text of the third entry wraps; its amounts and the next entry move down.
    const ReportItem* longText = doc.items("fdSzoveg")[2];
    // At least two lines show the long text wrapped, and rejoining them with spaces must give back
    // the whole text.
    EXPECT_GE(longText->lines.size(), 2);
    EXPECT_EQ(longText->lines.join(' '), doc.text("fdSzoveg", 2));
    // The tolerance absorbs floating-point rounding of the layout's positions.
    EXPECT_GE(doc.items("fdBevetel")[2]->rect.top(), longText->rect.bottom() - 0.01);
    EXPECT_GE(doc.items("fdDatum")[3]->rect.top(), doc.items("fdBevetel")[2]->rect.bottom());
    EXPECT_EQ(doc.items("fdSzoveg")[3]->lines.size(), 1);

    // Income is 10000 + 20000 = 30000, spending is 2500 + 9500 = 12000, and the balance is 30000 −
    // 12000 = 18000.
    EXPECT_EQ(doc.text("exOsszesen"), QString::fromUtf8("Össz.bev: 30 000  Össz.kiad: 12 000"));
    EXPECT_EQ(doc.text("exEgyenleg"), "Egyenleg: 18 000");
    // Marking the expression as framed adds a second, frame item under the same name.
    EXPECT_EQ(doc.items("exEgyenleg").size(), 2u);  // the text and its frame
    EXPECT_GT(doc.items("exOsszesen")[0]->rect.top(), doc.items("fdZaro")[3]->rect.bottom());

    EXPECT_EQ(doc.text("qrFooterStamp"), "2024. 03. 31. 18:45:10");
    EXPECT_EQ(doc.text("qrFooterId"), "qrNyomKassza");
    EXPECT_EQ(doc.text("qrFooterVersion"), "Morzsa V17.0.1.503");
    EXPECT_EQ(doc.text("qrFooterMaker"), MakerAddress());
    // Every footer item must lie below the summary's balance line.
    for (const char* name : {"qrFooterStamp", "qrFooterId", "qrFooterVersion", "qrFooterMaker"}) {
        const ReportItem* item = doc.items(name)[0];
        EXPECT_EQ(item->font.family, "Courier New") << name;
        EXPECT_EQ(item->font.points, 5) << name;
        EXPECT_GT(item->rect.top(), doc.items("exEgyenleg")[0]->rect.bottom() - 0.01) << name;
    }
    EXPECT_NEAR(doc.items("qrFooterId")[0]->rect.right(), 73, 0.01);
    EXPECT_GT(doc.items("qrFooterVersion")[0]->rect.top(), doc.items("qrFooterStamp")[0]->rect.top());
}

// The printout on its own statement: a data folder with entries before, inside and after
// the period, read by the cash book's query with the period bound.
TEST_F(CashBookReport, PrintsThePeriodsEntriesOfADataFolder)
{
    TempDataFolder folder;
    const auto run = [&](const QString& sql) {
        Query q(folder.db());
        q.setSql(sql);
        q.exec();
    };
    run(QString::fromUtf8("INSERT INTO kasszatip (kasszatip,kasszatip_nev,bevet) VALUES (1,'Forgalom','I');"));
    run(QString::fromUtf8("INSERT INTO kasszatip (kasszatip,kasszatip_nev,bevet) VALUES (2,'Beszerzés','N');"));
    const struct {
        const char* datum;
        int tip;
        int bevetel, kiadas, zaro;
        const char* szoveg;
    } entries[] = {
        {"02/29/2024", 1, 5000, 0, 5000, "Február"},  {"03/01/2024", 1, 10000, 0, 15000, "Nyitó"},
        {"03/15/2024", 2, 0, 2500, 12500, "Zöldség"}, {"03/31/2024", 1, 20000, 0, 32500, "Futár elszámolás"},
        {"04/01/2024", 2, 0, 700, 31800, "Április"},
    };
    for (const auto& e : entries)
        run(QString::fromUtf8(
                "INSERT INTO kassza (datum,kasszatip,bevetel,kiadas,zaro,szoveg) VALUES ('%1',%2,%3,%4,%5,'%6');")
                .arg(QLatin1String(e.datum))
                .arg(e.tip)
                .arg(e.bevetel)
                .arg(e.kiadas)
                .arg(e.zaro)
                .arg(QString::fromUtf8(e.szoveg)));

    Query query(folder.db());
    query.setSql(QString::fromLatin1(kCashBookReportSql));
    // The entries were written as mm/dd/yyyy literals and the bounds are bound as QDate, so both
    // must compare as dates for BETWEEN to pick the right three.
    query.bind(QStringLiteral("d1"), QDate(2024, 3, 1));
    query.bind(QStringLiteral("d2"), QDate(2024, 3, 31));
    query.open();
    // The conversion matches BuildCashBookReport's parameter type.
    auto rows = std::shared_ptr<const ReportSource>(std::make_shared<QueryReportSource>(query));
    const ReportDocument doc = LayoutReport(BuildCashBookReport(rows, QDate(2024, 3, 1), QDate(2024, 3, 31)));
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();

    const char* const days[] = {"2024.03.01", "2024.03.15", "2024.03.31"};
    const char* const types[] = {"Forgalom", "Beszerzés", "Forgalom"};
    const char* const balances[] = {"15 000", "12 500", "32 500"};
    ASSERT_EQ(doc.items("fdDatum").size(), std::size(days));
    for (int i = 0; i < int(std::size(days)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.text("fdDatum", i), days[i]);
        EXPECT_EQ(doc.text("fdTipus", i), QString::fromUtf8(types[i]));
        EXPECT_EQ(doc.text("fdZaro", i), balances[i]);
    }
    EXPECT_EQ(doc.text("exOsszesen"), QString::fromUtf8("Össz.bev: 30 000  Össz.kiad: 2 500"));
    // 30000 − 2500 = 27500.
    EXPECT_EQ(doc.text("exEgyenleg"), "Egyenleg: 27 500");  // the period's income less its spending
}

TEST_F(CashBookReport, EmptyPeriodStillPrintsHeaderAndZeroTotals)
{
    // The empty source keeps the same field names, so the layout still has every field the
    // definition names; with no rows the sums print 0.
    auto none = std::make_shared<MemoryReportSource>(CashRows()->fieldNames());
    const ReportDocument doc = LayoutReport(BuildCashBookReport(none, QDate(2024, 4, 1), QDate(2024, 4, 30)));
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.text("lbIdoszak"), "2024.04.01 - 2024.04.30");
    EXPECT_TRUE(doc.items("fdDatum").empty());
    EXPECT_EQ(doc.text("exOsszesen"), QString::fromUtf8("Össz.bev: 0  Össz.kiad: 0"));
    EXPECT_EQ(doc.text("exEgyenleg"), "Egyenleg: 0");
    EXPECT_EQ(doc.text("qrFooterId"), "qrNyomKassza");
}

TEST_F(CashBookReport, RendersPdfOnItsOwnPaper)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kassza.pdf");
    QString error;
    ASSERT_TRUE(WriteReportPdf(BuildCashBookReport(CashRows(), QDate(2024, 3, 1), QDate(2024, 3, 31)), path, &error))
        << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // One page of 75 x 1000 mm (212.6 x 2834.6 points).
    const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 (\\d+\\.?\\d*) (\\d+\\.?\\d*)\\]"));
    int pages = 0;
    // The loop's increment counts each match, so pages ends as the number of MediaBox entries
    // found.
    for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); ++pages) {
        const auto m = it.next();
        EXPECT_NEAR(m.captured(1).toDouble(), 212.6, 0.5);
        EXPECT_NEAR(m.captured(2).toDouble(), 2834.6, 0.5);
    }
    EXPECT_EQ(pages, 1);
}

}  // namespace
