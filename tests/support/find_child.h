#pragma once
#include <gtest/gtest.h>

#include <QObject>
#include <QString>

// The child widget or action of `parent` named `name`, found the way the window names it
// rather than through an accessor kept for tests. A missing one fails the test and gives a
// stand-in of the class that belongs to nothing (kept to the end of the run), so the test
// goes on to report what it checks instead of crashing.
template <class T>
T* Child(const QObject* parent, const QString& name)
{
    if (T* child = parent ? parent->findChild<T*>(name) : nullptr)
        return child;
    ADD_FAILURE() << "no " << T::staticMetaObject.className() << " named '" << name.toStdString() << "' in '"
                  << (parent ? parent->objectName().toStdString() : std::string("(nothing)")) << "'";
    return new T;
}
