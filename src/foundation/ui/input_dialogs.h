#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

// The common input dialogs. Each asks the installed DialogResponder first (kinds "number",
// "text", "choice", "date", "period"); otherwise it shows the dialog modally. A cancelled
// dialog leaves the in/out values as they were. `parent` defaults to the active window.

// Number dialog (Tfrm_Inp); true on OK with *value set.
bool InputNumber(const QString& title, const QString& prompt, double* value, QWidget* parent = nullptr);

// Text dialog (Tfrm_InpStr); a mask character ('*' for passwords) hides what is typed.
bool InputString(const QString& title, const QString& prompt, QString* text, QChar mask = QChar(), QWidget* parent = nullptr);

// Choice dialog (Tfrm_Radio) over comma-separated items (first 20 pieces, empty ones left
// out); returns the chosen index or -1, and on OK the chosen text when asked for.
int InputChoice(int start, const QString& commaItems, const QString& caption, QString* chosenText = nullptr,
                QWidget* parent = nullptr);
// The same over a ready list, taken whole.
int InputChoice(int start, const QStringList& items, const QString& caption, QWidget* parent = nullptr);

// Date dialog (Tfrm_Datumbe); caption "Dátum megadása" unless a title is given.
bool InputDate(QDate* date, const QString& title = QString(), QWidget* parent = nullptr);

// Period dialog (Tfrm_Idoszak); caption "Időszak megadása" unless a title is given.
bool InputPeriod(QDate* from, QDate* to, const QString& title = QString(), QWidget* parent = nullptr);
