#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include "foundation/core/schema.h"

// A fresh data folder in a temporary directory with the whole schema, opened under its
// own connection name (or as "Morzsa" when asked), closed and removed at the end.
class TempDataFolder {
public:
    explicit TempDataFolder(const NewFolderOptions& options = {}, const QString& connection = QString());
    ~TempDataFolder();

    QString folder() const { return m_dir.path() + QStringLiteral("/data"); }
    QString connection() const { return m_connection; }
    QSqlDatabase db() const;

private:
    QTemporaryDir m_dir;
    QString m_connection;
};
