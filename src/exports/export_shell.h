#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// Handing an exported file to the desktop: opening it with its associated program and
// passing it to the mail program as an attachment. Tests replace both hands.

using UrlOpener = std::function<bool(const QUrl& url)>;
// Starts a program detached with the arguments as given (no shell); false when it cannot start.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

// Looks the program up on PATH and starts it detached.
ProgramStarter DefaultProgramStarter();

// Installs replacements for its lifetime; an empty function keeps the current one.
class ExportShellHooks {
public:
    ExportShellHooks(UrlOpener opener, ProgramStarter starter);
    ~ExportShellHooks();
    ExportShellHooks(const ExportShellHooks&) = delete;
    ExportShellHooks& operator=(const ExportShellHooks&) = delete;

private:
    UrlOpener m_opener;
    ProgramStarter m_starter;
};

// Opens the file with the program the desktop associates with it (QDesktopServices).
bool OpenWithAssociatedProgram(const QString& path);

struct MailMessage {
    QString subject;
    QString text;
    QString attachment;    // file path, empty for none
    QString toAddress;     // empty: the mail program asks
    QString toName;
    QString fromAddress;   // the mail program's own account sends; kept for callers
    QString fromName;
};

// The command line of the mail hand-off:
// xdg-email --utf8 --subject S [--body T] [--attach FILE] [ADDRESS].
QStringList MailArguments(const MailMessage& message);
inline constexpr const char* kMailProgram = "xdg-email";

// Hands the message to the mail program, whose compose window then asks the rest.
// 0 when the mail program was started, -1 when there is none (nothing is shown).
int SendMail(const MailMessage& message);
