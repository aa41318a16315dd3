/*
 * Checks the printed text of a customer's order history: a shop header, a title, the customer's
 * name, one row per line with date, shortened item name, quantity and value, then a total and a
 * closing block. The rows are composed directly and also sent through the text preview of print
 * profile 1, and both must give the same lines.
 */
#include "customers/customer_history_print.h"
#include "customers/tfrm_korabbi.h"
#include "printing/order_fixture.h"
#include "scripted_responder.h"

namespace {

const QStringList kShopHeader{"", "              Morzsa Bisztró", "      1066 Budapest, Teréz körút 24.",
                              "               06-1-555-0100", ""};

QStringList Closing(const QString& total)
{
    // The total sits between blank lines, and seven empty lines follow the closing text in every
    // listing.
    QStringList lines{"", total, "", "Morzsa V17.0.1.503       www.morzsa.hu"};
    for (int i = 0; i < 7; ++i)
        lines << "";
    return lines;
}

}  // namespace

using CustomerHistoryListingTest = OrderPrintingTest;

TEST_F(CustomerHistoryListingTest, CustomerHistoryListsTheLinesUnderTheWholeName)
{
    CustomerHistory history;
    history.name = "Nagy Éva";
    history.lines.push_back({42, QDate(2024, 3, 15), 7, "Nagy Éva", 1, "201", "Sonkás-gombás pizza 32 cm", "", 2, 5202});
    history.lines.push_back({42, QDate(2024, 3, 15), 7, "Nagy Éva", 7, "999", "Akció 10%", "", 1, -1061});
    // A null date leaves the date column blank, the extra text is not printed, and the value
    // 4350.5 prints rounded as 4351.
    history.lines.push_back({30, QDate(), 1, "Nagy Éva", 1, "101", "Gulyásleves", "csípős", 3, 4350.5});

    QStringList expected = kShopHeader;
    expected << "*** Rendelések böngésző"
             << ""
             << "Nagy Éva"
             << ""
             << "2024. 03. 15. Sonkás-gombás p      2  5202"
             << "2024. 03. 15. Akció 10%            1 -1061"
             << "           Gulyásleves          3  4351";
    // The total sums the line values, not the quantities: 5202 - 1061 + 4350.5 = 8491.5, printed
    // as 8492.
    expected << Closing("   Összesen                         8492");
    EXPECT_EQ(ComposeCustomerHistoryText(history.name, *CustomerHistoryRows(history)), expected);

    // Printed on profile 1 through its preview.
    ASSERT_TRUE(SaveProfileRows({RawProfile(1, "FILE", kPrintPort, kCodePc437, kMakeElzab, false, 0)}));
    ScriptedResponder dialogs;
    // Accepting the preview lets the test read back the lines that were handed to it.
    dialogs.answer("textpreview", true);
    EXPECT_TRUE(PrintCustomerHistoryText(history.name, *CustomerHistoryRows(history)));
    EXPECT_EQ(dialogs.last().items, expected);

    // No handed-over order: an empty name and a zero total; a long name is printed whole.
    const QString longName = "Szabó és Társa Kereskedelmi és Szolgáltató Korlátolt Felelősségű Társaság";
    // With no lines the total is 0, and the name line is printed exactly as given, neither padded
    // nor cut.
    for (const QString& name : {QString(), longName}) {
        expected = kShopHeader;
        expected << "*** Rendelések böngésző"
                 << "" << name << "";
        expected << Closing("   Összesen                            0");
        EXPECT_EQ(ComposeCustomerHistoryText(name, *CustomerHistoryRows(CustomerHistory())), expected);
    }
}
