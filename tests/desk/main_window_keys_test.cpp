// Keys a desktop user brings to the main window: Alt with a letter is never text in the
// search, and F10 opens the menu bar.
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "main_window_fixture.h"

namespace {

using MainKeysTest = MainWindowTest;

TEST_F(MainKeysTest, AltWithALetterDoesNotTypeAndF10OpensTheMenuBar)
{
    seedCustomers({{"Kovács János"}, {"Nagy Éva"}});
    Tfrm_Main& w = start();
    showActive();
    auto* search = Child<QLineEdit>(&w, "edKeres");
    search->setFocus();
    type(search, QStringLiteral("ko"));
    // Alt+x names no menu here, Alt+é neither: the search stays as typed.
    QTest::keyClick(search, Qt::Key_X, Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QStringLiteral("é"), Qt::AltModifier);
    EXPECT_EQ(search->text(), QStringLiteral("ko"));
    EXPECT_EQ(customerNames(), QStringList({"Kovács János"}));
    // Plain letters still type.
    type(search, QStringLiteral("v"));
    EXPECT_EQ(search->text(), QStringLiteral("kov"));

    EXPECT_EQ(w.menuBar()->activeAction(), nullptr);
    QTest::keyClick(search, Qt::Key_F10);
    ASSERT_NE(w.menuBar()->activeAction(), nullptr);
    EXPECT_EQ(w.menuBar()->activeAction()->text(), QStringLiteral("Rendelés"));
    EXPECT_EQ(search->text(), QStringLiteral("kov"));
}

}  // namespace
