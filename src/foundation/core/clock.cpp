/*
 * Serves now from the system clock, or the moment Set fixed until Reset; Today and Time take their
 * parts of Now.
 */
#include "foundation/core/clock.h"

#include <optional>

namespace {
std::optional<QDateTime> g_fixed;
}

namespace Clock {

QDateTime Now()
{
    return g_fixed ? *g_fixed : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

QTime Time()
{
    return Now().time();
}

void Set(const QDateTime& fixed)
{
    g_fixed = fixed;
}

void Reset()
{
    g_fixed.reset();
}

}  // namespace Clock
