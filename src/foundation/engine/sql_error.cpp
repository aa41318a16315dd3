#include "foundation/engine/sql_error.h"

SqlError::SqlError(const QString& message, const QString& statement)
    : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement)
{
}
