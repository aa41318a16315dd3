#pragma once

class QWidget;

// Prints the receipt. "Grafikus" on: PrintGraphicReceipt with "NyomtatPld" copies, the
// profile is not used. Off: the text receipt on the profile, once per copy, each copy with
// its own preview.
void PrintCustomerReceipt(int rendeles, int profileNumber, QWidget* parent = nullptr);

// The graphical receipt: straight to profile 1's printer when it is installed, otherwise a
// preview on the default printer.
void PrintGraphicReceipt(int rendeles, int copies, QWidget* parent = nullptr);
