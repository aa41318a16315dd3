/*
 * Gives the category list's titles and editor names to the shared code-list window, which returns
 * a chosen id in selection mode or just browses.
 */
#include "stock/tfrm_torzskategoria.h"

const CodeListNames& KategoriaNames()
{
    static const CodeListNames
        names{kKategoria,  "frm_TorzsKategoria", "Kategóriák", "kategória", "frm_TorzsKategoria_Szerkeszt",
              "Kategória", "kategória",          true};
    return names;
}

int ChooseKategoria(int position, QWidget* parent)
{
    return RunCodeList(KategoriaNames(), position, true, parent);
}

void BrowseKategoriak(QWidget* parent)
{
    RunCodeList(KategoriaNames(), -1, false, parent);
}
