/*
 * Exercises the main window's command layer: rights checks, shortcuts and menus, the translation
 * template, the new, edit and delete customer flows, the map link, the font size keys, and
 * shortcut precedence over the search box. Commands are found by caption through commandOf and run
 * through runCommand or key clicks. Dialogs are answered by ScriptedResponder and modal windows by
 * ModalScript, while m_services hooks replace customer editing, history and URL opening with
 * recording lambdas. Rights are the global Beall flags, which setRights writes directly. Each test
 * calls start() first; the deletion test restarts the window for each case after changing beallit.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include "customers/customer_list.h"
#include "foundation/core/helpers.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/password.h"
#include "foundation/core/settings.h"
#include "main_window_fixture.h"
#include "scripted_responder.h"
#include "support/modal_script.h"

namespace {

// The exact text every refused command must show in its error dialog.
const QString kNoRight = QStringLiteral("Nincs jogosultság a művelethez.");

// The commands each right guards, by caption.
const QStringList kSaCommands = {"Beállítások",
                                 "Felhasználók",
                                 "Szabad lekérdezés",
                                 "Kassza",
                                 "Kassza típusok",
                                 "Futár elszámoltatás",
                                 "Árlista import Sarok programból",
                                 "Nyomtatók beállítása",
                                 "Régi adatok törlése"};
// Refused when nyomtathat is off; captions are compared with QAction::text() exactly, accents and
// parentheses included.
const QStringList kPrintCommands = {"Napi rendelés összesen",
                                    "Árbevétel megoszlás hét napjaira",
                                    "Ügyfelek rendelései időszakra",
                                    "Ügyfél Top50",
                                    "Rendelések időszakra kategóriánként",
                                    "Ételek szerinti lista időszakra",
                                    "Futárok szerinti lista időszakra",
                                    "Futárok szerinti lista időszakra összesen",
                                    "Rendelések futárok szerint részletes",
                                    "Futár forgalom böngésző",
                                    "Rendelések böngésző",
                                    "Rendelések böngésző (1 étel)",
                                    "Alapanyagok számított fogyása",
                                    "Bekerülés számítás",
                                    "Árbevétel megoszlás kategóriánként",
                                    "Árbevétel megoszlás futárok szerint",
                                    "Árbevétel alakulása",
                                    "Nyereség alakulása"};
// Refused when torzsadat is off.
const QStringList kMasterCommands = {"Árlista", "Futárok", "Gyűjtők", "Kategóriák", "Mértékegységek"};
// Open for every user (and not opening a window yet).
const QStringList kFreeCommands = {"Raktári készletek", "Alapanyag fogyás böngésző", "Bevételezések"};

// Three customers with full addresses for the map test; the third has "&", "#" and "+" in its
// street name and house number.
class MainCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        seedCustomers({
            {"Kovács János", "", 101, "06-30-123-4567", "Fő", false, 0, false, "1111", "Budapest", "utca", "1"},
            {"Nagy Éva", "", 102, "06-20-555-1234", "Kossuth Lajos", false, 0, false, "1052", "Budapest", "", "2/B"},
            {"Szabó Ödön", "", 103, "", "Rákóczi & Társa", false, 0, false, "1088", "Budapest", "tér", "#3+4"},
        });
    }

    // The window's action with that caption (one per caption, "Töröl" of the orders and
    // "Ügyfél törlés" apart).
    QString commandOf(const QString& caption) const
    {
        // Scans every action, so a caption used twice is reported rather than resolved silently to
        // the last match; with no match the empty string is returned after the failure is
        // recorded.
        QString found;
        for (QAction* a : m_window->actions()) {
            if (a->text() == caption) {
                EXPECT_TRUE(found.isEmpty()) << "two actions captioned " << caption.toStdString();
                found = a->objectName();
            }
        }
        EXPECT_FALSE(found.isEmpty()) << "no action captioned " << caption.toStdString();
        return found;
    }

    // Writes the global Beall flags directly; they stay in force for every later command in the
    // same test.
    void setRights(bool sa, bool nyomtathat, bool torzsadat, bool forgvisszanez)
    {
        Beall.sa = sa;
        Beall.nyomtathat = nyomtathat;
        Beall.torzsadat = torzsadat;
        Beall.forgvisszanez = forgvisszanez;
    }

    void selectCustomer(const QString& name)
    {
        // rowOfCustomer gives a negative row when the customer is not in the current list, for
        // example when filtered out, and the test stops here instead of selecting a wrong row.
        const int row = m_window->customers()->rowOfCustomer(customerId(name));
        ASSERT_GE(row, 0);
        Child<QTableView>(m_window.get(), "grdUgyfel")->setCurrentIndex(m_window->customers()->index(row, 0));
    }
};

TEST_F(MainCommandsTest, EachRightGuardsItsCommands)
{
    start();
    struct Case {
        const char* right;
        bool sa, nyomtathat, torzsadat, forgvisszanez;
        const QStringList* refused;
    };
    const QStringList history = {"Történet"};
    // Each case turns off exactly one right and names the commands that must then refuse; Történet
    // is the only command listed under forgvisszanez.
    const Case cases[] = {
        {"sa", false, true, true, true, &kSaCommands},
        {"nyomtathat", true, false, true, true, &kPrintCommands},
        {"torzsadat", true, true, false, true, &kMasterCommands},
        {"forgvisszanez", true, true, true, false, &history},
    };
    int historyCalls = 0;
    // Counts calls to the history service, so the test can show that a refused Történet never
    // reached it.
    m_services->showCustomerHistory = [&](int, const QString&, QWidget*) { ++historyCalls; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        setRights(c.sa, c.nyomtathat, c.torzsadat, c.forgvisszanez);
        for (const QString& caption : *c.refused) {
            SCOPED_TRACE(caption.toStdString());
            ScriptedResponder dialogs;
            dialogs.ok();
            m_window->runCommand(commandOf(caption));
            // A refused command raises only the error dialog, answered by ok(), and nothing after
            // it.
            EXPECT_EQ(dialogs.kinds(), QStringList({"error"}));
            EXPECT_EQ(dialogs.last().text, kNoRight);
        }
        // Nothing else asks for the missing right.
        for (const QString& caption : kFreeCommands) {
            ScriptedResponder none;
            ModalScript windows;
            // Raktári készletek opens a report preview, answered with false; the other two open
            // windows that are handled by empty scripts.
            if (caption == QStringLiteral("Raktári készletek"))
                none.answer("reportpreview", false);
            else if (caption == QStringLiteral("Alapanyag fogyás böngésző"))
                windows.on("frm_AlapanyagFogy", [](QWidget*) {});
            else if (caption == QStringLiteral("Bevételezések"))
                windows.on("frm_Bevet", [](QWidget*) {});
            m_window->runCommand(commandOf(caption));
            // Only the absence of an error is checked, under each of the four right settings.
            EXPECT_FALSE(none.kinds().contains("error")) << caption.toStdString();
        }
    }
    // Still zero after all cases: the refused Történet never called the service.
    EXPECT_EQ(historyCalls, 0);

    // With the right the command goes on.
    setRights(true, true, true, true);
    m_window->runCommand(commandOf("Történet"));
    EXPECT_EQ(historyCalls, 1);
    ModalScript windows;
    windows.on("frm_Felhasznalok", [](QWidget*) {});
    m_window->runCommand(commandOf("Felhasználók"));
    EXPECT_EQ(windows.ran(), 1);
}

TEST_F(MainCommandsTest, CommandsCarryTheirKeysAndPlaces)
{
    start();
    struct Case {
        const char* caption;
        QKeySequence key;
    };
    // Each caption with its expected shortcut; an empty QKeySequence asserts that the action has
    // none.
    const Case cases[] = {
        {"Új rendelés", QKeySequence(Qt::Key_F5)},
        {"Töröl", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"Futárnak kiad", QKeySequence(Qt::Key_F4)},
        {"Újra nyom", QKeySequence(Qt::CTRL | Qt::Key_F7)},
        {"Csak függő", QKeySequence(Qt::Key_F3)},
        {"Új ügyfél", QKeySequence(Qt::Key_Insert)},
        {"Módosítás", QKeySequence(Qt::Key_F2)},
        {"Ügyfél törlés", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"Árlista", QKeySequence(Qt::Key_F6)},
        {"Futárok", QKeySequence(Qt::Key_F8)},
        {"Napi rendelés összesen", QKeySequence(Qt::Key_F7)},
        {"Rendelések böngésző", QKeySequence(Qt::CTRL | Qt::Key_F3)},
        {"Rendelések böngésző (1 étel)", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F3)},
        {"Kassza", QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {"Beállítások", QKeySequence(Qt::ALT | Qt::Key_Return)},
        {"Betűméret növelése", QKeySequence(Qt::Key_F11)},
        {"Betűméret csökkentése", QKeySequence(Qt::Key_F12)},
        {"Súgó", QKeySequence(Qt::Key_F1)},
        {"Névjegy", QKeySequence(Qt::ALT | Qt::Key_F1)},
        {"Frissítés", QKeySequence()},
        {"Térkép", QKeySequence()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // action() looks the action up by the object name that commandOf found for the caption.
        QAction* a = m_window->action(commandOf(QString::fromUtf8(c.caption)));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->shortcut(), c.key);
    }
    // The customer grid's context menu, in order.
    QStringList menu;
    for (QAction* a : Child<QMenu>(m_window.get(), "pmUgyfel")->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu,
              QStringList({"Új rendelés", "-", "Új ügyfél", "Módosítás", "Ügyfél törlés", "-", "Történet", "-", "Térkép"}));
    menu.clear();
    for (QAction* a : Child<QMenu>(m_window.get(), "pmRendeles")->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, QStringList({"Futárnak kiad", "Csak függő", "Újra nyom", "-", "Sorrendet fordít"}));
    QStringList bar;
    for (QAction* a : m_window->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"Rendelés", "Ügyfelek", "Nézet", "Törzsadat", "Kassza", "Nyomtatás", "Rendszer", "Súgó"}));
}

TEST_F(MainCommandsTest, TranslationTemplateHoldsTheActionsAndColumns)
{
    // Started with these arguments, the window leaves a lang.ini in the config folder, which is
    // read below.
    start({QStringLiteral("Morzsa"), QStringLiteral("kiir")});
    IniFile lang(config() + QStringLiteral("/lang.ini"));
    const QString s = QStringLiteral("frm_Main");
    const std::pair<const char*, const char*> sample[] = {
        {"aRendeles.Caption", "Új rendelés"},
        {"aTorol.Caption", "Ügyfél törlés"},
        {"aRendelTorol.Caption", "Töröl"},
        {"aKorabbi.Caption", "Történet"},
        {"aSzur.Caption", "Csak függő"},
        {"aBetuNovel.Caption", "Betűméret növelése"},
        {"aRendelBong1Etel.Caption", "Rendelések böngésző (1 étel)"},
        {"aNyomFutarSzerintOssz.Caption", "Futárok szerinti lista időszakra összesen"},
        {"aArImp.Caption", "Árlista import Sarok programból"},
        {"aFutarSzamol.Caption", "Futár elszámoltatás"},
        {"aLevel.Caption", "Levélküldés Zsendelynek"},
        {"aHonlap.Caption", "Zsendely honlapja"},
        {"aBejelentkezik.Caption", "Újra bejelentkezés"},
        {"aNevjegy.Caption", "Névjegy"},
        {"aNevjegy.Hint", "Névjegy"},
        {"grdUgyfel[0].Caption.Item0", "Név"},
        {"grdUgyfel[6].Caption.Item6", "Emelet / Ajtó"},
        {"grdRendeles[9].Caption.Item9", "Ár"},
        {"lblUgyfelek.Caption", "Ügyfelek"},
    };
    // Keys are the action or control name plus the property; grid columns carry their index twice,
    // as in grdUgyfel[6].Caption.Item6.
    for (const auto& [key, caption] : sample)
        EXPECT_EQ(lang.readString(s, QString::fromLatin1(key)), QString::fromUtf8(caption)) << key;
    // The filters keep the Caption keys that start with "a", the actions' captions, and exactly 60
    // are expected.
    EXPECT_EQ(lang.readSection(s).filter(QStringLiteral(".Caption")).filter(QRegularExpression("^a")).size(), 60);
}

// The edit service returns the saved customer's id, or -1 for cancel; only a save may clear the
// search and make that customer current.
TEST_F(MainCommandsTest, NewAndEditedCustomersBecomeCurrentInTheClearedList)
{
    Tfrm_Main& w = start();
    ScriptedResponder noDialogs;
    std::vector<int> asked;
    // What the recording editCustomer returns for the next call: -1 stands for a cancelled form.
    int answer = -1;
    m_services->editCustomer = [&](int id, QWidget*) {
        asked.push_back(id);
        return answer;
    };

    // Cancelled: nothing changes.
    Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("nagy"));
    // A new customer is requested with id -1, as the first entry of asked shows.
    w.runCommand("aUj");
    EXPECT_EQ(Child<QLineEdit>(&w, "edKeres")->text(), QStringLiteral("nagy"));

    // Saved: the search is cleared and the new customer is current.
    ExecSql(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,torolve) VALUES ('Zsoldos Zsolt','N');"));
    answer = customerId(QStringLiteral("Zsoldos Zsolt"));
    w.runCommand("aUj");
    EXPECT_TRUE(Child<QLineEdit>(&w, "edKeres")->text().isEmpty());
    // With the search cleared, all four customers are listed: the three seeded plus the new one.
    EXPECT_EQ(customerNames().size(), 4);
    EXPECT_EQ(currentCustomerName(), QStringLiteral("Zsoldos Zsolt"));

    // Editing passes the current customer; a double click does the same.
    selectCustomer(QStringLiteral("Nagy Éva"));
    answer = customerId(QStringLiteral("Nagy Éva"));
    // A search is typed before the double click to show that a saved edit clears it too.
    Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("é"));
    emit Child<QTableView>(&w, "grdUgyfel")->doubleClicked(Child<QTableView>(&w, "grdUgyfel")->currentIndex());
    EXPECT_EQ(currentCustomerName(), QStringLiteral("Nagy Éva"));
    EXPECT_TRUE(Child<QLineEdit>(&w, "edKeres")->text().isEmpty());

    // An empty list passes -1.
    Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("senki"));
    answer = -1;
    w.runCommand("aSzerkeszt");
    // Four requests: two new-customer runs with -1, the double-click edit of Nagy Éva with her id,
    // and the edit with an empty list with -1.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked, std::vector<int>({-1, -1, customerId(QStringLiteral("Nagy Éva")), -1}));
}

TEST_F(MainCommandsTest, DeletionAsksThePasswordAndTheConfirmation)
{
    struct Case {
        const char* title;
        const char* stored;  // toroljelszo: null NULL, "#..." hashed, else a legacy plain value
        std::vector<std::pair<QString, QVariant>> answers;  // kind, value (invalid: cancel)
        QStringList kinds;
        bool deleted;
        const char* error = nullptr;
    };
    // Each case sets the stored delete password, queues the dialog answers in order, and states
    // the dialog kinds that must appear and whether Nagy Éva ends with torolve 'I'.
    const Case cases[] = {
        {"hashed password, right", "#rozmar7", {{"text", "rozmar7"}, {"yesno", true}}, {"text", "yesno"}, true},
        {"hashed password, cancelled", "#rozmar7", {{"text", QVariant()}}, {"text"}, false},
        {"hashed password, other case",
         "#rozmar7",
         {{"text", "Rozmar7"}, {"error", true}},
         {"text", "error"},
         false,
         "Nem megfelelő jelszó"},
        {"right password, no", "#rozmar7", {{"text", "rozmar7"}, {"yesno", false}}, {"text", "yesno"}, false},
        {"legacy plain password", "titok", {{"text", "titok"}, {"yesno", true}}, {"text", "yesno"}, true},
        {"no password", nullptr, {{"yesno", true}}, {"yesno"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh window for each case, so it reads the password just written to beallit.
        if (m_window) {
            m_window->close();
            m_window.reset();
        }
        // Restores every customer, so each case starts from the same rows.
        exec(QStringLiteral("UPDATE ugyfel SET torolve = 'N';"));
        if (!c.stored)
            exec(QStringLiteral("UPDATE beallit SET toroljelszo = NULL;"));
        else if (c.stored[0] == '#')
            exec(QStringLiteral("UPDATE beallit SET toroljelszo = ") +
                 SqlQuoted(HashPassword(QString::fromLatin1(c.stored + 1))) + ";");
        else
            exec(QStringLiteral("UPDATE beallit SET toroljelszo = ") + SqlQuoted(QString::fromLatin1(c.stored)) + ";");
        Tfrm_Main& w = start();
        Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("nagy"));
        const int id = customerId(QStringLiteral("Nagy Éva"));
        {
            ScriptedResponder dialogs;
            for (const auto& [kind, value] : c.answers)
                dialogs.answer(kind, value.isValid() && value != QVariant(false), value);
            w.runCommand("aTorol");
            EXPECT_EQ(dialogs.kinds(), c.kinds);
            // The prompt's title and text are checked only in cases that begin with the password
            // dialog.
            if (!c.answers.empty() && c.answers.front().first == QLatin1String("text")) {
                EXPECT_EQ(dialogs.asked().front().title, QStringLiteral("Jelszó megadás"));
                EXPECT_EQ(dialogs.asked().front().text, QStringLiteral("Add meg a jelszót"));
            }
            if (c.error) {
                EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.error));
            }
        }
        EXPECT_EQ(QueryText(QStringLiteral("SELECT torolve FROM ugyfel WHERE ugyfel = ") + SqlInt(id), {}),
                  c.deleted ? QStringLiteral("I") : QStringLiteral("N"));
        // A deleted customer leaves the list and the search is cleared; when nothing is deleted,
        // both stay.
        EXPECT_EQ(w.customers()->rowOfCustomer(id) >= 0, !c.deleted);
        EXPECT_EQ(Child<QLineEdit>(&w, "edKeres")->text().isEmpty(), c.deleted);
        const QString stored = QueryText(QStringLiteral("SELECT toroljelszo FROM beallit;"), {});
        if (c.stored) {
            // Whatever was typed, the password stays a secret: a hash after any accepted use.
            EXPECT_EQ(IsPasswordHash(stored), c.deleted || c.stored[0] == '#');
            EXPECT_NE(stored, QStringLiteral("titok")) << "legacy password kept in clear";
        }
    }
}

// The map command builds a maps URL from the selected customer's postcode, city, street name,
// street kind and house number.
TEST_F(MainCommandsTest, MapShowsTheAddressWithEachPartEncoded)
{
    Tfrm_Main& w = start();
    ScriptedResponder noDialogs;
    std::vector<QUrl> opened;
    // Records each URL instead of opening it; returning true reports that it opened.
    m_services->openUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    struct Case {
        const char* customer;
        const char* q;  // the value of q, encoded
    };
    // Parts are joined with a literal "+", while spaces and reserved characters inside a part are
    // percent-encoded; for example, "#3+4" becomes %233%2B4, which keeps it apart from the joins.
    const Case cases[] = {
        {"Kovács János", "1111+Budapest+F%C5%91+utca+1"},
        // An empty street kind leaves two "+" in a row.
        {"Nagy Éva", "1052+Budapest+Kossuth%20Lajos++2%2FB"},
        // "&", "#" and "+" of an address stay inside their part.
        {"Szabó Ödön", "1088+Budapest+R%C3%A1k%C3%B3czi%20%26%20T%C3%A1rsa+t%C3%A9r+%233%2B4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer);
        selectCustomer(QString::fromUtf8(c.customer));
        opened.clear();
        w.runCommand("aTerkep1");
        ASSERT_EQ(opened.size(), 1u);
        const QUrl& url = opened.front();
        EXPECT_EQ(url.path(), QStringLiteral("/maps"));
        // Compares the fully encoded query: the fixed parameters first, then q as the last
        // parameter.
        EXPECT_EQ(url.query(QUrl::FullyEncoded),
                  QStringLiteral("f=q&source=s_q&hl=hu&geocode=&q=") + QString::fromLatin1(c.q));
    }
    // Decoded, the joining "+" and the house number's own "+" look alike; only the encoded form
    // above tells them apart.
    EXPECT_EQ(QUrlQuery(opened.front()).queryItemValue("q", QUrl::FullyDecoded),
              QStringLiteral("1088+Budapest+Rákóczi & Társa+tér+#3+4"));
}

TEST_F(MainCommandsTest, FontSizeKeysStayBetweenEightAndTen)
{
    Tfrm_Main& w = start();
    showActive();
    ScriptedResponder noDialogs;
    // The step sequence below assumes the starting size of 9.
    ASSERT_EQ(Beall.FontSize, 9);
    // F11 grows and F12 shrinks the size by one, held within 8 to 10: from 9, F11 gives 10, F11
    // stays at 10, F12 gives 9, then 8, then stays at 8, and F11 gives 9.
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_F11, 10}, {Qt::Key_F11, 10}, {Qt::Key_F12, 9},
                                             {Qt::Key_F12, 8},  {Qt::Key_F12, 8},  {Qt::Key_F11, 9}};
    for (const auto& [key, size] : steps) {
        QTest::keyClick(&w, key);
        EXPECT_EQ(Beall.FontSize, size);
        // The window's font follows the setting at once.
        EXPECT_EQ(w.font().pointSize(), size);
    }
}

TEST_F(MainCommandsTest, WindowShortcutsWinOverTheSearchBox)
{
    Tfrm_Main& w = start();
    showActive();
    std::vector<int> asked;
    m_services->editCustomer = [&](int id, QWidget*) {
        asked.push_back(id);
        return -1;
    };
    Child<QLineEdit>(&w, "edKeres")->setFocus();
    // Both keys are sent to the focused search box, yet they reach the window's new and edit
    // commands, and each calls the edit service once.
    QTest::keyClick(Child<QLineEdit>(&w, "edKeres"), Qt::Key_Insert);
    QTest::keyClick(Child<QLineEdit>(&w, "edKeres"), Qt::Key_F2);
    EXPECT_EQ(asked.size(), 2u);
    {
        ScriptedResponder dialogs;
        // Ctrl+Delete also reaches the delete command, whose first dialog is the password prompt;
        // answering false cancels it.
        dialogs.answer("text", false);
        QTest::keyClick(Child<QLineEdit>(&w, "edKeres"), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(dialogs.kinds(), QStringList({"text"}));
    }
}

}  // namespace
