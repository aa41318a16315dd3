#pragma once
#include <QObject>

#include "calls/caller_id.h"

class CallLog;
class CommandDesk;
class CommandRegistry;
class QWidget;

// Where the calls reach the desk. A number that arrives while the operator is at the main
// window goes into the customer search at once; one that arrives while a form is open
// (the operator is typing there) does not take the keyboard: it waits in the "Hívások"
// list and the status bar says so.
class CallIntake : public QObject {
    Q_OBJECT
public:
    CallIntake(CommandDesk& desk, QObject* parent);

    CallLog* log() const { return m_log; }
    void receive(const IncomingCall& call);
    void receiveNumber(const QString& number);
    // The call of the list's row is taken: its number goes into the customer search.
    void take(int row);
    // Opens the "Hívások" list and takes the chosen call.
    void showCalls();
    // A call source's trouble, in the status bar.
    void showTrouble(const QString& text);

private:
    CommandDesk& m_desk;
    CallLog* m_log;

    void updateNotice();
};

// "Hívások" (aHivasok) and the intake of the main window.
void RegisterCallCommands(CommandRegistry& registry);

// The ways calls come in, started once the program has started: the local socket of
// morzsa-call and, when Morzsa.ini names a port, the caller-ID modem. A modem that cannot
// be opened is reported once; the desk runs on without it.
void StartCallSources(QWidget* mainWindow);
