#pragma once
#include <memory>

#include "foundation/ui/window_base.h"

class QAction;
class QLabel;
class QProgressBar;
class QTabWidget;
class QTableView;
class QsciScintilla;
class QueryRowsModel;
class TableEditModel;

// The console "SQL lekérdezés": an SQL editor with colouring, and a grid that shows the
// rows of a query or a whole table for editing. "Futtat" runs the selection, or the whole
// text when nothing is selected.
class Tfrm_Sql : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_Sql(QWidget* parent = nullptr);
    ~Tfrm_Sql() override;

    QsciScintilla* editor() const { return m_editor; }
    QString fileName() const { return m_fileName; }

    void run();
    void newFile();
    void openFile();
    void saveFile();
    void exportRows();
    // The grid of a table: a new row at the end (Insert), the current row deleted after
    // a question (Ctrl+Del).
    void appendTableRow();
    void deleteTableRow();

protected:
    void done(int result) override;

private:
    QsciScintilla* m_editor;
    QTabWidget* m_pages;
    QTableView* m_grid;
    QProgressBar* m_progress;
    QAction* m_aUj;
    QAction* m_aMegnyit;
    QAction* m_aMentes;
    QAction* m_aExport;
    QAction* m_aFuttat;
    QAction* m_aBezar;
    QAction* m_aSorUj;
    QAction* m_aSorTorol;
    QLabel* m_tableStatus;
    QueryRowsModel* m_model = nullptr;
    TableEditModel* m_table = nullptr;
    QString m_fileName;

    QAction* makeAction(const char* name, const QString& caption, const QList<QKeySequence>& keys);
    void closeResult();
    void showResult(QueryRowsModel* model);
    void openTable(const QString& table);
    void runQuery(const QString& text);
    void runScript(const QString& text);
};

// Opens the console modally on the program's connection.
void ShowSqlConsole(QWidget* parent = nullptr);
