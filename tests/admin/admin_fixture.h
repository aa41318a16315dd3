#pragma once
#include <gtest/gtest.h>

#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "support/data_folder.h"
#include "support/test_environment.h"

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
        ExecSql(QStringLiteral("INSERT INTO pwd (felhasznalo,jelszo,sa,forgvisszanez,nyomtathat,torzsadat) "
                               "VALUES ('Bela','regi',False,%1);")
                    .arg(QString::fromLatin1(m_belaRights)));
    }
    const char* m_belaRights;
    TestEnvironment m_env;
    TempDataFolder m_folder{WithAdmin(), QString::fromLatin1(kConnectionName)};
};
