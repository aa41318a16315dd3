#pragma once
#include "stock/code_list_window.h"

// "Kategóriák": the raw materials' categories.
const CodeListNames& KategoriaNames();

class Tfrm_TorzsKategoria : public CodeListWindow {
    Q_OBJECT
public:
    Tfrm_TorzsKategoria(int position, bool selecting, QWidget* parent = nullptr)
        : CodeListWindow(KategoriaNames(), position, selecting, parent)
    {
    }
};

// The chosen category's id in selection mode; -1 when closed without a choice.
int ChooseKategoria(int position, QWidget* parent = nullptr);
void BrowseKategoriak(QWidget* parent = nullptr);
