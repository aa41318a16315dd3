#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include "desk/app_setup.h"
#include "foundation/core/services.h"
#include "foundation/report/report_source.h"
#include "printing/report_output_ui.h"
#include "exports/tfrm_hatarolt.h"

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
    QString seen;
    int tries = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++tries < 500)
            return;
        poll.stop();
        if (!modal)
            return;
        seen = modal->objectName();
        if (auto* dialog = qobject_cast<Tfrm_Hatarolt*>(modal)) {
            for (int i = 0; i < dialog->fieldList()->count(); ++i)
                fields << dialog->fieldList()->item(i)->text();
            dialog->reject();
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
            other->reject();
        }
    });
    poll.start();
    ExportReportRows(rows);
    EXPECT_EQ(seen, QStringLiteral("frm_Hatarolt"));
    EXPECT_EQ(fields, QStringList({QStringLiteral("kod"), QStringLiteral("nev")}));
}

}  // namespace
