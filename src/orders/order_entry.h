#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <vector>

#include "orders/item_lookup.h"

// The rules of the order form, without widgets. Statements run on the helpers' connection
// (HelperConnection()) unless a connection is named; SqlError reaches the caller. Every
// change that touches a line and the order total runs in one write transaction, so the
// header's `ar` always equals the sum of its lines.

// The order header with the customer's name and discount (read only).
struct OrderHeader {
    int rendeles = 0;
    int ssz = 0;
    QDate datum;
    QTime ido;
    int ugyfel = 0;
    QString ugyfel_nev;
    int kedvezmeny = 0;  // NULL counts as 0
    double ar = 0;
    QString megjegyzes;
    QDate dat_kiadni;
    QTime ido_kiadni;
    bool kiadva = false;
};

struct OrderLine {
    int sor = 0;
    QString cikkszam;
    QString cikkszam_nev;
    QString tipus;
    QString extra;
    int ar = 0;
    int db = 0;
};

// What QryOssz gives: the number of lines and the sum of ar*db (0 and 0 without lines).
struct OrderTotals {
    int osszsor = 0;
    double osszar = 0;
};

// QryMax and QryOssz as the form writes them, one clause per line.
QString OrderMaxSql();
QString OrderTotalsSql();

// A new pending order of the customer taken now: ssz is the day's highest plus one (1 for
// the day's first order), read and inserted inside one write transaction so that two
// workstations never hand out the same serial. Returns the new `rendeles`.
// `hold`, when given, is called with the new order inside the insert's transaction, before
// any other workstation can see the order; a false answer undoes the insert (SqlError).
int CreateOrder(int ugyfel, const QString& connection = QString(), const std::function<bool(int)>& hold = {});

std::optional<OrderHeader> LoadOrderHeader(int rendeles);
// The header read inside a write transaction, for the form that has just taken the order's
// hold: a hand-over that checked for a form before the hold was taken is then already
// stored and seen.
std::optional<OrderHeader> LoadHeldOrderHeader(int rendeles);
std::vector<OrderLine> LoadOrderLines(int rendeles);  // in `sor` order

// The customer's current discount (NULL counts as 0) and block.
int CustomerDiscount(int ugyfel);
bool CustomerBlocked(int ugyfel);

// List price less round(list price x discount / 100), the product in whole numbers and the
// division in floating point, rounded with halves to even: 1250 at 10 % gives 1125, 125
// at 10 % gives 113.
int DiscountedPrice(int listPrice, int discount);
// The unit price of the item for the customer: discounted only when the item allows it.
int LinePrice(const ItemRecord& item, int ugyfel);
// The promotion line's price: -(total x percent / 100) rounded with halves to even.
int PromotionPrice(double total, int percent);

// Runs QryOssz and stores `osszar` as the order's `ar`.
OrderTotals RecomputeTotals(int rendeles);

// The packaging code the item names (empty when none).
QString PackagingCode(const QString& cikkszam);

// One pass of "Új tétel" after the line editor's OK: the item's line at the given unit
// price, then its packaging line (full list price, same quantity, no extra) when the
// packaging code names an item, then the totals - all or nothing.
struct AddedLines {
    QString packagingCode;  // the next preselection of the picker
    bool packagingAdded = false;
    OrderTotals totals;
};
AddedLines AddItemLine(int rendeles, const ItemRecord& item, int unitPrice, int db, const QString& extra);

// Deletes the line, numbers the remaining ones 1, 2, 3 ... in their order, and recomputes
// the totals.
OrderTotals DeleteLine(int rendeles, int sor);
OrderTotals SetLineQuantity(int rendeles, int sor, int db);
OrderTotals SetLinePrice(int rendeles, int sor, int ar);
void SetLineExtra(int rendeles, int sor, const QString& extra);

// "Mennyiség" and "Ár" take a number from the number dialog; it is stored rounded with
// halves to even. Nothing when it does not fit a whole-number column.
std::optional<int> WholeNumber(double value);

// The promotion of "Lezár": when it is on, the order total is not below the threshold and
// the promotion item exists, a line of that item at PromotionPrice(total, percent), and the
// totals. Settings from Beall (vanakcio, ertektol, kedvcikkszam, akcszaz). True when a line
// was added.
bool AddPromotionLine(int rendeles);

// Closing: the requested delivery date and time and the remark.
void SaveDelivery(int rendeles, const QDate& datKiadni, const QTime& idoKiadni, const QString& megjegyzes);

// A new order that was not confirmed: its lines and its header go, together. False (and
// nothing deleted) when another workstation has handed it to a courier meanwhile.
bool RemoveOrder(int rendeles);
