/*
 * Tests the cash book on the demo folder that CashFolderTest opens: appending entries and reading
 * the balance, appends from several engine connections at once, amount parsing, keeping cash
 * types, and the printed cash history. Each append goes through AppendCashEntry, which returns the
 * new entry's number (kassza) and its closing balance (zaro). CashBalance reads the balance back,
 * and the fixture's CashRows lists every entry in entry order so a test can walk the chain. The
 * report tests build a definition with TqrNyomKassza over rows from OpenCashHistoryRows and lay it
 * out with LayoutReport. They then look up laid-out items by name to check their text and
 * position.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "cash/cash_book.h"
#include "cash/tqr_nyomkassza.h"
#include "cash_fixture.h"
#include "foundation/report/report_layout.h"
#include "foundation/report/report_render.h"

namespace {

using CashBookTest = CashFolderTest;

TEST_F(CashBookTest, EmptyCashBookStartsFromZeroAndEachEntryBuildsOnTheLatest)
{
    // Empties the table so the rule for a book with no entries can be checked; otherwise the
    // fixture's opening 20 000 would be the base.
    ExecSql(QStringLiteral("DELETE FROM kassza;"));
    EXPECT_EQ(CashBalance(), 0);
    // The first entry builds on 0: an income of 10 000 and no expense close at 10 000.
    const AppendedCashEntry income = AppendCashEntry({kToday, kEgyebBevetel, 10000, 0, QStringLiteral("Nyitó")});
    EXPECT_EQ(income.zaro, 10000);
    // The second builds on the first: 10 000 - 2 500 = 7 500. Its entry number must be larger,
    // because entries are numbered in append order.
    const AppendedCashEntry expense = AppendCashEntry({kToday, kAnyag, 0, 2500, QStringLiteral("Liszt")});
    EXPECT_EQ(expense.zaro, 7500);
    EXPECT_GT(expense.kassza, income.kassza);
    EXPECT_EQ(CashBalance(), 7500);

    // The latest entry decides, not the largest balance; an empty balance counts as 0.
    ExecSql(QStringLiteral("UPDATE kassza SET zaro = NULL WHERE kassza = ") + SqlInt(expense.kassza) + QStringLiteral(";"));
    // With the latest entry's zaro set to NULL, the balance reads 0 although the earlier entry
    // still holds 10 000. This shows the latest entry is read, not the largest balance.
    EXPECT_EQ(CashBalance(), 0);
    // The next append builds on that 0: 0 - 100 = -100, so a negative balance is accepted.
    EXPECT_EQ(AppendCashEntry({kToday, kAnyag, 0, 100, QString()}).zaro, -100);
}

// Several workstations append at the same moment: each entry's balance is the one before
// it plus its income less its expense, with no two built on the same balance.
TEST_F(CashBookTest, EntriesAppendedFromSeveralConnectionsAtOnceFormOneChain)
{
    // 4 workers with 25 entries each add 100 entries to the fixture's opening one, which the row
    // count below checks.
    constexpr int kWorkers = 4;
    constexpr int kEach = 25;
    const QString folder = m_folder.folder();
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            const QString name = QStringLiteral("workstation-%1").arg(w);
            try {
                // Each thread opens its own named connection, so the appends come from separate
                // connections to the same folder.
                OpenEngine(folder, name);
                // The ready counter works as a barrier: no worker appends until all four are open,
                // so the appends overlap as much as possible.
                ++ready;
                while (ready < kWorkers)
                    std::this_thread::yield();
                for (int i = 0; i < kEach; ++i) {
                    // Entry i of worker w is an expense when (i + w) is a multiple of 3, for
                    // example worker 0 at i = 0, 3, 6. Income amounts differ by worker and expense
                    // amounts by i, so entries differ.
                    const bool income = (i + w) % 3 != 0;
                    AppendCashEntry({kToday, income ? kEgyebBevetel : kAnyag, income ? 1000.0 + w : 0,
                                     income ? 0 : 300.0 + i, QStringLiteral("w%1 #%2").arg(w).arg(i)},
                                    name);
                }
            } catch (...) {
                // Any exception counts as a failure; the connection is still closed below, so no
                // worker leaves its connection open.
                ++failures;
            }
            CloseEngine(name);
        });
    }
    for (std::thread& t : workers)
        t.join();
    ASSERT_EQ(failures, 0);

    const std::vector<CashRow> rows = CashRows();
    ASSERT_EQ(rows.size(), size_t(1 + kWorkers * kEach));
    // The walk starts from the first row's balance and adds each later entry's income less its
    // expense. If two appends had built on the same previous balance, the running sum would break
    // at the later one.
    double expected = rows.front().zaro;
    double incomes = 0;
    double expenses = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        expected += rows[i].bevetel - rows[i].kiadas;
        EXPECT_DOUBLE_EQ(rows[i].zaro, expected) << "entry " << rows[i].kassza;
        // Entry numbers must be consecutive as well, so no append was lost.
        EXPECT_EQ(rows[i].kassza, rows[i - 1].kassza + 1);
        incomes += rows[i].bevetel;
        expenses += rows[i].kiadas;
    }
    // The final balance must equal the opening 20 000 plus all incomes less all expenses.
    EXPECT_DOUBLE_EQ(CashBalance(), 20000 + incomes - expenses);
}

TEST_F(CashBookTest, AmountsAreDigitsWithAnOptionalDecimalComma)
{
    // Each case gives the text, whether ParseAmount accepts it, and the value it must store when
    // accepted.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"", true, 0},      {"2500", true, 2500},     {"12 500", true, 12500},
        {"2,5", true, 2.5}, {"2.5", true, 2.5},       {"999999999", true, 999999999},
        {"12a", false, 0},  {"abc", false, 0},        {"-100", false, 0},
        {"1e5", false, 0},  {"1000000000", false, 0}, {"1,2,3", false, 0},
        {",", false, 0},
    };
    // By these cases, empty text is 0, a space between digits is dropped (12 500 gives 12500), and
    // a comma or a point marks the decimals. A sign, an exponent, letters, a second separator, a
    // lone separator, or 1 000 000 000 or more are refused.
    for (const auto& c : cases) {
        double value = -1;
        EXPECT_EQ(ParseAmount(QString::fromUtf8(c.text), &value), c.ok) << c.text;
        // After a refusal the value must still be the -1 set before the call, so a refused text
        // never overwrites the caller's variable.
        if (c.ok)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -1) << c.text << " changed the value";
    }
}

TEST_F(CashBookTest, TypesFilterByKindAndADeletedTypeLeavesItsEntriesInTheBalance)
{
    auto names = [](const std::vector<CashType>& types) {
        QStringList list;
        for (const CashType& t : types)
            list << t.kasszatip_nev;
        return list;
    };
    EXPECT_EQ(names(ReadCashTypes()), QStringList({"Anyagbeszerzés", "Bérköltség", "Bevétel forgalomból", "Egyéb bevétel"}));
    EXPECT_EQ(names(ReadCashTypes(QStringLiteral("I"))), QStringList({"Bevétel forgalomból", "Egyéb bevétel"}));
    EXPECT_EQ(names(ReadCashTypes(QStringLiteral("N"))), QStringList({"Anyagbeszerzés", "Bérköltség"}));

    // An id of -1 saves a new type and returns its id, which must come after the demo's four
    // types.
    const int tip = SaveCashType({-1, QStringLiteral("Borravaló"), QStringLiteral("I")});
    ASSERT_GT(tip, kAnyag);
    EXPECT_TRUE(ReadCashType(tip)->isIncome());
    // Saving with an existing id updates that type, and can change its kind from income to
    // expense.
    SaveCashType({tip, QStringLiteral("Borravaló kártyán"), QStringLiteral("N")});
    EXPECT_EQ(ReadCashType(tip)->kasszatip_nev, "Borravaló kártyán");
    EXPECT_FALSE(ReadCashType(tip)->isIncome());

    // An expense of 500 is booked on the type before the type is deleted, to see what the deletion
    // does to its entries.
    AppendCashEntry({kToday, tip, 0, 500, QString()});
    DeleteCashType(tip);
    EXPECT_FALSE(ReadCashType(tip).has_value());
    // Over the last ten days the cash-book query lists only the opening entry: the entry of the
    // deleted type is not shown, yet the table still has both rows.
    Query book(HelperConnection());
    book.setSql(CashBookSql());
    book.bind(QStringLiteral("d1"), kToday.addDays(-10));
    book.bind(QStringLiteral("d2"), kToday);
    book.open();
    EXPECT_EQ(book.rowCount(), 1);  // the opening entry only
    EXPECT_EQ(Count(QStringLiteral("kassza")), 2);
    // The next append still builds on the hidden entry: 20 000 - 500 + 1 000 = 20 500.
    EXPECT_EQ(AppendCashEntry({kToday, kEgyebBevetel, 1000, 0, QString()}).zaro, 20000 - 500 + 1000);
}

// The printout of a period with incomes of 30 000 and expenses of 12 000.
TEST_F(CashBookTest, CashHistoryPrintsEachEntryOnThreeLinesAndThePeriodsTotals)
{
    // Removes the opening entry, so the totals and closing balances below come only from the three
    // entries added here.
    ExecSql(QStringLiteral("DELETE FROM kassza;"));
    // This 5 000 lies before the printed period: it is not a row and not in the totals, but it is
    // in the closing balances, giving 5 000 + 30 000 = 35 000 on the first printed row.
    AppendCashEntry({kToday.addDays(-5), kEgyebBevetel, 5000, 0, QStringLiteral("Korábbi")});
    AppendCashEntry({kToday.addDays(-1), kEgyebBevetel, 30000, 0, QStringLiteral("Nyitó készpénz")});
    AppendCashEntry({kToday, kAnyag, 0, 12000, QStringLiteral("Liszt, sajt")});
    const QDate d1 = kToday.addDays(-1);
    const ReportDefinition report = TqrNyomKassza(d1, kToday, OpenCashHistoryRows(d1, kToday));
    // The page is 75 wide and 1 000 long, and this period must lay out on a single page.
    EXPECT_EQ(report.page.width, 75);
    EXPECT_EQ(report.page.length, 1000);
    const ReportDocument doc = LayoutReport(report);
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    ASSERT_EQ(doc.pageCount(), 1);

    EXPECT_EQ(doc.text("lbCim"), "Kasszatörténet");
    EXPECT_EQ(doc.text("lbIdoszak"), "2024.03.14 - 2024.03.15");
    EXPECT_EQ(doc.text("fdDatum", 0), "2024.03.14");
    EXPECT_EQ(doc.text("fdTipus", 0), "Egyéb bevétel");
    EXPECT_EQ(doc.text("fdSzoveg", 0), "Nyitó készpénz");
    EXPECT_EQ(doc.text("fdBevetel", 0), "30 000");
    EXPECT_EQ(doc.text("fdKiadas", 0), "0");
    EXPECT_EQ(doc.text("fdZaro", 0), "35 000");
    EXPECT_EQ(doc.text("fdDatum", 1), "2024.03.15");
    EXPECT_EQ(doc.text("fdKiadas", 1), "12 000");
    // 35 000 - 12 000 = 23 000 closes the second row.
    EXPECT_EQ(doc.text("fdZaro", 1), "23 000");
    EXPECT_EQ(doc.items("fdDatum").size(), 2u);
    EXPECT_EQ(doc.text("exOsszesen"), "Össz.bev: 30 000  Össz.kiad: 12 000");
    // The balance line is the period's incomes less its expenses, 30 000 - 12 000 = 18 000, not
    // the last closing balance of 23 000.
    EXPECT_EQ(doc.text("exEgyenleg"), "Egyenleg: 18 000");
    EXPECT_EQ(doc.text("qrFooterId"), "qrNyomKassza");
    EXPECT_EQ(doc.text("qrFooterVersion"), "Morzsa V17.0.1.503");

    // Bands in order: header, the entry's three lines, the next entry, the totals, the stamp.
    const auto top = [&](const char* name, int n = 0) { return doc.items(QString::fromLatin1(name))[size_t(n)]->rect.top(); };
    // Comparing the tops of items checks the band order. The header is above the first row; each
    // row's date line is above its text line, which is above its closing-balance line; the next
    // row starts below that.
    EXPECT_LT(top("lbDatum"), top("fdDatum"));
    EXPECT_LT(top("fdDatum"), top("fdSzoveg"));
    EXPECT_LT(top("fdSzoveg"), top("fdZaro"));
    EXPECT_LT(top("fdZaro"), top("fdDatum", 1));
    EXPECT_LT(top("fdZaro", 1), top("exOsszesen"));
    EXPECT_LT(top("exOsszesen"), top("exEgyenleg"));
    EXPECT_LT(top("exEgyenleg"), top("qrFooterStamp"));
    const ReportItem* bevetel = doc.items(QStringLiteral("fdBevetel")).front();
    const ReportItem* zaro = doc.items(QStringLiteral("fdZaro")).front();
    EXPECT_EQ(bevetel->alignment & Qt::AlignRight, Qt::AlignRight);
    // The income column must end no further right than where the closing-balance column starts;
    // the 1e-9 allows for rounding in the layout's coordinates.
    EXPECT_LT(bevetel->rect.right(), zaro->rect.left() + 1e-9);
    EXPECT_GT(doc.items(QStringLiteral("fdSzoveg")).front()->rect.left(),
              doc.items(QStringLiteral("fdDatum")).front()->rect.left());
    EXPECT_TRUE(doc.items(QStringLiteral("lbDatum")).front()->font.italic);

    // The same definition is written as a PDF into a temporary folder, and only the file's leading
    // signature is checked.
    QTemporaryDir dir;
    QString error;
    const QString pdf = dir.filePath(QStringLiteral("kassza.pdf"));
    ASSERT_TRUE(WriteReportPdf(report, pdf, &error)) << error.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

TEST_F(CashBookTest, CashHistoryOfAnEmptyPeriodPrintsZeroTotals)
{
    // Ten days ahead there are no entries, so the layout has no row items and both totals print 0.
    const QDate d1 = kToday.addDays(10);
    const ReportDocument doc = LayoutReport(TqrNyomKassza(d1, d1, OpenCashHistoryRows(d1, d1)));
    ASSERT_TRUE(doc.ok());
    EXPECT_TRUE(doc.items(QStringLiteral("fdDatum")).empty());
    EXPECT_EQ(doc.text("exOsszesen"), "Össz.bev: 0  Össz.kiad: 0");
    EXPECT_EQ(doc.text("exEgyenleg"), "Egyenleg: 0");
}

}  // namespace
