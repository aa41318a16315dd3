#pragma once
#include <QDate>
#include <QString>
#include <vector>

// What one customer has received: the lines of the customer's orders that were handed to a
// courier and not cancelled, newest order first. No widgets here.

struct HistoryLine {
    int rendeles = 0;
    QDate datum;  // invalid when NULL
    int ssz = 0;
    QString ugyfel_nev;
    int sor = 0;
    QString cikkszam;
    QString cikkszam_nev;
    QString extra;
    int db = 0;
    double ar = 0;  // line value: unit price times quantity
};

struct CustomerHistory {
    QString name;  // ugyfel_nev of the first line, empty without lines
    std::vector<HistoryLine> lines;
    double total = 0;  // sum of the line values
};

// The history query, one line per clause, with the parameter :pugyfel.
QString CustomerHistorySql();

// Runs the history query for the customer on the helpers' connection.
CustomerHistory LoadCustomerHistory(int ugyfel);
