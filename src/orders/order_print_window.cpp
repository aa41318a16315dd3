/*
 * Prints a saved order: the customer receipt on profile 1, then once on each extra profile
 * switched on, then the kitchen tickets.
 */
#include "orders/order_print_window.h"

#include "foundation/core/settings.h"
#include "printing/customer_receipt_window.h"
#include "printing/kitchen_tickets_window.h"

void PrintOrder(int rendeles, QWidget* parent)
{
    PrintCustomerReceipt(rendeles, 1, parent);
    const bool more[] = {Beall.nw2, Beall.nw3, Beall.nw4};
    for (int i = 0; i < 3; ++i)
        if (more[i])
            PrintCustomerReceipt(rendeles, i + 2, parent);
    PrintKitchenTickets(rendeles, parent);
}
