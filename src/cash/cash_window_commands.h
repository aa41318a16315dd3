#pragma once

class CommandRegistry;

// "Kassza" (aKassza): the period, then the cash book; "Kassza típusok" (aKasszaTip).
void RegisterCashCommands(CommandRegistry& registry);
