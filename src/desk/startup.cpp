#include "desk/startup.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/core/folder_use.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/sql_error.h"
#include "printing/printer_profile.h"

namespace {

StartStep Stop(const QString& message = QString())
{
    return {StartOutcome::Stop, message};
}

}  // namespace

StartStep CheckSettingsFile()
{
    IniFile& ini = Settings();
    if (ini.readFailed())
        return Stop(QStringLiteral("A beállítási fájl nem olvasható, ezért a program nem indul el, és a fájlt nem "
                                   "írja felül:\r\n%1\r\n%2")
                        .arg(QDir::toNativeSeparators(ini.fileName()), ini.readError()));
    // The lost lines may have held an entry, so they are named together with what is left
    // of the database list.
    const QStringList dropped = ini.droppedLines();
    if (dropped.isEmpty())
        return {};
    constexpr int kListed = 10;
    QStringList shown = dropped.mid(0, kListed);
    if (dropped.size() > kListed)
        shown << QStringLiteral("... és még %1 sor").arg(dropped.size() - kListed);
    QString text = QStringLiteral("A beállítási fájl sérült, ezeket a sorait a program kihagyta:\r\n%1\r\n%2\r\n")
                       .arg(QDir::toNativeSeparators(ini.fileName()), shown.join(QStringLiteral("\r\n")));

    QStringList left;
    for (const DatabaseEntry& e : ReadDatabaseList(ini))
        left << e.name + QStringLiteral(" (") + QDir::toNativeSeparators(e.folder) + QLatin1Char(')');
    const QString oldPath = ini.readString(QStringLiteral("database"), QStringLiteral("path")).trimmed();
    if (left.isEmpty() && !oldPath.isEmpty())
        left << QDir::toNativeSeparators(oldPath);
    if (left.isEmpty())
        return Stop(text + QStringLiteral("Az adatbázisok listájából nem maradt használható bejegyzés, ezért a program "
                                          "nem indul el, és a fájlt nem írja felül."));
    text += QStringLiteral(
                "Megmaradt adatbázisok:\r\n%1\r\n"
                "A fájl mostani tartalma az első mentés előtt Morzsa.ini.bak néven megmarad.\r\n"
                "Folytatja az indítást?")
                .arg(left.join(QStringLiteral("\r\n")));
    return {StartOutcome::Ask, text};
}

void PrepareFirstStart()
{
    IniFile& ini = Settings();
    if (ini.droppedLines().isEmpty() && !ini.valueExists(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")) &&
        ini.readString(QStringLiteral("database"), QStringLiteral("path")).isEmpty())
        QDir().mkpath(ConfigFolder() + QStringLiteral("/Data"));
}

bool IsDefaultTestFolder(const QString& folder)
{
    return QDir::cleanPath(folder) == QDir::cleanPath(ConfigFolder() + QStringLiteral("/Data"));
}

bool HasDatabase(const QString& folder)
{
    return QFileInfo::exists(DatabaseFile(folder));
}

QString CreateDatabaseQuestion(const QString& folder)
{
    return QStringLiteral("A választott mappában nincs adatbázis:\r\n%1\r\nLétrehozzam az új adatbázist?")
        .arg(QDir::toNativeSeparators(folder));
}

StartStep CreateDatabase(const QString& folder, const std::optional<FirstAdministrator>& admin)
{
    // A folder of the old program's tables is converted, never replaced by an empty database.
    if (IsOldTableFolder(folder))
        return {StartOutcome::Stop, OldFolderText(folder)};
    NewFolderOptions options;
    // The deletion password a new folder starts with is a setting of the installation
    // (stored hashed in the folder); the settings dialog changes it per folder later.
    options.deletePassword = NewFolderDeletePassword();
    if (!admin) {
        options.demoData = true;
    } else {
        if (admin->name.trimmed().isEmpty())
            return Stop();
        if (admin->password != admin->again)
            return Stop(QStringLiteral("A két jelszó nem egyezik."));
        options.adminName = admin->name.trimmed().left(10);
        options.adminPassword = admin->password.left(10);
    }
    try {
        CreateDataFolder(folder, options);
    } catch (const SqlError& e) {
        return Stop(QStringLiteral("Az adatbázis nem hozható létre:\r\n") + e.message());
    }
    // A fresh installation prints its demo orders as text into FILE, with a preview, so
    // that a newcomer sees the receipt without a printer; "Grafikus" can be turned on later.
    if (options.demoData && WriteDemoPrinterProfiles()) {
        Beall.Grafikus = false;
        Settings().writeBool(QStringLiteral("Nyomtatas"), QStringLiteral("Grafikus"), false);
    }
    return {};
}

StartStep OpenChosenDatabase()
{
    QString error;
    if (OpenDatabase(&error))
        return {};
    // A file that is no database of ours is named, not silently skipped; it is left as it is.
    return Stop(
        QStringLiteral("Az adatbázis nem nyitható meg:\r\n%1\r\n%2").arg(QDir::toNativeSeparators(Beall.AdatUtvonal), error));
}

bool WriteDemoPrinterProfiles()
{
    // Printers the newcomer does not need: the receipt (1) and the pizza kitchen (2) write
    // to the port FILE. Profiles already set up are never replaced.
    if (QFileInfo::exists(ProfileFileName()))
        return false;
    std::vector<ProfileRow> rows;
    for (int number = 1; number <= 2; ++number) {
        ProfileRow row;
        row.nyomtato = number;
        row.nyomtato_nev = QStringLiteral("FILE");
        row.nyomtipus = kPrintPort;
        row.kodlapkonv = kCodeWin1250;
        row.betutipus = QStringLiteral("Courier New");
        row.betumeret = 10;
        row.szeles = 42;
        row.extrasor = 0;
        row.marka = kMakeOther;
        row.cutter = false;
        SetDisplayNames(row);
        rows.push_back(row);
    }
    return SaveProfileRows(rows);
}
