#pragma once
// Files read back the way other programs read them: poppler's pdfinfo and pdftotext, and
// Debian's Python with its csv module and openpyxl. A missing program fails the test
// (scripts/bootstrap installs them).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

// What the program wrote to its standard output; the test fails when it did not run or
// did not end with exit code 0.
inline QByteArray RunOutsideReader(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForStarted(10000) && process.waitForFinished(60000);
    const QByteArray out = process.readAllStandardOutput();
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(' ').toStdString() << ": " << process.errorString().toStdString()
        << "\n"
        << process.readAllStandardError().toStdString();
    return out;
}

// The system's Python, where the Debian packages (python3-openpyxl) are.
inline QString SystemPython()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// Runs a Python script with the arguments; the script prints one JSON value.
inline QJsonValue RunPython(const QString& script, const QStringList& arguments)
{
    const QByteArray out = RunOutsideReader(SystemPython(), QStringList{QStringLiteral("-c"), script} + arguments);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + out + "]", &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
    return doc.array().at(0);
}

// The size of the first page in millimetres, as pdfinfo gives it.
inline QSizeF PdfPageSizeMm(const QString& path)
{
    const QString info = QString::fromUtf8(RunOutsideReader(QStringLiteral("pdfinfo"), {path}));
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = size.match(info);
    EXPECT_TRUE(m.hasMatch()) << info.toStdString();
    const double mmPerPt = 25.4 / 72;
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble() * mmPerPt, m.captured(2).toDouble() * mmPerPt) : QSizeF();
}

// The text layer of the PDF as pdftotext finds it (what a search in a reader finds).
inline QString PdfText(const QString& path)
{
    return QString::fromUtf8(RunOutsideReader(QStringLiteral("pdftotext"),
                                              {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
}
