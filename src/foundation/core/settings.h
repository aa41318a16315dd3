#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class IniFile;

// Where the program, the per-installation files and the settings file are.
QString ProgramFolder();
QString ConfigFolder();
QString SettingsFile();
// Runs the folder rule; called first thing at start (and by tests after changing
// MORZSA_CONFIG_DIR). Program folder may be given for tests.
void InitFolders(const QString& programFolder = QString());

// The settings file of this run (opened on SettingsFile()).
IniFile& Settings();

inline constexpr const char* kVersionBanner = "Morzsa V17.0.1.503";
QString MakerAddress();  // the web address that ends banner lines

// The settings of the run. One instance, `Beall`.
struct TBeall {
    bool ElobbNyomkep = true;
    bool AutoMentes = true;
    QString Sorrend = "cikkszam";
    QString FormatFt = "### ### ##0";
    QString FormatDb = "### ### ##0";
    int Balmargo = 0;
    QString SarokAdatbazis;
    QString MentesiUtvonal;
    bool VanCikkszam = false;
    bool lehetstorno = false;
    bool nevujsor = false;
    bool Grafikus = true;
    bool vanakcio = false;
    int ertektol = 0;
    QString kedvcikkszam;
    int akcszaz = 0;
    int FontSize = 9;
    QString HtmlUt;
    int berkoltseg = 0;
    int bevforg = 0;
    int NyomtatPld = 1;
    QString AlapVaros = "Budapest";
    bool UgyfelLatszik = true;
    bool TeljesKep = true;
    bool FutarUtanNyom = false;
    QString TulajNev;
    QString TulajCim;
    QString TulajTelefon;
    bool vanemil = false;
    QString kuldoemil;
    QString kuldoemilnev;
    QString fogadoemil;
    QString fogadoemilnev;
    bool sa = false;
    bool nyomtathat = false;
    bool torzsadat = false;
    bool forgvisszanez = false;
    QString BelepettNev;
    bool ValasztLista = false;
    QString Udvozlet = QString::fromUtf8("Köszönjük, hogy nálunk vásárolt");
    QString AdatUtvonal;
    bool vanbelep = true;
    QString toroljelszo;  // stored hash (or legacy plain value); never shown
    bool nw2 = false;
    bool nw3 = false;
    bool nw4 = false;
    int CharCount = 0;

    // Main window placement from section Screen.
    int ScreenLeft = 10, ScreenTop = 10, ScreenWidth = 600, ScreenHeight = 500;
};

extern TBeall Beall;

// One entry of the database list: display name and folder.
struct DatabaseEntry {
    QString name;
    QString folder;
};

// Chooser: (names, entries, title) -> index or -1.
using DatabaseChooser = std::function<int(const QStringList& names, const QStringList& entries, const QString& title)>;

// Reads ConStr1..ConStr25 (gaps allowed).
std::vector<DatabaseEntry> ReadDatabaseList(IniFile& ini);
// Deletes the 25 keys and writes the entries again without gaps.
void WriteDatabaseList(IniFile& ini, const std::vector<DatabaseEntry>& entries);

// The steps of loading the settings file; false when the choice was cancelled. With one
// entry in the list the chooser is not called. A file that could not be read, or whose
// damaged lines may have held the list, never gets the default entries: with nothing
// left to choose from it is false as well, and *refusal says why.
bool LoadSettings(const DatabaseChooser& chooser, QString* refusal = nullptr);
// Opens the "Morzsa" connection on Beall.AdatUtvonal; false on any error (message in *error).
// Creates nothing: a folder without morzsa.db, or a database without the program's tables
// (an empty file), is an error and stays as it was. Adds the search indexes an older
// folder lacks; a failure there does not stop the open.
bool OpenDatabase(QString* error = nullptr);

// The deletion password a new folder starts with: AlapErtek/UjTorolJelszo of the settings
// file, "rozmar7" when unset.
QString NewFolderDeletePassword();
void LoadShopIdentity();  // tulajdonos -> Beall.Tulaj*; all empty without a row
void LoadSettingsRow();  // first beallit row -> Beall
// Settings file at the end of the run; the main window puts its geometry into
// Beall.Screen* first. False when the file could not be written.
bool SaveSettings();
// "Morzsa V17.0.1.503: [" + shop name + "]"
QString MainWindowCaption();
