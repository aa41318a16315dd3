#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

// Acts on the modal windows a call opens, while that call blocks, in the order they come.
// No test hangs on a modal window: each step waits at most `limit` for its window; when it
// does not come the test fails, the modal window up instead (if any) is closed, and so is
// every modal window that comes later while the script lives. A window still open after
// its step is closed (rejected), so a step that failed halfway does not block the run.
//
//   ModalScript windows;
//   windows.on("frm_FutarValaszt", [](QWidget* w) { ...keys typed into it... });
//   HandOverCommand(order, nullptr);  // opens the window, returns when it is closed
//
// A step may itself open further windows; their steps are simply the next ones. A step
// whose window never came fails the test when the script goes.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalScript(std::chrono::milliseconds limit = std::chrono::seconds(5));
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next modal window named `objectName`.
    ModalScript& on(const QString& objectName, Step step);
    // The next modal window of the class (for windows without a name of their own).
    template <class Window>
    ModalScript& on(std::function<void(Window*)> step)
    {
        return add(
            QString::fromLatin1(Window::staticMetaObject.className()),
            [](QWidget* w) { return qobject_cast<Window*>(w) != nullptr; },
            [step](QWidget* w) { step(qobject_cast<Window*>(w)); });
    }

    int ran() const { return m_ran; }  // steps whose window came
    int pending() const { return int(m_steps.size()); }

    // Closes a modal window the way its Esc does: rejected when a dialog, else closed.
    static void Close(QWidget* window);

private:
    struct Entry {
        QString what;
        std::function<bool(QWidget*)> matches;
        Step step;
    };
    ModalScript& add(const QString& what, std::function<bool(QWidget*)> matches, Step step);
    void schedule();
    void tick();
    void giveUp(QWidget* up);

    std::chrono::milliseconds m_limit;
    std::deque<Entry> m_steps;
    std::unique_ptr<QObject> m_context;  // pending ticks die with the script
    qint64 m_waitingSince = -1;  // ms on the script's clock; -1: not yet waiting
    QPointer<QWidget> m_stray;  // a modal window no step wants, and since when
    qint64 m_straySince = -1;
    bool m_ticking = false;
    bool m_gaveUp = false;
    int m_ran = 0;
};

// Fails the test and closes a modal window that stays up unanswered for `limit`, unless a
// ModalScript step is acting on it. The test main runs one for every test, so a dialog
// nobody expected ends its test instead of hanging the program until the time limit.
class ModalWatchdog : public QObject {
public:
    explicit ModalWatchdog(std::chrono::milliseconds limit);

private:
    void check();
    std::chrono::milliseconds m_limit;
    QPointer<QWidget> m_window;
    qint64 m_since = 0;
};
