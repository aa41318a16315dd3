/*
 * Window that edits the database list read from the settings file. A DatabaseListModel holds the
 * entries in memory, a sortable grid shows them, and toolbar actions add, edit, delete, test and
 * archive the current row. updateActions enables each action depending on whether a row is current
 * and whether the list has room; it runs again whenever rows change or the current row moves. The
 * whole list is written back to the settings only in done(), so closing through accept or reject
 * saves it.
 */
#include "foundation/ui/tfrm_adatbazisok.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/core/folder_use.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "foundation/ui/database_list.h"
#include "foundation/ui/database_list_model.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/tfrm_adatbazis.h"
#include "foundation/ui/widget_helpers.h"

namespace {
// The settings file holds ConStr1..ConStr25; a 26th entry would be lost.
constexpr int kMaxEntries = 25;
}  // namespace

Tfrm_Adatbazisok::Tfrm_Adatbazisok(QWidget* parent)
    : MorzsaDialog("frm_Adatbazisok", Placement::Bounds, EnterKey::NextField, parent)
{
    setWindowTitle("Adatbázisok");
    // A list window: Enter belongs to the grid, not to a field walk.
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus | WindowBehaviour::EscCancels);

    m_aUj = makeAction("aUj", "Új", QKeySequence(Qt::Key_Insert));
    m_aSzerkeszt = makeAction("aSzerkeszt", "Szerkeszt", QKeySequence(Qt::Key_F2));
    m_aTorol = makeAction("aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    m_aTeszt = makeAction("aTeszt", "Teszt", QKeySequence(Qt::CTRL | Qt::Key_T));
    // Archiving the folder to ZIP comes with the backup commands (setArchive).
    m_aBiztMentes = makeAction("aBiztMentes", "Bizt.mentés", QKeySequence());
    m_aBezar = makeAction("aBezar", "Bezár", QKeySequence(Qt::Key_Escape));

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName("tbParancsok");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {m_aUj, m_aSzerkeszt, m_aTorol, m_aTeszt, m_aBiztMentes, m_aBezar})
        toolBar->addAction(action);

    // The model starts from the list as currently stored in the settings.
    m_model = new DatabaseListModel(ReadDatabaseList(Settings()), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName("grdAdatbazisok");
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, AverageCharWidth(font()) * 25);
    m_grid->setSortingEnabled(true);
    // The sorted column is highlighted again whenever the user sorts by another header. The
    // initial sort below does the same for column 0 by hand.
    connect(m_grid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder) { HighlightSortColumn(m_grid, column); });
    m_grid->sortByColumn(0, Qt::AscendingOrder);
    HighlightSortColumn(m_grid, 0);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { editEntry(); });
    // The current row decides which actions are enabled, so they are refreshed when it moves and
    // when rows are added or removed.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateActions(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { updateActions(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { updateActions(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid);
    resize(AverageCharWidth(font()) * 90, 300);

    connect(m_aUj, &QAction::triggered, this, &Tfrm_Adatbazisok::newEntry);
    connect(m_aSzerkeszt, &QAction::triggered, this, &Tfrm_Adatbazisok::editEntry);
    connect(m_aTorol, &QAction::triggered, this, &Tfrm_Adatbazisok::deleteEntry);
    connect(m_aTeszt, &QAction::triggered, this, &Tfrm_Adatbazisok::testEntry);
    connect(m_aBiztMentes, &QAction::triggered, this, [this] {
        const int row = currentRow();
        // Nothing happens without a current row, or before setArchive has given an archive
        // function.
        if (row >= 0 && m_archive)
            m_archive(m_model->entry(row).folder, this);
    });
    // Closing through reject still passes through done(), so the list is saved.
    connect(m_aBezar, &QAction::triggered, this, &QDialog::reject);

    setCurrentRow(0);
    updateActions();
    m_grid->setFocus();
}

QAction* Tfrm_Adatbazisok::makeAction(const QString& name, const QString& caption, const QKeySequence& key)
{
    return AddWindowAction(this, name, caption, key);
}

int Tfrm_Adatbazisok::currentRow() const
{
    return CurrentRow(m_grid);
}

void Tfrm_Adatbazisok::setCurrentRow(int row)
{
    SetCurrentRow(m_grid, row);
}

void Tfrm_Adatbazisok::updateActions()
{
    const bool hasRow = currentRow() >= 0;
    // New is disabled once the list holds kMaxEntries rows. The other actions need a current row,
    // and backup also needs an archive function.
    m_aUj->setEnabled(m_model->rowCount() < kMaxEntries);
    m_aSzerkeszt->setEnabled(hasRow);
    m_aTorol->setEnabled(hasRow);
    m_aTeszt->setEnabled(hasRow);
    m_aBiztMentes->setEnabled(hasRow && m_archive);
}

void Tfrm_Adatbazisok::setArchive(const ArchiveFolderFn& archive)
{
    m_archive = archive;
    updateActions();
}

void Tfrm_Adatbazisok::newEntry()
{
    // The limit is checked again here, not only through the disabled action.
    if (m_model->rowCount() >= kMaxEntries)
        return;
    Tfrm_Adatbazis editor(QString(), QString(), this);
    if (editor.exec() != QDialog::Accepted)
        return;
    // addEntry returns the row the new entry lands in, and that row becomes current.
    setCurrentRow(m_model->addEntry({editor.name(), editor.folder()}));
}

void Tfrm_Adatbazisok::editEntry()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const DatabaseEntry entry = m_model->entry(row);
    Tfrm_Adatbazis editor(entry.name, entry.folder, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    // setEntry likewise returns the row the edited entry occupies afterwards, and that row becomes
    // current.
    setCurrentRow(m_model->setEntry(row, {editor.name(), editor.folder()}));
}

void Tfrm_Adatbazisok::deleteEntry()
{
    const int row = currentRow();
    if (row < 0)
        return;
    if (!AskYesNo("Valóban töröljem az adatbázist a listából?", "Megerősítés", this))
        return;
    m_model->removeEntry(row);
    // The selection stays at the same position, or moves up one when the last row was deleted. An
    // emptied list gives -1.
    setCurrentRow(qMin(row, m_model->rowCount() - 1));
}

void Tfrm_Adatbazisok::testEntry()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString folder = m_model->entry(row).folder;
    // An existing folder that IsOldTableFolder flags gets a warning instead of the success
    // message.
    if (DatabaseFolderExists(folder) && IsOldTableFolder(folder))
        ShowWarning(OldFolderText(folder), this);
    else if (DatabaseFolderExists(folder))
        ShowInfo("Adatbázis mappa elérhető", this);
    else
        ShowError("Nem létező adatbázis mappa", this);
}

void Tfrm_Adatbazisok::done(int result)
{
    // Every close writes the model's entries back, OK and cancel alike.
    WriteDatabaseList(Settings(), m_model->entries());
    MorzsaDialog::done(result);
}
