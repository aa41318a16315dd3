/*
 * Checks that while SetTranslationTemplateMode is on, shown windows write their texts into
 * lang.ini in the test's settings folder, and that nothing is written while it is off. The section
 * is the window's name and each key names a control and a property. Values already in the file are
 * left as they are. TearDown switches the mode off, so it does not carry into later tests.
 */
#include <QFile>
#include <QPushButton>

#include "foundation/ui/tfrm_adatbazisok.h"
#include "foundation/ui/tfrm_idoszak.h"
#include "foundation/ui/tfrm_radio.h"
#include "foundation/ui/translation_template.h"
#include "ui_fixture.h"

class TranslationTemplateTest : public UiTest {
protected:
    void TearDown() override
    {
        SetTranslationTemplateMode(false);
        UiTest::TearDown();
    }
    // The settings folder is new for each test, so lang.ini starts absent.
    QString langFile() const { return configDir() + "/lang.ini"; }
};

TEST_F(TranslationTemplateTest, NothingIsWrittenWithoutKiir)
{
    Tfrm_Idoszak dialog(QDate(2024, 1, 1), QDate(2024, 1, 31));
    dialog.show();
    EXPECT_FALSE(QFile::exists(langFile()));
}

TEST_F(TranslationTemplateTest, WindowsRecordTheirTextsAndKeepExistingValues)
{
    {
        IniFile ini(langFile());
        ini.writeString("frm_Idoszak", "Caption", "Period");
        ini.writeString("frm_Idoszak", "btnEzAHet.Caption", "This week");
    }
    // Switched on only after seeding, so the two seeded values count as existing ones.
    SetTranslationTemplateMode(true);
    Tfrm_Idoszak period(QDate(2024, 1, 1), QDate(2024, 1, 31));
    period.show();
    Tfrm_Radio radio(0, {"Star", "Samsung"}, "Nyomtató gyártmány");
    radio.show();
    Tfrm_Adatbazisok list;
    list.show();

    IniFile ini(langFile());
    struct Expected {
        // The seeded caption and button keep their values, while the rest get the window's own
        // texts. Radio items and grid column titles are keyed by position from 0, so Item1 is the
        // second.
        const char *section, *key, *value;
    } expected[] = {
        {"frm_Idoszak", "Caption", "Period"},
        {"frm_Idoszak", "btnEzAHet.Caption", "This week"},
        {"frm_Idoszak", "btnEzAHonap.Caption", "Ez a hónap"},
        {"frm_Idoszak", "gbIntervallum.Caption", "Intervallum"},
        {"frm_Idoszak", "btnOK.Caption", "OK"},
        {"frm_Radio", "Caption", "Nyomtató gyártmány"},
        {"frm_Radio", "rgValaszt.Item1", "Samsung"},
        {"frm_Adatbazisok", "Caption", "Adatbázisok"},
        {"frm_Adatbazisok", "aTorol.Caption", "Töröl"},
        {"frm_Adatbazisok", "grdAdatbazisok[1].Caption.Item1", "elérési útvonal"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(ini.readString(e.section, e.key), QString(e.value)) << e.section << " " << e.key;
    // Only that the hint key exists is checked, not its value.
    EXPECT_TRUE(ini.valueExists("frm_Adatbazisok", "aTorol.Hint"));
}
