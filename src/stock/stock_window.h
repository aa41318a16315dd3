#pragma once
#include <QString>
#include <QVariant>

class ListWindow;
class QLineEdit;
class QWidget;

// Small pieces the stock windows share.

// The administrator right (`sa`) that changing raw materials, categories, units and the
// stock count needs; without it "Nincs jogosultság a művelethez." is shown.
bool CheckAdministrator(QWidget* owner);

// A number typed into an edit, with a decimal comma or point: false (nothing changed) when
// it is not a number, or when it is negative or huge (the message is shown).
bool ReadNumberEdit(const QLineEdit* edit, double* value, QWidget* owner);
// A number as an edit shows it: the decimal comma, no exponent.
QString NumberEditText(double value);

// Asks a quantity or price through the number prompt and checks it; false when cancelled
// or refused (shown).
bool AskStockValue(const QString& title, const QString& prompt, double* value, QWidget* owner);

// A line edit that turns what is typed into capitals, the caret staying where it was.
QLineEdit* NewUpperCaseEdit(const QString& text, QWidget* parent);

// The window's own Ctrl+Del, Ctrl+Ins and Ctrl+Shift+Del reach its commands while the
// edit has the focus (a line edit takes them for deleting a word and copying otherwise).
void PassCommandKeys(QLineEdit* edit);

// Stands on the row whose `idField` holds `id`; false when there is none.
bool PositionOnId(ListWindow& list, const QString& idField, int id);
// Stands on the first row whose `field` starts with `text`, the rows being in its order.
void PositionOnPrefix(ListWindow& list, const QString& field, const QString& text);
// Whether the current row is to be deleted: there is one, the user has the right and
// answers yes.
bool ConfirmDeleteRow(ListWindow& list);

// The whole raw material table, every column, to a delimited file the user names.
void ExportGyujtoTable(QWidget* owner);
