/*
 * Shows the call log in a grid and records the row the operator takes; the caller reads chosenRow
 * after exec is accepted.
 */
#include "calls/tfrm_hivasok.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "calls/call_log.h"
#include "foundation/ui/widget_helpers.h"

Tfrm_Hivasok::Tfrm_Hivasok(CallLog* log, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Hivasok"), Placement::Bounds, EnterKey::Ok, parent)
{
    setWindowTitle(QStringLiteral("Hívások"));
    m_grid = MakeListGrid(QStringLiteral("grdHivasok"), log, this);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Widths follow the font's average character: 20, 18, 28 and 6 characters, with the last
    // column stretching to the window.
    const int ch = AverageCharWidth(font());
    const int widths[] = {ch * 20, ch * 18, ch * 28, ch * 6};
    for (int i = 0; i < 4; ++i)
        m_grid->setColumnWidth(i, widths[i]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(createOkCancel());
    okButton()->setText(QStringLiteral("Átvesz"));
    cancelButton()->setText(QStringLiteral("Bezár"));
    resize(ch * 80, ch * 45);
    // A double click goes through okClicked, the same way as Átvesz.
    connect(m_grid, &QTableView::doubleClicked, this, &Tfrm_Hivasok::okClicked);
    // A call that still waits is the one the operator is after.
    const int waiting = log->newestWaiting();
    SetCurrentRow(m_grid, waiting >= 0 ? waiting : 0);
    m_grid->setFocus();
}

void Tfrm_Hivasok::okClicked()
{
    // With no current row, the dialog stays open and chosenRow stays -1.
    m_chosen = CurrentRow(m_grid);
    if (m_chosen >= 0)
        accept();
}
