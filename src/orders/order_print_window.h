#pragma once

class QWidget;

// The printouts of a saved order: the receipt on profile 1, one more on each of profiles 2
// to 4 that "nw2".."nw4" switch on, then the kitchen tickets.
void PrintOrder(int rendeles, QWidget* parent = nullptr);
