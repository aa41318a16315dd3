#pragma once
#include <QString>
#include <stdexcept>

// What the operator reads when a write meets a database that another workstation is writing.
inline constexpr const char* kDatabaseBusyText = "Egy másik munkahely éppen ír az adatbázisba, próbálja újra.";

// A failing statement or table operation. Carries the engine's own message and, when the
// engine gave one, its result code.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString& message, const QString& statement = QString(), int code = 0);
    // What the error box shows: the engine's message, or for a busy database the request to
    // try again (the engine's "database is locked" tells the operator nothing).
    QString message() const;
    QString engineMessage() const { return m_message; }
    QString statement() const { return m_statement; }
    int code() const { return m_code; }  // the engine's primary result code; 0 when none
    bool busy() const;  // another connection holds the lock

private:
    QString m_message;
    QString m_statement;
    int m_code = 0;
};
