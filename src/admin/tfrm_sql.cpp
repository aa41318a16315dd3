/*
 * Provides a modal SQL console, with an editor on one tab and a result grid on the other. run
 * first closes any previous result. It then looks at the selection, or the whole text, with
 * ConsoleTextKind and does one of three things: opens an editable table model, opens a query into
 * a QueryRowsModel, or runs a script in slices with a progress bar. m_model and m_table point at
 * the one current result. closeResult posts a pending new row, deletes the model and disables the
 * result actions; it runs before each run, in done and in the destructor. Scripts are read as
 * UTF-8 or Windows-1250 and always written as Windows-1250.
 */
#include "admin/tfrm_sql.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "admin/file_dialogs.h"
#include "admin/sql_console.h"
#include "exports/grid_export_window.h"
#include "foundation/core/codec.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/messages.h"

namespace {
// Every result column starts at this width, both through the header default and through
// showResult's explicit loop.
constexpr int kColumnWidth = 64;
const QString kSqlError = QStringLiteral("SQL hiba:\r\n");

QString ScriptFolder()
{
    return ProgramFolder() + QStringLiteral("/SQL");
}

// A script file as the program writes them (Windows-1250), or UTF-8 when it reads as such.
QString DecodeScript(const QByteArray& bytes)
{
    // The whole buffer is tried as UTF-8 first. Any invalid sequence makes the whole file be read
    // as Windows-1250 instead. Pure ASCII reads the same either way.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromWin1250(bytes) : text;
}
}  // namespace

Tfrm_Sql::Tfrm_Sql(QWidget* parent) : MorzsaDialog(QStringLiteral("frm_SQL"), Placement::Pos, EnterKey::NextField, parent)
{
    setWindowTitle(QStringLiteral("SQL lekérdezés"));
    // Enter, Esc and the rest belong to the editor.
    behaviour()->setOptions({});

    // makeAction makes each shortcut work anywhere in the dialog, including inside the editor.
    m_aUj = makeAction("aUj", QStringLiteral("Új SQL file"), {QKeySequence(Qt::CTRL | Qt::Key_N)});
    m_aMegnyit = makeAction("aMegnyit", QStringLiteral("Megnyit"), {QKeySequence(Qt::CTRL | Qt::Key_O)});
    m_aMentes = makeAction("aMentes", QStringLiteral("Mentés"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    m_aExport = makeAction("aExport", QStringLiteral("Export"), {QKeySequence(Qt::CTRL | Qt::Key_E)});
    m_aFuttat = makeAction("aFuttat", QStringLiteral("Futtat"),
                           {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                            QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    // "Bezár" has no shortcut; the editor keeps Escape, as set above.
    m_aBezar = makeAction("aBezar", QStringLiteral("Bezár"), {});
    // Only runQuery turns export on, so a table result or a script never offers it.
    m_aExport->setEnabled(false);
    connect(m_aUj, &QAction::triggered, this, &Tfrm_Sql::newFile);
    connect(m_aMegnyit, &QAction::triggered, this, &Tfrm_Sql::openFile);
    connect(m_aMentes, &QAction::triggered, this, &Tfrm_Sql::saveFile);
    connect(m_aExport, &QAction::triggered, this, &Tfrm_Sql::exportRows);
    connect(m_aFuttat, &QAction::triggered, this, &Tfrm_Sql::run);
    connect(m_aBezar, &QAction::triggered, this, &QDialog::reject);

    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = menus->addMenu(QStringLiteral("Fájl"));
    file->addActions({m_aUj, m_aMegnyit, m_aMentes});
    file->addSeparator();
    file->addAction(m_aExport);
    file->addSeparator();
    file->addAction(m_aBezar);
    menus->addMenu(QStringLiteral("SQL"))->addAction(m_aFuttat);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addActions({m_aUj, m_aMegnyit, m_aMentes});
    tools->addSeparator();
    tools->addAction(m_aExport);
    tools->addSeparator();
    tools->addAction(m_aFuttat);
    tools->addSeparator();
    tools->addAction(m_aBezar);

    m_editor = new QsciScintilla(this);
    m_editor->setObjectName(QStringLiteral("SynEdit"));
    m_editor->setUtf8(true);
    auto* lexer = new QsciLexerSQL(m_editor);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    lexer->setDefaultFont(mono);
    lexer->setFont(mono);
    for (int style : {QsciLexerSQL::Comment, QsciLexerSQL::CommentLine, QsciLexerSQL::CommentDoc,
                      QsciLexerSQL::CommentLineHash, QsciLexerSQL::CommentDocKeyword})
        lexer->setColor(Qt::darkGreen, style);
    lexer->setColor(Qt::blue, QsciLexerSQL::Number);
    lexer->setColor(Qt::red, QsciLexerSQL::SingleQuotedString);
    lexer->setColor(Qt::red, QsciLexerSQL::DoubleQuotedString);
    m_editor->setLexer(lexer);
    m_editor->setCaretLineVisible(true);
    m_editor->setCaretLineBackgroundColor(QColor(225, 241, 255));
    m_editor->setSelectionBackgroundColor(QColor(192, 192, 192));
    m_editor->setMarginLineNumbers(0, true);
    // The line number margin is as wide as five digits.
    m_editor->setMarginWidth(0, QStringLiteral("00000"));
    m_editor->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* separator = new QAction(m_editor);
    separator->setSeparator(true);
    m_editor->addActions({m_aFuttat, separator, m_aUj, m_aMegnyit, m_aMentes});

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    m_aSorUj = new QAction(QStringLiteral("Új sor"), m_grid);
    m_aSorUj->setObjectName(QStringLiteral("aSorUj"));
    m_aSorUj->setShortcut(QKeySequence(Qt::Key_Insert));
    m_aSorTorol = new QAction(QStringLiteral("Sor törlése"), m_grid);
    m_aSorTorol->setObjectName(QStringLiteral("aSorTorol"));
    m_aSorTorol->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // These shortcuts act only while the grid or its children have focus, so Insert and Ctrl+Del
    // in the editor are not taken. They stay disabled until openTable finds an editable table.
    for (QAction* a : {m_aSorUj, m_aSorTorol}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setEnabled(false);
    }
    m_grid->addActions({m_aSorUj, m_aSorTorol});
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_aSorUj, &QAction::triggered, this, &Tfrm_Sql::appendTableRow);
    connect(m_aSorTorol, &QAction::triggered, this, &Tfrm_Sql::deleteTableRow);

    m_tableStatus = new QLabel(this);
    m_tableStatus->setObjectName(QStringLiteral("TableStatus"));
    m_tableStatus->hide();

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_pages->addTab(m_editor, QStringLiteral("SQL"));
    m_pages->addTab(m_grid, QStringLiteral("Eredmény"));
    // The dialog keeps this designed size.
    m_pages->setMinimumSize(AverageCharWidth(font()) * 100, 420);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(tools);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_tableStatus);
    layout->addWidget(m_progress);
    m_editor->setFocus();
}

Tfrm_Sql::~Tfrm_Sql()
{
    if (m_table)
        m_table->dropPending();  // no message from a window going away
    closeResult();
}

// Adding the action to the dialog as well as to the menus is what makes its WindowShortcut keys
// work when no menu has focus.
QAction* Tfrm_Sql::makeAction(const char* name, const QString& caption, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void Tfrm_Sql::closeResult()
{
    // A new row the user typed into is written before the table goes.
    if (m_table)
        m_table->postPending();
    // The view lets go of the model before it is deleted. For a table result, m_table is the same
    // object as m_model, so one delete covers both pointers.
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_table = nullptr;
    m_aExport->setEnabled(false);
    m_aSorUj->setEnabled(false);
    m_aSorTorol->setEnabled(false);
    m_tableStatus->hide();
}

void Tfrm_Sql::showResult(QueryRowsModel* model)
{
    // This overwrites m_model, so the previous result must already be closed. Both run and
    // openTable call closeResult first.
    m_model = model;
    m_grid->setModel(model);
    for (int c = 0; c < model->columnCount(); ++c)
        m_grid->setColumnWidth(c, kColumnWidth);
    m_pages->setCurrentWidget(m_grid);
}

void Tfrm_Sql::done(int result)
{
    // Every way of ending the dialog (OK, reject, "Bezár") writes a pending row here. The
    // destructor then finds m_table null and skips dropPending.
    closeResult();
    MorzsaDialog::done(result);
}

void Tfrm_Sql::run()
{
    closeResult();
    // A selection runs alone; without one, the whole editor text runs.
    const QString text = m_editor->hasSelectedText() ? m_editor->selectedText() : m_editor->text();
    switch (ConsoleTextKind(text)) {
    case ConsoleKind::Table:
        openTable(ConsoleTableName(text));
        break;
    case ConsoleKind::Select:
        runQuery(text);
        break;
    case ConsoleKind::Script:
        runScript(text);
        break;
    }
}

void Tfrm_Sql::openTable(const QString& table)
{
    Guarded(this, [&] {
        // The model is handed to showResult before the selection model is connected, because
        // setModel gives the grid a new selection model. If anything in this block throws, Guarded
        // handles it and the row actions stay disabled.
        auto* model = new TableEditModel(EngineConnection(), table, this);
        connect(model, &TableEditModel::writeFailed, this, [this](const QString& message) { ShowError(message, this); });
        showResult(model);
        m_table = model;
        // A new row is written when the user leaves it.
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, model](const QModelIndex& now, const QModelIndex& before) {
                    // A pending row is written only when the current row moves away from it. For
                    // example, with pending row 10, clicking row 3 posts it, while moving between
                    // columns of row 10 does not. The m_table check ignores signals meant for an
                    // earlier table's model.
                    if (m_table == model && before.isValid() && before.row() == model->pendingRow() &&
                        now.row() != before.row())
                        model->postPending();
                });
        m_aSorUj->setEnabled(model->editable());
        m_aSorTorol->setEnabled(model->editable());
        // A table without a primary key stays shown but read-only, and the label under the tabs
        // says why.
        if (!model->editable()) {
            m_tableStatus->setText(
                QStringLiteral("A(z) %1 táblának nincs elsődleges kulcsa, ezért csak olvasható.").arg(model->table()));
            m_tableStatus->show();
        }
    });
}

void Tfrm_Sql::appendTableRow()
{
    if (!m_table || !m_table->editable())
        return;
    const int row = m_table->appendRow();
    int column = 0;
    // The cursor goes to the first editable column of the new row. If none is editable, it stops
    // at the last column. For example, with columns id (not editable) and name, it lands on column
    // 1.
    while (column < m_table->columnCount() - 1 && !(m_table->flags(m_table->index(row, column)) & Qt::ItemIsEditable))
        ++column;
    const QModelIndex at = m_table->index(row, column);
    m_grid->setCurrentIndex(at);
    m_grid->scrollTo(at);
    m_grid->edit(at);
}

void Tfrm_Sql::deleteTableRow()
{
    if (!m_table || !m_table->editable())
        return;
    const int row = m_grid->currentIndex().row();
    if (row < 0)
        return;
    // A row not yet written is discarded without the yes/no question.
    if (row == m_table->pendingRow()) {
        m_table->dropPending();  // not in the table yet
        return;
    }
    if (!AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    m_table->deleteRow(row);
}

void Tfrm_Sql::runQuery(const QString& text)
{
    auto query = std::make_unique<Query>(EngineConnection());
    query->setSql(text);
    try {
        // The wait cursor is restored on both paths. On failure no result is shown and export
        // stays disabled.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        query->open();
        QApplication::restoreOverrideCursor();
    } catch (const SqlError& e) {
        QApplication::restoreOverrideCursor();
        ShowError(kSqlError + e.message(), this);
        return;
    }
    // The model takes ownership of the open query.
    showResult(new QueryRowsModel(std::move(query), this));
    m_aExport->setEnabled(true);
}

void Tfrm_Sql::runScript(const QString& text)
{
    ConsoleScript script(EngineConnection(), text);
    // The maximum is at least 1, so an empty script still shows a normal bar rather than Qt's busy
    // indicator for a 0..0 range.
    m_progress->setRange(0, qMax(1, script.total()));
    m_progress->setValue(0);
    m_progress->show();
    // The window is painted between slices; the user can only wait.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // After each slice of up to 100 steps, progress is updated and pending events are handled. The
    // loop ends when runSlice returns false.
    while (script.runSlice(100)) {
        m_progress->setValue(script.done());
        QApplication::processEvents();
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    m_progress->setValue(script.done());
    // On failure the bar stays visible at the point reached; only success hides it.
    if (script.failed()) {
        ShowError(kSqlError + script.error(), this);
        return;
    }
    ShowInfo(QStringLiteral("SQL futtatás kész."), this);
    m_progress->hide();
}

void Tfrm_Sql::newFile()
{
    m_editor->clear();
}

void Tfrm_Sql::openFile()
{
    const QString name = AskOpenFile(QStringLiteral("SQL megnyitás"), QStringLiteral("SQL állományok (*.sql)"),
                                     QStringLiteral("sql"), ScriptFolder(), this);
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("A fájl nem olvasható: %1\r\n%2").arg(name, file.errorString()), this);
        return;
    }
    m_editor->setText(DecodeScript(file.readAll()));
    // A loaded file is shown from its first line and first column.
    m_editor->setCursorPosition(0, 0);
    m_editor->SendScintilla(QsciScintilla::SCI_SETXOFFSET, 0);  // from the left edge, whatever was shown
    m_fileName = name;
}

void Tfrm_Sql::saveFile()
{
    // The save dialog starts at the last opened or saved file, or at the SQL folder under the
    // program folder.
    const QString start = m_fileName.isEmpty() ? ScriptFolder() : m_fileName;
    const QString name =
        AskSaveFile(QStringLiteral("SQL mentése"), QStringLiteral("SQL file-ok (*.sql)"), QStringLiteral("sql"), start, this);
    if (name.isEmpty())
        return;
    QFile file(name);
    // A failed open or a failed write gives the same message. m_fileName changes only after a
    // successful write.
    if (!file.open(QIODevice::WriteOnly) || file.write(ToWin1250(m_editor->text())) < 0) {
        ShowError(QStringLiteral("A fájl nem írható: %1\r\n%2").arg(name, file.errorString()), this);
        return;
    }
    m_fileName = name;
}

void Tfrm_Sql::exportRows()
{
    // Exports the grid only while a query result is shown.
    if (m_model && m_aExport->isEnabled())
        DelimitedExport(m_grid, QString(), this);
}

void ShowSqlConsole(QWidget* parent)
{
    // Runs the console modally on the stack; its destructor closes the result.
    Tfrm_Sql window(parent ? parent : QApplication::activeWindow());
    window.exec();
}
