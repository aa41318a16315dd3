#pragma once

class CommandRegistry;

// "Futárok" (aFutar), "Futár elszámoltatás" (aFutarSzamol), "Futár forgalom böngésző"
// (aFutarForgBong) and the three courier reports (aNyomFutarSzerint, aNyomFutarSzerintOssz,
// aNyomRendelFutar).
void RegisterCourierCommands(CommandRegistry& registry);
