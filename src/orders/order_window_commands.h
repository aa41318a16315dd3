#pragma once
#include <functional>

class QWidget;

// The order commands of the main window. Each takes the current order of the pending-order
// list (-1 when the list is empty) or, for a new order, the current customer (-1 when the
// customer list is empty), asks what it has to ask and tells the main window what to do
// with its lists afterwards. Failing statements are shown with the engine's message.

struct OrderCommandResult {
    bool reloadOrders = false;  // close and reopen the pending-order list
    int currentOrder = -1;  // then make this order current when the list shows it
    bool clearCustomerSearch = false;  // clear the customer search box (resets the list)
};

// The commands open the order form through Services().openOrderForm: (customer, -1) for a
// new order, (-1, order) to change one.

// "Új rendelés" (aRendeles).
OrderCommandResult NewOrderCommand(int ugyfel, QWidget* parent);
// "Módosít" (aRendelSzerkeszt, a double click on the pending-order grid).
OrderCommandResult EditOrderCommand(int rendeles, QWidget* parent);
// "Futárnak kiad" (aKiadFutar). While it runs a second call does nothing.
OrderCommandResult HandOverCommand(int rendeles, QWidget* parent);
bool HandOverRunning();
// "Futár javít" (aFutJav).
OrderCommandResult ChangeCourierCommand(int rendeles, QWidget* parent);
// "Töröl" (aRendelTorol).
OrderCommandResult CancelOrderCommand(int rendeles, QWidget* parent);
// "Újra nyom" (aUjraNyom): the receipt again on printer profile 1.
void ReprintCommand(int rendeles, QWidget* parent);

// "Rendelések böngésző" (aRendelBong): the period (a month ago - today), then the order
// browser. The caller checks the right to print lists first.
void OrderBrowserCommand(QWidget* parent);
// "Rendelések böngésző (1 étel)" (aRendelBong1Etel): the period, the item picker, then the
// single-item browser. The caller checks the right to print lists first.
void SingleItemBrowserCommand(QWidget* parent);

class CommandRegistry;

// Registers the order commands above with the main window: each runs on the current
// customer or pending order, and the pending list then shows its result.
void RegisterOrderCommands(CommandRegistry& registry);
