#pragma once
#include "foundation/ui/window_base.h"

// The about box "Névjegy": the picture, the product name and version, and "OK".
class Tfrm_Nevjegy : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_Nevjegy(QWidget* parent = nullptr);
};
