/*
 * Installs itself as the dialog responder for its lifetime, queues answers through the builder
 * calls, and answers each request from the front of that queue while recording it; the destructor
 * puts the previous responder back and reports answers never used.
 */
#include "scripted_responder.h"

#include <gtest/gtest.h>

ScriptedResponder::ScriptedResponder() : m_previous(DialogResponder::current())
{
    DialogResponder::install(this);
}

ScriptedResponder::~ScriptedResponder()
{
    // The previous responder is put back before the queue is checked, so it returns even when
    // unused answers fail the test.
    DialogResponder::install(m_previous);
    if (m_failOnUnused && !m_queue.empty())
        ADD_FAILURE() << m_queue.size() << " scripted dialog answer(s) were never asked for; first one for kind '"
                      << m_queue.front().kind.toStdString() << "'";
}

ScriptedResponder& ScriptedResponder::yes()
{
    return answer("yesno", true);
}

ScriptedResponder& ScriptedResponder::no()
{
    return answer("yesno", false);
}

ScriptedResponder& ScriptedResponder::ok(const QVariant& value)
{
    // An empty kind fits any request, so ok() and cancel() answer whatever dialog comes next.
    return answer(QString(), true, value);
}

ScriptedResponder& ScriptedResponder::cancel()
{
    return answer(QString(), false);
}

ScriptedResponder& ScriptedResponder::answer(const QString& kind, bool accepted, const QVariant& value)
{
    m_queue.push_back({kind, {accepted, value}});
    return *this;
}

QStringList ScriptedResponder::kinds() const
{
    QStringList result;
    for (const auto& request : m_asked)
        result << request.kind;
    return result;
}

QStringList ScriptedResponder::texts() const
{
    QStringList result;
    for (const auto& request : m_asked)
        result << request.text;
    return result;
}

const DialogRequest& ScriptedResponder::last() const
{
    static const DialogRequest none;
    // Before any request a static default request is returned, so callers always get a valid
    // reference.
    return m_asked.empty() ? none : m_asked.back();
}

DialogAnswer ScriptedResponder::answer(const DialogRequest& request)
{
    m_asked.push_back(request);
    if (m_queue.empty()) {
        ADD_FAILURE() << "unscripted dialog: kind '" << request.kind.toStdString() << "', title '"
                      << request.title.toStdString() << "', text '" << request.text.toStdString() << "'";
        // A default-constructed answer is returned, which the header counts as cancelled.
        return {};
    }
    const Scripted next = m_queue.front();
    m_queue.pop_front();
    // A kind mismatch fails the test, but the scripted answer is still given and consumed, so the
    // answers after it keep their order.
    if (!next.kind.isEmpty() && next.kind != request.kind)
        ADD_FAILURE() << "dialog answer scripted for '" << next.kind.toStdString() << "' given to '"
                      << request.kind.toStdString() << "' (" << request.text.toStdString() << ")";
    return next.answer;
}
