#pragma once
#include <gtest/gtest.h>

#include <QDateTime>
#include <QVariant>
#include <optional>
#include <vector>

#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "support/data_folder.h"
#include "support/test_environment.h"

// The demo restaurant opened as the program's connection, today 15 March 2024 12:00: couriers
// F01..F03 and K01 (no courier), two orders handed over yesterday, cash types 1 "Bevétel
// forgalomból" (income, bevforg), 2 "Bérköltség" (expense, berkoltseg), 3 "Egyéb bevétel"
// (income), 4 "Anyagbeszerzés" (expense), and one cash entry: the opening 20 000.
class CashFolderTest : public ::testing::Test {
public:
    static inline const QDate kToday{2024, 3, 15};
    static constexpr int kBevForg = 1;
    static constexpr int kBerKoltseg = 2;
    static constexpr int kEgyebBevetel = 3;
    static constexpr int kAnyag = 4;

    struct CashRow {
        int kassza;
        QDate datum;
        int kasszatip;
        double bevetel;
        double kiadas;
        double zaro;
        QString szoveg;
    };

protected:
    static NewFolderOptions Demo()
    {
        NewFolderOptions options;
        options.demoData = true;
        return options;
    }
    void SetUp() override
    {
        Beall.bevforg = kBevForg;
        Beall.berkoltseg = kBerKoltseg;
        Beall.Grafikus = false;
    }

    // Every cash entry in entry order.
    static std::vector<CashRow> CashRows()
    {
        Query q(HelperConnection());
        q.setSql(QStringLiteral("SELECT kassza,datum,kasszatip,bevetel,kiadas,zaro,szoveg FROM kassza ORDER BY kassza;"));
        q.open();
        std::vector<CashRow> rows;
        for (bool r = q.first(); r; r = q.next())
            rows.push_back({FieldInt(q.value(0)), FieldDate(q.value(1)), FieldInt(q.value(2)), FieldFloat(q.value(3)),
                            FieldFloat(q.value(4)), FieldFloat(q.value(5)), FieldText(q.value(6))});
        return rows;
    }
    static int Count(const QString& table, const QString& where = QStringLiteral("1=1"))
    {
        return QueryInt(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where +
                            QStringLiteral(";"),
                        -1);
    }

    TestEnvironment m_env{QDateTime(kToday, QTime(12, 0))};
    TempDataFolder m_folder{Demo(), QString::fromLatin1(kConnectionName)};
};
