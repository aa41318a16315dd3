#pragma once
#include <QString>
#include <exception>
#include <utility>

#include "foundation/engine/sql_error.h"
#include "foundation/ui/messages.h"

class QWidget;

// Runs one step of a command; a failing statement (or any other error) stops the step and
// is shown with its message, and the window goes on running. True when the step ran through.
template <class Step>
bool Guarded(QWidget* owner, Step&& step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const SqlError& e) {
        ShowError(e.message(), owner);
        return false;
    } catch (const std::exception& e) {
        // Hashing fails this way (no crypto library); it must not leave a Qt slot.
        ShowError(QString::fromUtf8(e.what()), owner);
        return false;
    }
}
