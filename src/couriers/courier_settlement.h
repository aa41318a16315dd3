#pragma once
#include <QDate>
#include <QString>

// Settling a courier at the end of a shift, without widgets: the courier's unsettled
// orders are counted and totalled, the pay is deducted, and the settlement row, the wage
// and turnover entries of the cash book and the marking of the orders are written
// together or not at all.

namespace SettlementText {
inline const QString Title = QStringLiteral("Futárok elszámolása");
inline const QString EditorTitle = QStringLiteral("Futár elszámolás");
inline const QString Failed = QStringLiteral("Az elszámolás nem készült el, semmi sem változott.\r\n");
}  // namespace SettlementText

// What the editor shows before the operator enters the pay: the courier, the day and the
// unsettled orders as they stand when it opens.
struct SettlementDraft {
    QString futar;
    QString futar_nev;
    QDate datum;
    int cimek = 0;
    double forgalom = 0;
    // Set once the draft is settled: a second OK returns it and writes nothing.
    int futarszamol = -1;
};

struct SettlementPay {
    double napidij = 0;
    double cimpenz = 0;
    double kiszallas = 0;
    double jegy = 0;  // recorded and printed only
    double leadando = 0;
};

// The courier's unsettled orders now (cancelled ones included); today's date.
SettlementDraft DraftSettlement(const QString& futar, const QString& futar_nev);

// forgalom - napidij - cimpenz - kiszallas; may be negative.
double Leadando(double forgalom, double napidij, double cimpenz, double kiszallas);
// napidij + cimpenz + kiszallas.
double Berkolt(const SettlementPay& pay);

// "Elsz: F01 2024.03.15" and "Bev: F01 2024.03.15".
QString WageEntryText(const QString& futar, const QDate& datum);
QString TurnoverEntryText(const QString& futar, const QDate& datum);

struct SettlementOutcome {
    bool done = false;
    int futarszamol = -1;
    int cimek = 0;
    double forgalom = 0;
    double leadando = 0;
    QString message;  // why nothing was written
};

// In one write transaction: the courier's unsettled orders read once; from that read the
// settlement row (count, total, the pay and leadando), the wage entry (kind `berkoltseg`)
// and the turnover entry (kind `bevforg`) by the balance rule, and the marking of exactly
// those orders. When orders came or went since the draft was read, leadando moves by the
// same amount as the total. A failure rolls everything back and the outcome says which
// step failed. A draft already settled is returned as it was settled.
SettlementOutcome SettleCourier(SettlementDraft& draft, const SettlementPay& pay);

// Today's settlements with the courier's name (:pdatum).
QString DaySettlementsSql();
