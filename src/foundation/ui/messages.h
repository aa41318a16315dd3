#pragma once
#include <QString>

class QWidget;

// The program's message boxes. Every box and prompt of the program goes through these
// (or the input dialogs), so that a test responder can answer them.
void ShowError(const QString& text, QWidget* owner = nullptr);  // "Hiba"
void ShowWarning(const QString& text, QWidget* owner = nullptr);  // "Figyelmeztetés"
void ShowInfo(const QString& text, QWidget* owner = nullptr);  // "Üzenet"
bool AskYesNo(const QString& text, const QString& title, QWidget* owner = nullptr);
// One-line prompt; true on OK with *text changed, false leaves *text as it was.
bool InputText(const QString& title, const QString& prompt, const QString& mask, QString* text, QWidget* owner = nullptr);
