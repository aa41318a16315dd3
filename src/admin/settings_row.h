#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The settings row of a data folder (beallit) as the settings dialog edits it. Flags are
// "I" or "N"; numbers are NULL (an invalid QVariant) when the row holds none.
struct BeallitRow {
    int beallit = -1;  // key of the first row; -1: the table has no row yet
    QString vanbelep, lehetstorno, nevujsor, vanakcio, vanemil;
    QVariant ertektol, akcszaz, berkoltseg, bevforg;
    QString kedvcikkszam, kuldoemil, kuldoemilnev, fogadoemil, fogadoemilnev;
};

// The first row in beallit order; an empty table gives a row with everything empty.
BeallitRow ReadBeallitRow();

// Writes the row back (inserts it when the table had none) in one statement.
// `newDeletePassword` empty keeps the stored deletion password; a typed one is stored
// hashed. Throws SqlError.
void SaveBeallitRow(const BeallitRow& row, const QString& newDeletePassword);

// An amount typed into "értéktől" or "százalék": empty is NULL, otherwise a whole number
// from `min` to `max`. False with *error set ("A(z) százalék értéke 0 és 100 között
// lehet.") when the text is not one.
bool ParseSettingNumber(const QString& text, const QString& caption, int min, int max, QVariant* value, QString* error);

// The cash entry types for the two lists: names and ids in name order.
struct CashType {
    int id = 0;
    QString name;
};
std::vector<CashType> ReadCashTypes();
