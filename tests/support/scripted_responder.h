#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <vector>

#include "foundation/ui/dialog_responder.h"

// Answers the program's message boxes and input dialogs in the order scripted, and
// records every request. Installed for its lifetime (the previous responder comes back
// afterwards).
//
//   ScriptedResponder dialogs;
//   dialogs.yes().ok(2.5);
//   ...run the command...
//   EXPECT_EQ(dialogs.kinds(), QStringList({"yesno", "number"}));
//
// A request with nothing queued fails the test and is answered as cancelled. Answers left
// unused when the responder goes fail the test too, unless setFailOnUnused(false).
class ScriptedResponder : public DialogResponder {
public:
    ScriptedResponder();
    ~ScriptedResponder() override;
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    // Queue answers. yes()/no() only fit a "yesno" request; a kind given to answer() must
    // match the request's kind, otherwise the test fails.
    ScriptedResponder& yes();
    ScriptedResponder& no();
    ScriptedResponder& ok(const QVariant& value = QVariant());  // OK / acknowledged
    ScriptedResponder& cancel();
    ScriptedResponder& answer(const QString& kind, bool accepted, const QVariant& value = QVariant());

    void setFailOnUnused(bool on) { m_failOnUnused = on; }

    const std::vector<DialogRequest>& asked() const { return m_asked; }
    QStringList kinds() const;
    QStringList texts() const;
    const DialogRequest& last() const;
    int pending() const { return int(m_queue.size()); }

    DialogAnswer answer(const DialogRequest& request) override;

private:
    struct Scripted {
        QString kind;  // empty: any kind
        DialogAnswer answer;
    };
    std::deque<Scripted> m_queue;
    std::vector<DialogRequest> m_asked;
    DialogResponder* m_previous;
    bool m_failOnUnused = true;
};
