// The test support the other programs lean on: the environment every test runs in and
// the bounded handling of modal windows.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include "foundation/core/clock.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "support/modal_script.h"
#include "support/test_environment.h"

namespace {

using std::chrono::milliseconds;

// Renders the test clock as ISO text, so the checks below compare times as strings and print them
// readably when they differ.
std::string Now()
{
    return Clock::Now().toString(Qt::ISODate).toStdString();
}

// Checks that environments nest: each one swaps in its own settings folder, defaults and clock,
// and each one, when it ends, restores exactly what it found, even after the inner one changed all
// three.
TEST(TestEnvironment, NestedEnvironmentsGiveBackWhatWasThere)
{
    const QString programFolder = ConfigFolder();
    // A value set before any environment exists, so the final check can tell a restore from a
    // reset to defaults.
    Beall.AlapVaros = QStringLiteral("Szeged");
    const QDateTime noon(QDate(2024, 1, 2), QTime(12, 0));
    const std::string noonText = noon.toString(Qt::ISODate).toStdString();
    QString innerFolder;
    {
        TestEnvironment outer(noon);
        ASSERT_TRUE(outer.isValid());
        EXPECT_EQ(ConfigFolder(), outer.configDir());
        EXPECT_NE(ConfigFolder(), programFolder);
        EXPECT_EQ(Beall.AlapVaros, TBeall().AlapVaros);
        EXPECT_EQ(Now(), noonText);
        Beall.AlapVaros = QStringLiteral("Pécs");
        {
            TestEnvironment inner;
            innerFolder = inner.configDir();
            EXPECT_EQ(ConfigFolder(), innerFolder);
            // An environment made without a time follows the wall clock; five seconds of slack
            // keep the check from failing on a slow machine.
            EXPECT_LE(qAbs(Clock::Now().secsTo(QDateTime::currentDateTime())), 5);
            EXPECT_EQ(Beall.AlapVaros, TBeall().AlapVaros);
            // The setting written, the default changed and the clock moved here are all meant to
            // vanish when the inner environment ends.
            Settings().writeString(QStringLiteral("Alapertek"), QStringLiteral("AlapVaros"), QStringLiteral("Győr"));
            EXPECT_TRUE(QFileInfo::exists(innerFolder + QStringLiteral("/Morzsa.ini")));
            Beall.AlapVaros = QStringLiteral("Győr");
            Clock::Set(noon.addDays(1));
        }
        EXPECT_FALSE(QFileInfo::exists(innerFolder));
        EXPECT_EQ(ConfigFolder(), outer.configDir());
        // An empty read shows the inner environment's write never reached the outer one's
        // settings.
        EXPECT_EQ(Settings().readString(QStringLiteral("Alapertek"), QStringLiteral("AlapVaros")), QString());
        EXPECT_EQ(Beall.AlapVaros, QStringLiteral("Pécs"));
        EXPECT_EQ(Now(), noonText);
    }
    EXPECT_EQ(ConfigFolder(), programFolder);
    EXPECT_EQ(Beall.AlapVaros, QStringLiteral("Szeged"));
    EXPECT_LE(qAbs(Clock::Now().secsTo(QDateTime::currentDateTime())), 5);
}

// A modal dialog named `name` that its opener waits for, as the program's windows do.
int OpenModal(const char* name)
{
    QDialog dialog;
    dialog.setObjectName(QString::fromLatin1(name));
    // exec blocks in a nested event loop until the dialog closes, which is where a script step or
    // the watchdog gets its chance to act.
    return dialog.exec();
}

TEST(ModalScript, ActsOnTheWindowsThatComeAndNeverLetsOneHangTheTest)
{
    // The failure texts below quote "300 ms", so changing this limit means changing them too.
    const milliseconds limit(300);
    struct Case {
        const char* name;
        const char* opens;  // the window the call opens; null: none, but events run
        bool stepCloses;  // the step accepts the window itself
        const char* failure;  // the failure the script reports; null: none
        int result;  // what the opener gets back
    };
    const Case cases[] = {
        {"the expected window, accepted by its step", "frm_Vart", true, nullptr, QDialog::Accepted},
        {"the expected window, left open by its step", "frm_Vart", false, nullptr, QDialog::Rejected},
        {"another window instead", "frm_Mas", false, "'frm_Vart' did not come within 300 ms; 'frm_Mas' was up",
         QDialog::Rejected},
        {"no window while events run", nullptr, false, "'frm_Vart' did not come within 300 ms", -1},
    };
    // A case that opens no window leaves result at its starting -1, which is what the last case
    // expects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int stepRuns = 0;
        int result = -1;
        QElapsedTimer clock;
        clock.start();
        // The script lives only inside the lambda, so the checks it makes when it goes happen
        // within EXPECT_NONFATAL_FAILURE.
        auto run = [&] {
            ModalScript windows(limit);
            windows.on("frm_Vart", [&](QWidget* w) {
                ++stepRuns;
                if (c.stepCloses)
                    static_cast<QDialog*>(w)->accept();
            });
            if (c.opens)
                result = OpenModal(c.opens);
            else
                QTest::qWait(int(limit.count()) * 3);
        };
        if (c.failure) {
            EXPECT_NONFATAL_FAILURE(run(), c.failure);
        } else {
            run();
        }
        // The step runs once only in the cases that expect no failure, and the 3000 ms bound shows
        // that no case waits forever.
        EXPECT_EQ(stepRuns, c.failure ? 0 : 1);
        EXPECT_EQ(result, c.result);
        EXPECT_LT(clock.elapsed(), 3000);
    }
}

TEST(ModalScript, AStepWhoseWindowNeverCameFailsWhenTheScriptGoes)
{
    // Two steps are registered and no window ever opens; the report names them in the order they
    // were added.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript windows;
            windows.on("frm_Vart", [](QWidget*) {}).on("frm_Masik", [](QWidget*) {});
        },
        "modal window(s) never came: frm_Vart, frm_Masik");
}

TEST(ModalScript, StepsFollowTheWindowsTheirStepsOpen)
{
    // The order form opens the picker from within its own step, as the program does.
    QStringList seen;
    ModalScript windows;
    windows
        .on("frm_Rendel",
            [&](QWidget*) {
                seen << QStringLiteral("rendel");
                // The picker opens from inside the order form's step, so its step runs and
                // finishes before this step goes on.
                OpenModal("frm_CikkszamValaszt");
                seen << QStringLiteral("rendel vege");
            })
        .on("frm_CikkszamValaszt", [&](QWidget* w) {
            seen << QStringLiteral("valaszt");
            static_cast<QDialog*>(w)->accept();
        });
    // The order form's step never accepts it, so its opener gets Rejected.
    EXPECT_EQ(OpenModal("frm_Rendel"), int(QDialog::Rejected));
    EXPECT_EQ(seen, QStringList({"rendel", "valaszt", "rendel vege"}));
    EXPECT_EQ(windows.pending(), 0);
}

TEST(ModalWatchdog, ClosesAWindowNobodyAnswersButLeavesTheOnesStepsWorkOn)
{
    ModalWatchdog watchdog(milliseconds(300));
    int result = -1;
    QElapsedTimer clock;
    clock.start();
    // frm_Senki has no step, so the watchdog reports it and closes it, and the opener gets
    // Rejected.
    EXPECT_NONFATAL_FAILURE(result = OpenModal("frm_Senki"), "'frm_Senki' stayed open 300 ms");
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_LT(clock.elapsed(), 3000);

    // A step that takes longer than the watchdog's limit is not cut short.
    ModalScript windows;
    windows.on("frm_Lassu", [](QWidget* w) {
        // The step waits three times the watchdog's limit, yet the dialog still comes back
        // Accepted.
        QTest::qWait(900);
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_EQ(OpenModal("frm_Lassu"), int(QDialog::Accepted));
}

}  // namespace
