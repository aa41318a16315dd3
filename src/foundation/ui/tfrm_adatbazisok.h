#pragma once
#include "foundation/ui/database_list.h"
#include "foundation/ui/window_base.h"

class DatabaseListModel;
class QAction;
class QTableView;

// The window "Adatbázisok": the database list of the settings file, edited in memory and
// written back in the order shown when the window closes.
class Tfrm_Adatbazisok : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_Adatbazisok(QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    DatabaseListModel* model() const { return m_model; }
    int currentRow() const;
    void setCurrentRow(int row);
    // What "Bizt.mentés" runs for the current row's folder.
    void setArchive(const ArchiveFolderFn& archive);

protected:
    void done(int result) override;

private:
    DatabaseListModel* m_model;
    QTableView* m_grid;
    QAction* m_aUj;
    QAction* m_aSzerkeszt;
    QAction* m_aTorol;
    QAction* m_aTeszt;
    QAction* m_aBiztMentes;
    QAction* m_aBezar;
    ArchiveFolderFn m_archive;

    QAction* makeAction(const QString& name, const QString& caption, const QKeySequence& key);
    void newEntry();
    void editEntry();
    void deleteEntry();
    void testEntry();
    void updateActions();
};
