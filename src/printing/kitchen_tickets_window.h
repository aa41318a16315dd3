#pragma once

class QWidget;

// Prints every ticket of the order: graphical TqrKonyhaBlokk straight to the profile's
// printer (the default printer when the profile has none or names one not installed), or
// the text ticket through the profile's text printer, by "Grafikus".
void PrintKitchenTickets(int rendeles, QWidget* parent = nullptr);
