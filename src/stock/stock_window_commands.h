#pragma once

class CommandRegistry;

// The main window's price-list, raw-material, stock-document and consumption commands.
void RegisterStockCommands(CommandRegistry& registry);
