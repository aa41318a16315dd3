#include "orders/hold_release_window.h"

#include <QString>

#include "foundation/ui/delete_password.h"
#include "foundation/ui/messages.h"
#include "orders/order_lifecycle.h"
#include "orders/order_lock.h"

bool OfferHoldRelease(int rendeles, const QString& refusal, QWidget* parent)
{
    // A form left open on a desk that still runs keeps renewing its hold: only a release
    // frees the order before that desk closes it.
    if (!AskYesNo(refusal + QStringLiteral("\r\n\r\n") + OrderText::AskReleaseHold, OrderText::Confirm, parent))
        return false;
    if (!AskDeletePassword(parent))
        return false;
    ReleaseOrderHold(rendeles);
    return true;
}
