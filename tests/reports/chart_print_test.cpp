/*
 * Clicks the revenue chart window's print button against a CUPS scheduler. It checks that no
 * message box appears and that one job reaches the queue as a PDF carrying the chart's title. The
 * daemon is first told to make kQueue the default, so the window can print without a printer being
 * chosen.
 */
#include <QPushButton>

#include "find_child.h"
#include "foundation/report/report_source.h"
#include "printing/cups_fixture.h"
#include "reports/tfrm_charbevetel.h"
#include "scripted_responder.h"

// "Nyomtat" on a real CUPS scheduler whose one queue is the default printer.
class ChartPrintTest : public CupsTest {};

TEST_F(ChartPrintTest, NyomtatSendsTheChartToTheDefaultPrinter)
{
    QString output;
    ASSERT_TRUE(s_daemon->admin({"-d", kQueue}, &output)) << output.toStdString();
    MemoryReportSource rows({"dat_kiadva", "osszar"});
    rows.addRow({QDate(2024, 3, 15), 9000.0});
    rows.addRow({QDate(2024, 3, 16), 2800.0});
    Tfrm_chArbevetel window(rows);
    window.show();
    ScriptedResponder dialogs;  // no error box
    Child<QPushButton>(&window, "btNyomtat")->click();
    EXPECT_TRUE(dialogs.kinds().isEmpty()) << dialogs.texts().join(",").toStdString();
    const std::vector<QByteArray> jobs = newJobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].startsWith("%PDF")) << jobs[0].left(40).toStdString();
    EXPECT_GT(jobs[0].size(), 5000);
    EXPECT_EQ(s_daemon->lastJobTitle(), "Árbevétel alakulása");
}
