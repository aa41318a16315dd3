/*
 * Finds the program folder, the configuration folder and the settings file, reads the database
 * list and the rest of the settings file into the global Beall, opens the chosen data folder, and
 * loads the shop's row and the settings row from that database. The folder paths come from
 * InitFolders, which every accessor runs lazily through ensureFolders when the start has not
 * called it. LoadSettings sets Beall.AdatUtvonal, OpenDatabase opens the "Morzsa" connection on
 * it, and LoadShopIdentity and LoadSettingsRow then read through that connection, so that order is
 * needed. SaveSettings writes Beall back into the same file inside one begin/end update.
 */
#include "foundation/core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/core/folder_use.h"
#include "foundation/core/helpers.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/schema.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

// The single settings instance of the run; its fields hold TBeall's defaults until LoadSettings
// and the two database loaders fill them.
TBeall Beall;

namespace {

// Set together by InitFolders; g_foldersReady tells the accessors whether it has run yet.
QString g_programFolder;
QString g_configFolder;
QString g_settingsFile;
bool g_foldersReady = false;

// A function-local static, so the IniFile exists before InitFolders and keeps one address; it
// starts on an empty file name and is reassigned once the settings file is known.
IniFile& settingsObject()
{
    static IniFile ini{QString()};
    return ini;
}

// Lets any accessor run InitFolders with the default program folder the first time it is called,
// so callers need not order the start around it.
void ensureFolders()
{
    if (!g_foldersReady)
        InitFolders();
}

// The list lives in section Adatbazis under ConStr1 to ConStr25; nothing beyond the 25th key is
// read or written.
const QString kListSection = QStringLiteral("Adatbazis");
constexpr int kListKeys = 25;

QString listKey(int number)
{
    // For example 3 gives ConStr3.
    return QStringLiteral("ConStr") + QString::number(number);
}

// The non-empty entries ConStr1..ConStr25, gaps skipped.
QStringList readListEntries(const IniFile& ini)
{
    QStringList entries;
    for (int i = 1; i <= kListKeys; ++i) {
        const QString entry = ini.readString(kListSection, listKey(i));
        // An entry of only spaces counts as absent, but a kept entry is returned untrimmed.
        if (!entry.trimmed().isEmpty())
            entries << entry;
    }
    return entries;
}

}  // namespace

// ---- Folders -------------------------------------------------------------------------------

void InitFolders(const QString& programFolder)
{
    QString program = programFolder;
    // With no folder given: the executable's folder when a QCoreApplication exists, else the
    // working directory.
    if (program.isEmpty())
        program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // Cleaned and absolute, so the file names appended below are consistent.
    g_programFolder = QDir::cleanPath(QDir(program).absolutePath());

    // Config folder rule, first match wins: MORZSA_CONFIG_DIR when set; the program folder when it
    // already holds Morzsa.ini; otherwise a Morzsa folder under the shared writable data location,
    // or the program folder when Qt reports no such location.
    const QString fromEnv = qEnvironmentVariable("MORZSA_CONFIG_DIR");
    if (!fromEnv.isEmpty()) {
        g_configFolder = QDir::cleanPath(QDir(fromEnv).absolutePath());
    } else if (QFileInfo::exists(g_programFolder + QStringLiteral("/Morzsa.ini"))) {
        g_configFolder = g_programFolder;
    } else {
        const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        g_configFolder = shared.isEmpty() ? g_programFolder : QDir::cleanPath(shared + QStringLiteral("/Morzsa"));
    }
    g_settingsFile = g_configFolder + QStringLiteral("/Morzsa.ini");
    g_foldersReady = true;
    // Same object, new file: references taken earlier stay valid.
    settingsObject() = IniFile(g_settingsFile);
    // Backup on write is switched on for every later write through Settings().
    settingsObject().setBackupOnWrite(true);
}

QString ProgramFolder()
{
    ensureFolders();
    return g_programFolder;
}

QString ConfigFolder()
{
    ensureFolders();
    return g_configFolder;
}

QString SettingsFile()
{
    ensureFolders();
    return g_settingsFile;
}

IniFile& Settings()
{
    ensureFolders();
    return settingsObject();
}

QString MakerAddress()
{
    return QStringLiteral("www.morzsa.hu");
}

QString MainWindowCaption()
{
    // Built from Beall.TulajNev, so the shop name shows only after LoadShopIdentity has run;
    // before that the brackets are empty.
    return QString::fromLatin1(kVersionBanner) + QStringLiteral(": [") + Beall.TulajNev + QLatin1Char(']');
}

// ---- Database list -------------------------------------------------------------------------

std::vector<DatabaseEntry> ReadDatabaseList(IniFile& ini)
{
    std::vector<DatabaseEntry> list;
    for (const QString& entry : readListEntries(ini))
        list.push_back(DatabaseEntry{NthField(QStringLiteral(";"), entry, 1), NthField(QStringLiteral(";"), entry, 2)});
    return list;
}

void WriteDatabaseList(IniFile& ini, const std::vector<DatabaseEntry>& entries)
{
    // All deletes and writes happen inside one begin/end update.
    ini.beginUpdate();
    // Every one of the 25 keys is cleared first, so earlier gaps and leftover higher numbers
    // vanish and the entries end up numbered from 1.
    for (int i = 1; i <= kListKeys; ++i)
        ini.deleteKey(kListSection, listKey(i));
    int number = 0;
    for (const DatabaseEntry& e : entries) {
        // Entries past the 25th are dropped without notice; for example 27 entries write ConStr1
        // to ConStr25 only.
        if (++number > kListKeys)
            break;
        // Written as "name;folder;", the same form LoadSettings writes its default entries in.
        ini.writeString(kListSection, listKey(number), e.name + QLatin1Char(';') + e.folder + QLatin1Char(';'));
    }
    ini.endUpdate();
}

// ---- Loading and saving --------------------------------------------------------------------

bool LoadSettings(const DatabaseChooser& chooser, QString* refusal)
{
    // Settings() also makes sure InitFolders has run, so ConfigFolder below is already set.
    IniFile& ini = Settings();
    const QString config = ConfigFolder();
    // A default-constructed TBeall supplies the fallback for every key the file lacks.
    const TBeall defaults;
    // Stores the reason when the caller asked for one and yields false, so each refusal is a
    // single return.
    const auto refuse = [&](const QString& why) {
        if (refusal)
            *refusal = why;
        return false;
    };
    // Cleared up front so a caller never sees an earlier call's reason after this one succeeds or
    // is cancelled.
    if (refusal)
        refusal->clear();
    // An unreadable file stops here, before any key is written, so no defaults are put into it.
    if (ini.readFailed())
        return refuse(QStringLiteral("A beállítási fájl nem olvasható:\r\n%1\r\n%2")
                          .arg(QDir::toNativeSeparators(ini.fileName()), ini.readError()));
    // Lines left out may have held the list: its defaults would then take the place of the
    // real folders, and the next order would go into an empty database.
    const bool listCertain = ini.droppedLines().isEmpty();

    // 1. HTML export folder.
    const QString htmlFolder = config + QStringLiteral("/Html");
    Beall.HtmlUt = ini.readString(QStringLiteral("Alapertek"), QStringLiteral("HtmlUt"), htmlFolder);
    QDir().mkpath(htmlFolder);  // a failure only shows when an export is written

    // 2. The database list: the older single-folder key, or the two default entries.
    const QString oldPath = ini.readString(QStringLiteral("database"), QStringLiteral("path"));
    // An older file's database/path key is moved into ConStr1 as the live entry and then deleted,
    // so the move happens once; it takes ConStr1 even when ConStr1 already holds an entry.
    if (!oldPath.trimmed().isEmpty()) {
        ini.writeString(kListSection, listKey(1), QStringLiteral("1. Éles adatbázis;") + oldPath + QLatin1Char(';'));
        ini.deleteKey(QStringLiteral("database"), QStringLiteral("path"));
    } else if (listCertain && ini.readString(kListSection, listKey(1)).trimmed().isEmpty()) {
        ini.writeString(kListSection, listKey(1), QStringLiteral("1. Teszt adatbázis;") + config + QStringLiteral("/Data;"));
        if (ini.readString(kListSection, listKey(2)).trimmed().isEmpty())
            ini.writeString(kListSection, listKey(2),
                            QStringLiteral("2. Éles adatbázis;") + config + QStringLiteral("/Data_eles;"));
    }

    // 3.-5. The choice of data folder.
    const QStringList entries = readListEntries(ini);
    // Damaged lines and nothing left to choose: refuse with a reason, so the caller does not go on
    // without a folder.
    if (entries.isEmpty() && !listCertain)
        return refuse(QStringLiteral("A beállítási fájl sérült, az adatbázisok listájából nem maradt használható "
                                     "bejegyzés:\r\n%1\r\nA program nem írja felül a fájlt.")
                          .arg(QDir::toNativeSeparators(ini.fileName())));
    QStringList names;
    for (const QString& entry : entries)
        names << NthField(QStringLiteral(";"), entry, 1);
    int chosen = -1;
    // One entry is taken without asking; with several entries and no chooser, chosen stays -1 and
    // the load returns false.
    if (entries.size() == 1)
        chosen = 0;
    else if (!entries.isEmpty() && chooser)
        chosen = chooser(names, entries, QStringLiteral("Morzsa program adatbázis választás"));
    // A cancelled choice (-1) or an index outside the list returns false with no reason; Beall
    // keeps everything but HtmlUt as it was.
    if (chosen < 0 || chosen >= entries.size())
        return false;
    Beall.AdatUtvonal = NthField(QStringLiteral(";"), entries.at(chosen), 2);
    // MentesiUtvonal is cleared for every chosen folder, not read from the file.
    Beall.MentesiUtvonal.clear();

    // 6. Everything else.
    const QString format = QStringLiteral("Format");
    const QString print = QStringLiteral("Nyomtatas");
    const QString basic = QStringLiteral("AlapErtek");
    const QString screen = QStringLiteral("Screen");
    const QString printers = QStringLiteral("Printers");
    Beall.FormatFt = ini.readString(format, QStringLiteral("FormatFt"), defaults.FormatFt);
    Beall.FormatDb = ini.readString(format, QStringLiteral("FormatDb"), defaults.FormatDb);
    Beall.ElobbNyomkep = ini.readBool(print, QStringLiteral("ElobbNyomkep"), defaults.ElobbNyomkep);
    Beall.AutoMentes = ini.readBool(QStringLiteral("Mentes"), QStringLiteral("AutoMentes"), defaults.AutoMentes);
    Beall.Sorrend = ini.readString(QStringLiteral("CikkValaszt"), QStringLiteral("Sorrend"), defaults.Sorrend);
    Beall.SarokAdatbazis = ini.readString(QStringLiteral("Sarok"), QStringLiteral("SarokAdatbazis"), defaults.SarokAdatbazis);
    Beall.VanCikkszam = ini.readBool(QStringLiteral("Blokk"), QStringLiteral("VanCikkszam"), defaults.VanCikkszam);
    Beall.Grafikus = ini.readBool(print, QStringLiteral("Grafikus"), defaults.Grafikus);
    Beall.UgyfelLatszik = ini.readBool(basic, QStringLiteral("UgyfelLatszik"), defaults.UgyfelLatszik);
    Beall.AlapVaros = ini.readString(basic, QStringLiteral("AlapVaros"), defaults.AlapVaros);
    Beall.NyomtatPld = ini.readInteger(basic, QStringLiteral("NyomtatPld"), defaults.NyomtatPld);
    Beall.Balmargo = ini.readInteger(basic, QStringLiteral("Balmargo"), defaults.Balmargo);
    Beall.Udvozlet = ini.readString(basic, QStringLiteral("Udvozlet"), defaults.Udvozlet);
    Beall.FutarUtanNyom = ini.readBool(basic, QStringLiteral("FutarUtanNyom"), defaults.FutarUtanNyom);
    Beall.TeljesKep = ini.readBool(QStringLiteral("Kepernyo"), QStringLiteral("TeljesKep"), defaults.TeljesKep);
    Beall.ValasztLista = ini.readBool(basic, QStringLiteral("ValasztLista"), defaults.ValasztLista);
    Beall.ScreenLeft = ini.readInteger(screen, QStringLiteral("Left"), defaults.ScreenLeft);
    Beall.ScreenTop = ini.readInteger(screen, QStringLiteral("Top"), defaults.ScreenTop);
    Beall.ScreenWidth = ini.readInteger(screen, QStringLiteral("Width"), defaults.ScreenWidth);
    Beall.ScreenHeight = ini.readInteger(screen, QStringLiteral("Height"), defaults.ScreenHeight);
    const int fontSize = ini.readInteger(screen, QStringLiteral("FontSize"), defaults.FontSize);
    // Only 8, 9 or 10 are kept; any other stored size, for example 12, becomes 9.
    Beall.FontSize = fontSize < 8 || fontSize > 10 ? 9 : fontSize;
    Beall.nw2 = ini.readBool(printers, QStringLiteral("nw2"), defaults.nw2);
    Beall.nw3 = ini.readBool(printers, QStringLiteral("nw3"), defaults.nw3);
    Beall.nw4 = ini.readBool(printers, QStringLiteral("nw4"), defaults.nw4);
    Beall.CharCount = ini.readInteger(printers, QStringLiteral("CharCount"), defaults.CharCount);
    return true;
}

bool OpenDatabase(QString* error)
{
    try {
        // Any earlier connection of that name goes first, so a failed open never leaves the
        // previous folder's connection in use.
        CloseEngine(QString::fromLatin1(kConnectionName));
        // Checks run in order: a blank folder, a folder IsOldTableFolder recognises, then the
        // database's own tables.
        if (Beall.AdatUtvonal.trimmed().isEmpty())
            throw SqlError(QStringLiteral("Nincs megadva adatbázis mappa"));
        if (IsOldTableFolder(Beall.AdatUtvonal))
            throw SqlError(OldFolderText(Beall.AdatUtvonal));
        const QSqlDatabase db = OpenEngine(Beall.AdatUtvonal, QString::fromLatin1(kConnectionName), false);
        // The engine takes an empty file for an empty database; the start would then fail
        // later on a missing table, without naming the file.
        const QStringList missing = MissingProgramTables(db);
        if (!missing.isEmpty())
            throw SqlError(
                QStringLiteral("Ez nem a Morzsa program adatbázisa (hiányzó táblák: %1):\r\n%2")
                    .arg(missing.join(QStringLiteral(", ")), QDir::toNativeSeparators(DatabaseFile(EngineFolder(db)))));
        // Held until the next folder is opened or the program ends; refused while the
        // maintenance program has the folder, before this desk writes anything to it.
        QString refusal;
        // A shared claim on the folder; when it is refused, the refusal text becomes the error and
        // the cleanup below runs.
        if (!DeskFolderClaim().take(Beall.AdatUtvonal, FolderClaim::Shared, &refusal))
            throw SqlError(refusal);
        // Their results are ignored: a folder whose indexes, phone keys or hold table could not be
        // made still opens.
        EnsureSearchIndexes(db);
        EnsurePhoneKeys(db);
        EnsureHoldTable(db);
        return true;
    } catch (const SqlError& e) {
        // Both catch branches store the message only when asked and fall through to the cleanup
        // below.
        if (error)
            *error = e.message();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
    }
    // Nothing half-checked stays open.
    CloseEngine(QString::fromLatin1(kConnectionName));
    DeskFolderClaim().release();
    return false;
}

QString NewFolderDeletePassword()
{
    // Read from the settings object on every call, so a change to UjTorolJelszo applies to the
    // next new folder.
    return Settings().readString(QStringLiteral("AlapErtek"), QStringLiteral("UjTorolJelszo"),
                                 QString::fromLatin1(kDefaultDeletePassword));
}

void LoadShopIdentity()
{
    // Uses the connection OpenDatabase made; the ORDER BY makes the first row the one with the
    // lowest tulajdonos value.
    Query tulajdonos(QString::fromLatin1(kConnectionName));
    tulajdonos.setSql(QStringLiteral("SELECT * FROM tulajdonos ORDER BY tulajdonos"));
    tulajdonos.open();
    // With no row all three fields are cleared, so a previously opened folder's shop does not
    // linger.
    if (!tulajdonos.first()) {
        Beall.TulajNev.clear();
        Beall.TulajCim.clear();
        Beall.TulajTelefon.clear();
        return;
    }
    Beall.TulajNev = FieldText(tulajdonos.value(QStringLiteral("tulajdonos")));
    // The address as "irsz varos, cim"; for example 1111, Budapest and Fo u. 1 give "1111
    // Budapest, Fo u. 1". Empty parts still leave their space and comma.
    Beall.TulajCim = FieldText(tulajdonos.value(QStringLiteral("irsz"))) + QLatin1Char(' ') +
                     FieldText(tulajdonos.value(QStringLiteral("varos"))) + QStringLiteral(", ") +
                     FieldText(tulajdonos.value(QStringLiteral("cim")));
    Beall.TulajTelefon = FieldText(tulajdonos.value(QStringLiteral("telefon")));
}

void LoadSettingsRow()
{
    Query beallit(QString::fromLatin1(kConnectionName));
    beallit.setSql(QStringLiteral("SELECT * FROM beallit ORDER BY beallit"));
    beallit.open();
    // hasRow stays false for an empty table, and every field read below then yields a null value.
    const bool hasRow = beallit.first();
    // A column an older table lacks reads as NULL, like an empty table.
    const auto field = [&](const char* name) {
        // fieldIndex guards each read, so a missing column gives the same null QVariant as a
        // missing row.
        return hasRow && beallit.fieldIndex(QString::fromLatin1(name)) >= 0 ? beallit.value(QString::fromLatin1(name))
                                                                            : QVariant();
    };
    // Yes/no columns hold "I" for true; anything else, NULL included, is false.
    const auto flag = [&](const char* name) { return FieldText(field(name)) == QLatin1String("I"); };
    Beall.lehetstorno = flag("lehetstorno");
    Beall.nevujsor = flag("nevujsor");
    Beall.vanakcio = flag("vanakcio");
    Beall.ertektol = FieldInt(field("ertektol"), 0);
    Beall.kedvcikkszam = FieldText(field("kedvcikkszam"));
    Beall.akcszaz = FieldInt(field("akcszaz"), 0);
    Beall.berkoltseg = FieldInt(field("berkoltseg"), 0);
    Beall.bevforg = FieldInt(field("bevforg"), 0);
    Beall.vanemil = flag("vanemil");
    Beall.kuldoemil = FieldText(field("kuldoemil"));
    Beall.kuldoemilnev = FieldText(field("kuldoemilnev"));
    Beall.fogadoemil = FieldText(field("fogadoemil"));
    Beall.fogadoemilnev = FieldText(field("fogadoemilnev"));
    // The opposite sense: logins stay on unless the column holds "N", so a missing column or no
    // row keeps them on.
    Beall.vanbelep = FieldText(field("vanbelep")) != QLatin1String("N");
    Beall.toroljelszo = FieldText(field("toroljelszo"));
    beallit.close();
}

bool SaveSettings()
{
    IniFile& ini = Settings();
    const QString format = QStringLiteral("Format");
    const QString print = QStringLiteral("Nyomtatas");
    const QString basic = QStringLiteral("AlapErtek");
    const QString screen = QStringLiteral("Screen");
    const QString printers = QStringLiteral("Printers");
    // All writes go into one begin/end update; endUpdate's result is what SaveSettings returns.
    ini.beginUpdate();
    ini.writeString(format, QStringLiteral("FormatFt"), Beall.FormatFt);
    ini.writeString(format, QStringLiteral("FormatDb"), Beall.FormatDb);
    ini.writeBool(print, QStringLiteral("ElobbNyomkep"), Beall.ElobbNyomkep);
    ini.writeBool(QStringLiteral("Mentes"), QStringLiteral("AutoMentes"), Beall.AutoMentes);
    ini.writeString(QStringLiteral("CikkValaszt"), QStringLiteral("Sorrend"), Beall.Sorrend);
    ini.writeString(QStringLiteral("Sarok"), QStringLiteral("SarokAdatbazis"), Beall.SarokAdatbazis);
    ini.writeBool(QStringLiteral("Blokk"), QStringLiteral("VanCikkszam"), Beall.VanCikkszam);
    ini.writeBool(print, QStringLiteral("Grafikus"), Beall.Grafikus);
    // HtmlUt is written here although LoadSettings reads it before the folder choice.
    ini.writeString(basic, QStringLiteral("HtmlUt"), Beall.HtmlUt);
    ini.writeBool(basic, QStringLiteral("UgyfelLatszik"), Beall.UgyfelLatszik);
    ini.writeString(basic, QStringLiteral("AlapVaros"), Beall.AlapVaros);
    ini.writeInteger(basic, QStringLiteral("NyomtatPld"), Beall.NyomtatPld);
    ini.writeInteger(basic, QStringLiteral("Balmargo"), Beall.Balmargo);
    ini.writeString(basic, QStringLiteral("Udvozlet"), Beall.Udvozlet);
    ini.writeBool(basic, QStringLiteral("FutarUtanNyom"), Beall.FutarUtanNyom);
    ini.writeBool(QStringLiteral("Kepernyo"), QStringLiteral("TeljesKep"), Beall.TeljesKep);
    ini.writeInteger(screen, QStringLiteral("FontSize"), Beall.FontSize);
    ini.writeBool(basic, QStringLiteral("ValasztLista"), Beall.ValasztLista);
    ini.writeInteger(screen, QStringLiteral("Left"), Beall.ScreenLeft);
    ini.writeInteger(screen, QStringLiteral("Top"), Beall.ScreenTop);
    ini.writeInteger(screen, QStringLiteral("Width"), Beall.ScreenWidth);
    ini.writeInteger(screen, QStringLiteral("Height"), Beall.ScreenHeight);
    ini.writeBool(printers, QStringLiteral("nw2"), Beall.nw2);
    ini.writeBool(printers, QStringLiteral("nw3"), Beall.nw3);
    ini.writeBool(printers, QStringLiteral("nw4"), Beall.nw4);
    return ini.endUpdate();
}
