#pragma once

class CommandRegistry;

// The administration commands: "Felhasználók" (aFelhasznalo), "Beállítások" (aBeallit), the
// backups, the purge, the SQL console and the price list import.
void RegisterAdminCommands(CommandRegistry& registry);
