/*
 * Gives the unit list's titles and editor names to the shared code-list window, run either to
 * choose a unit's id or to browse.
 */
#include "stock/tfrm_torzsme.h"

const CodeListNames& MertNames()
{
    static const CodeListNames
        names{kMert,          "frm_TorzsMe", "Mértékegységek", "mértékegység", "frm_TorzsMe_Szerkeszt", "Mértékegységek",
              "Mértékegység", false};
    return names;
}

int ChooseMert(int position, QWidget* parent)
{
    return RunCodeList(MertNames(), position, true, parent);
}

void BrowseMertek(QWidget* parent)
{
    RunCodeList(MertNames(), -1, false, parent);
}
