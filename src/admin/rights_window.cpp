/*
 * True when RightRefusal is empty; otherwise shows it as an error and gives false.
 */
#include "admin/rights_window.h"

#include "foundation/ui/messages.h"

bool CheckRight(Right right, QWidget* owner)
{
    const QString refusal = RightRefusal(right);
    if (refusal.isEmpty())
        return true;
    ShowError(refusal, owner);
    return false;
}
