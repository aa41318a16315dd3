#include "exports/export_shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "foundation/core/services.h"

namespace {

bool StartDetached(const QString& program, const QStringList& arguments)
{
    // Looked up first: without the program there is nothing to start and nothing to say.
    const QString found = QStandardPaths::findExecutable(program);
    return !found.isEmpty() && QProcess::startDetached(found, arguments);
}

}  // namespace

bool OpenWithAssociatedProgram(const QString& path)
{
    return OpenUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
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
    const QString program = QString::fromLatin1(kMailProgram);
    const QStringList arguments = MailArguments(message);
    const bool started =
        Services().startProgram ? Services().startProgram(program, arguments) : StartDetached(program, arguments);
    return started ? 0 : -1;
}
