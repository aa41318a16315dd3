#include "desk/startup.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/core/folder_use.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/database_list.h"
#include "foundation/ui/messages.h"
#include "printing/printer_profile.h"

namespace {

// The lines of the settings file that could not be read are named together with what is
// left of the database list, since the lost lines may have held an entry: the start goes
// on only when the operator agrees. With no entry left there is nothing to start.
bool ConfirmDroppedSettingsLines(QWidget* parent)
{
    IniFile& ini = Settings();
    const QStringList dropped = ini.droppedLines();
    if (dropped.isEmpty())
        return true;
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
    if (left.isEmpty()) {
        ShowError(text + QStringLiteral("Az adatbázisok listájából nem maradt használható bejegyzés, ezért a program "
                                        "nem indul el, és a fájlt nem írja felül."),
                  parent);
        return false;
    }
    text += QStringLiteral("Megmaradt adatbázisok:\r\n%1\r\n"
                           "A fájl mostani tartalma az első mentés előtt Morzsa.ini.bak néven megmarad.\r\n"
                           "Folytatja az indítást?")
                .arg(left.join(QStringLiteral("\r\n")));
    return AskYesNo(text, QStringLiteral("Megerősítés"), parent);
}

}  // namespace

bool IsDefaultTestFolder(const QString& folder)
{
    return QDir::cleanPath(folder) == QDir::cleanPath(ConfigFolder() + QStringLiteral("/Data"));
}

bool EnsureDatabase(const QString& folder, QWidget* parent)
{
    if (QFileInfo::exists(DatabaseFile(folder)))
        return true;
    // A folder of the old program's tables is converted, never replaced by an empty database.
    if (IsOldTableFolder(folder)) {
        ShowError(OldFolderText(folder), parent);
        return false;
    }
    NewFolderOptions options;
    // The deletion password a new folder starts with is a setting of the installation
    // (stored hashed in the folder); the settings dialog changes it per folder later.
    options.deletePassword = NewFolderDeletePassword();
    if (IsDefaultTestFolder(folder)) {
        options.demoData = true;
    } else {
        if (!AskYesNo(QStringLiteral("A választott mappában nincs adatbázis:\r\n%1\r\nLétrehozzam az új adatbázist?")
                          .arg(QDir::toNativeSeparators(folder)),
                      QStringLiteral("Megerősítés"), parent))
            return false;
        QString name;
        if (!InputText(QStringLiteral("Rendszergazda"), QStringLiteral("Az első felhasználó (rendszergazda) neve:"),
                       QString(), &name, parent) ||
            name.trimmed().isEmpty())
            return false;
        QString password, again;
        if (!InputText(QStringLiteral("Jelszó megadás"), QStringLiteral("Add meg a jelszót"), QStringLiteral("*"),
                       &password, parent) ||
            !InputText(QStringLiteral("Jelszó megadás"), QStringLiteral("Add meg újra a jelszót"), QStringLiteral("*"),
                       &again, parent))
            return false;
        if (password != again) {
            ShowError(QStringLiteral("A két jelszó nem egyezik."), parent);
            return false;
        }
        options.adminName = name.trimmed().left(10);
        options.adminPassword = password.left(10);
    }
    try {
        CreateDataFolder(folder, options);
    } catch (const SqlError& e) {
        ShowError(QStringLiteral("Az adatbázis nem hozható létre:\r\n") + e.message(), parent);
        return false;
    }
    // A fresh installation prints its demo orders as text into FILE, with a preview, so
    // that a newcomer sees the receipt without a printer; "Grafikus" can be turned on later.
    if (options.demoData && WriteDemoPrinterProfiles()) {
        Beall.Grafikus = false;
        Settings().writeBool(QStringLiteral("Nyomtatas"), QStringLiteral("Grafikus"), false);
    }
    return true;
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

bool OpenStartDatabase(QWidget* parent)
{
    IniFile& ini = Settings();
    if (ini.readFailed()) {
        ShowError(QStringLiteral("A beállítási fájl nem olvasható, ezért a program nem indul el, és a fájlt nem "
                                 "írja felül:\r\n%1\r\n%2")
                      .arg(QDir::toNativeSeparators(ini.fileName()), ini.readError()),
                  parent);
        return false;
    }
    if (!ConfirmDroppedSettingsLines(parent))
        return false;
    // On a first start the default test folder exists, so that choosing it creates it.
    if (ini.droppedLines().isEmpty() && !ini.valueExists(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")) &&
        ini.readString(QStringLiteral("database"), QStringLiteral("path")).isEmpty())
        QDir().mkpath(ConfigFolder() + QStringLiteral("/Data"));

    QString refusal;
    if (!LoadSettings(
            [parent](const QStringList& names, const QStringList& entries, const QString& title) {
                return ChooseDatabase(names, entries, title, parent);
            },
            &refusal)) {
        if (!refusal.isEmpty())
            ShowError(refusal, parent);
        return false;
    }

    if (!EnsureDatabase(Beall.AdatUtvonal, parent))
        return false;

    QString error;
    if (!OpenDatabase(&error)) {
        // A file that is no database of ours is named, not silently skipped; it is left as it is.
        ShowError(QStringLiteral("Az adatbázis nem nyitható meg:\r\n%1\r\n%2")
                      .arg(QDir::toNativeSeparators(Beall.AdatUtvonal), error),
                  parent);
        return false;
    }
    return true;
}
