/*
 * Supplies the StockTest base for the stock tests: SetUp checks the temporary environment and work
 * directory, moves into that directory, fixes the clock and shop settings, then opens a fresh data
 * folder and binds the helper connection to it, and TearDown undoes these in reverse order. The
 * static writers insert materials, items and recipe lines through the helper connection, and
 * Value, Stock and Price read single values back, so tests seed and check the database without
 * going through the windows.
 */
#pragma once
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <optional>

#include "data_folder.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "test_environment.h"

// An empty data folder with the helpers on it, the shop's identity in the settings, the
// clock at 2024-03-15 18:06:30, and a working directory of the test's own (where the port
// "FILE" is written). Rows come from the small writers below.
class StockTest : public ::testing::Test {
public:
    // Printouts stamp this moment, so expected printout texts show it.
    static inline const QDateTime kNow{QDate(2024, 3, 15), QTime(18, 6, 30)};

protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp at once, and gtest then skips the test body.
        ASSERT_TRUE(m_env.isValid());
        ASSERT_TRUE(m_work.isValid());
        // The old directory is saved for TearDown; files written by relative name, such as the
        // FILE port, land in the test's own directory.
        m_previousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_work.path()));
        m_env.setClock(kNow);
        Beall.Grafikus = false;
        // These three settings are what ShopHeader expects on every printout, so changing one
        // means changing the other.
        Beall.TulajNev = QStringLiteral("Morzsa Bisztró");
        Beall.TulajCim = QStringLiteral("1066 Budapest, Teréz körút 24.");
        Beall.TulajTelefon = QStringLiteral("06-1-555-0100");
        // The folder must exist before the helpers, which take its connection name.
        m_folder.emplace();
        m_helpers.emplace(m_folder->connection());
    }
    void TearDown() override
    {
        // Helpers go first because they use the folder's connection, then the folder closes its
        // engine, and only then is the old directory restored.
        m_helpers.reset();
        m_folder.reset();
        QDir::setCurrent(m_previousDir);
    }

    QString workPath(const QString& name) const { return m_work.path() + QLatin1Char('/') + name; }

    // A raw material with its stock and price; tracked and not deleted unless told.
    static void AddGyujto(int id, const QString& kod, const QString& nev, double db, double ar, int kategoria = 0,
                          bool kelldb = true, bool torolve = false)
    {
        Query q(HelperConnection());
        q.setSql(
            "INSERT INTO gyujto (gyujto,gyujto_kod,gyujto_nev,kategoria,mert,afakulcs,db,kelldb,torolve,ar,"
            "minkeszlet) VALUES (:id,:kod,:nev,:kat,1,27,:db,:kell,:tor,:ar,1);");
        q.bind("id", id);
        q.bind("kod", kod);
        q.bind("nev", nev);
        // A category of 0 or below is written as NULL.
        q.bind("kat", kategoria > 0 ? QVariant(kategoria) : QVariant());
        q.bind("db", db);
        q.bind("kell", kelldb ? "I" : "N");
        q.bind("tor", torolve ? "I" : "N");
        q.bind("ar", ar);
        q.exec();
    }
    static void AddItem(const QString& code, const QString& name, const QString& type, int price, int cikkazon)
    {
        // Items get printer -1 and both flag columns set to I, with an integer price.
        Query q(HelperConnection());
        q.setSql(
            "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv,cikkazon) "
            "VALUES (:c,:n,:t,:a,-1,'I','I',:z);");
        q.bind("c", code);
        q.bind("n", name);
        q.bind("t", type);
        q.bind("a", price);
        q.bind("z", cikkazon);
        q.exec();
    }
    static void AddRecipe(int cikkazon, int gyujto, double db)
    {
        // The statement is built as text, with SqlFloat formatting the quantity for SQL.
        ExecSql(
            QString("INSERT INTO cikkgyujto (cikkazon,gyujto,db) VALUES (%1,%2,%3);").arg(cikkazon).arg(gyujto).arg(SqlFloat(db)));
    }
    static QVariant Value(const QString& sql)
    {
        // Returns the first column of the first row, or a null QVariant when the query yields no
        // row.
        Query q(HelperConnection());
        q.setSql(sql);
        q.open();
        return q.first() ? q.value(0) : QVariant();
    }
    static double Stock(int gyujto)
    {
        return FieldFloat(Value(QString("SELECT db FROM gyujto WHERE gyujto=%1;").arg(gyujto)));
    }
    static double Price(int gyujto)
    {
        return FieldFloat(Value(QString("SELECT ar FROM gyujto WHERE gyujto=%1;").arg(gyujto)));
    }

    static QStringList ShopHeader()
    {
        // Centred forms of the three shop settings from SetUp, as the printout header shows them.
        return {"              Morzsa Bisztró", "      1066 Budapest, Teréz körút 24.", "               06-1-555-0100"};
    }

    TestEnvironment m_env;
    QTemporaryDir m_work;
    QString m_previousDir;
    // Held in optionals so they are built in SetUp after the environment and clock are set, and
    // torn down in a chosen order.
    std::optional<TempDataFolder> m_folder;
    std::optional<UseHelperConnection> m_helpers;
};
