#include <gtest/gtest.h>

#include "desk/main_window_commands.h"
#include "foundation/ui/command_registry.h"

namespace {

// Registering only keeps the desk; nothing runs here.
class NoDesk : public CommandDesk {
public:
    QWidget* owner() override { return nullptr; }
    int currentCustomerId() const override { return -1; }
    QVariant currentCustomerField(const QString&) const override { return {}; }
    int currentOrderId() const override { return -1; }
    void clearCustomerSearch() override {}
    void reopenCustomers() override {}
    void showCustomer(int) override {}
    void reloadOrders(int) override {}
};

// A handler under a name the table does not know would never run, and its command would
// stand disabled in the menus.
TEST(CommandTable, TheSubsystemsRegisterCommandsOfTheTableOnly)
{
    NoDesk desk;
    CommandRegistry registry(desk);
    RegisterSubsystemCommands(registry);
    const QStringList names = registry.names();
    EXPECT_GE(names.size(), 15);
    for (const QString& name : names)
        EXPECT_TRUE(FindMainCommand(name)) << name.toStdString();
}

}  // namespace
