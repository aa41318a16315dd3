#pragma once
#include "stock/code_list_window.h"

// "Mértékegységek": the units of measure.
const CodeListNames& MertNames();

class Tfrm_TorzsMe : public CodeListWindow {
    Q_OBJECT
public:
    Tfrm_TorzsMe(int position, bool selecting, QWidget* parent = nullptr)
        : CodeListWindow(MertNames(), position, selecting, parent)
    {
    }
};

// The chosen unit's id in selection mode; -1 when closed without a choice.
int ChooseMert(int position, QWidget* parent = nullptr);
void BrowseMertek(QWidget* parent = nullptr);
