#pragma once
#include <QDate>
#include <QDateTime>
#include <QTime>

// Today and now for the whole program; tests set a fixed moment.
namespace Clock {
QDateTime Now();
QDate Today();
QTime Time();
void Set(const QDateTime& fixed);  // tests
void Reset();  // back to the system clock
}  // namespace Clock
