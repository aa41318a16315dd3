#pragma once
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "data_folder.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "orders/order_lifecycle.h"
#include "scripted_responder.h"
#include "test_environment.h"

// The demo restaurant of a new data folder (customers, couriers F01..F03 and K01 who is
// no courier, items with recipes on raw materials), today fixed at 15 March 2024 12:00,
// the settings of the run fresh, and the helpers on the folder. Orders of the tests come
// from addOrder().
class LifecycleTest : public ::testing::Test {
public:
    static inline const QDate kToday{2024, 3, 15};
    // Demo customers.
    static constexpr int kKovacs = 1;  // Kovács János
    static constexpr int kNemeth = 9;  // Németh László, blocked
    // Demo raw materials.
    static constexpr int kLiszt = 1;
    static constexpr int kMozzarella = 2;
    static constexpr int kParadicsom = 5;
    static constexpr int kPizzadoboz = 7;

    struct Line {
        const char* cikkszam;
        int db;
        int ar;
    };
    struct Stats {
        QVariant mszam;
        QVariant mertek;
        QVariant urendel;
        bool operator==(const Stats&) const = default;
    };
    enum class Seed { Pending, HandedOver, Settled, Cancelled };

protected:
    void SetUp() override
    {
        // Window geometry and printer profiles go to a settings folder of the test's own.
        ASSERT_TRUE(m_env.isValid());
        Beall.Grafikus = false;
        NewFolderOptions demo;
        demo.demoData = true;
        m_folder.emplace(demo);
        m_helpers.emplace(m_folder->connection());
    }
    void TearDown() override
    {
        m_helpers.reset();
        m_folder.reset();
    }

    void exec(const QString& sql) { ExecSql(sql); }

    // An order of the customer taken today at 11:00 with its lines; `ar` is the sum of the
    // lines. Handed over (to `futar`, yesterday 11:30), settled or cancelled as seeded.
    int addOrder(int ugyfel, const std::vector<Line>& lines, Seed seed = Seed::Pending,
                 const QString& futar = QStringLiteral("F01"), int ssz = 0)
    {
        double total = 0;
        for (const Line& l : lines)
            total += double(l.ar) * l.db;
        const bool handed = seed == Seed::HandedOver || seed == Seed::Settled;
        Query q(HelperConnection());
        q.setSql(
            QStringLiteral("INSERT INTO rendeles (ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,dat_kiadni,"
                           "ido_kiadni,ar,storno,futelszamol) VALUES (:ssz,:d,:t,:u,:f,:k,:dk,:tk,:d,:t,:ar,:s,:fe);"));
        q.bind(QStringLiteral("ssz"), ssz > 0 ? ssz : ++m_serial + 10);
        q.bind(QStringLiteral("d"), kToday);
        q.bind(QStringLiteral("t"), QTime(11, 0));
        q.bind(QStringLiteral("u"), ugyfel);
        q.bind(QStringLiteral("f"), handed ? QVariant(futar) : QVariant());
        q.bind(QStringLiteral("k"), handed ? QStringLiteral("I") : QStringLiteral("N"));
        q.bind(QStringLiteral("dk"), handed ? QVariant(kToday.addDays(-1)) : QVariant());
        q.bind(QStringLiteral("tk"), handed ? QVariant(QTime(11, 30)) : QVariant());
        q.bind(QStringLiteral("ar"), total);
        q.bind(QStringLiteral("s"), seed == Seed::Cancelled ? QStringLiteral("I") : QStringLiteral("N"));
        q.bind(QStringLiteral("fe"), seed == Seed::Settled ? QStringLiteral("I") : QStringLiteral("N"));
        q.exec();
        const int rendeles = int(q.lastInsertId());
        int sor = 0;
        for (const Line& l : lines) {
            Query line(HelperConnection());
            line.setSql(
                QStringLiteral("INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,ar,db) "
                               "VALUES (:r,:s,:c,:n,:ar,:db);"));
            line.bind(QStringLiteral("r"), rendeles);
            line.bind(QStringLiteral("s"), ++sor);
            line.bind(QStringLiteral("c"), QString::fromLatin1(l.cikkszam));
            line.bind(QStringLiteral("n"), QStringLiteral("tétel ") + QString::fromLatin1(l.cikkszam));
            line.bind(QStringLiteral("ar"), l.ar);
            line.bind(QStringLiteral("db"), l.db);
            line.exec();
        }
        return rendeles;
    }

    static OrderFlags Flags(int rendeles)
    {
        const std::optional<OrderFlags> flags = ReadOrderFlags(rendeles);
        EXPECT_TRUE(flags.has_value());
        return flags.value_or(OrderFlags());
    }
    static QVariant OrderField(int rendeles, const QString& field)
    {
        Query q(HelperConnection());
        q.setSql(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM rendeles WHERE rendeles = :r;"));
        q.bind(QStringLiteral("r"), rendeles);
        q.open();
        return q.first() ? q.value(0) : QVariant();
    }
    static Stats CustomerStats(int ugyfel)
    {
        Query q(HelperConnection());
        q.setSql(QStringLiteral("SELECT mszam,mertek,urendel FROM ugyfel WHERE ugyfel = :u;"));
        q.bind(QStringLiteral("u"), ugyfel);
        q.open();
        return q.first() ? Stats{q.value(0), q.value(1), q.value(2)} : Stats();
    }
    static double Stock(int gyujto)
    {
        Query q(HelperConnection());
        q.setSql(QStringLiteral("SELECT db FROM gyujto WHERE gyujto = :g;"));
        q.bind(QStringLiteral("g"), gyujto);
        q.open();
        return q.first() ? FieldFloat(q.value(0)) : -99999;
    }
    // Every raw material's stock, in id order.
    static std::vector<std::pair<int, double>> Stocks()
    {
        Query q(HelperConnection());
        q.setSql(QStringLiteral("SELECT gyujto,db FROM gyujto ORDER BY gyujto;"));
        q.open();
        std::vector<std::pair<int, double>> rows;
        for (bool r = q.first(); r; r = q.next())
            rows.emplace_back(FieldInt(q.value(0)), FieldFloat(q.value(1)));
        return rows;
    }

    // A second workstation on the same data folder.
    class OtherWorkstation {
    public:
        explicit OtherWorkstation(const QString& folder) { OpenEngine(folder, kName); }
        ~OtherWorkstation() { CloseEngine(kName); }
        void exec(const QString& sql)
        {
            UseHelperConnection helpers(kName);
            ExecSql(sql);
        }

    private:
        static inline const QString kName = QStringLiteral("other-workstation");
    };

    TestEnvironment m_env{QDateTime(kToday, QTime(12, 0))};
    std::optional<TempDataFolder> m_folder;
    std::optional<UseHelperConnection> m_helpers;
    int m_serial = 0;
};

// Answers as scripted, and runs a step of the test's own the moment a dialog of the given
// kind is asked (another workstation acting while the operator looks at a dialog).
class HookedResponder : public ScriptedResponder {
public:
    HookedResponder(QString kind, std::function<void()> hook) : m_kind(std::move(kind)), m_hook(std::move(hook)) {}
    using ScriptedResponder::answer;
    DialogAnswer answer(const DialogRequest& request) override
    {
        if (request.kind == m_kind && m_hook)
            std::exchange(m_hook, {})();
        return ScriptedResponder::answer(request);
    }

private:
    QString m_kind;
    std::function<void()> m_hook;
};
