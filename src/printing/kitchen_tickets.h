#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>
#include <vector>

class ReportDefinition;
class ReportSource;

// Kitchen tickets: each preparation point (printer profile 1..10) gets the lines of the
// order that its items route to it, without prices.

inline constexpr int kFirstKitchenProfile = 1;
inline constexpr int kLastKitchenProfile = 10;

// How many lines of the order route to profile p.
int KitchenRoutingCount(int rendeles, int p);
// The profiles 1..10 that get a ticket, in order.
std::vector<int> KitchenTicketProfiles(int rendeles);

// The print job's name: "RK00042-3" for order 42 on profile 3.
QString KitchenTicketJobName(int rendeles, int p);

// One row per order line routed to p, in line order; `db` is the line's quantity.
QString KitchenTicketSql();
std::shared_ptr<const ReportSource> OpenKitchenTicketQuery(int rendeles, int p);

// An order is timed when the delivery was asked for later than the order was taken.
// A missing date or time counts as the earliest one.
bool IsTimedOrder(const QDate& datum, const QTime& ido, const QDate& datKiadni, const QTime& idoKiadni);
bool IsTimedOrder(const ReportSource& ticketRows);  // by the first row

// The note broken into lines of at most `width` characters: after the last space, tab or
// hyphen that keeps the line within the width (the break character stays at the line's
// end, those at the next line's start are dropped); quoted text is never broken, and a
// word longer than the width stays whole.
QStringList WrapNote(const QString& note, int width = 40);

// The text ticket of one profile's rows; its layout does not depend on the printer.
QStringList ComposeKitchenTicketText(const ReportSource& ticketRows);

// Readies the graphical ticket (TqrKonyhaBlokk, prepared once per order) for profile p:
// the job's name, the rows, the banner, and the timed-order mark, which once shown stays
// for the order's later tickets.
void SetKitchenTicket(ReportDefinition& report, int rendeles, int p, std::shared_ptr<const ReportSource> rows);
