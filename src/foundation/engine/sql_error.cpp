/*
 * Builds SqlError from an engine message and result code, keeping only the primary code, and shows
 * the fixed busy text in place of the message whenever that code is SQLITE_BUSY or SQLITE_LOCKED.
 */
#include "foundation/engine/sql_error.h"

#include <sqlite3.h>

namespace {

bool IsBusy(int code)
{
    code &= 0xff;  // extended codes (SQLITE_BUSY_SNAPSHOT, ...) keep the primary code below
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

QString Shown(const QString& message, int code)
{
    return IsBusy(code) ? QString::fromUtf8(kDatabaseBusyText) : message;
}

}  // namespace

SqlError::SqlError(const QString& message, const QString& statement, int code)
    : std::runtime_error(Shown(message, code).toStdString()),
      m_message(message),
      m_statement(statement),
      m_code(code & 0xff)
{
}

QString SqlError::message() const
{
    return Shown(m_message, m_code);
}

bool SqlError::busy() const
{
    return IsBusy(m_code);
}
