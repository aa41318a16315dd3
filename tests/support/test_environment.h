#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <optional>

#include "foundation/core/settings.h"

// The process-wide state a test may change, set up fresh for as long as the object
// lives and put back as it was afterwards:
//   - a settings folder of its own (MORZSA_CONFIG_DIR, folder rule run again), so
//     Morzsa.ini, printer profiles and remembered geometry never reach the user's;
//   - a fresh settings record (Beall);
//   - the clock: the system's, or fixed at the moment given.
// Environments nest: the inner one gives back the outer one's folder, record and clock.
// The test main wraps every test in one; fixtures add their own for a fixed clock or to
// name their settings folder.
class TestEnvironment {
public:
    TestEnvironment();
    explicit TestEnvironment(const QDateTime& now);
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The settings folder (where Morzsa.ini goes); data folders of a test may live in it.
    QString configDir() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Fixes the clock for the rest of this environment's life (and its inner ones').
    void setClock(const QDateTime& now);

private:
    QTemporaryDir m_dir;
    bool m_hadConfigDir;
    QByteArray m_savedConfigDir;
    TBeall m_savedBeall;
    std::optional<QDateTime> m_now;
    TestEnvironment* m_outer;
};
