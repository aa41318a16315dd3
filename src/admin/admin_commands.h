#pragma once

class CommandRegistry;

// "Felhasználók" (aFelhasznalo): the user list.
void RegisterAdminCommands(CommandRegistry& registry);
