/*
 * Shared helpers for the maintenance tests: an observer that records every callback an operation
 * makes, a printer so gtest shows QString values as quoted text, and small readers for a
 * database's structure, a single scalar value and a folder's file hashes. A test runs an operation
 * with a RecordingObserver, then compares Structure or FolderHashes snapshots taken before and
 * after it to prove exactly what changed.
 */
#pragma once
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "foundation/core/schema.h"
#include "foundation/engine/catalog.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "maintenance/maintenance.h"

// Everything an operation reported, in order.
class RecordingObserver : public MaintenanceObserver {
public:
    void status(const QString& text) override { statuses << text; }
    // Keeps the latest value, every maximum in call order, and the highest value seen, so a test
    // can check both the step counts used and that progress never went past them.
    void progress(int value, int maximum) override
    {
        lastValue = value;
        maxima << maximum;
        highest = qMax(highest, value);
    }
    void information(const QString& text) override { informations << text; }
    void error(const QString& text) override { errors << text; }

    QStringList statuses, informations, errors;
    QList<int> maxima;
    // -1 until the first progress call.
    int lastValue = -1;
    int highest = 0;
};

// Found by gtest's printer lookup, so a failed QString comparison prints the text instead of raw
// bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Every table with its columns as "name TYPE", in the schema's words.
inline QMap<QString, QStringList> Structure(const QSqlDatabase& db)
{
    // Table keys are lowercased, so tests can look tables up in lower case whatever case the
    // catalog reports.
    QMap<QString, QStringList> out;
    for (const QString& t : Catalog::Tables(db))
        for (const ColumnInfo& c : Catalog::Columns(db, t))
            out[t.toLower()] << c.name.toLower() + QLatin1Char(' ') + c.declaration();
    return out;
}

inline QString Scalar(const QSqlDatabase& db, const QString& sql)
{
    Query q(db);
    q.setSql(sql);
    q.open();
    return q.rowCount() ? q.value(0, 0).toString() : QStringLiteral("<none>");
}

inline void Exec(const QSqlDatabase& db, const QString& sql)
{
    ExecStatement(db, sql);
}

// The hash of every file under the folder, by relative name.
inline QMap<QString, QByteArray> FolderHashes(const QString& folder)
{
    QMap<QString, QByteArray> out;
    // Hidden files and subfolders are included, so any leftover file or work folder shows up as a
    // difference.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that cannot be opened is left out of the map.
        if (f.open(QIODevice::ReadOnly))
            out.insert(QDir(folder).relativeFilePath(path), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}
