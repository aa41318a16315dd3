// A caller's number reaching the main window: typed into the customer search when the
// operator is at the list, waiting in "Hívások" while a form is open, and the phone of a
// new customer when nobody has it yet.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <stdexcept>

#include "calls/call_log.h"
#include "calls/calls_window_commands.h"
#include "customers/tfrm_ugyfel.h"
#include "main_window_fixture.h"
#include "support/modal_script.h"

namespace {

// Three customers: two with phones written in different forms and one with none, so incoming
// numbers in other forms must still find the right one.
class MainCallsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        seedCustomers({
            {"Kovács János", "", 101, "06-30-123-4567", "Fő"},
            {"Nagy Éva", "", 102, "+36 1 234 5678", "Kossuth Lajos"},
            {"Szabó Ödön", "", 103, "", "Rákóczi"},
        });
    }

    // Looks up the intake by object name; throwing turns a missing child into a test failure with
    // a message instead of a null dereference.
    CallIntake* intake()
    {
        auto* found = m_window->findChild<CallIntake*>(QStringLiteral("CallIntake"));
        if (!found)
            throw std::runtime_error("the main window has no CallIntake");
        return found;
    }
    // edKeres is the main window's customer search box, where taken numbers are written.
    QLineEdit* search() { return Child<QLineEdit>(m_window.get(), "edKeres"); }
};

TEST_F(MainCallsTest, ACallAtTheListGoesIntoTheSearch)
{
    start();
    showActive();
    intake()->receiveNumber(QStringLiteral("+36301234567"));
    EXPECT_EQ(search()->text(), QStringLiteral("+36301234567"));
    // The stored phone is 06-30-123-4567, so the search matches the number although it arrives in
    // +36 form without separators.
    EXPECT_EQ(customerNames(), QStringList({"Kovács János"}));
    EXPECT_EQ(QApplication::focusWidget(), search());
    // Panel 3 stays empty for a call taken straight at the list.
    EXPECT_TRUE(m_window->statusPanel(3).isEmpty());

    CallLog* log = intake()->log();
    ASSERT_EQ(log->rowCount(), 1);
    EXPECT_EQ(log->at(0).customer, QStringLiteral("Kovács János"));
    // Taken at once, so the log entry is not marked waiting and already carries the matched
    // customer.
    EXPECT_FALSE(log->at(0).waiting);

    // A withheld number has nothing to search: the list stays, the status bar says it.
    IncomingCall withheld;
    withheld.kind = IncomingCall::Kind::Withheld;
    intake()->receive(withheld);
    EXPECT_EQ(search()->text(), QStringLiteral("+36301234567"));
    EXPECT_EQ(m_window->statusPanel(3), QStringLiteral("Hívás: Titkos szám"));
    // The withheld call still gets its own log row, the second one.
    EXPECT_EQ(log->rowCount(), 2);
}

TEST_F(MainCallsTest, ACallDuringAFormWaitsInTheListAndIsTakenFromThere)
{
    start();
    showActive();
    search()->setText(QStringLiteral("kov"));
    QWidget* focusInForm = nullptr;
    ModalScript windows;
    windows.on("frm_Ugyfel", [&](QWidget* form) {
        auto* ugyfel = static_cast<Tfrm_Ugyfel*>(form);
        ugyfel->nameEdit()->setFocus();
        QTest::keyClicks(ugyfel->nameEdit(), QStringLiteral("Kiss"));
        // Focus is read after typing, so the check below compares against the box the operator is
        // typing in.
        QWidget* before = QApplication::focusWidget();
        // The call arrives while the modal form is open; it must neither take focus nor write into
        // the main window's search.
        intake()->receiveNumber(QStringLiteral("06 1 234 5678"));
        // The operator types on in the form.
        focusInForm = QApplication::focusWidget();
        EXPECT_EQ(focusInForm, before) << (focusInForm ? focusInForm->objectName().toStdString() : "none");
        EXPECT_EQ(QApplication::activeModalWidget(), form);
        QTest::keyClicks(ugyfel->nameEdit(), QStringLiteral(" Ilona"));
        EXPECT_EQ(ugyfel->nameEdit()->text(), QStringLiteral("Kiss Ilona"));
        ModalScript::Close(form);
    });
    m_window->runCommand("aUj");
    ASSERT_EQ(windows.ran(), 1);
    EXPECT_NE(focusInForm, nullptr);
    EXPECT_EQ(search()->text(), QStringLiteral("kov"));
    // The status panel shows the waiting number, the customer it matches (Nagy Éva, stored as +36
    // 1 234 5678) and where to take it.
    EXPECT_EQ(m_window->statusPanel(3), QStringLiteral("Várakozó hívás: 06 1 234 5678 (Nagy Éva) – Hívások"));
    ASSERT_EQ(intake()->log()->rowCount(), 1);
    EXPECT_TRUE(intake()->log()->at(0).waiting);

    // Taken from "Hívások" with Enter: the number goes into the search.
    ModalScript list;
    list.on("frm_Hivasok", [](QWidget* window) {
        auto* grid = Child<QTableView>(window, "grdHivasok");
        // Column 3 of the calls grid shows the waiting state as "vár".
        EXPECT_EQ(grid->model()->data(grid->model()->index(0, 3)).toString(), QStringLiteral("vár"));
        // Enter takes the current call: its number goes into the search, the status panel clears
        // and the waiting flag is reset.
        QTest::keyClick(grid, Qt::Key_Return);
    });
    m_window->runCommand("aHivasok");
    ASSERT_EQ(list.ran(), 1);
    EXPECT_EQ(search()->text(), QStringLiteral("06 1 234 5678"));
    EXPECT_EQ(customerNames(), QStringList({"Nagy Éva"}));
    EXPECT_TRUE(m_window->statusPanel(3).isEmpty());
    EXPECT_FALSE(intake()->log()->at(0).waiting);
}

TEST_F(MainCallsTest, ANewCustomerForAnUnknownNumberHasItsPhone)
{
    start();
    showActive();
    intake()->receiveNumber(QStringLiteral("06 70 555 0000"));
    EXPECT_TRUE(customerNames().isEmpty());
    // No customer matched, so the log row keeps an empty customer name.
    EXPECT_TRUE(intake()->log()->at(0).customer.isEmpty());

    QString phone;
    ModalScript windows;
    windows.on("frm_Ugyfel", [&](QWidget* form) {
        // The phone box is read inside the script, while the form is still open.
        phone = static_cast<Tfrm_Ugyfel*>(form)->phoneEdit()->text();
        ModalScript::Close(form);
    });
    m_window->runCommand("aUj");
    ASSERT_EQ(windows.ran(), 1);
    EXPECT_EQ(phone, QStringLiteral("06 70 555 0000"));

    // A name in the search is no phone.
    search()->setText(QStringLiteral("kov"));
    windows.on("frm_Ugyfel", [&](QWidget* form) {
        phone = static_cast<Tfrm_Ugyfel*>(form)->phoneEdit()->text();
        ModalScript::Close(form);
    });
    m_window->runCommand("aUj");
    // ran() counts across both registrations of the same window name, so the second form brings it
    // to 2.
    ASSERT_EQ(windows.ran(), 2);
    EXPECT_TRUE(phone.isEmpty());
}

}  // namespace
