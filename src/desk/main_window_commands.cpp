/*
 * Defines the main window's commands as one static table of action name, caption, shortcuts and
 * required right, and describes its menus, tool bars and context menus as lists that refer back to
 * that table by action name. FindMainCommand maps a name to its table entry, so every name a
 * layout uses must appear in MainCommands, or the lookup yields nullptr. RegisterSubsystemCommands
 * passes the registry to each subsystem in turn so that it can attach its handlers. Every table
 * and layout is a function-local static, built on the first call and kept for the rest of the
 * program, so the references and pointers handed out stay valid.
 */
#include "desk/main_window_commands.h"

#include <QString>

#include "admin/admin_window_commands.h"
#include "calls/calls_window_commands.h"
#include "cash/cash_window_commands.h"
#include "couriers/courier_window_commands.h"
#include "customers/customer_window_commands.h"
#include "orders/order_window_commands.h"
#include "printing/printing_window_commands.h"
#include "reports/report_window_commands.h"
#include "stock/stock_window_commands.h"

namespace {
// Wraps one key combination as a one-element shortcut list, matching the list type of
// MainCommand::keys; for example, Key(Qt::Key_F5) gives {F5}.
QList<QKeySequence> Key(QKeyCombination key)
{
    return {QKeySequence(key)};
}

// An empty list leaves the action without any shortcut.
QList<QKeySequence> NoKey()
{
    return {};
}
}  // namespace

const std::vector<MainCommand>& MainCommands()
{
    using enum Right;
    // The using enum Right declaration lets entries name rights without qualification. Entries
    // with only three values keep the struct's Right::None default, so only entries that give a
    // fourth value test a right.
    static const std::vector<MainCommand> commands = {
        {"aRendeles", "Új rendelés", Key(Qt::Key_F5)},
        {"aRendelTorol", "Töröl", Key(Qt::CTRL | Qt::Key_T)},
        {"aRendelSzerkeszt", "Módosít", NoKey()},
        {"aKiadFutar", "Futárnak kiad", Key(Qt::Key_F4)},
        {"aFutJav", "Futár javít", NoKey()},
        {"aUjraNyom", "Újra nyom", Key(Qt::CTRL | Qt::Key_F7)},
        {"aSzur", "Csak függő", Key(Qt::Key_F3)},
        {"aSorrendFordit", "Sorrendet fordít", NoKey()},
        {"aFrissit", "Frissítés", NoKey()},
        {"aBezar", "Bezár", NoKey()},
        {"aUj", "Új ügyfél", Key(Qt::Key_Insert)},
        {"aSzerkeszt", "Módosítás", Key(Qt::Key_F2)},
        {"aTorol", "Ügyfél törlés", Key(Qt::CTRL | Qt::Key_Delete)},
        {"aKorabbi", "Történet", NoKey(), Forgvisszanez},
        {"aTerkep1", "Térkép", NoKey()},
        {"aEtelek", "Árlista", Key(Qt::Key_F6), Torzsadat},
        {"aFutar", "Futárok", Key(Qt::Key_F8), Torzsadat},
        {"aGyujto", "Gyűjtők", NoKey(), Torzsadat},
        {"aKategoria", "Kategóriák", NoKey(), Torzsadat},
        {"aMert", "Mértékegységek", NoKey(), Torzsadat},
        {"aBevetelez", "Bevételezések", NoKey()},
        {"aKeszlet", "Raktári készletek", NoKey()},
        {"aAlapanyagFogyBong", "Alapanyag fogyás böngésző", NoKey()},
        {"aFogyas", "Alapanyagok számított fogyása", NoKey(), Nyomtathat},
        {"aBekerules", "Bekerülés számítás", NoKey(), Nyomtathat},
        {"aNyomNapi", "Napi rendelés összesen", Key(Qt::Key_F7), Nyomtathat},
        {"aHetNapja", "Árbevétel megoszlás hét napjaira", NoKey(), Nyomtathat},
        {"aNyomUgyfelIdoszak", "Ügyfelek rendelései időszakra", NoKey(), Nyomtathat},
        {"aTop50", "Ügyfél Top50", NoKey(), Nyomtathat},
        {"aNyomRendelIdoszak", "Rendelések időszakra kategóriánként", NoKey(), Nyomtathat},
        {"aNyomEtelSzerint", "Ételek szerinti lista időszakra", NoKey(), Nyomtathat},
        {"aNyomFutarSzerint", "Futárok szerinti lista időszakra", NoKey(), Nyomtathat},
        {"aNyomFutarSzerintOssz", "Futárok szerinti lista időszakra összesen", NoKey(), Nyomtathat},
        {"aNyomRendelFutar", "Rendelések futárok szerint részletes", NoKey(), Nyomtathat},
        {"aFutarForgBong", "Futár forgalom böngésző", NoKey(), Nyomtathat},
        {"aRendelBong", "Rendelések böngésző", Key(Qt::CTRL | Qt::Key_F3), Nyomtathat},
        {"aRendelBong1Etel", "Rendelések böngésző (1 étel)", Key(Qt::SHIFT | Qt::CTRL | Qt::Key_F3), Nyomtathat},
        {"aChMegoszlas", "Árbevétel megoszlás kategóriánként", NoKey(), Nyomtathat},
        {"aChFutar", "Árbevétel megoszlás futárok szerint", NoKey(), Nyomtathat},
        {"aChArbevetel", "Árbevétel alakulása", NoKey(), Nyomtathat},
        {"aChNyereseg", "Nyereség alakulása", NoKey(), Nyomtathat},
        {"aKassza", "Kassza", Key(Qt::CTRL | Qt::Key_F5), Sa},
        {"aKasszaTip", "Kassza típusok", NoKey(), Sa},
        {"aFutarSzamol", "Futár elszámoltatás", NoKey(), Sa},
        {"aFelhasznalo", "Felhasználók", NoKey(), Sa},
        {"aBejelentkezik", "Újra bejelentkezés", NoKey()},
        {"aSQL", "Szabad lekérdezés", NoKey(), Sa},
        {"aMentes", "Biztonsági mentés", NoKey()},
        {"aRegiTorol", "Régi adatok törlése", NoKey(), Sa},
        {"aArImp", "Árlista import Sarok programból", NoKey(), Sa},
        {"aNyomtato", "Nyomtatók beállítása", NoKey(), Sa},
        {"aAdatbazis", "Adatbázisok", NoKey()},
        // Alt+Enter: the main keyboard's Enter and the keypad's.
        {"aBeallit", "Beállítások", {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)}, Sa},
        {"aBetuNovel", "Betűméret növelése", Key(Qt::Key_F11)},
        {"aBetuCsokkent", "Betűméret csökkentése", Key(Qt::Key_F12)},
        {"aSugo", "Súgó", Key(Qt::Key_F1)},
        {"aLevel", "Levélküldés Zsendelynek", NoKey()},
        {"aHonlap", "Zsendely honlapja", NoKey()},
        {"aNevjegy", "Névjegy", Key(Qt::ALT | Qt::Key_F1)},
        {"aHivasok", "Hívások", Key(Qt::Key_F9)},
    };
    return commands;
}

const MainCommand* FindMainCommand(const QString& name)
{
    // Scans the table in order, and the first entry whose name equals the argument wins. The names
    // are compared as Latin-1, which matches because every name in the table is plain ASCII. An
    // empty or unknown name falls through to nullptr.
    for (const MainCommand& c : MainCommands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

void RegisterSubsystemCommands(CommandRegistry& registry)
{
    // The same registry object goes to every subsystem, one after another, in the order written
    // here.
    RegisterCustomerCommands(registry);
    RegisterOrderCommands(registry);
    RegisterPrintingCommands(registry);
    RegisterAdminCommands(registry);
    RegisterReportCommands(registry);
    RegisterCashCommands(registry);
    RegisterCourierCommands(registry);
    RegisterStockCommands(registry);
    RegisterCallCommands(registry);
}

const std::vector<MenuLayout>& MainMenuLayout()
{
    // Each item is an action name, a separator or a submenu marker. In Nyomtatás, ">Diagramok"
    // opens a submenu that holds the four aCh chart commands until "<" closes it. A name missing
    // from MainCommands has no entry for FindMainCommand to return.
    static const std::vector<MenuLayout> menus = {
        {"Rendelés", {"aRendeles", "-", "aBevetelez", "-", "aBezar"}},
        {"Ügyfelek", {"aUj", "aSzerkeszt", "aTorol", "-", "aHivasok"}},
        {"Nézet", {"aBetuNovel", "aBetuCsokkent"}},
        {"Törzsadat", {"aEtelek", "aFutar", "-", "aGyujto", "aKategoria", "aMert"}},
        {"Kassza", {"aKassza", "aKasszaTip", "-", "aFutarSzamol"}},
        {"Nyomtatás",
         {"aNyomNapi",
          "-",
          "aHetNapja",
          "-",
          "aNyomUgyfelIdoszak",
          "aTop50",
          "-",
          "aNyomRendelIdoszak",
          "aNyomEtelSzerint",
          "-",
          "aNyomFutarSzerint",
          "aNyomFutarSzerintOssz",
          "aNyomRendelFutar",
          "-",
          "aFutarForgBong",
          "aRendelBong",
          "aRendelBong1Etel",
          "aAlapanyagFogyBong",
          "-",
          "aKeszlet",
          "aFogyas",
          "aBekerules",
          "-",
          ">Diagramok",
          "aChMegoszlas",
          "aChFutar",
          "aChArbevetel",
          "aChNyereseg",
          "<"}},
        {"Rendszer",
         {"aFelhasznalo", "-", "aSQL", "aMentes", "aRegiTorol", "-", "aArImp", "-", "aNyomtato", "aAdatbazis", "-",
          "aBeallit"}},
        {"Súgó", {"aSugo", "-", "aLevel", "aHonlap", "-", "aNevjegy"}},
    };
    return menus;
}

const std::vector<const char*>& UpperToolBarLayout()
{
    // Of the layouts in this file, only this bar offers aFrissit and aBejelentkezik, and neither
    // of them has a shortcut.
    static const std::vector<const char*> items = {"aFrissit", "-",         "aBetuNovel", "aBetuCsokkent",
                                                   "-",        "aEtelek",   "aFutar",     "aGyujto",
                                                   "-",        "aNyomNapi", "-",          "aBejelentkezik",
                                                   "-",        "aBezar"};
    return items;
}

const std::vector<const char*>& SecondToolBarLayout()
{
    // aKorabbi and aTerkep1 appear in no menu and have no shortcut, so this bar and the customer
    // context menu, which shares this vector, are where the layouts offer them.
    static const std::vector<const char*> items = {"aRendeles", "-",        "aUj", "aSzerkeszt", "aTorol",
                                                   "-",         "aKorabbi", "-",   "aTerkep1"};
    return items;
}

const std::vector<const char*>& OrderToolBarLayout()
{
    // aRendelSzerkeszt, aRendelTorol and aFutJav appear in no menu or other tool bar. This bar,
    // together with the Ctrl+T shortcut of aRendelTorol, is how the layouts reach them.
    static const std::vector<const char*> items = {"aKiadFutar",       "aSzur",        "aUjraNyom",
                                                   "aRendelSzerkeszt", "aRendelTorol", "aFutJav"};
    return items;
}

const std::vector<const char*>& CustomerContextLayout()
{
    // Returns the very same vector as the second tool bar. Editing that bar's list therefore
    // changes this context menu too, including aRendeles and aTerkep1.
    return SecondToolBarLayout();
}

const std::vector<const char*>& OrderContextLayout()
{
    // Repeats the first three actions of the order bar and adds aSorrendFordit. aSorrendFordit
    // appears in no other layout here and has no shortcut, so this menu is its only place among
    // these layouts.
    static const std::vector<const char*> items = {"aKiadFutar", "aSzur", "aUjraNyom", "-", "aSorrendFordit"};
    return items;
}
