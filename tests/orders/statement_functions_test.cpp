// The statements the program's lists, pickers and printouts build, taken from the functions
// and models that build them rather than copied: each parses as the program's dialect (the
// translator refuses anything else) and runs on the demo data folder.
#include <gtest/gtest.h>

#include <QDate>
#include <QVariantMap>
#include <functional>

#include "couriers/courier_choice.h"
#include "customers/customer_history.h"
#include "customers/customer_list.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_ast.h"
#include "foundation/engine/sql_error.h"
#include "orders/item_lookup.h"
#include "orders/order_browser.h"
#include "orders/order_entry.h"
#include "orders/pending_orders.h"
#include "printing/customer_receipt.h"
#include "printing/kitchen_tickets.h"
#include "support/data_folder.h"

namespace {

// A statement source: a function that returns its statement, or a list model that is set up
// and opened as its window does it (opening runs the statement) and tells its statement.
struct StatementSource {
    // Also serves as the test's name suffix and as what PrintTo prints, so it must be unique and
    // usable as a gtest name.
    const char* name;
    // Builds and returns the statement text; a SqlError it throws is reported by ParsesAndRuns
    // together with the statement the error carries.
    std::function<QString()> statement;
    // True when building the text already ran it by opening a model, so ParsesAndRuns only parses
    // it and does not run it again with bound parameters.
    bool opened = false;
};

// Typed text with a quote and the LIKE wildcards, which must match themselves.
const QString kTyped = QStringLiteral("O'Br%_ő");

// Opens an order browser for May 2024 with the given item, typed search, courier filter and,
// unless `sort` is empty, sort field, then returns the statement that opening ran.
QString OpenedList(BrowserKind kind, const QString& item, const QString& typed, const QString& courier, const QString& sort)
{
    OrderBrowserModel m(kind);
    m.setPeriod(QDate(2024, 5, 1), QDate(2024, 5, 31));
    m.setItem(item, QString());
    m.setSearch(typed);
    m.setCourierFilter(courier);
    if (!sort.isEmpty())
        m.setSortField(sort);
    m.open();
    return m.sql();
}

// A function-local static, built on the first call, so the vector ValuesIn reads is built once;
// entries ending in true open a model inside their lambda.
const std::vector<StatementSource>& Sources()
{
    static const std::vector<StatementSource> sources = {
        {"OrderMax", [] { return OrderMaxSql(); }},
        {"OrderTotals", [] { return OrderTotalsSql(); }},
        {"CourierInitial", [] { return CourierInitialSql(); }},
        {"CourierSearch", [] { return CourierSearchSql(kTyped, QStringLiteral("futar_nev")); }},
        {"ItemPickerInitial", [] { return ItemPickerInitialSql(QStringLiteral("cikkszam_nev")); }},
        {"ItemPickerSearch", [] { return ItemPickerSql(kTyped, QStringLiteral("cikkszam")); }},
        {"ItemPickerNoSearch", [] { return ItemPickerSql(QString(), QStringLiteral("cikkszam_nev")); }},
        {"ItemExtras", [] { return ItemExtrasSql(QStringLiteral("201")); }},
        {"PreviousExtra", [] { return PreviousExtraSql(1, QStringLiteral("201")); }},
        {"CustomerHistory", [] { return CustomerHistorySql(); }},
        {"Receipt", [] { return ReceiptSql(); }},
        {"KitchenTicket", [] { return KitchenTicketSql(); }},
        {"OrderBrowserInitial", [] { return OrderBrowserModel::InitialSql(BrowserKind::Orders); }},
        {"ItemBrowserInitial", [] { return OrderBrowserModel::InitialSql(BrowserKind::SingleItem); }},
        {"CustomerListInitial", [] { return CustomerList::InitialSql(); }},
        {"PendingOrdersInitial", [] { return PendingOrders::InitialSql(); }},
        {"OrderBrowserList",
         [] { return OpenedList(BrowserKind::Orders, QString(), kTyped, QStringLiteral("F1"), QStringLiteral("futar_nev")); },
         true},
        {"ItemBrowserList",
         [] { return OpenedList(BrowserKind::SingleItem, QStringLiteral("201"), QString(), QString(), QString()); }, true},
        {"CustomerSearchList",
         [] {
             // A customer list searched with kTyped and ordered by "telefon", opened so its
             // statement runs before it is returned.
             CustomerList m;
             m.setSearch(kTyped);
             m.setOrder(QStringLiteral("telefon"));
             m.open();
             return m.sql();
         },
         true},
        {"PendingOrdersList",
         [] {
             // Pending orders with the filter on for 10 May 2024 and descending order, opened
             // before the statement is read.
             PendingOrders m;
             m.setFilter(true, QDate(2024, 5, 10));
             m.setDescending(true);
             m.open();
             return m.sql();
         },
         true},
    };
    return sources;
}

class StatementFunctionsTest : public ::testing::TestWithParam<StatementSource> {
protected:
    // Declared before m_helpers, so the demo folder is created before the helper connection and
    // destroyed after it.
    TempDataFolder m_folder{Demo(), QString::fromLatin1(kConnectionName)};
    UseHelperConnection m_helpers{QString::fromLatin1(kConnectionName)};

    static NewFolderOptions Demo()
    {
        NewFolderOptions options;
        options.demoData = true;
        return options;
    }
};

TEST_P(StatementFunctionsTest, ParsesAndRuns)
{
    const StatementSource& s = GetParam();
    QString text;
    try {
        text = s.statement();
    } catch (const SqlError& e) {
        FAIL() << e.message().toStdString() << "\n" << e.statement().toStdString();
    }
    try {
        // A statement that parses only as the Other kind fails just as one that does not parse.
        EXPECT_NE(sql::Parse(text)->kind, sql::Statement::Other) << text.toStdString();
    } catch (const sql::ParseError& e) {
        FAIL() << e.message.toStdString() << "\n" << text.toStdString();
    }
    // An opened source has already run against the data when its model opened.
    if (s.opened)
        return;
    // Values for every parameter name the function-built statements may use; all five are bound to
    // each of them.
    const QVariantMap params = {{QStringLiteral("pugyfel"), 1},
                                {QStringLiteral("prendeles"), 1},
                                {QStringLiteral("pnyomtato"), 1},
                                {QStringLiteral("pdatum"), QDate(2024, 5, 10)},
                                {QStringLiteral("keres"), QStringLiteral("%KOV%")}};
    Query q;
    q.setSql(text);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    try {
        q.open();
    } catch (const SqlError& e) {
        FAIL() << e.message().toStdString() << "\n" << text.toStdString();
    }
}

// Lets gtest print a parameter by its name in failure messages; found by argument lookup because
// it shares StatementSource's namespace.
void PrintTo(const StatementSource& s, std::ostream* os)
{
    *os << s.name;
}

// Each case is named after its source, e.g. Program/StatementFunctionsTest.ParsesAndRuns/OrderMax.
INSTANTIATE_TEST_SUITE_P(Program, StatementFunctionsTest, ::testing::ValuesIn(Sources()),
                         [](const ::testing::TestParamInfo<StatementSource>& info) { return std::string(info.param.name); });

}  // namespace
