#pragma once
#include <QKeySequence>
#include <QList>
#include <vector>

#include "admin/rights.h"

// Every command of the main window: its action name, caption, shortcut and the right it
// tests before anything else.
struct MainCommand {
    const char* name;  // objectName of the QAction
    const char* caption;  // UTF-8
    QList<QKeySequence> keys;
    Right right = Right::None;
};

const std::vector<MainCommand>& MainCommands();
const MainCommand* FindMainCommand(const QString& name);

class CommandRegistry;
// Every subsystem registers the handlers of its commands; a new subsystem adds its
// Register...Commands here, the main window stays as it is.
void RegisterSubsystemCommands(CommandRegistry& registry);

// The main menu, the tool bars and the context menus as lists of action names; "-" is a
// separator, ">Title" opens a submenu and "<" closes it.
struct MenuLayout {
    const char* title;  // UTF-8; empty for a bar
    std::vector<const char*> items;
};
const std::vector<MenuLayout>& MainMenuLayout();
const std::vector<const char*>& UpperToolBarLayout();
const std::vector<const char*>& SecondToolBarLayout();
const std::vector<const char*>& OrderToolBarLayout();
const std::vector<const char*>& CustomerContextLayout();
const std::vector<const char*>& OrderContextLayout();
