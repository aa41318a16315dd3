#pragma once

class CommandRegistry;

// "Nyomtatók beállítása" (aNyomtato): the printer profile editor.
void RegisterPrintingCommands(CommandRegistry& registry);
