/*
 * The stock documents window: the upper grid lists the receipts and write-offs, the lower grid the
 * lines of the chosen one, with a total label between them. Moving in the upper grid runs
 * documentChanged, which reloads the lines, the total and the enabled commands. A change calls one
 * of the stock document steps and then reload, which reopens the list, stands on the same document
 * and, when asked, on a line by its one-based number. Refusals from a step are shown as errors;
 * the enabled commands follow only the row as last loaded, while the steps recheck the stored
 * state.
 */
#include "stock/tfrm_bevet.h"

#include <QAction>
#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "printing/print_text_window.h"
#include "stock/stock_common.h"
#include "stock/stock_documents.h"
#include "stock/stock_window.h"
#include "stock/tfrm_bevetszerkeszt.h"
#include "stock/tfrm_torzsgyujto.h"

namespace {

const std::vector<ListColumn>& DocumentColumns()
{
    static const std::vector<ListColumn> columns = {
        {"prntip", "tip", 0.05},
        {"mozgaz", "bizonylat", 0.15, Qt::AlignRight, "00000"},
        {"datum", "dátum", 0.15, Qt::AlignLeft, "yyyy.mm.dd"},
        {"ugyfel", "ügyfél", 0.50},
        {"ar", "ár", 0.15, Qt::AlignRight, "### ### ##0"},
    };
    return columns;
}

const std::vector<ListColumn>& LineColumns()
{
    static const std::vector<ListColumn> columns = {
        {"sor", "sor", 0.15, Qt::AlignRight, "00"},
        {"gyujto_nev", "tétel", 0.40},
        {"db", "mennyiség", 0.15, Qt::AlignRight, "### ### ##0.0"},
        {"ar", "egységár", 0.15, Qt::AlignRight, "### ### ##0"},
        {"osszar", "ár", 0.15, Qt::AlignRight, "### ### ##0"},
    };
    return columns;
}

// Documents are listed in id order; konyvelve and storno are selected though not shown, for the
// row colours and the enabled commands.
const QString kDocumentsSql =
    QStringLiteral("SELECT mozgas, prntip, mozgaz, datum, ugyfel, ar, konyvelve, storno FROM mozgas\nORDER BY mozgas;");
// The LEFT OUTER JOIN keeps a line whose raw material no longer exists, its name NULL; osszar is
// computed per line as quantity times unit price.
const QString kLinesSql = QStringLiteral(
    "SELECT mozgas_sorok.sor, mozgas_sorok.gyujto, gyujto.gyujto_nev, mozgas_sorok.db, mozgas_sorok.ar, "
    "mozgas_sorok.db * mozgas_sorok.ar AS osszar FROM mozgas_sorok LEFT OUTER JOIN gyujto ON "
    "(mozgas_sorok.gyujto = gyujto.gyujto) WHERE mozgas_sorok.mozgas = :pmozgas ORDER BY mozgas_sorok.sor;");

}  // namespace

Tfrm_Bevet::Tfrm_Bevet(QWidget* parent) : ListWindow(QStringLiteral("frm_Bevet"), QStringLiteral("grdBevet"), parent)
{
    setWindowTitle(QStringLiteral("Bevételezések"));
    addCommand("aBevetUj", QStringLiteral("Új bevét"), Qt::Key_F3, [this] { newDocument(DocumentText::Receipt); });
    addCommand("aUjSelejt", QStringLiteral("Új selejtezés"), Qt::SHIFT | Qt::Key_F3,
               [this] { newDocument(DocumentText::WriteOff); });
    addCommand("aBevSzerkeszt", QStringLiteral("Szerkesztés"), Qt::Key_F4, [this] {
        editHeader();
    })->setToolTip(QStringLiteral("Mozgás szerkesztése"));
    addCommand("aBevStorno", QStringLiteral("Sztornó"), Qt::Key_F6, [this] {
        reverse();
    })->setToolTip(QStringLiteral("Mozgás stornó"));
    addCommand("aBevKonyvel", QStringLiteral("Könyvelés"), Qt::Key_F5, [this] {
        book();
    })->setToolTip(QStringLiteral("Mozgás könyvelése"));
    addCommand("aNyomtat", QStringLiteral("Nyomtat"), Qt::CTRL | Qt::Key_P, [this] { print(); });
    addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
    addCommand("aSorUj", QStringLiteral("Új sor"), Qt::Key_Insert, [this] { newLines(); });
    addCommand("aSorSzerkeszt", QStringLiteral("Sor szerkesztése"), Qt::Key_F2, [this] { editLine(); });
    addCommand("aSorTorol", QStringLiteral("Sor törlése"), Qt::CTRL | Qt::Key_Delete, [this] { deleteLine(); });
    addTitleLabel(QStringLiteral("lblCim"), QStringLiteral("Bevételezések"));

    ListRowsModel* documents = useRows(DocumentColumns(), {kDocumentsSql, {}, {}, QString()});
    // Colour precedence: reversed red over anything, then unbooked grey, then booked receipts blue
    // and other booked documents black; only the foreground role is answered here.
    documents->setCellHook([documents](int row, int, int role) -> QVariant {
        if (role != Qt::ForegroundRole)
            return {};
        if (IsYes(documents->value(row, QStringLiteral("storno"))))
            return QColor(Qt::red);
        if (!IsYes(documents->value(row, QStringLiteral("konyvelve"))))
            return QColor(Qt::gray);
        if (FieldText(documents->value(row, QStringLiteral("prntip"))) == DocumentText::Receipt)
            return QColor(Qt::blue);
        return QColor(Qt::black);
    });
    setWidthReserve(40);

    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblOsszar"));
    m_lines = new ListRowsModel(LineColumns(), this);
    m_lineGrid = MakeListGrid(QStringLiteral("grdSorok"), m_lines, this);
    // The window filters the line grid's events so it can refit the line columns when that grid is
    // resized.
    m_lineGrid->installEventFilter(this);
    for (const char* name : {"aSorUj", "aSorSzerkeszt", "aSorTorol"})
        m_lineGrid->addAction(action(QString::fromLatin1(name)));
    // The base window's layout is taken as a QVBoxLayout; the total and the line grid go just
    // before its last item, the line grid taking the spare height with stretch 1.
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->insertWidget(box->count() - 1, m_total);
    box->insertWidget(box->count() - 1, m_lineGrid, 1);

    connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { documentChanged(); });
    resize(AverageCharWidth(font()) * 100, 600);
    // reopen loads the documents; documentChanged then fills the lines, the total and the command
    // states for whatever row is current.
    reopen();
    documentChanged();
}

int Tfrm_Bevet::currentDocument() const
{
    return FieldInt(chosenValue(QStringLiteral("mozgas")), -1);
}

int Tfrm_Bevet::currentLine() const
{
    const int row = CurrentRow(m_lineGrid);
    // 0 stands for no line, since line numbers start at 1.
    return row < 0 ? 0 : FieldInt(m_lines->value(row, QStringLiteral("sor")));
}

QString Tfrm_Bevet::totalText() const
{
    return m_total->text();
}

bool Tfrm_Bevet::positionOn(int mozgas)
{
    return PositionOnId(*this, QStringLiteral("mozgas"), mozgas);
}

void Tfrm_Bevet::documentChanged()
{
    const int mozgas = currentDocument();
    // The lines are queried afresh on every change of document; the first line is made current so
    // editing and deleting have a target.
    Guarded(this, [&] { m_lines->open(kLinesSql, {{QStringLiteral("pmozgas"), mozgas}}); });
    if (m_lines->rowCount() > 0)
        m_lineGrid->setCurrentIndex(m_lines->index(0, 0));
    // The total comes from the document row, not from summing the lines; a NULL price, as after
    // the last line was deleted, leaves the label with only its caption.
    const QVariant ar = chosenValue(QStringLiteral("ar"));
    m_total->setText(QStringLiteral("össz.ár:  ") +
                     (ar.isNull() || !ar.isValid() ? QString() : FormatFloat(QStringLiteral("### ### ##0"), FieldFloat(ar))));
    fitColumns();
    updateActions();
}

void Tfrm_Bevet::fitColumns()
{
    ListWindow::fitColumns();
    // Guards calls made before the line grid is created in the constructor, which then fit only
    // the document columns.
    if (!m_lineGrid)
        return;
    // The line columns share the grid width by their fractions, with a reserve of 40.
    const std::vector<int> widths = GridColumnWidths(LineColumns(), m_lineGrid->width(), 40);
    for (size_t c = 0; c < widths.size(); ++c)
        m_lineGrid->setColumnWidth(int(c), widths[c]);
}

bool Tfrm_Bevet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineGrid && event->type() == QEvent::Resize)
        fitColumns();
    return ListWindow::eventFilter(watched, event);
}

void Tfrm_Bevet::updateActions()
{
    // The states follow the row as last loaded; another workstation may have booked the document
    // since, which the steps themselves refuse.
    const bool any = currentRow() >= 0;
    const bool booked = any && IsYes(chosenValue(QStringLiteral("konyvelve")));
    const bool reversed = any && IsYes(chosenValue(QStringLiteral("storno")));
    action(QStringLiteral("aBevSzerkeszt"))->setEnabled(any);
    // Example: a booked, unreversed document enables Sztornó and Nyomtat and disables Könyvelés
    // and the three line commands; an open document enables Könyvelés and the line commands, with
    // Sztornó and Nyomtat off.
    action(QStringLiteral("aBevStorno"))->setEnabled(booked && !reversed);
    action(QStringLiteral("aBevKonyvel"))->setEnabled(any && !booked);
    action(QStringLiteral("aNyomtat"))->setEnabled(booked);
    for (const char* name : {"aSorUj", "aSorSzerkeszt", "aSorTorol"})
        action(QString::fromLatin1(name))->setEnabled(any && !booked);
}

void Tfrm_Bevet::reload(int mozgas, int line)
{
    // Reopening loses the current row, so positionOn finds the document again by id and
    // documentChanged reloads its lines before the one-based line is chosen; a line outside
    // 1..count leaves the first line current.
    reopen();
    positionOn(mozgas);
    documentChanged();
    if (line > 0 && line <= m_lines->rowCount())
        m_lineGrid->setCurrentIndex(m_lines->index(line - 1, 0));
}

void Tfrm_Bevet::newDocument(const QString& prntip)
{
    QDate datum = Clock::Today();
    QString ugyfel;
    int number = 0;
    // The number is only shown in the header dialog; the stored number can differ if another
    // document is created meanwhile.
    if (!Guarded(this, [&] { number = NextDocumentNumber(prntip); }))
        return;
    // The fourth argument is the booked flag, false for a new document.
    if (!EditDocumentHeader(&datum, &ugyfel, number, false, this))
        return;
    StockDocument created;
    // Nothing is reloaded when the creation fails.
    if (Guarded(this, [&] { created = CreateDocument(prntip, datum, ugyfel); }))
        reload(created.mozgas);
}

void Tfrm_Bevet::editHeader()
{
    const int mozgas = currentDocument();
    if (mozgas < 0)
        return;
    std::optional<StockDocument> d;
    // The header is read afresh rather than from the grid row, so the dialog starts from the
    // stored date and partner; a document gone meanwhile ends here without a message.
    if (!Guarded(this, [&] { d = ReadDocument(mozgas); }) || !d)
        return;
    QDate datum = d->datum;
    QString ugyfel = d->ugyfel;
    if (!EditDocumentHeader(&datum, &ugyfel, d->mozgaz, d->konyvelve, this))
        return;
    // The list is reloaded even if the update fails, so the grid shows the stored state.
    Guarded(this, [&] { UpdateDocumentHeader(mozgas, datum, ugyfel); });
    reload(mozgas);
}

void Tfrm_Bevet::book()
{
    const int mozgas = currentDocument();
    if (mozgas < 0)
        return;
    DocumentStep step;
    // Three outcomes: an error inside the step, handled by Guarded; a refusal, shown here; or
    // done. The list is reloaded in each case.
    if (Guarded(this, [&] { step = BookDocument(mozgas); }) && !step.done)
        ShowError(step.refusal, this);
    reload(mozgas);
}

void Tfrm_Bevet::reverse()
{
    const int mozgas = currentDocument();
    if (mozgas < 0)
        return;
    // The confirmation does not check the state; ReverseDocument still refuses a document not
    // booked or already reversed.
    if (!AskYesNo(DocumentText::AskReverse, StockText::Confirm, this))
        return;
    DocumentStep step;
    if (Guarded(this, [&] { step = ReverseDocument(mozgas); }) && !step.done)
        ShowError(step.refusal, this);
    reload(mozgas);
}

void Tfrm_Bevet::print()
{
    const int mozgas = currentDocument();
    if (mozgas < 0)
        return;
    QStringList lines;
    bool booked = false;
    // The document is read again and printed only if it is booked by now; otherwise nothing
    // happens and no message is shown.
    Guarded(this, [&] {
        const std::optional<StockDocument> d = ReadDocument(mozgas);
        if (d && d->konyvelve) {
            booked = true;
            lines = ComposeDocumentText(*d, ReadDocumentLines(mozgas));
        }
    });
    if (booked)
        PrintTextLines(1, lines, this);
}

void Tfrm_Bevet::newLines()
{
    const int mozgas = currentDocument();
    if (mozgas < 0)
        return;
    // Loops until a dialog is cancelled, a step fails or the user answers no; each line is stored
    // at once, so a later cancel keeps the lines already added.
    for (;;) {
        double price = 0;
        // The price the chooser gives back is the default offered in the price prompt.
        const int gyujto = ChooseGyujtoWithPrice(-1, &price, this);
        if (gyujto < 0)
            break;
        // The quantity prompt starts at 1.
        double quantity = 1;
        if (!InputNumber(QStringLiteral("Mennyiség"), QStringLiteral("Add meg a mennyiséget!"), &quantity, this))
            break;
        if (!InputNumber(QStringLiteral("Ár"), QStringLiteral("Add meg az árat"), &price, this))
            break;
        DocumentStep step;
        if (!Guarded(this, [&] { step = AddDocumentLine(mozgas, gyujto, quantity, price); }))
            break;
        if (!step.done) {
            ShowError(step.refusal, this);
            break;
        }
        reload(mozgas, m_lines->rowCount() + 1);
        if (!AskYesNo(DocumentText::AskMoreLines, DocumentText::Question, this))
            break;
    }
    // The last reload stands on the last line, after a cancel or refusal as well.
    reload(mozgas, m_lines->rowCount());
}

void Tfrm_Bevet::editLine()
{
    const int mozgas = currentDocument();
    // The prompts start from the row's values as last loaded; the document's state is checked only
    // inside EditDocumentLine.
    const int row = CurrentRow(m_lineGrid);
    if (mozgas < 0 || row < 0)
        return;
    const int sor = currentLine();
    // The chooser starts on the line's current raw material; a cancel changes nothing.
    const int gyujto = ChooseGyujto(FieldInt(m_lines->value(row, QStringLiteral("gyujto"))), this);
    if (gyujto < 0)
        return;
    double quantity = FieldFloat(m_lines->value(row, QStringLiteral("db")));
    if (!InputNumber(QStringLiteral("Mennyiség"), QStringLiteral("Add meg a mennyiséget!"), &quantity, this))
        return;
    double price = FieldFloat(m_lines->value(row, QStringLiteral("ar")));
    if (!InputNumber(QStringLiteral("Ár"), QStringLiteral("Add meg az árat"), &price, this))
        return;
    DocumentStep step;
    if (Guarded(this, [&] { step = EditDocumentLine(mozgas, sor, gyujto, quantity, price); }) && !step.done)
        ShowError(step.refusal, this);
    // Reloads on the same line number whether or not the edit went through.
    reload(mozgas, sor);
}

void Tfrm_Bevet::deleteLine()
{
    const int mozgas = currentDocument();
    const int sor = currentLine();
    // sor is 0 when no line is chosen, so nothing is deleted then.
    if (mozgas < 0 || sor <= 0)
        return;
    DocumentStep step;
    if (Guarded(this, [&] { step = DeleteDocumentLine(mozgas, sor); }) && !step.done)
        ShowError(step.refusal, this);
    reload(mozgas, qMax(1, sor - 1));
}

void ShowStockDocuments(QWidget* parent)
{
    // Modal; the window lives on the stack until exec returns.
    Tfrm_Bevet window(parent);
    window.exec();
}
