/*
 * Checks the order list printed from the order browser in two ways: from the real browser query
 * over the fixture order plus added orders, and from ComposeOrderListText fed directly with
 * in-memory rows. Both tests compare the whole text, from the shop header built from the fixture's
 * Beall name, address and phone to the closing total and banner.
 */
#include "foundation/engine/query.h"
#include "order_fixture.h"
#include "printing/order_listings.h"
#include "printing/order_listings_window.h"
#include "scripted_responder.h"

namespace {

// Beall's name, address and phone as set by the fixture, each centred, between blank lines.
const QStringList kShopHeader{"", "              Morzsa Bisztró", "      1066 Budapest, Teréz körút 24.",
                              "               06-1-555-0100", ""};

// The block after the last row: a blank, the total line, a blank, the banner, then seven blank
// lines.
QStringList Closing(const QString& total)
{
    QStringList lines{"", total, "", "Morzsa V17.0.1.503       www.morzsa.hu"};
    for (int i = 0; i < 7; ++i)
        lines << "";
    return lines;
}

// The order browser's statement, as the browser runs it over every handed-over order.
const char* const kOrderBrowserSql =
    "SELECT\n rendeles.dat_kiadva AS datum,\n rendeles.ssz AS rendel,\n ugyfel.ugyfel_nev,\n rendeles.futar,\n"
    " futar.futar_nev,\n SUM(rendeles.ar) AS sumar\nFROM rendeles\n JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel)\n"
    " JOIN futar ON (rendeles.futar = futar.futar)\nWHERE rendeles.rendeles > 0\n"
    "GROUP BY rendeles.dat_kiadva, rendeles.ssz, ugyfel.ugyfel_nev, rendeles.futar, futar.futar_nev\nORDER BY 1,2;";

}  // namespace

using ListingsTest = OrderPrintingTest;

// Orders 60 and 61 and the fixture's 42 are handed over to a courier, while 62 is not and has
// none. Each row shows ssz padded to three digits, the customer name cut to 15 characters, the
// courier code and the rounded sum. 2450.5 shows as 2451, and the total 2450.5 + 9547 + 1200 =
// 13197.5 shows as 13198.
TEST_F(ListingsTest, OrderListGroupsByDeliveryDayAndTotals)
{
    ExecSql("INSERT INTO futar (futar,futar_nev,torolve) VALUES ('F01','Kis Bálint','N');");
    ExecSql("INSERT INTO futar (futar,futar_nev,torolve) VALUES ('F02','Fehér Dániel','N');");
    ExecSql("INSERT INTO ugyfel (ugyfel,ugyfel_nev,torolve) VALUES (8,'Szabó és Társa Kereskedelmi Kft.','N');");
    ExecSql(
        "INSERT INTO rendeles (rendeles,ssz,datum,ugyfel,futar,kiadva,dat_kiadva,ar) "
        "VALUES (60,3,'03/14/2024',8,'F02','I','03/14/2024',2450.5);");
    ExecSql(
        "INSERT INTO rendeles (rendeles,ssz,datum,ugyfel,futar,kiadva,dat_kiadva,ar) "
        "VALUES (61,12,'03/15/2024',7,'F02','I','03/15/2024',1200);");
    ExecSql("INSERT INTO rendeles (rendeles,ssz,datum,ugyfel,kiadva,ar) VALUES (62,13,'03/15/2024',7,'N',800);");
    ASSERT_TRUE(SaveProfileRows({RawProfile(1, "FILE", kPrintPort, kCodePc852, kMakeStar, false, 0)}));

    Query query(HelperConnection());
    query.setSql(kOrderBrowserSql);
    query.open();
    // Three rows, because the JOIN on futar leaves out order 62, which has no courier.
    ASSERT_EQ(query.rowCount(), 3);
    // The query starts at row 2, yet the print lists all three rows from the first and leaves the
    // position at 0.
    query.setPos(2);
    ScriptedResponder dialogs;
    dialogs.answer("textpreview", true);
    EXPECT_TRUE(PrintOrderListText("Időszak: 2024.03.14 - 2024.03.15", query));
    EXPECT_EQ(query.pos(), 0);

    QStringList expected = kShopHeader;
    expected << "*** Rendelések böngésző"
             << "Időszak: 2024.03.14 - 2024.03.15"
             << ""
             << ""
             << "Dátum: 2024.03.14"
             << ""
             << " 003 Szabó és Társa  F02            2451"
             << ""
             << "Dátum: 2024.03.15"
             << ""
             << " 007 Nagy Éva        F01            9547"
             << " 012 Nagy Éva        F02            1200";
    expected << Closing("   Összesen              13198");
    EXPECT_EQ(dialogs.last().items, expected);
    EXPECT_FALSE(ReadBytes(workPath("FILE")).isEmpty());
}

// Rows print in the order given, and a new Dátum block starts at each change of date, even back to
// an earlier one. A null sumar counts as 0, and 999.5 rounds to 1000. The total 1000 + 0 + 999.5 =
// 1999.5 prints as 2000.
TEST_F(ListingsTest, OrderListHeadsEveryChangeOfDayAndCountsMissingValuesAsZero)
{
    MemoryReportSource rows({"datum", "rendel", "ugyfel_nev", "futar", "sumar"});
    rows.addRow({QDate(2024, 3, 15), qlonglong(5), "Kiss Anna", "F01", 1000.0});
    rows.addRow({QDate(2024, 3, 14), qlonglong(2), "Tóth Katalin", "F02", QVariant()});
    rows.addRow({QDate(2024, 3, 15), qlonglong(6), "Kiss Anna", "F01", 999.5});
    QStringList expected = kShopHeader;
    expected << "*** Rendelések böngésző"
             << "Időszak: 2024.03.14 - 2024.03.15"
             << ""
             << ""
             << "Dátum: 2024.03.15"
             << ""
             << " 005 Kiss Anna       F01            1000"
             << ""
             << "Dátum: 2024.03.14"
             << ""
             << " 002 Tóth Katalin    F02               0"
             << ""
             << "Dátum: 2024.03.15"
             << ""
             << " 006 Kiss Anna       F01            1000";
    expected << Closing("   Összesen               2000");
    EXPECT_EQ(ComposeOrderListText("Időszak: 2024.03.14 - 2024.03.15", rows), expected);

    // A period without orders: header, title, period, a zero total and the banner.
    expected = kShopHeader;
    expected << "*** Rendelések böngésző"
             << "Időszak: 2024.01.01 - 2024.01.31"
             << "";
    expected << Closing("   Összesen                  0");
    // With no rows, the period is followed by a single blank line and then the closing block.
    EXPECT_EQ(ComposeOrderListText("Időszak: 2024.01.01 - 2024.01.31", MemoryReportSource({"datum", "sumar"})), expected);
}
