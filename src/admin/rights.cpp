#include "admin/rights.h"

#include "foundation/core/settings.h"
#include "foundation/ui/messages.h"

bool HasRight(Right right)
{
    switch (right) {
    case Right::None:
        return true;
    case Right::Sa:
        return Beall.sa;
    case Right::Nyomtathat:
        return Beall.nyomtathat;
    case Right::Torzsadat:
        return Beall.torzsadat;
    case Right::Forgvisszanez:
        return Beall.forgvisszanez;
    }
    return false;
}

bool CheckRight(Right right, QWidget* owner)
{
    if (HasRight(right))
        return true;
    ShowError(QString::fromUtf8(kNoRightText), owner);
    return false;
}

void GrantAllRights()
{
    Beall.sa = Beall.nyomtathat = Beall.torzsadat = Beall.forgvisszanez = true;
    Beall.BelepettNev.clear();
}
