/*
 * Lists a period's cash entries and adds new ones. The grid rows come from CashBookSql, with the
 * period bound in openRows. New entries go through the type list and Tfrm_KasszaTetel. After each
 * change the rows are reopened and the last row is made current. The period is held in m_d1 and
 * m_d2 and shows in the title label, the printed history and the HTML export.
 */
#include "cash/tfrm_kassza.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include "cash/cash_book.h"
#include "cash/tfrm_kasszatetel.h"
#include "cash/tfrm_kasszatipusok.h"
#include "cash/tqr_nyomkassza.h"
#include "exports/grid_export_window.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/widget_helpers.h"
#include "printing/report_output_window.h"

namespace {
const std::vector<ListColumn>& CashColumns()
{
    // The width shares add up to 1.0, and the three amount columns use the money format.
    static const std::vector<ListColumn> columns = {
        {"kassza", "gépi kód", 0.10, Qt::AlignRight, "00000"},
        {"datum", "dátum", 0.15},
        {"kasszatip_nev", "típus", 0.20},
        {"bevetel", "bevétel", 0.10, Qt::AlignRight, "### ### ##0"},
        {"kiadas", "kiadás", 0.10, Qt::AlignRight, "### ### ##0"},
        {"zaro", "záró", 0.10, Qt::AlignRight, "### ### ##0"},
        {"szoveg", "szöveg", 0.25},
    };
    return columns;
}
}  // namespace

Tfrm_Kassza::Tfrm_Kassza(const QDate& d1, const QDate& d2, QWidget* parent)
    : ListWindow(QStringLiteral("frm_Kassza"), QStringLiteral("grdKassza"), parent),
      m_d1(d1),
      m_d2(d2)
{
    setWindowTitle(QStringLiteral("Kassza"));
    addCommand("aUjBev", QStringLiteral("Új bevétel"), Qt::Key_Insert, [this] { newEntry(true); });
    addCommand("aUjKiadas", QStringLiteral("Új kiadás"), Qt::CTRL | Qt::Key_Insert, [this] { newEntry(false); });
    addCommand("aIdoszak", QStringLiteral("Időszak"), Qt::CTRL | Qt::Key_I, [this] { changePeriod(); });
    addCommand("aNyomtat", QStringLiteral("Nyomtat"), Qt::CTRL | Qt::Key_P, [this] { print(); });
    addCommand("aExcelbe", QStringLiteral("Excelbe..."), Qt::CTRL | Qt::Key_E, [this] {
        // This export reads every row of kassza, not only the period's.
        Query table;
        if (Guarded(this, [&] {
                table.setSql(QStringLiteral("SELECT * FROM kassza;"));
                table.open();
            }))
            DelimitedExport(GridData::FromQuery(table), QStringLiteral("kassza"), this);
    });
    addCommand("aHtml", QStringLiteral("Html export"), Qt::CTRL | Qt::Key_H,
               [this] { HtmlExport(grid(), QStringLiteral("Kassza"), periodText(), QString(), this); });
    addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });

    addTitlePicture(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(16, 16));
    auto* caption = addTitleLabel(QStringLiteral("lblIdoszakCim"), QStringLiteral("  Időszak:  "), false);
    caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_period = addTitleLabel(QStringLiteral("lblIdoszak"), periodText());

    ListRowsModel* model = useRows(CashColumns(), {CashBookSql(), {}, {}, QString()});
    // An expense on light pink, but not in the highlighted first column.
    model->setCellHook([model](int row, int column, int role) -> QVariant {
        if (role == Qt::BackgroundRole && column > 0 && FieldFloat(model->value(row, QStringLiteral("kiadas"))) > 0)
            return QColor(255, 235, 236);
        return {};
    });
    HighlightSortColumn(grid(), 0);
    setWidthReserve(40);
    resize(AverageCharWidth(font()) * 110, 420);
    reopen();
    // Rows are in entry order, so the last row is the latest entry.
    setCurrentRow(rows()->rowCount() - 1);
}

QString Tfrm_Kassza::periodText() const
{
    return PeriodText(m_d1, m_d2);
}

void Tfrm_Kassza::openRows()
{
    rows()->open(sql(), {{QStringLiteral("d1"), m_d1}, {QStringLiteral("d2"), m_d2}});
}

void Tfrm_Kassza::newEntry(bool income)
{
    // A negative result means the type list was closed without a choice.
    const int kasszatip = ShowCashTypes(-1, true, income ? QStringLiteral("I") : QStringLiteral("N"), this);
    if (kasszatip < 0)
        return;
    std::optional<CashType> type;
    // The type is read again; if it is gone or the read fails, no editor opens.
    if (!Guarded(this, [&] { type = ReadCashType(kasszatip); }) || !type)
        return;
    Tfrm_KasszaTetel editor(*type, this);
    // The editor writes the entry itself; here only the rows are reloaded.
    if (editor.exec() != QDialog::Accepted)
        return;
    reopen();
    setCurrentRow(rows()->rowCount() - 1);
}

void Tfrm_Kassza::changePeriod()
{
    // Working on copies keeps the old period when the dialog is cancelled.
    QDate d1 = m_d1;
    QDate d2 = m_d2;
    if (!InputPeriod(&d1, &d2, QString(), this))
        return;
    m_d1 = d1;
    m_d2 = d2;
    m_period->setText(periodText());
    reopen();
    setCurrentRow(rows()->rowCount() - 1);
}

void Tfrm_Kassza::print()
{
    std::shared_ptr<const ReportSource> rows;
    // When the rows cannot be read, Guarded returns false and nothing is printed.
    if (!Guarded(this, [&] { rows = OpenCashHistoryRows(m_d1, m_d2); }))
        return;
    const ReportDefinition report = TqrNyomKassza(m_d1, m_d2, rows);
    OutputReport(report, ReportOutputKind::Asking, rows.get(), this);
}

void ShowCashBook(const QDate& d1, const QDate& d2, QWidget* parent)
{
    // Without a parent, the active window owns the modal cash book.
    Tfrm_Kassza window(d1, d2, parent ? parent : QApplication::activeWindow());
    window.exec();
}
