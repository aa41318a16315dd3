/*
 * Creates the schema in a temporary folder and opens it under a generated unique connection name
 * unless one is given; destruction closes that connection.
 */
#include "data_folder.h"

#include <QUuid>

#include "foundation/engine/database.h"

TempDataFolder::TempDataFolder(const NewFolderOptions& options, const QString& connection)
    : m_connection(connection.isEmpty() ? QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128) : connection)
{
    CreateDataFolder(folder(), options);
    OpenEngine(folder(), m_connection);
}

TempDataFolder::~TempDataFolder()
{
    CloseEngine(m_connection);
}

QSqlDatabase TempDataFolder::db() const
{
    return EngineConnection(m_connection);
}
