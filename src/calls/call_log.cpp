/*
 * Keeps this run's calls as a table model, newest at row 0, and names each number's customer. add
 * looks the customer up once through CustomerOfNumber, drops the oldest rows beyond kMaxCalls and
 * puts the call on top. take clears a call's waiting mark. Both emit waitingChanged, and listeners
 * recount through waitingCount or newestWaiting.
 */
#include "calls/call_log.h"

#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/schema.h"
#include "foundation/engine/database.h"
#include "foundation/engine/phone_keys.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

namespace {
const char* const kTitles[] = {"Idő", "Telefonszám", "Ügyfél", "Állapot"};
}

QString CustomerOfNumber(const QString& number)
{
    // No digits, or phone keys not ready, leave the name empty without running the query.
    const phone::Typed typed = phone::ReadTyped(number.toStdString());
    if (typed.digits.empty() || !PhoneKeysReady(EngineConnection()))
        return QString();
    // The whole number first: the caller's own customer before one whose number only
    // holds these digits.
    Query q;
    q.setSql(
        QStringLiteral("SELECT ugyfel.ugyfel_nev, MAX(mz_ugyfel_telefon.egesz) AS egesz FROM ugyfel\n"
                       " JOIN mz_ugyfel_telefon ON (mz_ugyfel_telefon.ugyfel = ugyfel.ugyfel)\n"
                       "WHERE (ugyfel.torolve = 'N') AND (mz_ugyfel_telefon.kulcs BETWEEN :telefon AND :telefonig)"
                       " AND (mz_ugyfel_telefon.egesz >= :egesz)\n"
                       "GROUP BY ugyfel.ugyfel, ugyfel.ugyfel_nev\n"
                       "ORDER BY 2 DESC, 1;"));
    const QString digits = QString::fromStdString(typed.digits);
    q.bind(QStringLiteral("telefon"), digits);
    // A prefix range: digits "301" match every key from "301" up to "301" followed by 64 nines, so
    // any key of these digits plus at most 64 more.
    q.bind(QStringLiteral("telefonig"), digits + QString(64, QLatin1Char('9')));
    // When ReadTyped marks the number as whole from its start, only keys with egesz 1 count;
    // otherwise 0 admits every match.
    q.bind(QStringLiteral("egesz"), typed.fromStart ? 1 : 0);
    try {
        q.open();
    } catch (const SqlError&) {
        return QString();  // the list shows the number without a name
    }
    if (q.rowCount() == 0)
        return QString();
    const QString first = FieldText(q.value(0, 0)).trimmed();
    // Three customers give "first (+2)", first meaning top by whole-number match, then by name.
    return q.rowCount() == 1 ? first : QStringLiteral("%1 (+%2)").arg(first).arg(q.rowCount() - 1);
}

CallLog::CallLog(QObject* parent) : QAbstractTableModel(parent)
{
}

const CallEntry& CallLog::add(const IncomingCall& call, bool waiting)
{
    CallEntry entry;
    entry.time = Clock::Now();
    entry.kind = call.kind;
    entry.number = call.number;
    // Only a real number can wait; withheld and unavailable calls are listed but never marked
    // waiting.
    entry.waiting = waiting && call.kind == IncomingCall::Kind::Number;
    if (call.kind == IncomingCall::Kind::Number)
        entry.customer = CustomerOfNumber(call.number);
    // At 50 entries, row 49 onward goes, leaving 49, so the new call brings the list back to 50;
    // views hear of each removal and insertion.
    if (m_calls.size() >= size_t(kMaxCalls)) {
        beginRemoveRows({}, kMaxCalls - 1, int(m_calls.size()) - 1);
        m_calls.resize(kMaxCalls - 1);
        endRemoveRows();
    }
    beginInsertRows({}, 0, 0);
    m_calls.push_front(entry);
    endInsertRows();
    // Emitted on every add, even when the new call does not wait.
    emit waitingChanged();
    return m_calls.front();
}

void CallLog::take(int row)
{
    // Out-of-range rows and calls no longer waiting are ignored, so no signal fires.
    if (row < 0 || row >= rowCount() || !m_calls[size_t(row)].waiting)
        return;
    m_calls[size_t(row)].waiting = false;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit waitingChanged();
}

int CallLog::waitingCount() const
{
    int n = 0;
    for (const CallEntry& c : m_calls)
        n += c.waiting ? 1 : 0;
    return n;
}

// Row 0 is the newest, so the first waiting row found is the newest waiting call.
int CallLog::newestWaiting() const
{
    for (size_t i = 0; i < m_calls.size(); ++i)
        if (m_calls[i].waiting)
            return int(i);
    return -1;
}

QString CallLog::NumberText(const CallEntry& call)
{
    switch (call.kind) {
    case IncomingCall::Kind::Withheld:
        return QStringLiteral("Titkos szám");
    case IncomingCall::Kind::Unavailable:
        return QStringLiteral("Nem azonosítható");
    case IncomingCall::Kind::Number:
        break;
    }
    return call.number;
}

int CallLog::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invalid root index has rows or columns.
    return parent.isValid() ? 0 : int(m_calls.size());
}

int CallLog::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::size(kTitles));
}

QVariant CallLog::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return QString::fromUtf8(kTitles[section]);
}

QVariant CallLog::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const CallEntry& c = m_calls[size_t(index.row())];
    switch (index.column()) {
    case 0:
        return c.time.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
    case 1:
        return NumberText(c);
    case 2:
        return c.customer;
    case 3:
        return c.waiting ? QStringLiteral("vár") : QString();
    default:
        return {};
    }
}
