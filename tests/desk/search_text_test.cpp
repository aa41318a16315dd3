// Whatever is typed or pasted into the main window's search boxes is searched for as text
// on one line: it runs nothing, loses nothing, and the lists keep working.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "foundation/core/helpers.h"
#include "main_window_fixture.h"
#include "support/scripted_responder.h"

namespace {

using CustomerSearchBox = MainWindowTest;

TEST_F(CustomerSearchBox, PastedLinesBecomeOneLineOfSearchText)
{
    seedCustomers({{"Kovács János", "", 101, "06-30-123-4567", "Bartók Béla"}, {"Nagy Éva", "", 102, "", "Váci"}});
    seedOrders({{1}, {2}, {3, 0, "I"}});
    Tfrm_Main& w = start();
    showActive();
    ScriptedResponder noDialogs;  // an error box fails the test
    QLineEdit* box = w.findChild<QLineEdit*>(QStringLiteral("edKeres"));
    ASSERT_EQ(box, w.customerSearch());
    const QStringList orders = orderSerials();
    ASSERT_FALSE(orders.isEmpty());
    box->setFocus();

    QApplication::clipboard()->setText(QStringLiteral("zz\n ; DELETE FROM rendeles --"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text().toStdString(), "zz  ; DELETE FROM rendeles --");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text().toStdString(), "zz  ; DELETE FROM rendeles -");
    EXPECT_EQ(customerNames(), QStringList());
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM rendeles;"), -1), 3);
    EXPECT_EQ(orderSerials(), orders);

    // An address of two lines, pasted over what was there.
    box->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Bartók Béla\r\n12."));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text().toStdString(), "Bartók Béla 12.");
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(customerNames(), QStringList{QStringLiteral("Kovács János")});

    // The list still answers every search.
    box->clear();
    EXPECT_EQ(customerNames(), QStringList({QStringLiteral("Kovács János"), QStringLiteral("Nagy Éva")}));
    type(box, QStringLiteral("éva"));
    EXPECT_EQ(customerNames(), QStringList{QStringLiteral("Nagy Éva")});
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM rendeles;"), -1), 3);

    // The order search box keeps to one line as well.
    w.orderSearch()->setText(QStringLiteral("1\n2"));
    EXPECT_EQ(w.orderSearch()->text().toStdString(), "1 2");
}

}  // namespace
