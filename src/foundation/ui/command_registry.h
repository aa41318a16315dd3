#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

// What the main window's commands see of it: the current rows of its two lists and the
// ways to show a command's result there. The main window implements it; the commands a
// subsystem registers reach the main window only through it.
class CommandDesk {
public:
    virtual ~CommandDesk() = default;

    virtual QWidget* owner() = 0;  // the owner of the commands' dialogs
    virtual int currentCustomerId() const = 0;  // -1 with an empty list
    virtual QVariant currentCustomerField(const QString& field) const = 0;  // invalid without a row
    virtual int currentOrderId() const = 0;  // -1 with an empty list

    // Clears the customer search box, which resets the list's filter.
    virtual void clearCustomerSearch() = 0;
    // Reads the customer list again; its first row becomes current.
    virtual void reopenCustomers() = 0;
    // Makes the customer current when the list shows it.
    virtual void showCustomer(int ugyfel) = 0;
    // Reads the pending orders again under the window's filter and makes the order current
    // when the list shows it.
    virtual void reloadOrders(int currentOrder) = 0;
    // Shows the customer grid or, in its place, the current customer's fields, after
    // Beall.UgyfelLatszik.
    virtual void applyCustomerVisibility() {}
    // Lets go of the rows the two lists hold, before the connection is closed; the lists
    // are read again with reopenCustomers and reloadOrders once it is open again.
    virtual void closeLists() {}

    // The text of the customer search box.
    virtual QString customerSearchText() const { return QString(); }
    // Puts the text into the customer search box, as if the operator had typed it there.
    virtual void searchCustomers(const QString& text) {}
    // A line about the calls in the status bar; empty text clears it.
    virtual void showCallNotice(const QString& text) {}
};

// The handlers of the main window's commands by action name. The command table
// (desk/main_window_commands.cpp) declares each command's caption, keys and right; each subsystem
// registers the handlers of its own commands (Register...Commands), and the main window
// checks the right before it runs one.
class CommandRegistry {
public:
    explicit CommandRegistry(CommandDesk& desk) : m_desk(desk) {}

    CommandDesk& desk() const { return m_desk; }

    // A later handler of the same name replaces the earlier one.
    void add(const QString& name, std::function<void()> handler);
    bool contains(const QString& name) const { return m_handlers.contains(name); }
    QStringList names() const { return m_handlers.keys(); }
    // Empty when no subsystem handles the command.
    std::function<void()> handler(const QString& name) const { return m_handlers.value(name); }

private:
    CommandDesk& m_desk;
    QHash<QString, std::function<void()>> m_handlers;
};
