#pragma once
#include <utility>

#include "foundation/engine/sql_error.h"
#include "foundation/ui/messages.h"

class QWidget;

// Runs one step of a command; a failing statement stops the step and is shown with the
// engine's message, and the window goes on running. True when the step ran through.
template <class Step>
bool Guarded(QWidget* owner, Step&& step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const SqlError& e) {
        ShowError(e.message(), owner);
        return false;
    }
}
