// A number typed into the customer search finds the customer whatever the formatting of
// the stored and the typed number, and the prefix +36 / 0036 / 06; the keys it is found by
// follow every write of the phone field.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "customers/customer_list.h"
#include "foundation/core/helpers.h"
#include "foundation/core/schema.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "support/data_folder.h"

namespace {

class CustomerPhoneSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const struct {
            const char* name;
            const char* phone;  // nullptr: NULL
        } customers[] = {
            {"Anna", "+36 (30) 123-4567"},       {"Béla", "06-1/234-5678"},           {"Cili", "06 20 555 1212, 1/765-4321"},
            {"Dénes", "+43 1 987 6543"},         {"Elemér", "30 1234 568"},           {"Feri", nullptr},
            {"Gizi", "0036 70 111 2233 (este)"}, {"Hanna", "mobil: 06-30-999-88-77"},
        };
        for (const auto& c : customers)
            insert(QString::fromUtf8(c.name), c.phone ? QVariant(QString::fromUtf8(c.phone)) : QVariant());
    }

    int insert(const QString& name, const QVariant& phone)
    {
        Query q;
        q.setSql(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,telefon,torolve) VALUES (:nev,:tel,'N');"));
        q.bind(QStringLiteral("nev"), name);
        q.bind(QStringLiteral("tel"), phone);
        q.exec();
        return int(q.lastInsertId());
    }

    // Names the search finds, in name order.
    QString found(const QString& typed)
    {
        CustomerList list;
        list.setSearch(typed);
        list.open();
        QStringList names;
        for (int row = 0; row < list.rowCount(); ++row)
            names << FieldText(list.field(row, QStringLiteral("ugyfel_nev")));
        return names.join(QLatin1Char(','));
    }

    void expectFound(const std::vector<std::pair<const char*, const char*>>& cases)
    {
        for (const auto& [typed, names] : cases)
            EXPECT_EQ(found(QString::fromUtf8(typed)).toStdString(), names) << "typed: " << typed;
    }

    void execRaw(const QString& statement)
    {
        QSqlQuery q(EngineConnection());
        ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }

    TempDataFolder m_folder{{}, QString::fromLatin1(kConnectionName)};
};

TEST_F(CustomerPhoneSearchTest, TypedAndStoredFormsMatchWhateverTheFormatting)
{
    expectFound({
        // One number written every way the operators and the exchanges write it.
        {"06 30 123 4567", "Anna"},
        {"+36301234567", "Anna"},
        {"0036-30-123-45-67", "Anna"},
        {"(30) 123 4567", "Anna"},
        {"06/30/1234567", "Anna"},
        {"06 1 234 5678", "Béla"},
        {"+36 1 234-5678", "Béla"},
        // Six digits or more are found anywhere inside a number.
        {"234 5678", "Béla"},
        {"123-4567", "Anna,Béla"},
        {"1 2 3 4 5 6", "Anna,Béla,Elemér"},
        // The second number of a field, and a number after a word or before a remark.
        {"06-20-555-1212", "Cili"},
        {"+36 1 765 4321", "Cili"},
        {"06 70 111 22 33", "Gizi"},
        {"+36 30 999 8877", "Hanna"},
        // Another country keeps its code, written with "+" or "00".
        {"0043 1 987 6543", "Dénes"},
        {"+43 1 987 6543", "Dénes"},
        // With the prefix and fewer than six digits after it: numbers that begin so.
        {"06 30 12", "Anna,Elemér"},
        {"+36 30 99", "Hanna"},
    });
}

TEST_F(CustomerPhoneSearchTest, WhatMustNotMatch)
{
    expectFound({
        {"06 30 123 4569", ""},  // one digit off
        {"+36 20 123 4567", ""},  // another area
        {"06 20 765 4321", ""},  // the digits of Cili's second number under another area
        {"+44 1 987 6543", ""},  // another country
        {"0043 30 123 4567", ""},  // Anna's number under a foreign code
        {"12345", ""},  // five digits are searched as text only
        {"06 98 76", ""},  // "9876" is inside Dénes's number but begins none
        {"Anna 1234567", ""},  // text with a number is no phone number
        {"1234567+", ""},  // a "+" only in front
        // A prefix inside the typed text is no prefix: "30 06 ..." is the digits 3006...
        {"30 06 123 4567", ""},
    });
}

TEST_F(CustomerPhoneSearchTest, OnlyAddsToTheSearchOfTheFiveFields)
{
    // The phone column's own text still matches as typed, digits or not.
    expectFound({
        {"elemér", "Elemér"},
        {"(30)", "Anna"},
        {"06-1/", "Béla"},
        {"06 20 555", "Cili"},
        {"este", "Gizi"},
    });
    // A customer found by name and by phone is listed once.
    const int id = insert(QStringLiteral("Kovács 301234567"), QStringLiteral("06 30 123 4567"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(found(QStringLiteral("301234567")), QStringLiteral("Anna,Kovács 301234567"));
}

TEST_F(CustomerPhoneSearchTest, KeysFollowEveryWriteOfThePhone)
{
    Query q;
    q.setSql(QStringLiteral("UPDATE ugyfel SET telefon = :tel WHERE ugyfel_nev = 'Anna';"));
    q.bind(QStringLiteral("tel"), QStringLiteral("06 70 999 1111"));
    q.exec();
    expectFound({{"06 30 123 4567", ""}, {"+36 70 999 1111", "Anna"}});

    // A change of another column leaves the keys alone; a deleted flag hides the customer.
    q.setSql(QStringLiteral("UPDATE ugyfel SET torolve = 'I' WHERE ugyfel_nev = 'Béla';"));
    q.exec();
    expectFound({{"06 1 234 5678", ""}});

    q.setSql(QStringLiteral("UPDATE ugyfel SET telefon = NULL WHERE ugyfel_nev = 'Anna';"));
    q.exec();
    expectFound({{"+36 70 999 1111", ""}});

    // A row removed for good takes its keys with it.
    execRaw(QStringLiteral("DELETE FROM ugyfel WHERE ugyfel_nev = 'Cili'"));
    QSqlQuery orphans(EngineConnection());
    ASSERT_TRUE(orphans.exec(QStringLiteral("SELECT COUNT(*) FROM mz_ugyfel_telefon t LEFT JOIN ugyfel u "
                                            "ON u.ugyfel = t.ugyfel WHERE u.ugyfel IS NULL")) &&
                orphans.next());
    EXPECT_EQ(orphans.value(0).toInt(), 0);
    expectFound({{"06-20-555-1212", ""}});
}

TEST_F(CustomerPhoneSearchTest, AnOlderFolderGetsItsKeysAndASearchWithoutThemStillWorks)
{
    // A folder from before the keys, as an older program left it.
    for (const char* trigger : {"mz_ugyfel_telefon1_uj", "mz_ugyfel_telefon1_mod", "mz_ugyfel_telefon1_torol"})
        execRaw(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(trigger)));
    execRaw(QStringLiteral("DROP TABLE mz_ugyfel_telefon"));
    const QSqlDatabase db = EngineConnection();
    EXPECT_FALSE(PhoneKeysReady(db));
    // Searched by the text alone, without an error.
    expectFound({{"06 30 123 4567", ""}, {"06-1/234", "Béla"}});

    // Opening it makes the keys from the customers already there.
    ASSERT_TRUE(EnsurePhoneKeys(db));
    EXPECT_TRUE(PhoneKeysReady(db));
    expectFound({{"06 30 123 4567", "Anna"}, {"06 70 111 22 33", "Gizi"}});
    insert(QStringLiteral("Ilona"), QStringLiteral("06-30-222-3344"));
    expectFound({{"+36 30 222 33 44", "Ilona"}});
}

}  // namespace
