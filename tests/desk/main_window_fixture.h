#pragma once
#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <memory>

#include "desk/tfrm_main.h"
#include "foundation/core/schema.h"
#include "foundation/core/services.h"
#include "support/find_child.h"
#include "support/test_environment.h"

// Readable failures: QString printed as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// One customer row of a test folder.
struct CustomerSeed {
    const char* name;
    const char* cegnev = "";
    int kod = 0;
    const char* telefon = "";
    const char* cim = "";
    bool tiltott = false;
    int kedvezmeny = 0;
    bool torolve = false;
    const char* irsz = "";
    const char* varos = "";
    const char* kozterulet = "";
    const char* hazszam = "";
};

// One order row: serial, delivery date offset from today, flags.
struct OrderSeed {
    int ssz;
    int daysAhead = 0;
    const char* kiadva = "N";
    const char* storno = "N";
    const char* futelszamol = "N";
    const char* customer = nullptr;  // name of a seeded customer; the first one when null
    double ar = 1000;
};

// A settings folder of its own with one registered data folder (so the choice is not
// asked), today fixed at 15 March 2024, and the main window on top of it.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the data folder (before start()).
    void createFolder(const NewFolderOptions& options = {});
    // Runs statements on the data folder through a connection of its own (before start()).
    void exec(const QString& statement);
    void seedCustomers(const std::vector<CustomerSeed>& customers);
    void seedOrders(const std::vector<OrderSeed>& orders);
    void setIni(const QString& section, const QString& key, const QString& value);

    // Creates the main window (which runs the start-up).
    Tfrm_Main& start(const QStringList& arguments = {QStringLiteral("Morzsa")});
    // Shows it and makes it the active window, so that focus moves as the operator's do.
    void showActive();

    QStringList customerNames() const;
    QString currentCustomerName() const;
    QString currentOrderSerial() const;
    QStringList orderSerials() const;
    int customerId(const QString& name) const;  // while the window runs
    // Types the way a keyboard does, accented characters included.
    static void type(QWidget* widget, const QString& text);

    QString folder() const { return m_env.path(QStringLiteral("data")); }
    QString config() const { return m_env.configDir(); }

    static inline const QDate kToday{2024, 3, 15};
    TestEnvironment m_env{QDateTime(kToday, QTime(10, 0))};
    // The windows of the customer commands and the desktop's handler, replaced per test.
    ScopedServices m_services;
    std::unique_ptr<Tfrm_Main> m_window;
    bool m_created = false;
};
