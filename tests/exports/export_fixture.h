#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <ostream>

#include "exports/export_shell.h"
#include "exports/grid_data.h"
#include "foundation/core/clock.h"
#include "foundation/core/services.h"
#include "foundation/core/settings.h"
#include "foundation/report/report_source.h"
#include "support/test_environment.h"

// Readable failures: QString printed as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A courier-settlement-like list: three records, one name holding the delimiter, one row of
// NULLs, a memo field no column shows and a column bound to no field.
inline std::shared_ptr<MemoryReportSource> FixtureRows()
{
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"nev", "datum", "jegy", "ar", "megjegyzes"});
    rows->addRow({QString("Kovács Béla"), QDate(2024, 3, 1), qlonglong(7), 1234.5, QString("első emelet\ncsengő: 12; hátul")});
    rows->addRow({QString("Őri Ödön"), QDate(2024, 3, 2), qlonglong(12), 100000.0, QVariant()});
    rows->addRow({QString("Szabó; Fia"), QVariant(), QVariant(), 0.0, QString()});
    return rows;
}

inline GridData FixtureGrid(std::shared_ptr<MemoryReportSource> rows = FixtureRows())
{
    GridData grid(rows, {{"nev", "Név", "", Qt::AlignLeft, 150},
                         {"datum", "Dátum", "yyyy.mm.dd", Qt::AlignHCenter, 90},
                         {"nincs", "Nincs mező", "", Qt::AlignLeft, 40},
                         {"jegy", "Jegy", "", Qt::AlignRight, 50},
                         {"ar", "Összeg", "### ### ##0", Qt::AlignRight, 110}});
    grid.setGridWidth(400);
    grid.setFieldKind("megjegyzes", GridFieldKind::Memo);
    return grid;
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray Golden(const char* name)
{
    const QByteArray bytes = ReadBytes(QStringLiteral(MORZSA_TEST_DATA "/exports/") + name);
    EXPECT_FALSE(bytes.isEmpty()) << "golden file " << name;
    return bytes;
}

// A settings folder of its own, a fixed clock, and the desktop hands recorded instead of used.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_env.isValid());
        m_services->openUrl = [this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        };
        m_services->startProgram = [this](const QString& program, const QStringList& arguments) {
            started << (QStringList{program} + arguments);
            return true;
        };
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    TestEnvironment m_env{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    QTemporaryDir m_dir;
    QStringList opened;  // files handed to the associated program
    QList<QStringList> started;  // program and arguments of every detached start

private:
    ScopedServices m_services;
};
