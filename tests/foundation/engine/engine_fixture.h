/*
 * Shared fixtures for the engine tests. EngineTest gives every test its own temporary folder and a
 * connection opened under a process-unique name. It runs SQL through Query with named parameters
 * bound, and it closes the connection after releasing its own handle. Cell and RowsText turn a
 * result into the compact text the expectations are written in, so one string comparison checks a
 * whole result. OrderDataTest builds on EngineTest's SetUp and creates tables and seed rows in one
 * transaction before each test body runs.
 */
#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <QTime>
#include <QVariantMap>

#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

// One value as the tests write expectations: NULL, ISO dates, hh:mm:ss, true/false.
inline QString Cell(const QVariant& v)
{
    // An invalid QVariant prints as NULL. It is checked before the switch because an invalid value
    // has no type to switch on.
    if (!v.isValid())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDate:
        // ISO format gives yyyy-MM-dd, so a date stored from '02/03/2024' reads back as
        // 2024-02-03.
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        // Seconds are always printed, so an order time written as '19:00' reads back as 19:00:00.
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        // Lower-case true/false, whatever word the statement used, such as True in an INSERT.
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
        // Up to 15 significant digits with no trailing zeros: 1250.5 prints as 1250.5 and 3500.0
        // as 3500, so whole sums compare like integers.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// Rows as "a,b;c,d".
inline QString RowsText(const Query& q)
{
    // No rows give an empty string. A cell that itself holds ',' or ';' is not escaped and would
    // read as a split.
    QStringList rows;
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < q.columnCount(); ++c)
            cells << Cell(q.value(r, c));
        rows << cells.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char(';'));
}

// A fresh data folder with an open connection of its own name.
class EngineTest : public ::testing::Test {
protected:
    // If the temporary folder could not be made, the ASSERT ends SetUp early. OrderDataTest checks
    // for that before it uses the connection.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Connection names must differ for every test in the process. The counter is shared by all
        // EngineTest instances and numbers them engine-test-1, engine-test-2 and so on.
        static int counter = 0;
        m_name = QStringLiteral("engine-test-%1").arg(++counter);
        m_db = OpenEngine(m_dir.path(), m_name, true);
    }

    void TearDown() override
    {
        // The fixture drops its handle before CloseEngine, so this object holds no copy of the
        // connection while it is closed.
        m_db = QSqlDatabase();
        CloseEngine(m_name);
    }

    // Runs a statement for its effect. Each map entry is bound by its key as a named parameter,
    // e.g. {"a", 2} for :a. Failures reach the callers as SqlError, which the tests catch.
    void Exec(const QString& sql, const QVariantMap& params = {})
    {
        Query q(m_db);
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
    }

    // Binds like Exec, but open() keeps the result set so RowsText can render it into the text the
    // expectations compare.
    QString Rows(const QString& sql, const QVariantMap& params = {})
    {
        Query q(m_db);
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        return RowsText(q);
    }

    // QTemporaryDir removes the folder and the engine's files in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_name;
    // The open connection; TearDown resets it before closing.
    QSqlDatabase m_db;
};

// Tables in the old engine's words with a small set of rows that the dialect cases read.
class OrderDataTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure in the base SetUp leaves no usable connection, so nothing more is
        // attempted.
        if (HasFatalFailure())
            return;
        Transaction tr(m_db);  // one commit: every commit waits for the disk
        // AUTOINC keys follow insertion order, and the cases rely on it: customers come out as 1
        // to 6 and orders as 1 to 5, in the order listed. That is why WHERE ugyfel=1 or rendeles
        // <= 2 picks the first rows inserted.
        for (const char* s : {
                 "CREATE TABLE hetnapok (nap INT,nap_nev CHAR(25),PRIMARY KEY(nap));",
                 "CREATE TABLE ugyfel(\n ugyfel AUTOINC,\n ugyfel_nev CHAR(50),\n cimvaros CHAR(50),\n cim CHAR(50),\n"
                 " kozterulet CHAR(25),\n hazszam CHAR(25),\n emeletajto CHAR(25),\n csengonev CHAR(50),\n"
                 " telefon CHAR(50),\n tiltott BOOLEAN,\n ugyfelkod INT,\n torolve CHAR(1),\n mszam INT,\n"
                 " mertek FLOAT,\n urendel DATE,\n megjegyzes CHAR(255),\n cegnev CHAR(35),\n irsz CHAR(5),\n"
                 " kerulet CHAR(5),\n kedvezmeny INT,\nPRIMARY KEY (ugyfel));",
                 "CREATE INDEX ixugyfel ON ugyfel (ugyfel_nev);",
                 "CREATE TABLE futar(futar CHAR(10), futar_nev CHAR(25), torolve CHAR(1), ofutar CHAR(1), PRIMARY KEY "
                 "(futar));",
                 "CREATE TABLE rendeles(rendeles AUTOINC, ssz INT, datum DATE, ido TIME, ugyfel INT, futar CHAR(10),"
                 " kiadva CHAR(1), dat_kiadva DATE, ido_kiadva TIME, dat_kiadni DATE, ido_kiadni TIME, ar FLOAT,"
                 " storno CHAR(1), megjegyzes CHAR(40), kuldve CHAR(1), futarszamol INT, hetnapja INT,"
                 " futelszamol CHAR(1), PRIMARY KEY (rendeles));",
                 "CREATE INDEX ixrendelesdesc ON rendeles (rendeles DESC);",
                 "CREATE TABLE rendeles_sor(rendeles INT, sor INT, cikkszam CHAR(10), cikkszam_nev CHAR(30), tipus CHAR(10),"
                 " extra CHAR(50), ar INT, db INT, megjegyzes CHAR(40), PRIMARY KEY (rendeles,sor));",
                 "CREATE TABLE cikkszam(cikkszam CHAR(10), cikkszam_nev CHAR(30), tipus CHAR(10), ar INT, nyomtato INT,"
                 " gongyoleg CHAR(10), vankedv CHAR(1), aktiv CHAR(1), cikkazon INT, PRIMARY KEY (cikkszam));",
                 "CREATE INDEX idx_tipus ON cikkszam (tipus,cikkszam_nev);",
                 "CREATE TABLE mozgas(mozgas INT, datum DATE, ugyfel CHAR(50), konyvelve CHAR(1), storno CHAR(1),"
                 " prntip CHAR(1), mozgaz INT, ar FLOAT, PRIMARY KEY (mozgas));",
                 "CREATE TABLE mozgas_sorok(mozgas INT, sor INT, gyujto INT, db FLOAT, ar FLOAT, PRIMARY KEY (mozgas,sor));",
                 "CREATE TABLE osszegzo (osszegzo AUTOINC, blokk CHAR(10), tipus CHAR(20), crendel FLOAT, ossz FLOAT,\n"
                 " PRIMARY KEY (osszegzo));",
                 "CREATE TABLE beallit (beallit AUTOINC, vanbelep CHAR(1), toroljelszo CHAR(10), PRIMARY KEY(beallit));",
                 "CREATE TABLE jegyzet(id AUTOINC, szoveg CHAR(20), PRIMARY KEY (id));",

                 "INSERT INTO hetnapok (nap,nap_nev) VALUES (1,'Hétfő');",
                 "INSERT INTO hetnapok (nap,nap_nev) VALUES (2,'Kedd');",
                 "INSERT INTO beallit (vanbelep,toroljelszo)\nVALUES ('I','rozmar7');",
                 "INSERT INTO ugyfel (ugyfel_nev,cim,telefon,tiltott,ugyfelkod,torolve,mszam,mertek) "
                 "VALUES ('Kovács János','cukor','06-30-123',False,12,'N',NULL,NULL);",
                 "INSERT INTO ugyfel (ugyfel_nev,cim,telefon,tiltott,ugyfelkod,torolve,mszam,mertek,urendel) "
                 "VALUES ('árvíztűrő tükörfúrógép','csiga','06-1-555',True,312,'N',3,1000,'12/24/2023');",
                 "INSERT INTO ugyfel (ugyfel_nev,cim,torolve,cegnev) VALUES ('Nagy Éva','dob','N','Kovász Kft.');",
                 "INSERT INTO ugyfel (ugyfel_nev,cim,ugyfelkod,torolve) VALUES ('Ágnes Kiss','Ágnes',45,'I');",
                 "INSERT INTO ugyfel (ugyfel_nev,cim,ugyfelkod,torolve) VALUES ('Béla','Béla',7,'N');",
                 "INSERT INTO ugyfel (ugyfel_nev,cim,ugyfelkod,torolve) VALUES ('alma','alma',1200,'N');",
                 "INSERT INTO futar (futar,futar_nev,torolve,ofutar) VALUES ('F1','Futár Egy','N','I');",
                 "INSERT INTO futar (futar,futar_nev,torolve,ofutar) VALUES ('F2','Béla futár','N','I');",
                 "INSERT INTO rendeles (ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,ar,storno,futelszamol) "
                 "VALUES (1,'01/01/2024','11:00',1,'F1','I','01/01/2024','11:40',1500,'N','N');",
                 "INSERT INTO rendeles (ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,ar,storno,futelszamol) "
                 "VALUES (2,'01/31/2024','12:30',2,'F1','I','01/31/2024','12:45',2000,'N','N');",
                 "INSERT INTO rendeles (ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,ar,storno,futelszamol) "
                 "VALUES (3,'02/01/2024','13:15',1,'F2','I','02/01/2024','13:30',700,'N','I');",
                 "INSERT INTO rendeles (ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ar,storno,futelszamol) "
                 "VALUES (4,'01/15/2024','18:00',3,'F9','I','01/15/2024',999,'N','N');",
                 "INSERT INTO rendeles (ssz,datum,ido,ugyfel,kiadva,ar,storno,futelszamol) "
                 "VALUES (5,'01/20/2024','19:00',2,'N',300,'N','N');",
                 "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db) VALUES "
                 "(1,1,'P1','Pizza','pizza',1000,1);",
                 "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db) VALUES "
                 "(1,2,'K1','Kóla','ital',250,2);",
                 "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,extra,ar,db) "
                 "VALUES (2,1,'P1','Pizza','pizza','extra sajt',1000,2);",
                 "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db) VALUES "
                 "(3,1,'K1','Kóla','ital',350,2);",
                 "INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db) VALUES "
                 "(4,1,'X9','Régi','pizza',999,1);",
                 "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv,cikkazon) "
                 "VALUES ('P1','Pizza','pizza',1000,1,'I','I',1);",
                 "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv,cikkazon) "
                 "VALUES ('K1','Kóla','ital',250,2,'I','I',2);",
                 "INSERT INTO mozgas (mozgas,datum,ugyfel,prntip,mozgaz) VALUES (1,'03/01/2024','Metro','B',1);",
                 "INSERT INTO mozgas (mozgas,datum,ugyfel,prntip,mozgaz) VALUES (2,'03/02/2024','Metro','B',2);",
                 "INSERT INTO mozgas (mozgas,datum,ugyfel,prntip,mozgaz) VALUES (3,'03/03/2024','Tesco','S',1);",
                 "INSERT INTO mozgas_sorok (mozgas,sor,gyujto,db,ar) VALUES (1,1,10,2,150.5);",
                 "INSERT INTO mozgas_sorok (mozgas,sor,gyujto,db,ar) VALUES (1,2,11,1,100);",
                 "INSERT INTO mozgas_sorok (mozgas,sor,gyujto,db,ar) VALUES (2,1,10,3,10);",
                 "INSERT INTO jegyzet (szoveg) VALUES ('12/24/2024');",
                 "INSERT INTO jegyzet (szoveg) VALUES ('12:30');",
             }) {
            // A failing statement is reported with its own text. FAIL returns from SetUp, so the
            // remaining statements and the commit are skipped.
            try {
                Exec(QString::fromUtf8(s));
            } catch (const SqlError& e) {
                FAIL() << e.message().toStdString() << "\n" << s;
            }
        }
        // Commits once, after every statement has run.
        tr.commit();
    }
};
