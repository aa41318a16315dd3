#pragma once
#include <QString>
#include <stdexcept>

// A failing statement or table operation. Carries the engine's own message, which is
// what the error box shows.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString& message, const QString& statement = QString());
    QString message() const { return m_message; }
    QString statement() const { return m_statement; }

private:
    QString m_message;
    QString m_statement;
};
