/*
 * Exercises the settings dialog Tfrm_Beallit against a temporary admin folder, with two kasszatip
 * rows for its combo boxes. On OK the dialog writes one group of settings to the beallit table and
 * another into Beall, which SaveSettings later writes to the settings file. The table values reach
 * Beall only at the next start, so OK also shows a restart warning. The tests also check that
 * Cancel touches neither group, that the deletion password is never displayed and is stored as a
 * hash, and that out-of-range input is refused while the dialog stays open.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "admin/tfrm_beallit.h"
#include "foundation/core/helpers.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/password.h"
#include "foundation/core/settings.h"
#include "support/find_child.h"
#include "support/scripted_responder.h"

#include "admin_fixture.h"

namespace {

class SettingsDialogTest : public AdminFolderTest {
protected:
    SettingsDialogTest() : AdminFolderTest("'N','N','N'") {}

    void SetUp() override
    {
        AdminFolderTest::SetUp();
        ExecSql(QStringLiteral("INSERT INTO kasszatip (kasszatip_nev,bevet) VALUES ('Bér','N');"));
        ExecSql(QStringLiteral("INSERT INTO kasszatip (kasszatip_nev,bevet) VALUES ('Forgalom','I');"));
    }
    // Reads one beallit column, ordered by its key, with the text <NULL> standing in for a missing
    // value.
    static QString Column(const char* column)
    {
        return QueryText(QStringLiteral("SELECT %1 FROM beallit ORDER BY beallit;").arg(QString::fromLatin1(column)),
                         QStringLiteral("<NULL>"));
    }
    // Looks up a kasszatip id by name, returning -1 if it is absent, because the combo choices are
    // stored as ids.
    static int TypeId(const char* name)
    {
        return QueryInt(QStringLiteral("SELECT kasszatip FROM kasszatip WHERE kasszatip_nev = '%1';").arg(QString::fromUtf8(name)),
                        -1);
    }
    // Presses OK; the dialog's result.
    static int PressOk(Tfrm_Beallit& dialog)
    {
        // Set to -1 so a refused OK, which leaves the dialog open, differs from Accepted.
        dialog.setResult(-1);
        Child<QPushButton>(&dialog, "btnOK")->click();
        return dialog.result();
    }
};

TEST_F(SettingsDialogTest, EveryControlIsSavedToItsPlaceOnOk)
{
    const QString storedPassword = Column("toroljelszo");
    Tfrm_Beallit dialog;
    EXPECT_EQ(Child<QTabWidget>(&dialog, "pcBeallit")->count(), 4);
    const auto box = [&](const char* name, bool on) { Child<QCheckBox>(&dialog, name)->setChecked(on); };
    const auto edit = [&](const char* name, const QString& text) { Child<QLineEdit>(&dialog, name)->setText(text); };
    // Every file setting turned away from its default, every row setting filled.
    edit("edAlapVaros", "Győr");
    box("cbValasztLista", true);
    box("cbTeljesKep", false);
    box("cbUgyfelLatszik", false);
    auto* berkoltseg = Child<QComboBox>(&dialog, "cbBerkoltseg");
    berkoltseg->setCurrentIndex(berkoltseg->findText("Bér"));
    auto* bevforg = Child<QComboBox>(&dialog, "cbBevforg");
    bevforg->setCurrentIndex(bevforg->findText("Forgalom"));
    box("cbVanemil", true);
    edit("edKuldoemil", "a@b.hu");
    edit("edKuldoemilnev", "Küldő");
    edit("edFogadoemil", "c@d.hu");
    edit("edFogadoemilnev", "Fogadó");
    box("cbVanbelep", false);
    box("cbAutoMentes", false);
    box("cbLehetstorno", true);
    edit("edSarokAdatbazis", "/srv/sarok");
    edit("edUdvozlet", "Jó étvágyat!");
    Child<QSpinBox>(&dialog, "seNyomtatPld")->setValue(3);
    Child<QSpinBox>(&dialog, "seBalmargo")->setValue(7);
    box("cbFutarUtanNyom", true);
    box("cbNw2", true);
    box("cbNw3", true);
    box("cbNw4", true);
    box("cbNevujsor", true);
    box("cbGrafikus", false);
    box("cbVanCikkszam", true);
    box("cbElobbNyomkep", false);
    box("cbVanakcio", true);
    edit("edErtektol", "5000");
    edit("edKedvcikkszam", "AKC1");
    edit("edAkcszaz", "10");

    ScriptedResponder dialogs;
    dialogs.ok();
    EXPECT_EQ(PressOk(dialog), QDialog::Accepted);
    // A valid OK raises exactly one message, the restart warning.
    EXPECT_EQ(dialogs.kinds(), QStringList({"warning"}));
    EXPECT_EQ(dialogs.last().text, "Indítsa újra a programot a beállítások érvénybe léptetéséhez.");

    struct RowCase {
        const char* column;
        QString value;
    };
    const RowCase rowCases[] = {
        {"vanbelep", "N"},
        {"lehetstorno", "I"},
        {"nevujsor", "I"},
        {"vanakcio", "I"},
        {"ertektol", "5000"},
        {"kedvcikkszam", "AKC1"},
        {"akcszaz", "10"},
        {"vanemil", "I"},
        {"kuldoemil", "a@b.hu"},
        {"kuldoemilnev", "Küldő"},
        {"fogadoemil", "c@d.hu"},
        {"fogadoemilnev", "Fogadó"},
        {"berkoltseg", QString::number(TypeId("Bér"))},
        {"bevforg", QString::number(TypeId("Forgalom"))},
    };
    for (const RowCase& c : rowCases)
        EXPECT_EQ(Column(c.column), c.value) << c.column;
    // Nothing typed into the deletion password: the stored one stays.
    EXPECT_EQ(Column("toroljelszo"), storedPassword);

    EXPECT_EQ(Beall.AlapVaros, "Győr");
    EXPECT_TRUE(Beall.ValasztLista);
    EXPECT_FALSE(Beall.TeljesKep);
    EXPECT_FALSE(Beall.UgyfelLatszik);
    EXPECT_FALSE(Beall.AutoMentes);
    EXPECT_EQ(Beall.SarokAdatbazis, "/srv/sarok");
    EXPECT_EQ(Beall.Udvozlet, "Jó étvágyat!");
    EXPECT_EQ(Beall.NyomtatPld, 3);
    EXPECT_EQ(Beall.Balmargo, 7);
    EXPECT_TRUE(Beall.FutarUtanNyom);
    EXPECT_TRUE(Beall.nw2 && Beall.nw3 && Beall.nw4);
    EXPECT_FALSE(Beall.Grafikus);
    EXPECT_TRUE(Beall.VanCikkszam);
    EXPECT_FALSE(Beall.ElobbNyomkep);
    // The row settings wait for the next start.
    EXPECT_FALSE(Beall.vanakcio);

    // The file settings reach the file when the run ends.
    ASSERT_TRUE(SaveSettings());
    IniFile ini(SettingsFile());
    EXPECT_EQ(ini.readString("AlapErtek", "AlapVaros"), "Győr");
    EXPECT_FALSE(ini.readBool("Mentes", "AutoMentes", true));
    EXPECT_EQ(ini.readInteger("AlapErtek", "Balmargo", 0), 7);
}

TEST_F(SettingsDialogTest, CancelChangesNeitherTheRowNorTheFileSettings)
{
    const QStringList before = {Column("vanbelep"), Column("toroljelszo"), Column("akcszaz")};
    // A value copy of Beall taken before the dialog opens is the reference for the file settings.
    const TBeall saved = Beall;
    {
        Tfrm_Beallit dialog;
        Child<QCheckBox>(&dialog, "cbVanbelep")->setChecked(false);
        Child<QLineEdit>(&dialog, "edAkcszaz")->setText("50");
        Child<QLineEdit>(&dialog, "edToroljelszo")->setText("ujjelszo");
        Child<QLineEdit>(&dialog, "edAlapVaros")->setText("Pécs");
        // Flipped from its saved value, so any leak shows whatever that value was.
        Child<QCheckBox>(&dialog, "cbUgyfelLatszik")->setChecked(!saved.UgyfelLatszik);
        Child<QSpinBox>(&dialog, "seNyomtatPld")->setValue(4);
        Child<QPushButton>(&dialog, "btnMegsem")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // The typed deletion password and the other row edits left every compared column unchanged.
    EXPECT_EQ(QStringList({Column("vanbelep"), Column("toroljelszo"), Column("akcszaz")}), before);
    EXPECT_EQ(Beall.AlapVaros, saved.AlapVaros);
    EXPECT_EQ(Beall.UgyfelLatszik, saved.UgyfelLatszik);
    EXPECT_EQ(Beall.NyomtatPld, saved.NyomtatPld);
}

TEST_F(SettingsDialogTest, DeletionPasswordIsNeverShownAndATypedOneIsStoredHashed)
{
    // The test goes on only if the fixture's stored deletion password is a hash that accepts
    // rozmar7.
    ASSERT_TRUE(CheckPassword(Column("toroljelszo"), "rozmar7"));
    ScriptedResponder dialogs;
    dialogs.ok();
    Tfrm_Beallit dialog;
    auto* password = Child<QLineEdit>(&dialog, "edToroljelszo");
    // The field starts empty instead of showing the hash; leaving it empty keeps the stored value.
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(password->placeholderText(), "(változatlan)");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->setText("titok12");
    ASSERT_EQ(PressOk(dialog), QDialog::Accepted);
    const QString stored = Column("toroljelszo");
    EXPECT_TRUE(IsPasswordHash(stored)) << stored.toStdString();
    // The new hash accepts only the newly typed password.
    EXPECT_TRUE(CheckPassword(stored, "titok12"));
    EXPECT_FALSE(CheckPassword(stored, "rozmar7"));
    // The running program keeps the password it read at start.
    EXPECT_NE(Beall.toroljelszo, stored);
}

TEST_F(SettingsDialogTest, OutOfRangeValuesAreRefusedAndTheDialogStaysOpen)
{
    struct Case {
        const char* edit;
        const char* text;
    };
    // One bad value per case: 150, -1 and a comma decimal for edAkcszaz, and text and 999999999
    // for edErtektol.
    const Case cases[] = {{"edAkcszaz", "150"},
                          {"edAkcszaz", "-1"},
                          {"edErtektol", "sok"},
                          {"edAkcszaz", "1,5"},
                          {"edErtektol", "999999999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + "=" + c.text);
        Tfrm_Beallit dialog;
        // Checked, so an accepted save would turn vanakcio to I, which would make a partial save
        // visible below.
        Child<QCheckBox>(&dialog, "cbVanakcio")->setChecked(true);
        Child<QLineEdit>(&dialog, c.edit)->setText(c.text);
        ScriptedResponder dialogs;
        dialogs.ok();
        EXPECT_EQ(PressOk(dialog), -1);
        EXPECT_EQ(dialogs.kinds(), QStringList({"error"}));
        // vanakcio staying N shows the refused OK wrote nothing to the row.
        EXPECT_EQ(Column("vanakcio"), "N");
    }
    // The copies spin box keeps to 1..5 whatever is asked of it.
    Tfrm_Beallit dialog;
    auto* copies = Child<QSpinBox>(&dialog, "seNyomtatPld");
    // QSpinBox clamps setValue to its range, so 0 reads back as 1 and 9 as 5.
    copies->setValue(0);
    EXPECT_EQ(copies->value(), 1);
    copies->setValue(9);
    EXPECT_EQ(copies->value(), 5);
    EXPECT_EQ(copies->suffix(), " példány");
}

}  // namespace
