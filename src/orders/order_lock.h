#pragma once
#include <QString>
#include <optional>

// An order shown in an order form is held by that form from opening until closing, so
// that no workstation sharing the data folder hands it over, gives it another courier or
// cancels it meanwhile. The hold is a row of `mz_rendeles_zarolas` naming the desk; the form
// renews it while it is open. A hold not renewed for kHoldStaleSeconds belongs to a desk
// that has died (a crash, a power cut) and the next desk that wants the order takes it
// over. Runs on the helpers' connection; SqlError reaches the caller.

// Renewed this often by an open form; stale when not renewed for a minute, which leaves
// room for three missed renewals and for desks whose clocks differ by some seconds.
inline constexpr int kHoldRenewSeconds = 15;
inline constexpr int kHoldStaleSeconds = 60;

// How an attempt to take or renew a hold ended.
struct HoldOutcome {
    enum Kind {
        Taken,  // nobody held the order, or the form renewed its own hold
        TakenOver,  // the hold of a desk that stopped renewing it was taken over
        Refused,  // a live desk holds the order
        Lost,  // renewing: the hold was released or taken over meanwhile
    };
    Kind kind = Refused;
    QString desk;  // TakenOver: the previous holder; Refused, Lost: who holds it now (may be empty)

    bool holds() const { return kind == Taken || kind == TakenOver; }
};

class OrderLock {
public:
    OrderLock();
    ~OrderLock();  // releases
    OrderLock(const OrderLock&) = delete;
    OrderLock& operator=(const OrderLock&) = delete;

    // Takes the order in one write transaction (or inside the caller's). A hold of another
    // form, of this desk too, is refused while it is fresh and taken over once it is stale.
    HoldOutcome take(int rendeles);
    // Marks the hold alive. Lost when an administrator released it or another desk took it
    // over after this desk missed its renewals; then this form no longer holds the order.
    HoldOutcome renew();
    // Removes the own hold; a hold taken over meanwhile stays with its new holder.
    void release();
    bool held() const { return m_rendeles >= 0; }

private:
    QString m_key;  // tells this form's hold from every other one, on this desk too
    int m_rendeles = -1;
};

// The desk a fresh hold of the order names; nothing when no live form holds it.
std::optional<QString> OrderHolder(int rendeles);
bool OrderHeldByForm(int rendeles);

// The administrator's release: removes the order's hold, whoever has it. False when
// there was none.
bool ReleaseOrderHold(int rendeles);

// This desk as a hold names it: host name, user and process.
QString ThisDesk();

namespace OrderText {
inline const QString Held = QStringLiteral("A rendelés egy másik ablakban vagy munkahelyen éppen nyitva van.");
inline QString HeldBy(const QString& desk)
{
    return Held + QStringLiteral("\r\nMunkahely: ") + desk;
}
inline QString HoldTakenOver(const QString& desk)
{
    return QStringLiteral("A rendelést átvettük egy nem jelentkező munkahelytől: ") + desk;
}
inline QString HoldLost(const QString& desk)
{
    return desk.isEmpty() ? QStringLiteral("A rendelés zárolását feloldották.")
                          : QStringLiteral("A rendelést átvette egy másik munkahely: ") + desk;
}
inline const QString AskReleaseHold = QStringLiteral("Feloldod a zárolást?");
}  // namespace OrderText
