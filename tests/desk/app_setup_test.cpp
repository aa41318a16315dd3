#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include "desk/app_setup.h"
#include "foundation/core/services.h"
#include "foundation/report/report_source.h"
#include "printing/report_output_window.h"
#include "support/find_child.h"
#include "support/modal_script.h"

namespace {

// The report output's "Excelbe (CSV)" choice, as the program sets it up, opens the
// delimited export window on the report's rows.
TEST(AppSetup, ReportExportOpensTheDelimitedExportWindowOnTheRows)
{
    ScopedServices services;
    SetupApplication(*qApp);
    MemoryReportSource rows({QStringLiteral("kod"), QStringLiteral("nev")});
    rows.addRow({QStringLiteral("F01"), QStringLiteral("Kis Bálint")});
    rows.addRow({QStringLiteral("F02"), QStringLiteral("Fehér Dániel")});

    QStringList fields;
    ModalScript windows;
    windows.on("frm_Hatarolt", [&](QWidget* w) {
        const QListWidget* list = Child<QListWidget>(w, "lstMezok");
        for (int i = 0; i < list->count(); ++i)
            fields << list->item(i)->text();
    });
    ExportReportRows(rows);
    EXPECT_EQ(windows.ran(), 1);
    EXPECT_EQ(fields, QStringList({QStringLiteral("kod"), QStringLiteral("nev")}));
}

}  // namespace
