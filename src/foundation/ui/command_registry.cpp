/*
 * Stores command handlers by action name; a repeated name replaces the earlier handler.
 */
#include "foundation/ui/command_registry.h"

void CommandRegistry::add(const QString& name, std::function<void()> handler)
{
    m_handlers.insert(name, std::move(handler));
}
