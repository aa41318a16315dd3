/*
 * Saves the config variable, the settings record and the outer environment, then points the config
 * folder at a fresh temporary one and resets the record and clock; the destructor undoes this,
 * with g_innermost chaining nested environments.
 */
#include "test_environment.h"

#include "foundation/core/clock.h"

namespace {
const char kConfigVariable[] = "MORZSA_CONFIG_DIR";
TestEnvironment* g_innermost = nullptr;
}  // namespace

TestEnvironment::TestEnvironment()
    : m_hadConfigDir(qEnvironmentVariableIsSet(kConfigVariable)),
      m_savedConfigDir(qgetenv(kConfigVariable)),
      m_savedBeall(Beall),
      m_outer(g_innermost)
{
    g_innermost = this;
    // An invalid directory must not let the tests fall back on the user's folder.
    qputenv(kConfigVariable, m_dir.isValid() ? m_dir.path().toUtf8() : QByteArray("/nonexistent/morzsa-test"));
    InitFolders();
    Beall = TBeall();
    Clock::Reset();
}

TestEnvironment::TestEnvironment(const QDateTime& now) : TestEnvironment()
{
    setClock(now);
}

TestEnvironment::~TestEnvironment()
{
    g_innermost = m_outer;
    // The outer environment's fixed clock comes back if it set one; otherwise the system clock
    // does.
    if (m_outer && m_outer->m_now)
        Clock::Set(*m_outer->m_now);
    else
        Clock::Reset();
    Beall = m_savedBeall;
    if (m_hadConfigDir)
        qputenv(kConfigVariable, m_savedConfigDir);
    else
        qunsetenv(kConfigVariable);
    // Run again so the folder rule follows the restored variable.
    InitFolders();
}

void TestEnvironment::setClock(const QDateTime& now)
{
    m_now = now;
    Clock::Set(now);
}
