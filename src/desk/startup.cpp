#include "desk/startup.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/core/ini_file.h"
#include "foundation/core/password.h"
#include "foundation/core/schema.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/choose_database.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/translation_template.h"

bool IsDefaultTestFolder(const QString& folder)
{
    return QDir::cleanPath(folder) == QDir::cleanPath(ConfigFolder() + QStringLiteral("/Data"));
}

bool EnsureDatabase(const QString& folder, QWidget* parent)
{
    if (QFileInfo::exists(DatabaseFile(folder)))
        return true;
    NewFolderOptions options;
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
    return true;
}

bool Login(QWidget* parent)
{
    QString name, password;
    if (!InputText(QStringLiteral("Belépés azonosítás"), QStringLiteral("Felhasználó"), QString(), &name, parent))
        return false;
    if (!InputText(QStringLiteral("Belépés azonosítás"), QStringLiteral("Jelszó"), QStringLiteral("*"), &password,
                   parent))
        return false;
    Query q;
    q.setSql(QStringLiteral("SELECT * FROM pwd WHERE felhasznalo = :nev"));
    q.bind(QStringLiteral("nev"), name);
    q.open();
    bool upgrade = false;
    // Names compare exactly, case included.
    if (q.rowCount() != 1 || q.value(0, QStringLiteral("felhasznalo")).toString() != name ||
        !CheckPassword(q.value(0, QStringLiteral("jelszo")).toString(), password, &upgrade)) {
        ShowError(QStringLiteral("Érvénytelen felhasználó, vagy jelszó"), parent);
        return false;
    }
    if (upgrade) {
        Query u;
        u.setSql(QStringLiteral("UPDATE pwd SET jelszo = :h WHERE felhasznalo = :nev"));
        u.bind(QStringLiteral("h"), HashPassword(password));
        u.bind(QStringLiteral("nev"), name);
        u.exec();
    }
    Beall.sa = q.value(0, QStringLiteral("sa")).toBool();
    Beall.torzsadat = q.value(0, QStringLiteral("torzsadat")).toString() == QLatin1String("I");
    Beall.nyomtathat = q.value(0, QStringLiteral("nyomtathat")).toString() == QLatin1String("I");
    Beall.forgvisszanez = q.value(0, QStringLiteral("forgvisszanez")).toString() == QLatin1String("I");
    Beall.BelepettNev = name;
    return true;
}

bool RunStartup(const QStringList& arguments, QWidget* parent)
{
    InitFolders();
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String("kiir"))
        SetTranslationTemplateMode(true);

    // On a first start the default test folder exists, so that choosing it creates it.
    IniFile& ini = Settings();
    if (!ini.valueExists(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")) &&
        ini.readString(QStringLiteral("database"), QStringLiteral("path")).isEmpty())
        QDir().mkpath(ConfigFolder() + QStringLiteral("/Data"));

    if (!LoadSettings([parent](const QStringList& names, const QStringList& entries, const QString& title) {
            return ChooseDatabase(names, entries, title, parent);
        }))
        return false;

    if (!EnsureDatabase(Beall.AdatUtvonal, parent))
        return false;

    QString error;
    if (!OpenDatabase(&error)) {
        ShowError(QStringLiteral("Az adatbázis nem nyitható meg:\r\n%1\r\n%2")
                      .arg(QDir::toNativeSeparators(Beall.AdatUtvonal), error),
                  parent);
        return false;
    }
    try {
        LoadShopIdentity();
        LoadSettingsRow();
        if (Beall.vanbelep)
            return Login(parent);
        Beall.sa = Beall.nyomtathat = Beall.torzsadat = Beall.forgvisszanez = true;
    } catch (const SqlError& e) {
        ShowError(e.message(), parent);
        return false;
    }
    return true;
}
