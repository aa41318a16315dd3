/*
 * Registers the customer commands of the main window on a CommandRegistry. Each command reads the
 * current customer and the search text through the registry's CommandDesk, and reopens the list
 * there afterwards. Editing and the history view go to hooks in Services() when those are set,
 * else to this program's own customer form and history window. The commands that act on a customer
 * return at once when the list has no current customer (id below 0).
 */
#include "customers/customer_window_commands.h"

#include "customers/customer_records.h"
#include "customers/map_link.h"
#include "customers/tfrm_korabbi.h"
#include "customers/tfrm_ugyfel.h"
#include "foundation/core/helpers.h"
#include "foundation/core/services.h"
#include "foundation/engine/phone_keys.h"
#include "foundation/ui/command_registry.h"
#include "foundation/ui/delete_password.h"
#include "foundation/ui/messages.h"

namespace {

int EditInForm(int ugyfel, QWidget* parent, const QString& phone = QString())
{
    // The editCustomer hook gets no phone, so a number from the search box reaches only the
    // built-in form.
    return Services().editCustomer ? Services().editCustomer(ugyfel, parent) : EditCustomer(ugyfel, parent, phone);
}

// A new customer for the number in the search box (a caller nobody knows yet): the form
// opens with it as the phone.
QString PhoneOfSearch(const CommandDesk& desk)
{
    const QString typed = desk.customerSearchText().trimmed();
    // The search text counts as a phone only when ReadTyped finds digits in it. The trimmed text
    // as typed is then passed on, not the bare digits.
    return phone::ReadTyped(typed.toStdString()).digits.empty() ? QString() : typed;
}

// A saved customer: the search box is cleared (which resets the filter) and the list,
// read again, stands on the customer.
void ShowSaved(CommandDesk& desk, int ugyfel)
{
    // -1 is what the form returns on cancel or failure; the list is then left as it is.
    if (ugyfel == -1)
        return;
    desk.clearCustomerSearch();
    desk.reopenCustomers();
    desk.showCustomer(ugyfel);
}

void DeleteCurrent(CommandDesk& desk)
{
    const int id = desk.currentCustomerId();
    // Nothing to delete in an empty list.
    if (id < 0)
        return;
    // The delete password is asked before the confirmation; declining either one leaves the
    // customer untouched.
    if (!AskDeletePassword(desk.owner()))
        return;
    if (!AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), desk.owner()))
        return;
    // The row is only marked deleted, so it drops out of the reopened list.
    DeleteCustomer(id);
    desk.reopenCustomers();
    desk.clearCustomerSearch();
}

void ShowHistory(CommandDesk& desk)
{
    const int id = desk.currentCustomerId();
    if (id < 0)
        return;
    // The name is read from the list row, so the window title uses the name as the list shows it.
    const QString name = FieldText(desk.currentCustomerField(QStringLiteral("ugyfel_nev")));
    if (Services().showCustomerHistory)
        Services().showCustomerHistory(id, name, desk.owner());
    else
        ShowCustomerHistory(id, name, desk.owner());
}

void ShowMap(CommandDesk& desk)
{
    if (desk.currentCustomerId() < 0)
        return;
    // Each address part is read from the current list row, with NULL turned into text by
    // FieldText.
    const auto text = [&](const char* field) { return FieldText(desk.currentCustomerField(QString::fromLatin1(field))); };
    OpenUrl(CustomerMapUrl(text("irsz"), text("cimvaros"), text("cim"), text("kozterulet"), text("hazszam")));
}

}  // namespace

void RegisterCustomerCommands(CommandRegistry& registry)
{
    // The lambdas keep this pointer, so the desk must live as long as the registered commands can
    // run.
    CommandDesk* desk = &registry.desk();
    // Id -1 opens the form for a new customer.
    registry.add(QStringLiteral("aUj"), [desk] { ShowSaved(*desk, EditInForm(-1, desk->owner(), PhoneOfSearch(*desk))); });
    registry.add(QStringLiteral("aSzerkeszt"),
                 [desk] { ShowSaved(*desk, EditInForm(desk->currentCustomerId(), desk->owner())); });
    registry.add(QStringLiteral("aTorol"), [desk] { DeleteCurrent(*desk); });
    registry.add(QStringLiteral("aKorabbi"), [desk] { ShowHistory(*desk); });
    registry.add(QStringLiteral("aTerkep1"), [desk] { ShowMap(*desk); });
}
