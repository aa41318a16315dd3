/*
 * Extends the cash fixture with helpers that write orders straight into rendeles in a chosen
 * state, read one field of an order back, and run plain SQL through SQLite on the folder's
 * database. addOrder takes its serials from a counter kept in the fixture, so orders added within
 * one test never share a serial.
 */
#pragma once
#include <sqlite3.h>

#include "cash/cash_fixture.h"

// The demo restaurant with orders of the tests' own: handed over to a courier yesterday
// (the demo has F01's order 1 and F02's order 2 handed over, unsettled).
class CourierFolderTest : public CashFolderTest {
protected:
    // HandedOver, Cancelled and Settled orders all get the courier and yesterday's hand-over date
    // and time; Pending leaves those empty and kiadva at N.
    enum class State { HandedOver, Cancelled, Settled, Pending };

    int addOrder(const QString& futar, double ar, State state = State::HandedOver, int ugyfel = 1)
    {
        Query q(HelperConnection());
        q.setSql(
            QStringLiteral("INSERT INTO rendeles (ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,ar,storno,"
                           "futelszamol) VALUES (:ssz,:d,:t,:u,:f,:k,:dk,:tk,:ar,:s,:fe);"));
        const bool handed = state != State::Pending;
        // The first order of a test gets serial 11, the next 12, and so on.
        q.bind(QStringLiteral("ssz"), ++m_serial + 10);
        q.bind(QStringLiteral("d"), kToday.addDays(-1));
        q.bind(QStringLiteral("t"), QTime(11, 0));
        q.bind(QStringLiteral("u"), ugyfel);
        q.bind(QStringLiteral("f"), handed ? QVariant(futar) : QVariant());
        q.bind(QStringLiteral("k"), handed ? QStringLiteral("I") : QStringLiteral("N"));
        q.bind(QStringLiteral("dk"), handed ? QVariant(kToday.addDays(-1)) : QVariant());
        q.bind(QStringLiteral("tk"), handed ? QVariant(QTime(11, 30)) : QVariant());
        q.bind(QStringLiteral("ar"), ar);
        q.bind(QStringLiteral("s"), state == State::Cancelled ? QStringLiteral("I") : QStringLiteral("N"));
        q.bind(QStringLiteral("fe"), state == State::Settled ? QStringLiteral("I") : QStringLiteral("N"));
        q.exec();
        // The new row's id is the order number that OrderField looks up.
        return int(q.lastInsertId());
    }

    static QVariant OrderField(int rendeles, const QString& field)
    {
        Query q(HelperConnection());
        q.setSql(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM rendeles WHERE rendeles = :r;"));
        q.bind(QStringLiteral("r"), rendeles);
        q.open();
        // An order that does not exist gives an invalid QVariant.
        return q.first() ? q.value(0) : QVariant();
    }

    // A statement the program's dialect does not speak (a trigger of the test's own).
    void raw(const char* sql)
    {
        char* error = nullptr;
        // sqlite3_exec runs on the engine's own handle, outside the Query layer, and SQLite's
        // error text goes into the failure message.
        ASSERT_EQ(sqlite3_exec(EngineHandle(m_folder.db()), sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    }

    int m_serial = 0;
};
