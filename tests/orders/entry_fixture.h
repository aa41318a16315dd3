#pragma once
#include <gtest/gtest.h>

#include <QDateTime>
#include <QVariantMap>

#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "orders/order_entry.h"
#include "printing/printer_profile.h"
#include "support/data_folder.h"
#include "support/test_environment.h"

// The demo data folder taken on 10 May 2024 (its three pending orders are that day's, ssz 1
// to 3; two handed-over ones the day before), a settings folder of its own, and the clock
// standing at noon that day. Text printing; every setting back afterwards.
//
// Demo customers used: 1 Kovács János (no discount), 2 Nagy Éva (10 %), 9 Németh László
// (blocked). Items: 101 Gulyásleves 1450, 201 Margherita pizza 2490 with packaging 901
// Pizzadoboz 150 (not discountable), 502 Ásványvíz 390 (not discountable).
class EntryFixture : public ::testing::Test {
public:
    static inline const QDate kDay{2024, 5, 10};

    static NewFolderOptions Demo()
    {
        NewFolderOptions options;
        options.demoData = true;
        return options;
    }

protected:
    EntryFixture()
    {
        m_folder.emplace(Demo());
        m_helpers.emplace(m_folder->connection());
        Beall.Grafikus = false;
    }
    ~EntryFixture() override
    {
        m_helpers.reset();
        m_folder.reset();
    }

    static int Count(const QString& statement) { return QueryInt(statement, -1); }

    // The order's lines as "sor cikkszam ar x db [extra]".
    static QStringList LineTexts(int rendeles)
    {
        QStringList texts;
        for (const OrderLine& l : LoadOrderLines(rendeles))
            texts << QStringLiteral("%1 %2 %3x%4%5")
                         .arg(l.sor)
                         .arg(l.cikkszam)
                         .arg(l.ar)
                         .arg(l.db)
                         .arg(l.extra.isEmpty() ? QString() : QStringLiteral(" ") + l.extra);
        return texts;
    }
    static double HeaderTotal(int rendeles)
    {
        const std::optional<OrderHeader> h = LoadOrderHeader(rendeles);
        return h ? h->ar : -1;
    }

    // Printer profiles 1 to 4 as text printers on the port FILE, told apart in a preview by
    // their widths 41 to 44.
    static void SaveFilePrinters()
    {
        std::vector<ProfileRow> rows;
        for (int number = 1; number <= 4; ++number) {
            ProfileRow row;
            row.nyomtato = number;
            row.nyomtato_nev = "FILE";
            row.nyomtipus = kPrintPort;
            row.kodlapkonv = kCodeWin1250;
            row.marka = kMakeOther;
            row.szeles = 40 + number;
            SetDisplayNames(row);
            rows.push_back(row);
        }
        ASSERT_TRUE(SaveProfileRows(rows));
    }

    QString connection() const { return m_folder->connection(); }
    QString folder() const { return m_folder->folder(); }

    TestEnvironment m_env{QDateTime(kDay, QTime(12, 0))};
    std::optional<TempDataFolder> m_folder;
    std::optional<UseHelperConnection> m_helpers;
};

// Answers of the picker and the line editor.
inline QVariantMap LineAnswer(int db, const QString& extra = QString())
{
    return {{QStringLiteral("db"), db}, {QStringLiteral("extra"), extra}};
}
