/*
 * Builds, before each report test, a fresh temporary data folder holding the restaurant week
 * described below, with a fixed clock, the owner's details and a 42-character first printer
 * profile. SetUp runs in a fixed order: it sets the clock, creates the folder and opens the helper
 * connection on that folder before inserting any row, because Order, Line and the other inserts
 * all write through ExecSql. Order and Line turn C strings into SQL literals, so a test's figures
 * change only by editing their calls. TearDown releases the helper connection before the folder it
 * was opened on.
 */
#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <optional>

#include "data_folder.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/services.h"
#include "foundation/core/settings.h"
#include "test_environment.h"

// A week of a small restaurant whose figures are known by hand. The clock stands at
// 2024-03-20 12:00; printer profile 1 is 42 characters wide for the list blocks.
//
// Items now: 101 Gulyásleves (Leves), 201 Margherita (Pizza), 501 Kóla (Ital), 301 renamed
// to "Rántott csirke" (Főétel) after it was ordered as "Rántott hús"; 777 "Régi saláta"
// (Saláta) is gone from the price list. Customers 1 and 3 are both "Kiss Anna" at two
// addresses, 2 is "Nagy Béla". Orders (taken / dispatched, courier, lines, total):
//   1  c1  03-14 Thu 23:50 / 03-15 00:10  F01  101 2x1500, 201 1x2000        5000
//   2  c2  03-15 Fri 12:00 / 03-15 12:30  F02  301 1x3000, 501 2x500         4000
//   3  c3  03-15 Fri 18:00 / 03-15 18:20  F01  201 3x2000, cancelled         6000
//   4  c1  03-16 Sat 19:00 / 03-16 19:30  X99  777 1x800, 101 1x1500         2300  (X99 names no courier)
//   5  c3  03-16 Sat 20:00 / not dispatched     501 1x500                     500
//   6  c2  03-14 Thu 11:00 / 03-14 11:30  F02  501 2x600                     1200
//   7  c2  03-15 Fri 13:00 / 03-15 13:20  F02  101 NULLx1500                 NULL
//   8  c3  03-16 Sat 10:00 / 03-16 10:30  F01  501 1x500                      500
// Cash book: 03-15 +10000 -2000 and -1000; 03-16 +1000 -5000.
class ReportFixture : public ::testing::Test {
public:
    // These are the three days the fixture's orders fall on, so tests can ask for a single day or
    // for the span from kThu to kSat.
    static inline const QDate kThu{2024, 3, 14};
    static inline const QDate kFri{2024, 3, 15};
    static inline const QDate kSat{2024, 3, 16};

protected:
    void SetUp() override
    {
        m_env.setClock(QDateTime(QDate(2024, 3, 20), QTime(12, 0)));
        m_folder.emplace();
        m_helpers.emplace(m_folder->connection());
        Beall.TulajNev = QStringLiteral("Morzsa Bisztró");
        Beall.TulajCim = QStringLiteral("1066 Budapest, Teréz körút 24.");
        Beall.TulajTelefon = QStringLiteral("06-1-555-0100");
        // Only this width is replaced, and the 42 sets where the list blocks wrap and pad.
        m_services->profileOneWidth = [] { return 42; };

        ExecSql("INSERT INTO futar (futar,futar_nev,torolve,ofutar) VALUES ('F01','Fürge Feri','N','I');");
        ExecSql("INSERT INTO futar (futar,futar_nev,torolve,ofutar) VALUES ('F02','Gyors Gizi','N','I');");
        // Each tuple follows the column order of the INSERT below: id, name, street, house number,
        // floor/door, deleted flag.
        const char* customers[] = {
            "(1,'Kiss Anna','Fő utca','1.','2/3','N')",
            "(2,'Nagy Béla','Kossuth','5.','','N')",
            "(3,'Kiss Anna','Petőfi','9.','1/1','N')",
        };
        for (const char* c : customers)
            ExecSql(QStringLiteral("INSERT INTO ugyfel (ugyfel,ugyfel_nev,cim,hazszam,emeletajto,torolve) VALUES ") +
                    QString::fromUtf8(c) + ';');
        // Item 301 is stored under its new name while order 2's line keeps the old one. Item 777
        // is never inserted, so only order 4's line carries it.
        const char* items[] = {
            "('101','Gulyásleves','Leves',1500)",
            "('201','Margherita','Pizza',2000)",
            "('501','Kóla','Ital',500)",
            "('301','Rántott csirke','Főétel',3000)",
        };
        for (const char* i : items)
            ExecSql(QStringLiteral("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar) VALUES ") + QString::fromUtf8(i) +
                    ';');

        // Dates are written month/day/year. Order 1 is taken Thursday 23:50 and dispatched after
        // midnight, so it falls on different days depending on whether the taken time or the
        // dispatch time is used.
        Order(1, 1, "03/14/2024", "23:50", "03/15/2024", "00:10", "F01", "5000");
        Line(1, 1, "101", "Gulyásleves", "Leves", "1500", "2");
        Line(1, 2, "201", "Margherita", "Pizza", "2000", "1");
        Order(2, 2, "03/15/2024", "12:00", "03/15/2024", "12:30", "F02", "4000");
        Line(2, 1, "301", "Rántott hús", "Főétel", "3000", "1");
        Line(2, 2, "501", "Kóla", "Ital", "500", "2");
        // The extra ninth argument marks order 3 cancelled.
        Order(3, 3, "03/15/2024", "18:00", "03/15/2024", "18:20", "F01", "6000", "I");
        Line(3, 1, "201", "Margherita", "Pizza", "2000", "3");
        Order(4, 1, "03/16/2024", "19:00", "03/16/2024", "19:30", "X99", "2300");
        Line(4, 1, "777", "Régi saláta", "Saláta", "800", "1");
        Line(4, 2, "101", "Gulyásleves", "Leves", "1500", "1");
        // Null pointers become SQL NULL, which leaves order 5 with no dispatch date, time or
        // courier. Its last argument writes 'N' into the kiadva column.
        Order(5, 3, "03/16/2024", "20:00", nullptr, nullptr, nullptr, "500", "N", "N");
        Line(5, 1, "501", "Kóla", "Ital", "500", "1");
        Order(6, 2, "03/14/2024", "11:00", "03/14/2024", "11:30", "F02", "1200");
        // The line price of 600 differs from the item's 500, and 2 x 600 gives the 1200 total.
        Line(6, 1, "501", "Kóla", "Ital", "600", "2");
        // The text NULL goes in unquoted, so it stores SQL NULL for this total and for the
        // quantity on the line below.
        Order(7, 2, "03/15/2024", "13:00", "03/15/2024", "13:20", "F02", "NULL");
        Line(7, 1, "101", "Gulyásleves", "Leves", "1500", "NULL");
        Order(8, 3, "03/16/2024", "10:00", "03/16/2024", "10:30", "F01", "500");
        Line(8, 1, "501", "Kóla", "Ital", "500", "1");

        // Each row's zaro is the running balance: 10000 - 2000 = 8000, then 8000 - 1000 = 7000,
        // then 7000 + 1000 - 5000 = 3000.
        ExecSql(
            "INSERT INTO kassza (datum,kasszatip,bevetel,kiadas,zaro,szoveg) VALUES "
            "('03/15/2024',1,10000,2000,8000,'nap');");
        ExecSql(
            "INSERT INTO kassza (datum,kasszatip,bevetel,kiadas,zaro,szoveg) VALUES "
            "('03/15/2024',2,0,1000,7000,'gáz');");
        ExecSql(
            "INSERT INTO kassza (datum,kasszatip,bevetel,kiadas,zaro,szoveg) VALUES "
            "('03/16/2024',2,1000,5000,3000,'áru');");
    }
    void TearDown() override
    {
        // The helper connection was opened on the folder's connection, so it must be released
        // first.
        m_helpers.reset();
        m_folder.reset();
    }

    // Placeholders follow QString::arg numbering. id fills %1 twice (rendeles and ssz), and futar,
    // flag, kiadva, idoKiadva, ar and storno fill %5 to %10 in that order. So flag lands in the
    // kiadva column, the kiadva argument lands in dat_kiadva, ar goes in unquoted, and futelszamol
    // is always 'N'.
    static void Order(int id, int customer, const char* datum, const char* ido, const char* kiadva, const char* idoKiadva,
                      const char* futar, const char* ar, const char* storno = "N", const char* flag = "I")
    {
        // A non-null value is wrapped in single quotes, and a null pointer becomes the SQL keyword
        // NULL.
        const auto text = [](const char* v) {
            return v ? QStringLiteral("'") + QString::fromUtf8(v) + QStringLiteral("'") : QStringLiteral("NULL");
        };
        ExecSql(QStringLiteral("INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,futar,kiadva,dat_kiadva,ido_kiadva,"
                               "ar,storno,futelszamol) VALUES (%1,%1,%2,%3,%4,%5,'%6',%7,%8,%9,'%10','N');")
                    .arg(id)
                    .arg(text(datum), text(ido))
                    .arg(customer)
                    .arg(text(futar), QString::fromLatin1(flag), text(kiadva), text(idoKiadva), QString::fromLatin1(ar),
                         QString::fromLatin1(storno)));
    }
    // Code, name and type are quoted, while price and db go in as written, so passing "NULL"
    // stores a null.
    static void Line(int order, int sor, const char* code, const char* name, const char* type, const char* price,
                     const char* db)
    {
        ExecSql(QStringLiteral("INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,ar,db) VALUES "
                               "(%1,%2,'%3','%4','%5',%6,%7);")
                    .arg(order)
                    .arg(sor)
                    .arg(QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(type),
                         QString::fromLatin1(price), QString::fromLatin1(db)));
    }

    TestEnvironment m_env;
    ScopedServices m_services;
    std::optional<TempDataFolder> m_folder;
    std::optional<UseHelperConnection> m_helpers;
};
