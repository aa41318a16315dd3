/*
 * Checks the customer editor's behaviour on the demo data: default values for a new customer,
 * letter-case and punctuation fixes made while typing or on leaving a field, postcode lookup, and
 * the checks run on OK. CustomerFormTest gives each case its own settings folder and a demo data
 * folder that the SQL helpers also use, plus one extra postcode row. Fields are filled with real
 * key events and left with Tab so that the form's focus handling runs as it does for an operator.
 * Message boxes are answered in advance by ScriptedResponder, and EditCustomer's modal form is
 * driven by a ModalScript callback. Results are read back from the ugyfel table or through
 * LoadCustomer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "customers/customer_records.h"
#include "customers/tfrm_ugyfel.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"
#include "support/data_folder.h"
#include "support/find_child.h"
#include "support/modal_script.h"
#include "support/scripted_responder.h"
#include "support/test_environment.h"

namespace {

// Options for a new data folder with the demo data loaded.
NewFolderOptions DemoFolder()
{
    NewFolderOptions options;
    options.demoData = true;
    return options;
}

// Types the way a keyboard does, accented characters included.
void Type(QWidget* widget, const QString& text)
{
    // Sends each character as its own key click carrying the character as text, with
    // Qt::Key_unknown as the key code, so accented letters reach the widget as typed text.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A settings folder of its own and the demo data folder on the helpers' connection.
class CustomerFormTest : public ::testing::Test {
protected:
    // Each case gets a fresh folder, since the members are rebuilt for every case.
    void SetUp() override
    {
        ASSERT_TRUE(m_env.isValid());
        // Postcode 1136 is known as Budapest, so the postcode lookup has a hit to find.
        ExecSql("INSERT INTO irsz (irsz,varos) VALUES ('1136','Budapest');");
    }
    // The form shown and active, so that focus moves as the operator's do.
    void Show(Tfrm_Ugyfel& form)
    {
        form.show();
        // Without an active window, focus changes and the handlers that run on leaving a field
        // would not fire.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Puts the focus into the field, types, and leaves it with Tab.
    static void Enter(QWidget* field, const QString& text)
    {
        // Line edits and editable combo boxes are emptied first so the typed text replaces the old
        // value rather than adding to it.
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->clear();
        if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->clearEditText();
        Type(field, text);
        // Tab leaves the field, which runs its leave handling.
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // Counts customer rows matching a raw SQL condition, for checking what was written.
    int Count(const QString& where) const { return QueryInt("SELECT COUNT(*) FROM ugyfel WHERE " + where + ";", -1); }

    TestEnvironment m_env;
    // Declared after the environment and before m_helpers: members are built in declaration order,
    // and m_helpers needs this folder's connection.
    TempDataFolder m_folder{DemoFolder()};
    UseHelperConnection m_helpers{m_folder.connection()};
};

TEST_F(CustomerFormTest, NewCustomerStartsWithDefaultsAndFilledLists)
{
    // The default town setting decides what a new customer's town field starts with.
    Beall.AlapVaros = "Szeged";
    Tfrm_Ugyfel form;
    ASSERT_TRUE(form.open(-1));
    EXPECT_EQ(form.windowTitle(), "Ügyfél");
    // The customer code for a new customer is proposed as five digits and is later stored as the
    // integer 1021.
    EXPECT_EQ(Child<QLineEdit>(&form, "edtUgyfelkod")->text(), "01021");
    EXPECT_EQ(Child<QComboBox>(&form, "cmbVaros")->currentText(), "Szeged");
    EXPECT_EQ(Child<QLineEdit>(&form, "edtKedvezmeny")->text(), "0");
    EXPECT_FALSE(Child<QCheckBox>(&form, "chkTiltott")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(&form, "edtMszam")->text(), "0");
    EXPECT_EQ(Child<QLineEdit>(&form, "edtMertek")->text(), "0");
    EXPECT_EQ(Child<QLineEdit>(&form, "edtUrendel")->text(), "");
    EXPECT_TRUE(Child<QLineEdit>(&form, "edtUgyfelNev")->text().isEmpty());
    // Distinct values on file, NULL as an empty item, in Hungarian order.
    QStringList kinds;
    for (int i = 0; i < Child<QComboBox>(&form, "cmbKozterulet")->count(); ++i)
        kinds << Child<QComboBox>(&form, "cmbKozterulet")->itemText(i);
    EXPECT_EQ(kinds, QStringList({"körút", "út", "utca", "útja"}));
    EXPECT_EQ(Child<QComboBox>(&form, "cmbVaros")->count(), 1);
    // The picture is chosen from three, index 0 to 2.
    EXPECT_GE(form.pictureIndex(), 0);
    EXPECT_LE(form.pictureIndex(), 2);

    Show(form);
    EXPECT_TRUE(Child<QLineEdit>(&form, "edtUgyfelNev")->hasFocus());
    // The town field's cursor ends at position 1 with nothing selected, so typing does not
    // overwrite the default town.
    EXPECT_EQ(Child<QComboBox>(&form, "cmbVaros")->lineEdit()->cursorPosition(), 1);
    EXPECT_FALSE(Child<QComboBox>(&form, "cmbVaros")->lineEdit()->hasSelectedText());
}

TEST_F(CustomerFormTest, LettersAreCapitalisedAsEachFieldWants)
{
    Tfrm_Ugyfel form;
    ASSERT_TRUE(form.open(-1));
    Show(form);
    // Each row gives the field, the keys typed and the text expected after leaving it. Name fields
    // capitalise each word except words starting with an accented letter; the company name
    // capitalises each word; the house number gains a trailing dot; the street name capitalises
    // only its first word; the street type keeps lower case.
    const struct {
        QWidget* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {Child<QLineEdit>(&form, "edtUgyfelNev"), "kis anna éva", "Kis Anna éva"},
        {Child<QLineEdit>(&form, "edtCsengonev"), "kis anna", "Kis Anna"},
        {Child<QLineEdit>(&form, "edtCegnev"), "kis és társa kft", "Kis és Társa Kft"},
        {Child<QLineEdit>(&form, "edtHazszam"), "b ép", "B ép."},
        {Child<QLineEdit>(&form, "edtEmeletajto"), "fsz 1", "Fsz 1"},
        {Child<QLineEdit>(&form, "edtTelefon"), "mobil 06", "Mobil 06"},
        {Child<QLineEdit>(&form, "edtKerulet"), "ix", "Ix"},
        {Child<QComboBox>(&form, "cmbVaros"), "szeged", "Szeged"},
        {Child<QComboBox>(&form, "cmbCim"), "fő utca", "Fő utca"},
        {Child<QComboBox>(&form, "cmbCim"), "ady endre", "Ady endre"},
        {Child<QComboBox>(&form, "cmbKozterulet"), "sétány", "sétány"},
        {Child<QLineEdit>(&form, "edtUgyfelNev"), "ádám", "ádám"},  // accented letters stay as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case goes through Enter, so the case fix is applied on leaving the field as well as
        // while typing.
        Enter(c.field, QString::fromUtf8(c.typed));
        const QString shown = qobject_cast<QComboBox*>(c.field) ? qobject_cast<QComboBox*>(c.field)->currentText()
                                                                : qobject_cast<QLineEdit*>(c.field)->text();
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    }
}

TEST_F(CustomerFormTest, LeavingFieldsTidiesPostcodeHouseNumberAndComboSpelling)
{
    Tfrm_Ugyfel form;
    ASSERT_TRUE(form.open(-1));
    Show(form);

    // The default town is there: the postcode changes nothing.
    Enter(Child<QLineEdit>(&form, "edtIrsz"), "1052");
    // The town already holds a value, so the postcode neither replaces it nor fills the district.
    EXPECT_EQ(Child<QComboBox>(&form, "cmbVaros")->currentText(), "Budapest");
    EXPECT_EQ(Child<QLineEdit>(&form, "edtKerulet")->text(), "");

    // With the town cleared, the postcode fills town and district.
    Enter(Child<QComboBox>(&form, "cmbVaros"), "");
    Enter(Child<QLineEdit>(&form, "edtIrsz"), "1136");
    EXPECT_EQ(Child<QComboBox>(&form, "cmbVaros")->currentText(), "Budapest");
    // In both filled cases the district matches the postcode's second and third digits: 1136 gives
    // 13, 1999 gives 99.
    EXPECT_EQ(Child<QLineEdit>(&form, "edtKerulet")->text(), "13");

    // An unknown postcode leaves the town empty but still sets the district.
    Enter(Child<QComboBox>(&form, "cmbVaros"), "");
    Enter(Child<QLineEdit>(&form, "edtIrsz"), "1999");
    EXPECT_EQ(Child<QComboBox>(&form, "cmbVaros")->currentText(), "");
    EXPECT_EQ(Child<QLineEdit>(&form, "edtKerulet")->text(), "99");

    Enter(Child<QLineEdit>(&form, "edtHazszam"), "12/B");
    // A house number gets a dot appended on leaving, and an empty one stays empty.
    EXPECT_EQ(Child<QLineEdit>(&form, "edtHazszam")->text(), "12/B.");
    Enter(Child<QLineEdit>(&form, "edtHazszam"), "");
    EXPECT_EQ(Child<QLineEdit>(&form, "edtHazszam")->text(), "");

    // A street type typed in another case is replaced by the list's spelling; a street name gets
    // only its first letter capitalised.
    Enter(Child<QComboBox>(&form, "cmbKozterulet"), "UTCA");
    EXPECT_EQ(Child<QComboBox>(&form, "cmbKozterulet")->currentText(), "utca");
    Enter(Child<QComboBox>(&form, "cmbCim"), "VáCI");
    EXPECT_EQ(Child<QComboBox>(&form, "cmbCim")->currentText(), "Váci");
}

TEST_F(CustomerFormTest, OkWithoutANameRefusesAndStays)
{
    ScriptedResponder dialogs;
    dialogs.ok();
    Tfrm_Ugyfel form;
    ASSERT_TRUE(form.open(-1));
    Show(form);
    // Focus starts elsewhere; the key clicks still land on the name field because the events are
    // sent straight to that widget.
    Child<QLineEdit>(&form, "edtTelefon")->setFocus();
    // A name of spaces only counts as missing.
    Type(Child<QLineEdit>(&form, "edtUgyfelNev"), "   ");
    Child<QPushButton>(&form, "btnOK")->click();
    EXPECT_EQ(dialogs.kinds(), QStringList({"error"}));
    EXPECT_EQ(dialogs.last().text, "Nincs név megadva");
    EXPECT_TRUE(form.isVisible());
    // The refusal puts focus back on the name field and writes nothing; the demo folder still
    // holds its 20 customers.
    EXPECT_TRUE(Child<QLineEdit>(&form, "edtUgyfelNev")->hasFocus());
    EXPECT_EQ(Count("1=1"), 20);
}

TEST_F(CustomerFormTest, SimilarNameIsAskedAboutForNewCustomersOnly)
{
    // Each case types a name and saves with Ctrl+Enter. A name matching a customer on file asks a
    // yes/no question quoting that customer's name and address; "no" keeps the form open unsaved,
    // "yes" saves. A name with no match is saved without asking.
    const struct {
        const char* name;
        const char* question;  // empty: no question
        bool yes;
        bool saved;
    } cases[] = {
        {"Kovács", "Kovács János Budapest Bartók Béla út 12.", false, false},
        {"Kovács", "Kovács János Budapest Bartók Béla út 12.", true, true},
        {"Nagy Péter", "Nagy Éva Budapest Váci utca 47.", true, true},
        {"Szabolcsné", "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedResponder dialogs;
        // Only cases that expect a question queue an answer.
        if (*c.question)
            c.yes ? dialogs.yes() : dialogs.no();
        Tfrm_Ugyfel form;
        ASSERT_TRUE(form.open(-1));
        Show(form);
        Type(Child<QLineEdit>(&form, "edtUgyfelNev"), QString::fromUtf8(c.name));
        QTest::keyClick(Child<QLineEdit>(&form, "edtUgyfelNev"), Qt::Key_Return, Qt::ControlModifier);
        if (*c.question) {
            ASSERT_EQ(dialogs.kinds(), QStringList({"yesno"}));
            EXPECT_EQ(dialogs.last().title, "Kérdés");
            EXPECT_EQ(dialogs.last().text,
                      "Hasonló név már létezik: \"" + QString::fromUtf8(c.question) + "\"\r\nFolytatod?");
        } else {
            EXPECT_TRUE(dialogs.asked().empty());
        }
        EXPECT_EQ(form.isVisible(), !c.saved);
        EXPECT_EQ(form.result(), c.saved ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Count("ugyfel_nev = " + SqlQuoted(QString::fromUtf8(c.name))), c.saved ? 1 : 0);
    }
}

TEST_F(CustomerFormTest, NewCustomerIsSavedThroughTheEntryPoint)
{
    Beall.AlapVaros = "Budapest";
    int id = -2;
    ModalScript windows;
    // Fills the modal form opened by EditCustomer: mixed-case text, the blocked flag, a discount,
    // and a 300-character note.
    windows.on("frm_Ugyfel", [](QWidget* form) {
        Enter(Child<QLineEdit>(form, "edtUgyfelNev"), "zöld ödön");
        Enter(Child<QLineEdit>(form, "edtCegnev"), "O'Reilly bt");
        Child<QCheckBox>(form, "chkTiltott")->setChecked(true);
        Enter(Child<QLineEdit>(form, "edtKedvezmeny"), "5");
        Enter(Child<QComboBox>(form, "cmbCim"), "lehel");
        Enter(Child<QComboBox>(form, "cmbKozterulet"), "UTCA");
        Enter(Child<QLineEdit>(form, "edtTelefon"), "06-30-1");
        Child<QPlainTextEdit>(form, "memMegjegyzes")->setPlainText(QString(300, 'r'));
        // Ctrl+Enter right in the house number: the dot comes first.
        QLineEdit* house = Child<QLineEdit>(form, "edtHazszam");
        house->setFocus();
        Type(house, "7");
        QTest::keyClick(house, Qt::Key_Return, Qt::ControlModifier);
    });
    id = EditCustomer(-1, nullptr);
    EXPECT_EQ(windows.ran(), 1);
    // The new row's id is above the 20 demo customers.
    ASSERT_GT(id, 20);
    Query q(m_folder.connection());
    q.setSql(QString("SELECT * FROM ugyfel WHERE ugyfel = %1;").arg(id));
    q.open();
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value("ugyfel_nev").toString(), "Zöld ödön");
    EXPECT_EQ(q.value("ugyfelkod").toInt(), 1021);
    EXPECT_EQ(q.value("cegnev").toString(), "O'Reilly Bt");
    EXPECT_EQ(q.value("tiltott").toBool(), true);
    EXPECT_EQ(q.value("kedvezmeny").toInt(), 5);
    EXPECT_EQ(q.value("cimvaros").toString(), "Budapest");
    EXPECT_EQ(q.value("cim").toString(), "Lehel");
    EXPECT_EQ(q.value("kozterulet").toString(), "utca");
    EXPECT_EQ(q.value("hazszam").toString(), "7.");
    EXPECT_EQ(q.value("telefon").toString(), "06-30-1");
    // The 300-character note is stored cut to 255 characters.
    EXPECT_EQ(q.value("megjegyzes").toString(), QString(255, 'r'));
    // The empty floor/door field is stored as NULL, not as an empty string.
    EXPECT_FALSE(q.value("emeletajto").isValid());
    EXPECT_EQ(q.value("torolve").toString(), "N");
    EXPECT_EQ(q.value("mszam").toInt(), 0);
}

TEST_F(CustomerFormTest, ExistingCustomerSavesWithoutQuestionAndCancelKeepsTheRow)
{
    // An upgraded row: statistics and the new columns NULL.
    ExecSql(
        "UPDATE ugyfel SET ugyfelkod=NULL, mszam=NULL, mertek=NULL, urendel=NULL, cegnev=NULL, kedvezmeny=NULL "
        "WHERE ugyfel = 1;");
    // The row as loaded before any edit, so later comparisons show whether saving changed
    // anything.
    const CustomerRecord before = *LoadCustomer(1);
    {
        ScriptedResponder dialogs;
        Tfrm_Ugyfel form;
        ASSERT_TRUE(form.open(1));
        EXPECT_EQ(Child<QLineEdit>(&form, "edtUgyfelNev")->text(), "Kovács János");
        // NULL code and statistics are shown as an empty field or 0.
        EXPECT_EQ(Child<QLineEdit>(&form, "edtUgyfelkod")->text(), "");
        EXPECT_EQ(Child<QLineEdit>(&form, "edtMszam")->text(), "0");
        EXPECT_EQ(Child<QLineEdit>(&form, "edtMertek")->text(), "0");
        EXPECT_EQ(Child<QLineEdit>(&form, "edtUrendel")->text(), "");
        Show(form);
        Child<QPushButton>(&form, "btnOK")->click();
        EXPECT_TRUE(dialogs.asked().empty());
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.savedId(), 1);
    }
    EXPECT_EQ(*LoadCustomer(1), before);
    // Saving without edits keeps the NULL columns NULL instead of writing back the 0 shown on
    // screen.
    EXPECT_EQ(Count("ugyfel = 1 AND mszam IS NULL AND ugyfelkod IS NULL"), 1);

    // Demo customer 3 has one order handed over: the statistics show.
    Tfrm_Ugyfel shown;
    // Demo customer 3 has a handed-over order, so the order count and last-order fields are
    // filled.
    ASSERT_TRUE(shown.open(3));
    EXPECT_EQ(Child<QLineEdit>(&shown, "edtMszam")->text(), "1");
    EXPECT_FALSE(Child<QLineEdit>(&shown, "edtUrendel")->text().isEmpty());

    Tfrm_Ugyfel cancelled;
    ASSERT_TRUE(cancelled.open(1));
    Show(cancelled);
    Enter(Child<QLineEdit>(&cancelled, "edtTelefon"), "1");
    Child<QCheckBox>(&cancelled, "chkTiltott")->setChecked(true);
    // Escape cancels even after edits: the dialog is rejected, no id is returned, and the row is
    // unchanged.
    QTest::keyClick(Child<QLineEdit>(&cancelled, "edtTelefon"), Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(cancelled.savedId(), -1);
    EXPECT_EQ(*LoadCustomer(1), before);
}

TEST_F(CustomerFormTest, CustomerDeletedMeanwhileIsNeitherOpenedNorWrittenBack)
{
    ScriptedResponder dialogs;
    // Two acknowledgements: one for the refused opening, one for the refused save.
    dialogs.ok().ok();
    ExecSql("UPDATE ugyfel SET torolve = 'I' WHERE ugyfel = 5;");
    // A customer flagged deleted is not opened: EditCustomer reports -1 after the message.
    EXPECT_EQ(EditCustomer(5, nullptr), -1);

    Tfrm_Ugyfel form;
    ASSERT_TRUE(form.open(6));
    Show(form);
    Enter(Child<QLineEdit>(&form, "edtTelefon"), "1");
    // The customer is flagged deleted while the form is open, so OK must refuse to write the
    // edited phone number back.
    ExecSql("UPDATE ugyfel SET torolve = 'I' WHERE ugyfel = 6;");
    Child<QPushButton>(&form, "btnOK")->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Az ügyfelet közben törölték.", "Az ügyfelet közben törölték."}));
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.savedId(), -1);
    // The row keeps its delete flag and its old phone number.
    EXPECT_EQ(Count("ugyfel = 6 AND torolve = 'I' AND telefon <> '1'"), 1);
}

}  // namespace
