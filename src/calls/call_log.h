#pragma once
#include <QAbstractTableModel>
#include <QDateTime>
#include <QString>
#include <deque>

#include "calls/caller_id.h"

// One call that reached the desk.
struct CallEntry {
    QDateTime time;
    IncomingCall::Kind kind = IncomingCall::Kind::Number;
    QString number;
    QString customer;  // the known customer's name, "" when nobody has the number
    bool waiting = false;  // came while the operator was in a form; not taken yet
};

// The name of the customer whose phone holds the number (phone keys, as the customer
// search finds it); with several, the first by name and how many more. Empty when nobody.
QString CustomerOfNumber(const QString& number);

// The calls of this run, newest first, the last 50: the "Hívások" list.
class CallLog : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMaxCalls = 50;

    explicit CallLog(QObject* parent = nullptr);

    // Adds a call at the top (the oldest beyond 50 goes) and returns it.
    const CallEntry& add(const IncomingCall& call, bool waiting);
    const CallEntry& at(int row) const { return m_calls.at(size_t(row)); }
    // The call is taken: it waits no longer.
    void take(int row);
    int waitingCount() const;
    // The newest waiting call, -1 when none waits.
    int newestWaiting() const;

    // "Titkos szám", "Nem azonosítható" for the withheld kinds, else the number.
    static QString NumberText(const CallEntry& call);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void waitingChanged();

private:
    std::deque<CallEntry> m_calls;
};
