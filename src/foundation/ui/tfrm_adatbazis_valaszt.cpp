/*
 * Dialog that lets the user pick one database. `names` fill the list, and `entries`, kept row for
 * row beside them, supply each row's folder. OK accepts only when that folder exists, while a
 * double click accepts without the check. chosenIndex() stays -1 unless one of them accepted.
 */
#include "foundation/ui/tfrm_adatbazis_valaszt.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "foundation/core/helpers.h"
#include "foundation/ui/database_list.h"
#include "foundation/ui/messages.h"

Tfrm_AdatbazisValaszt::Tfrm_AdatbazisValaszt(const QStringList& names, const QStringList& entries, const QString& title,
                                             QWidget* parent)
    : MorzsaDialog("frm_AdatbazisValaszt", Placement::Centered, EnterKey::Ok, parent),
      m_entries(entries)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName("lbAdatbazisok");
    m_list->addItems(names);
    // The list is about 40 average characters wide and eight rows high, plus 4 pixels.
    m_list->setFixedSize(AverageCharWidth(font()) * 40, m_list->sizeHintForRow(0) * 8 + 4);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    layout->addLayout(createOkCancel());
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_chosen = m_list->row(item);
        accept();
    });
    m_list->setFocus();
}

void Tfrm_AdatbazisValaszt::okClicked()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    if (!DatabaseFolderExists(NthField(";", m_entries.value(row), 2))) {
        ShowError("Nem létező adatbázis mappa", this);
        return;
    }
    m_chosen = row;
    accept();
}
