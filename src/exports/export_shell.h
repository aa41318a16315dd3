#pragma once
#include <QString>
#include <QStringList>

// Handing an exported file to the desktop: opening it with its associated program and
// passing it to the mail program as an attachment, through Services().openUrl and
// Services().startProgram (tests replace both).

// Opens the file with the program the desktop associates with it (QDesktopServices).
bool OpenWithAssociatedProgram(const QString& path);

struct MailMessage {
    QString subject;
    QString text;
    QString attachment;  // file path, empty for none
    QString toAddress;  // empty: the mail program asks
    QString toName;
    QString fromAddress;  // the mail program's own account sends; kept for callers
    QString fromName;
};

// The command line of the mail hand-off:
// xdg-email --utf8 --subject S [--body T] [--attach FILE] [ADDRESS].
QStringList MailArguments(const MailMessage& message);
inline constexpr const char* kMailProgram = "xdg-email";

// Hands the message to the mail program, whose compose window then asks the rest.
// 0 when the mail program was started, -1 when there is none (nothing is shown).
int SendMail(const MailMessage& message);
