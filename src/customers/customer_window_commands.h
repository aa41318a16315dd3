#pragma once

class CommandRegistry;

// The customer commands of the main window: "Új ügyfél" (aUj), "Módosítás" (aSzerkeszt),
// "Ügyfél törlés" (aTorol), "Történet" (aKorabbi) and "Térkép" (aTerkep1), each on the
// current customer of the main window's list.
void RegisterCustomerCommands(CommandRegistry& registry);
