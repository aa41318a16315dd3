/*
 * Drives modal windows in tests: ModalScript keeps a queue of steps and, on a 10 ms timer that
 * keeps firing inside nested event loops, runs the front step on the active modal widget once it
 * matches, closing it afterwards if still visible. A step whose window doesn't come within the
 * limit makes the script give up, report the rest and close whatever was up; stray modals no step
 * wants are closed after the limit. ModalWatchdog polls every 100 ms and closes any modal left
 * unanswered too long. Both skip windows listed in Acting.
 */
#include "modal_script.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QTest>
#include <QTimer>

namespace {

// Windows a step is acting on right now (steps nest when a step opens another window).
QList<QPointer<QWidget>>& Acting()
{
    // Shared by every script and the watchdog, so none of them closes a window a step is still
    // working on.
    static QList<QPointer<QWidget>> windows;
    return windows;
}

bool IsActing(QWidget* w)
{
    for (const QPointer<QWidget>& acting : Acting())
        if (acting == w)
            return true;
    return false;
}

qint64 NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Name(QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name.toStdString();
}

}  // namespace

ModalScript::ModalScript(std::chrono::milliseconds limit) : m_limit(limit), m_context(std::make_unique<QObject>())
{
}

ModalScript::~ModalScript()
{
    // Destroying the context drops pending timer callbacks before the object goes away.
    m_context.reset();
    // Steps never reached are reported here unless giveUp already reported them.
    if (!m_steps.empty() && !m_gaveUp) {
        std::string names;
        for (const Entry& e : m_steps)
            names += (names.empty() ? "" : ", ") + e.what.toStdString();
        ADD_FAILURE() << "modal window(s) never came: " << names;
    }
}

ModalScript& ModalScript::on(const QString& objectName, Step step)
{
    return add(
        objectName, [objectName](QWidget* w) { return w->objectName() == objectName; }, std::move(step));
}

ModalScript& ModalScript::add(const QString& what, std::function<bool(QWidget*)> matches, Step step)
{
    m_steps.push_back({what, std::move(matches), std::move(step)});
    // Only one timer chain runs per script, however many steps are added.
    if (!m_ticking) {
        m_ticking = true;
        schedule();
    }
    return *this;
}

void ModalScript::Close(QWidget* window)
{
    // A dialog is rejected so its exec returns; other windows are closed.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

void ModalScript::schedule()
{
    QTimer::singleShot(10, m_context.get(), [this] { tick(); });
}

void ModalScript::tick()
{
    // Ticks go on through the event loops the steps themselves open.
    schedule();
    const qint64 now = NowMs();
    QWidget* up = QApplication::activeModalWidget();
    // A window a step is acting on counts as no window.
    if (up && IsActing(up))
        up = nullptr;

    // With no step left, or after a failure, a modal is stray: after a failure it is closed at
    // once, otherwise once it has stayed up past the limit, timed from when it was first seen.
    if (up && (m_gaveUp || m_steps.empty())) {
        // Nobody wants it: after a failure at once, else after the limit.
        if (m_gaveUp) {
            Close(up);
        } else if (m_stray != up) {
            m_stray = up;
            m_straySince = now;
        } else if (now - m_straySince > m_limit.count()) {
            ADD_FAILURE() << "modal window '" << Name(up) << "' came that no step expects; closed";
            m_stray = nullptr;
            Close(up);
        }
        return;
    }
    if (m_steps.empty() || m_gaveUp)
        return;

    if (up && m_steps.front().matches(up)) {
        // Copied before pop_front so the entry outlives its removal from the queue.
        const Entry entry = m_steps.front();
        m_steps.pop_front();
        m_waitingSince = -1;
        ++m_ran;
        // QPointer turns null if the step destroys the window, and the later uses check for that.
        QPointer<QWidget> window = up;
        Acting().append(window);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, int(m_limit.count())))
            << "modal window '" << entry.what.toStdString() << "' never got the keyboard";
        if (window)
            entry.step(window);
        Acting().removeAll(window);
        if (window && window->isVisible())
            Close(window);
        return;
    }
    // The wait for the front step starts at the first tick without a match and ends in giveUp once
    // it passes the limit.
    if (m_waitingSince < 0)
        m_waitingSince = now;
    else if (now - m_waitingSince > m_limit.count())
        giveUp(up);
}

void ModalScript::giveUp(QWidget* up)
{
    // After this, ticks only close stray modals, at once.
    m_gaveUp = true;
    std::string message = "modal window '" + m_steps.front().what.toStdString() + "' did not come within " +
                          std::to_string(m_limit.count()) + " ms";
    if (up)
        message += "; '" + Name(up) + "' was up instead and is closed";
    for (size_t i = 1; i < m_steps.size(); ++i)
        message += (i == 1 ? "; left out: " : ", ") + m_steps[i].what.toStdString();
    ADD_FAILURE() << message;
    m_steps.clear();
    if (up)
        Close(up);
}

ModalWatchdog::ModalWatchdog(std::chrono::milliseconds limit) : m_limit(limit)
{
    auto* timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, [this] { check(); });
    timer->start();
}

void ModalWatchdog::check()
{
    QWidget* up = QApplication::activeModalWidget();
    // Nothing up, or a window in use, resets the timing.
    if (!up || IsActing(up)) {
        m_window = nullptr;
        return;
    }
    const qint64 now = NowMs();
    // A new window starts its timing; the same one past the limit is reported and closed.
    if (m_window != up) {
        m_window = up;
        m_since = now;
        return;
    }
    if (now - m_since > m_limit.count()) {
        ADD_FAILURE() << "modal window '" << Name(up) << "' stayed open " << m_limit.count()
                      << " ms with nobody answering it; closed";
        m_window = nullptr;
        ModalScript::Close(up);
    }
}
