#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/core/settings.h"
#include "foundation/report/report_definition.h"
#include "foundation/report/report_source.h"
#include "printing/printer_profile.h"
#include "test_environment.h"

// A fresh settings folder (where Nyomtato.csv lives), fresh settings, and a fresh working
// directory (where the port "FILE" is written) per test.
class PrintingTest : public ::testing::Test {
public:
    static QByteArray ReadBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_env.isValid());
        ASSERT_TRUE(m_work.isValid());
        m_previousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_work.path()));
    }
    void TearDown() override { QDir::setCurrent(m_previousDir); }

    static QByteArray Golden(const QString& name) { return ReadBytes(QStringLiteral(MORZSA_TEST_DATA "/printing/") + name); }
    // Four KiB that no reader of ours can make sense of.
    static QByteArray Garbage()
    {
        QByteArray bytes;
        for (int i = 0; i < 4096; ++i)
            bytes.append(char((i * 7919) & 0xFF));
        return bytes;
    }
    static void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QString workPath(const QString& name) const { return m_work.path() + QLatin1Char('/') + name; }

    // A graphical report of one row on a 70 x 40 mm page, for where it goes rather than
    // what it shows.
    static ReportDefinition OneRowReport()
    {
        auto rows = std::make_shared<MemoryReportSource>(QStringList{"n"});
        rows->addRow({qlonglong(1)});
        ReportDefinition report;
        report.title = "qrTeszt";
        report.page = {70, 40, 0, 2, 0, 2};
        report.source = rows;
        report.detail.height = 6;
        report.detail.addField("n", {0, 0, 40, 6}, "n");
        return report;
    }

    // A raw-text profile (print type 1 or 2).
    static ProfileRow RawProfile(int number, const QString& name, int type, int codePage, int make, bool cutter, int extra,
                                 int width = 42)
    {
        ProfileRow row;
        row.nyomtato = number;
        row.nyomtato_nev = name;
        row.nyomtipus = type;
        row.kodlapkonv = codePage;
        row.marka = make;
        row.cutter = cutter;
        row.extrasor = extra;
        row.szeles = width;
        SetDisplayNames(row);
        return row;
    }

    TestEnvironment m_env;
    QTemporaryDir m_work;
    QString m_previousDir;
};
