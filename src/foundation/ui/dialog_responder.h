#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a dialog asked. `kind` is one of "error", "warning", "info", "yesno", "inputtext",
// "number", "text", "choice", "date", "period", "choosedatabase", "file", or a window's own
// name for windows that ask through the responder.
struct DialogRequest {
    QString kind;
    QString title;
    QString text;  // message or prompt
    QStringList items;  // choice items, database names ...
    QVariant value;  // starting value (number, text, index, date, QVariantList{from,to})
};

// The answer a responder gives. `accepted` is OK/Yes; `value` the entered value
// (double, QString, int index, QDate, QVariantList{from,to}).
struct DialogAnswer {
    bool accepted = false;
    QVariant value;
};

// When a responder is installed, every message box and input dialog asks it instead of
// showing a window. Tests install one; the program never does.
class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual DialogAnswer answer(const DialogRequest& request) = 0;

    static DialogResponder* current();
    static void install(DialogResponder* responder);  // nullptr removes
};

// Hands the request to the installed responder; false (answer untouched) when there is none.
bool AskResponder(const DialogRequest& request, DialogAnswer* answer);
