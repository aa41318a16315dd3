#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "foundation/core/settings.h"
#include "modal_script.h"
#include "test_environment.h"

namespace {

// Every test runs in an environment of its own, made before its fixture and undone after
// it, so a test that changes the settings, the clock or the settings folder cannot pass
// that on to the next one; and a modal window nobody answers ends the test, not the run.
class EnvironmentPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_environment = std::make_unique<TestEnvironment>();
        m_watchdog = std::make_unique<ModalWatchdog>(std::chrono::seconds(10));
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        m_watchdog.reset();
        m_environment.reset();
    }

private:
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<ModalWatchdog> m_watchdog;
};

}  // namespace

// Every test program runs with a QApplication (offscreen platform) so that window
// tests and logic tests share one main. The program's settings folder is a temporary
// one: nothing a test does reaches the user's Morzsa.ini or printer profiles.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    ::testing::InitGoogleTest(&argc, argv);

    QTemporaryDir config;
    if (!config.isValid()) {
        fprintf(stderr, "no temporary settings folder: %s\n", qPrintable(config.errorString()));
        return 1;
    }
    qputenv("MORZSA_CONFIG_DIR", config.path().toUtf8());
    InitFolders();
    ::testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentPerTest);
    return RUN_ALL_TESTS();
}
