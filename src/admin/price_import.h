#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <vector>

// The price list of the sibling program "Sarok", taken over into cikkszam.

// One active item of the sibling's price list, with its columns already named as ours.
struct SarokItem {
    QString cikkszam;
    QString cikkszam_nev;
    QString tipus;  // the sibling's kategoria
    QVariant ar;  // floating point there
    QVariant cikkazon;
};

// Every item with torolve = 'N' of the sibling's table cikkszam in the folder, in the
// table's order: from its morzsa.db through the engine, or from the older table file
// cikkszam.DB. Throws SqlError when the folder is missing, holds neither, or the table
// cannot be read (a damaged file, missing columns).
std::vector<SarokItem> ReadSarokPriceList(const QString& folder);

struct PriceImportOutcome {
    int imported = 0;
    int skipped = 0;  // rows that could not be saved: a code that came before
};

// Replaces every row of cikkszam by the items, in one transaction: the new rows get
// vankedv 'I', texts cut to our widths, prices rounded to whole forints. An item whose
// row cannot be saved (a duplicate code) is skipped and counted; any other failure undoes
// the whole import (SqlError).
PriceImportOutcome ReplacePriceList(const QSqlDatabase& db, const std::vector<SarokItem>& items);

// "Árlista áttöltés kész." with the numbers.
QString PriceImportMessage(const PriceImportOutcome& outcome);
