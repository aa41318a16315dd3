#pragma once
#include "admin/rights.h"

class QWidget;

// A missing right shows "Nincs jogosultság a művelethez." and gives false; the caller
// then does nothing else.
bool CheckRight(Right right, QWidget* owner = nullptr);
