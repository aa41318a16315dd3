#include "orders/order_lock.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QUuid>

#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"

namespace {

// Seconds since the epoch, UTC: desks in another time zone or past a clock change compare
// alike. A data folder on a share has no clock of its own; the desks' clocks are expected to
// agree within the part of a minute that three renewals leave.
qint64 HoldNow()
{
    return Clock::Now().toSecsSinceEpoch();
}

// A clock set far ahead would otherwise keep its desk's dead holds fresh for that long.
bool Fresh(qint64 renewed, qint64 now)
{
    return renewed >= now - kHoldStaleSeconds && renewed <= now + kHoldStaleSeconds;
}

struct StoredHold {
    QString key;
    QString desk;
    bool fresh = false;
};

std::optional<StoredHold> ReadHold(int rendeles)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT kulcs, munkahely, megujitva FROM mz_rendeles_zarolas WHERE rendeles = :prendeles;"));
    q.bind(QStringLiteral("prendeles"), rendeles);
    q.open();
    if (!q.first())
        return std::nullopt;
    StoredHold hold;
    hold.key = FieldText(q.value(0));
    hold.desk = FieldText(q.value(1));
    hold.fresh = Fresh(q.value(2).toLongLong(), HoldNow());
    return hold;
}

void WriteHold(const QString& sql, int rendeles, const QString& key)
{
    const qint64 now = HoldNow();
    Query q(HelperConnection());
    q.setSql(sql);
    q.bind(QStringLiteral("prendeles"), rendeles);
    q.bind(QStringLiteral("pkulcs"), key);
    q.bind(QStringLiteral("pmunkahely"), ThisDesk().left(100));
    q.bind(QStringLiteral("pmost"), now);
    q.exec();
}

}  // namespace

QString ThisDesk()
{
    // The program's login when there is one, otherwise the system's user.
    QString user = Beall.BelepettNev.trimmed();
    if (user.isEmpty())
        user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return QStringLiteral("%1 (%2, %3)").arg(QSysInfo::machineHostName(), user).arg(QCoreApplication::applicationPid());
}

OrderLock::OrderLock() : m_key(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

OrderLock::~OrderLock()
{
    try {
        release();
    } catch (...) {
        // A hold that cannot be removed now goes stale within a minute.
    }
}

HoldOutcome OrderLock::take(int rendeles)
{
    release();
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    HoldOutcome outcome;
    const std::optional<StoredHold> stored = ReadHold(rendeles);
    if (!stored) {
        WriteHold(QStringLiteral("INSERT INTO mz_rendeles_zarolas (rendeles,kulcs,munkahely,atveve,megujitva) "
                                 "VALUES (:prendeles,:pkulcs,:pmunkahely,:pmost,:pmost);"),
                  rendeles, m_key);
        outcome.kind = HoldOutcome::Taken;
    } else if (stored->fresh) {
        outcome.desk = stored->desk;
        return outcome;  // refused
    } else {
        WriteHold(QStringLiteral("UPDATE mz_rendeles_zarolas SET kulcs=:pkulcs, munkahely=:pmunkahely, atveve=:pmost, "
                                 "megujitva=:pmost WHERE rendeles = :prendeles;"),
                  rendeles, m_key);
        outcome.kind = HoldOutcome::TakenOver;
        outcome.desk = stored->desk;
    }
    transaction.commit();
    m_rendeles = rendeles;
    return outcome;
}

HoldOutcome OrderLock::renew()
{
    HoldOutcome outcome;
    outcome.kind = HoldOutcome::Lost;
    if (!held())
        return outcome;
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    Query q(HelperConnection());
    q.setSql(
        QStringLiteral("UPDATE mz_rendeles_zarolas SET megujitva=:pmost "
                       "WHERE rendeles = :prendeles AND kulcs = :pkulcs;"));
    q.bind(QStringLiteral("pmost"), HoldNow());
    q.bind(QStringLiteral("prendeles"), m_rendeles);
    q.bind(QStringLiteral("pkulcs"), m_key);
    q.exec();
    if (q.numRowsAffected() > 0) {
        outcome.kind = HoldOutcome::Taken;
    } else {
        // Not taken back: an administrator released it on purpose, or another desk has it.
        if (const std::optional<StoredHold> stored = ReadHold(m_rendeles))
            outcome.desk = stored->desk;
        m_rendeles = -1;
    }
    transaction.commit();
    return outcome;
}

void OrderLock::release()
{
    if (!held())
        return;
    const int rendeles = m_rendeles;
    m_rendeles = -1;
    Query q(HelperConnection());
    q.setSql(QStringLiteral("DELETE FROM mz_rendeles_zarolas WHERE rendeles = :prendeles AND kulcs = :pkulcs;"));
    q.bind(QStringLiteral("prendeles"), rendeles);
    q.bind(QStringLiteral("pkulcs"), m_key);
    q.exec();
}

std::optional<QString> OrderHolder(int rendeles)
{
    const std::optional<StoredHold> stored = ReadHold(rendeles);
    if (!stored || !stored->fresh)
        return std::nullopt;
    return stored->desk;
}

bool OrderHeldByForm(int rendeles)
{
    return OrderHolder(rendeles).has_value();
}

bool ReleaseOrderHold(int rendeles)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("DELETE FROM mz_rendeles_zarolas WHERE rendeles = :prendeles;"));
    q.bind(QStringLiteral("prendeles"), rendeles);
    q.exec();
    return q.numRowsAffected() > 0;
}
