#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "customers/customer_records.h"
#include "customers/tfrm_ugyfel.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"
#include "support/data_folder.h"
#include "support/scripted_responder.h"

namespace {

NewFolderOptions DemoFolder()
{
    NewFolderOptions options;
    options.demoData = true;
    return options;
}

// Types the way a keyboard does, accented characters included.
void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A settings folder of its own and the demo data folder on the helpers' connection.
class CustomerFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        qputenv("MORZSA_CONFIG_DIR", m_config.path().toUtf8());
        InitFolders();
        Beall = TBeall();
        ExecSql("INSERT INTO irsz (irsz,varos) VALUES ('1136','Budapest');");
    }
    void TearDown() override { qunsetenv("MORZSA_CONFIG_DIR"); }

    // The form shown and active, so that focus moves as the operator's do.
    void Show(Tfrm_Ugyfel& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Puts the focus into the field, types, and leaves it with Tab.
    static void Enter(QWidget* field, const QString& text)
    {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->clear();
        if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->clearEditText();
        Type(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    int Count(const QString& where) const
    {
        return QueryInt("SELECT COUNT(*) FROM ugyfel WHERE " + where + ";", -1);
    }

    QTemporaryDir m_config;
    TempDataFolder m_folder{DemoFolder()};
    UseHelperConnection m_helpers{m_folder.connection()};
};

TEST_F(CustomerFormTest, NewCustomerStartsWithDefaultsAndFilledLists)
{
    Beall.AlapVaros = "Szeged";
    Tfrm_Ugyfel form;
    ASSERT_TRUE(form.open(-1));
    EXPECT_EQ(form.windowTitle(), "Ügyfél");
    EXPECT_EQ(form.cardEdit()->text(), "01021");
    EXPECT_EQ(form.townCombo()->currentText(), "Szeged");
    EXPECT_EQ(form.discountEdit()->text(), "0");
    EXPECT_FALSE(form.blockedCheck()->isChecked());
    EXPECT_EQ(form.countEdit()->text(), "0");
    EXPECT_EQ(form.totalEdit()->text(), "0");
    EXPECT_EQ(form.lastOrderEdit()->text(), "");
    EXPECT_TRUE(form.nameEdit()->text().isEmpty());
    // Distinct values on file, NULL as an empty item, in Hungarian order.
    QStringList kinds;
    for (int i = 0; i < form.kindCombo()->count(); ++i)
        kinds << form.kindCombo()->itemText(i);
    EXPECT_EQ(kinds, QStringList({"körút", "út", "utca", "útja"}));
    EXPECT_EQ(form.townCombo()->count(), 1);
    EXPECT_GE(form.pictureIndex(), 0);
    EXPECT_LE(form.pictureIndex(), 2);

    Show(form);
    EXPECT_TRUE(form.nameEdit()->hasFocus());
    EXPECT_EQ(form.townCombo()->lineEdit()->cursorPosition(), 1);
    EXPECT_FALSE(form.townCombo()->lineEdit()->hasSelectedText());
}

TEST_F(CustomerFormTest, LettersAreCapitalisedAsEachFieldWants)
{
    Tfrm_Ugyfel form;
    ASSERT_TRUE(form.open(-1));
    Show(form);
    const struct {
        QWidget* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {form.nameEdit(), "kis anna éva", "Kis Anna éva"},
        {form.bellEdit(), "kis anna", "Kis Anna"},
        {form.companyEdit(), "kis és társa kft", "Kis és Társa Kft"},
        {form.houseEdit(), "b ép", "B ép."},
        {form.floorEdit(), "fsz 1", "Fsz 1"},
        {form.phoneEdit(), "mobil 06", "Mobil 06"},
        {form.districtEdit(), "ix", "Ix"},
        {form.townCombo(), "szeged", "Szeged"},
        {form.streetCombo(), "fő utca", "Fő utca"},
        {form.streetCombo(), "ady endre", "Ady endre"},
        {form.kindCombo(), "sétány", "sétány"},
        {form.nameEdit(), "ádám", "ádám"},  // accented letters stay as typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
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
    Enter(form.postcodeEdit(), "1052");
    EXPECT_EQ(form.townCombo()->currentText(), "Budapest");
    EXPECT_EQ(form.districtEdit()->text(), "");

    // With the town cleared, the postcode fills town and district.
    Enter(form.townCombo(), "");
    Enter(form.postcodeEdit(), "1136");
    EXPECT_EQ(form.townCombo()->currentText(), "Budapest");
    EXPECT_EQ(form.districtEdit()->text(), "13");

    // An unknown postcode leaves the town empty but still sets the district.
    Enter(form.townCombo(), "");
    Enter(form.postcodeEdit(), "1999");
    EXPECT_EQ(form.townCombo()->currentText(), "");
    EXPECT_EQ(form.districtEdit()->text(), "99");

    Enter(form.houseEdit(), "12/B");
    EXPECT_EQ(form.houseEdit()->text(), "12/B.");
    Enter(form.houseEdit(), "");
    EXPECT_EQ(form.houseEdit()->text(), "");

    Enter(form.kindCombo(), "UTCA");
    EXPECT_EQ(form.kindCombo()->currentText(), "utca");
    Enter(form.streetCombo(), "VáCI");
    EXPECT_EQ(form.streetCombo()->currentText(), "Váci");
}

TEST_F(CustomerFormTest, OkWithoutANameRefusesAndStays)
{
    ScriptedResponder dialogs;
    dialogs.ok();
    Tfrm_Ugyfel form;
    ASSERT_TRUE(form.open(-1));
    Show(form);
    form.phoneEdit()->setFocus();
    Type(form.nameEdit(), "   ");
    form.okButton()->click();
    EXPECT_EQ(dialogs.kinds(), QStringList({"error"}));
    EXPECT_EQ(dialogs.last().text, "Nincs név megadva");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.nameEdit()->hasFocus());
    EXPECT_EQ(Count("1=1"), 20);
}

TEST_F(CustomerFormTest, SimilarNameIsAskedAboutForNewCustomersOnly)
{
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
        if (*c.question)
            c.yes ? dialogs.yes() : dialogs.no();
        Tfrm_Ugyfel form;
        ASSERT_TRUE(form.open(-1));
        Show(form);
        Type(form.nameEdit(), QString::fromUtf8(c.name));
        QTest::keyClick(form.nameEdit(), Qt::Key_Return, Qt::ControlModifier);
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
    QTimer::singleShot(0, [this] {
        auto* form = qobject_cast<Tfrm_Ugyfel*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        Enter(form->nameEdit(), "zöld ödön");
        Enter(form->companyEdit(), "O'Reilly bt");
        form->blockedCheck()->setChecked(true);
        Enter(form->discountEdit(), "5");
        Enter(form->streetCombo(), "lehel");
        Enter(form->kindCombo(), "UTCA");
        Enter(form->phoneEdit(), "06-30-1");
        form->remarkMemo()->setPlainText(QString(300, 'r'));
        // Ctrl+Enter right in the house number: the dot comes first.
        form->houseEdit()->setFocus();
        Type(form->houseEdit(), "7");
        QTest::keyClick(form->houseEdit(), Qt::Key_Return, Qt::ControlModifier);
    });
    id = EditCustomer(-1, nullptr);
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
    EXPECT_EQ(q.value("megjegyzes").toString(), QString(255, 'r'));
    EXPECT_FALSE(q.value("emeletajto").isValid());
    EXPECT_EQ(q.value("torolve").toString(), "N");
    EXPECT_EQ(q.value("mszam").toInt(), 0);
}

TEST_F(CustomerFormTest, ExistingCustomerSavesWithoutQuestionAndCancelKeepsTheRow)
{
    // An upgraded row: statistics and the new columns NULL.
    ExecSql("UPDATE ugyfel SET ugyfelkod=NULL, mszam=NULL, mertek=NULL, urendel=NULL, cegnev=NULL, kedvezmeny=NULL "
            "WHERE ugyfel = 1;");
    const CustomerRecord before = *LoadCustomer(1);
    {
        ScriptedResponder dialogs;
        Tfrm_Ugyfel form;
        ASSERT_TRUE(form.open(1));
        EXPECT_EQ(form.nameEdit()->text(), "Kovács János");
        EXPECT_EQ(form.cardEdit()->text(), "");
        EXPECT_EQ(form.countEdit()->text(), "0");
        EXPECT_EQ(form.totalEdit()->text(), "0");
        EXPECT_EQ(form.lastOrderEdit()->text(), "");
        Show(form);
        form.okButton()->click();
        EXPECT_TRUE(dialogs.asked().empty());
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.savedId(), 1);
    }
    EXPECT_EQ(*LoadCustomer(1), before);
    EXPECT_EQ(Count("ugyfel = 1 AND mszam IS NULL AND ugyfelkod IS NULL"), 1);

    // Demo customer 3 has one order handed over: the statistics show.
    Tfrm_Ugyfel shown;
    ASSERT_TRUE(shown.open(3));
    EXPECT_EQ(shown.countEdit()->text(), "1");
    EXPECT_FALSE(shown.lastOrderEdit()->text().isEmpty());

    Tfrm_Ugyfel cancelled;
    ASSERT_TRUE(cancelled.open(1));
    Show(cancelled);
    Enter(cancelled.phoneEdit(), "1");
    cancelled.blockedCheck()->setChecked(true);
    QTest::keyClick(cancelled.phoneEdit(), Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(cancelled.savedId(), -1);
    EXPECT_EQ(*LoadCustomer(1), before);
}

TEST_F(CustomerFormTest, CustomerDeletedMeanwhileIsNeitherOpenedNorWrittenBack)
{
    ScriptedResponder dialogs;
    dialogs.ok().ok();
    ExecSql("UPDATE ugyfel SET torolve = 'I' WHERE ugyfel = 5;");
    EXPECT_EQ(EditCustomer(5, nullptr), -1);

    Tfrm_Ugyfel form;
    ASSERT_TRUE(form.open(6));
    Show(form);
    Enter(form.phoneEdit(), "1");
    ExecSql("UPDATE ugyfel SET torolve = 'I' WHERE ugyfel = 6;");
    form.okButton()->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Az ügyfelet közben törölték.", "Az ügyfelet közben törölték."}));
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.savedId(), -1);
    EXPECT_EQ(Count("ugyfel = 6 AND torolve = 'I' AND telefon <> '1'"), 1);
}

}  // namespace
