/*
 * Answers each right from the matching flag in Beall, with Right::None always allowed.
 */
#include "admin/rights.h"

#include "foundation/core/settings.h"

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
    // Reached only for a value outside the enum, which is refused.
    return false;
}

QString RightRefusal(Right right)
{
    return HasRight(right) ? QString() : QString::fromUtf8(kNoRightText);
}

void GrantAllRights()
{
    // Sets every right and also clears the logged-in name.
    Beall.sa = Beall.nyomtathat = Beall.torzsadat = Beall.forgvisszanez = true;
    Beall.BelepettNev.clear();
}
