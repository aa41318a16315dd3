#include "exports/export_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool StartDetached(const QString& program, const QStringList& arguments)
{
    // Looked up first: without the program there is nothing to start and nothing to say.
    const QString found = QStandardPaths::findExecutable(program);
    return !found.isEmpty() && QProcess::startDetached(found, arguments);
}

}  // namespace

ProgramStarter DefaultProgramStarter()
{
    return StartDetached;
}

namespace {

UrlOpener g_opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
ProgramStarter g_starter = StartDetached;

}  // namespace

ExportShellHooks::ExportShellHooks(UrlOpener opener, ProgramStarter starter)
    : m_opener(g_opener), m_starter(g_starter)
{
    if (opener)
        g_opener = std::move(opener);
    if (starter)
        g_starter = std::move(starter);
}

ExportShellHooks::~ExportShellHooks()
{
    g_opener = std::move(m_opener);
    g_starter = std::move(m_starter);
}

bool OpenWithAssociatedProgram(const QString& path)
{
    return g_opener(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QStringList MailArguments(const MailMessage& message)
{
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), message.subject};
    if (!message.text.isEmpty())
        args << QStringLiteral("--body") << message.text;
    if (!message.attachment.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(message.attachment).absoluteFilePath();
    // An address is the one free argument: one starting with "-" would be read as an option.
    if (!message.toAddress.isEmpty() && !message.toAddress.startsWith(QLatin1Char('-')))
        args << message.toAddress;
    return args;
}

int SendMail(const MailMessage& message)
{
    return g_starter(QString::fromLatin1(kMailProgram), MailArguments(message)) ? 0 : -1;
}
