#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "support/data_folder.h"

// A data folder opened as the program's connection, with Anna (administrator, password
// "kulcs", hashed) and Bela (the plain password "regi" of an old folder, no administrator,
// the rights `belaRights` gives as forgvisszanez, nyomtathat, torzsadat), and a settings
// folder of its own.
class AdminFolderTest : public ::testing::Test {
protected:
    explicit AdminFolderTest(const char* belaRights) : m_belaRights(belaRights) {}

    static NewFolderOptions WithAdmin()
    {
        NewFolderOptions options;
        options.adminName = QStringLiteral("Anna");
        options.adminPassword = QStringLiteral("kulcs");
        return options;
    }
    void SetUp() override
    {
        qputenv("MORZSA_CONFIG_DIR", m_config.path().toUtf8());
        InitFolders();
        Beall = TBeall();
        ExecSql(QStringLiteral("INSERT INTO pwd (felhasznalo,jelszo,sa,forgvisszanez,nyomtathat,torzsadat) "
                               "VALUES ('Bela','regi',False,%1);")
                    .arg(QString::fromLatin1(m_belaRights)));
    }
    void TearDown() override { qunsetenv("MORZSA_CONFIG_DIR"); }

    const char* m_belaRights;
    QTemporaryDir m_config;
    TempDataFolder m_folder{WithAdmin(), QString::fromLatin1(kConnectionName)};
};
