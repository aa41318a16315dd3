/*
 * Brings calls from the relay socket and the modem to the desk. Each call goes into CallLog. A
 * numbered call goes straight into the customer search unless a modal window is open. updateNotice
 * rewrites the status bar from the log after every change. RegisterCallCommands creates the
 * intake, and StartCallSources later finds it by object name to connect the sources, so
 * registration has to come first.
 */
#include "calls/calls_window_commands.h"

#include <QApplication>
#include <QDir>

#include "calls/call_log.h"
#include "calls/call_relay.h"
#include "calls/caller_id_modem.h"
#include "calls/tfrm_hivasok.h"
#include "foundation/ui/command_registry.h"
#include "foundation/ui/messages.h"

CallIntake::CallIntake(CommandDesk& desk, QObject* parent) : QObject(parent), m_desk(desk), m_log(new CallLog(this))
{
    // StartCallSources looks the intake up by this name among the main window's children.
    setObjectName(QStringLiteral("CallIntake"));
}

void CallIntake::receiveNumber(const QString& number)
{
    // A relay call carries only a number, so its kind stays Number.
    IncomingCall call;
    call.number = number;
    receive(call);
}

void CallIntake::receive(const IncomingCall& call)
{
    // A modal window is a form the operator works in (or a question waiting for an answer).
    const bool busy = QApplication::activeModalWidget() != nullptr;
    const bool number = call.kind == IncomingCall::Kind::Number;
    // Every call is logged, busy or not. Withheld and unavailable calls go no further than the log
    // and the status bar.
    m_log->add(call, busy);
    if (number && !busy) {
        m_desk.searchCustomers(call.number);
        if (QWidget* window = m_desk.owner())
            QApplication::alert(window);
    }
    updateNotice();
}

void CallIntake::showTrouble(const QString& text)
{
    m_desk.showCallNotice(text);
}

void CallIntake::take(int row)
{
    // Rows outside the log, such as -1 from a list closed without a choice, are ignored.
    if (row < 0 || row >= m_log->rowCount())
        return;
    const CallEntry& call = m_log->at(row);
    if (call.kind == IncomingCall::Kind::Number)
        m_desk.searchCustomers(call.number);
    m_log->take(row);
    updateNotice();
}

void CallIntake::showCalls()
{
    Tfrm_Hivasok window(m_log, m_desk.owner());
    if (window.exec() == QDialog::Accepted)
        take(window.chosenRow());
}

void CallIntake::updateNotice()
{
    // With nothing waiting, the status bar shows row 0 only when it is a withheld or unavailable
    // call, and is cleared otherwise.
    const int waiting = m_log->newestWaiting();
    if (waiting < 0) {
        m_desk.showCallNotice(m_log->rowCount() > 0 && m_log->at(0).kind != IncomingCall::Kind::Number
                                  ? QStringLiteral("Hívás: ") + CallLog::NumberText(m_log->at(0))
                                  : QString());
        return;
    }
    const CallEntry& call = m_log->at(waiting);
    QString text = QStringLiteral("Várakozó hívás: ") + call.number;
    if (!call.customer.isEmpty())
        text += QStringLiteral(" (%1)").arg(call.customer);
    // The other waiting calls are counted: with three waiting, the text ends in ", és még 2".
    const int more = m_log->waitingCount() - 1;
    if (more > 0)
        text += QStringLiteral(", és még %1").arg(more);
    m_desk.showCallNotice(text + QStringLiteral(" – Hívások"));
}

void RegisterCallCommands(CommandRegistry& registry)
{
    CommandDesk* desk = &registry.desk();
    auto* intake = new CallIntake(*desk, desk->owner());
    registry.add(QStringLiteral("aHivasok"), [intake] { intake->showCalls(); });
}

void StartCallSources(QWidget* mainWindow)
{
    auto* intake = mainWindow->findChild<CallIntake*>(QStringLiteral("CallIntake"));
    if (!intake)
        return;
    // The relay always listens; the modem is started only when Port is set.
    auto* relay = new CallRelay(intake);
    QObject::connect(relay, &CallRelay::numberReceived, intake, &CallIntake::receiveNumber);
    relay->listen();

    const ModemSettings settings = ReadModemSettings();
    if (settings.port.isEmpty())
        return;
    auto* modem = new CallerIdModem(intake);
    QObject::connect(modem, &CallerIdModem::callReceived, intake, &CallIntake::receive);
    // Unplugged in the middle of the day: said in the status bar, not in a box over a form.
    QObject::connect(modem, &CallerIdModem::lost, intake, [intake, settings](const QString& reason) {
        intake->showTrouble(
            QStringLiteral("A hívóazonosító modem nem érhető el (%1): %2").arg(QDir::toNativeSeparators(settings.port), reason));
    });
    // An open failure is shown once. The modem object stays a closed child of the intake.
    if (!modem->open(settings))
        ShowWarning(QStringLiteral("A hívóazonosító modem nem nyitható meg (%1): %2")
                        .arg(QDir::toNativeSeparators(settings.port), modem->error()),
                    mainWindow);
}
