/*
 * Order-entry dialog. open() creates a new order or loads an existing one, takes a hold on it
 * through m_lock and fills the header labels. refresh() then reloads the header amount and the
 * lines into m_lines, which OrderLinesModel reads through a pointer. Each line action writes to
 * the database inside Guarded and then calls refresh with the row to reselect. m_holdTimer renews
 * the hold while the form is open. done() saves the delivery fields, prints on OK or deletes a new
 * order on cancel, and finally releases the hold. The line actions and closeOrder do nothing
 * unless m_open is set.
 */
#include "orders/tfrm_rendel.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "customers/tfrm_korabbi.h"
#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/services.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "orders/hold_release_window.h"
#include "orders/order_print_window.h"
#include "orders/tfrm_cikkszamvalaszt.h"
#include "orders/tfrm_tetel.h"

// The order's lines: "Sor", "Kód", "Tétel", "Mennyiség", "Ár", "Extra".
class OrderLinesModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model keeps only a pointer, so the vector must outlive it. After each reassignment of
    // the vector, setLines must be called again, because the reset is what makes the view re-read
    // the rows.
    void setLines(const std::vector<OrderLine>* lines)
    {
        beginResetModel();
        m_lines = lines;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The table is flat: child indexes have no rows, and a missing vector gives an empty grid.
        return parent.isValid() || !m_lines ? 0 : int(m_lines->size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 6; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const titles[] = {"Sor", "Kód", "Tétel", "Mennyiség", "Ár", "Extra"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
            return QString::fromUtf8(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The size check stops an index that is older than the vector from reading past its end.
        if (!index.isValid() || !m_lines || index.row() >= int(m_lines->size()))
            return {};
        const OrderLine& line = (*m_lines)[size_t(index.row())];
        if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case 0:
                return line.sor;
            case 1:
                return line.cikkszam;
            case 2:
                return line.cikkszam_nev;
            case 3:
                return line.db;
            case 4:
                return line.ar;
            case 5:
                return line.extra;
            }
        }
        // Only quantity and price are right-aligned; Extra is free text.
        if (role == Qt::TextAlignmentRole && index.column() >= 3 && index.column() <= 4)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

private:
    const std::vector<OrderLine>* m_lines = nullptr;
};

namespace {

QFont Scaled(const QFont& base, double factor)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setBold(true);
    return font;
}

QString WholeText(double value)
{
    // Rounding is half-to-even, so 2.5 prints as 2 and 3.5 as 4, with no decimals.
    return QString::number(qint64(RoundHalfEven(value)));
}

}  // namespace

bool EnterOrder(int ugyfel, int rendeles, QWidget* parent)
{
    // With no parent, the dialog falls back to the active window. False means open() refused the
    // order: it could not be created or read, it is held elsewhere, or it was already handed over.
    Tfrm_Rendel form(parent ? parent : QApplication::activeWindow());
    if (!form.open(rendeles, ugyfel))
        return false;
    form.exec();
    // The result of exec() is not used; the answer comes from confirmed().
    return form.confirmed();
}

QAction* Tfrm_Rendel::makeAction(const char* name, const QString& caption, const QKeySequence& key)
{
    // Every action is stored in m_actions, so that action() can find it later by its object name.
    QAction* action = AddWindowAction(this, QString::fromLatin1(name), caption, key);
    m_actions.push_back(action);
    return action;
}

Tfrm_Rendel::Tfrm_Rendel(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Rendel"), Placement::Bounds, EnterKey::NextField, parent)
{
    setWindowTitle(QStringLiteral("Rendelés"));
    // Enter belongs to the grid and the fields below; Esc is "Mégsem".
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus);

    // Actions must exist first, because buildToolBar, buildLineGrid and buildSidePanel look them
    // up by name, and action() returns null for a name not made yet.
    createActions();
    QToolBar* toolBar = buildToolBar("tbParancsok", {"aUj", "aTorol", "aTortenet", "aNyomtat", "aMegsem"});
    QToolBar* lineBar = buildToolBar("tbSor", {"aSzerkeszt1", "aSzerkeszt2", "aSzerkeszt3"});
    QGroupBox* headerBox = buildHeaderBox();
    buildLineGrid();
    QWidget* panel = buildSidePanel();
    QStatusBar* status = buildStatusBar();

    // The timer renews the hold every kHoldRenewSeconds. Only a successful open() starts it.
    m_holdTimer = new QTimer(this);
    m_holdTimer->setObjectName(QStringLiteral("tmrZarolas"));
    m_holdTimer->setInterval(kHoldRenewSeconds * 1000);
    connect(m_holdTimer, &QTimer::timeout, this, &Tfrm_Rendel::renewHold);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addWidget(headerBox);
    left->addWidget(lineBar);
    left->addWidget(m_grid, 1);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 0, 0, 0);
    body->addLayout(left, 1);
    body->addWidget(panel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(toolBar);
    layout->addLayout(body, 1);
    layout->addWidget(status);

    setMinimumWidth(671);
    resize(860, 560);
}

void Tfrm_Rendel::createActions()
{
    QAction* aUj = makeAction("aUj", QStringLiteral("Új tétel"), QKeySequence(Qt::Key_Insert));
    QAction* aTorol = makeAction("aTorol", QStringLiteral("Sor törlése"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QAction* aSzerkeszt1 = makeAction("aSzerkeszt1", QStringLiteral("Mennyiség"), QKeySequence(Qt::Key_F2));
    QAction* aSzerkeszt2 = makeAction("aSzerkeszt2", QStringLiteral("Extra..."), QKeySequence(Qt::Key_F3));
    QAction* aSzerkeszt3 = makeAction("aSzerkeszt3", QStringLiteral("Ár"), QKeySequence(Qt::Key_F4));
    QAction* aTortenet = makeAction("aTortenet", QStringLiteral("Történet"), QKeySequence(Qt::Key_F6));
    QAction* aNyomtat = makeAction("aNyomtat", QStringLiteral("Lezár"), QKeySequence(Qt::Key_F7));
    QAction* aMegsem = makeAction("aMegsem", QStringLiteral("Mégsem"), QKeySequence(Qt::Key_Escape));
    aNyomtat->setToolTip(QStringLiteral("Lezár, és nyomtat"));
    aNyomtat->setStatusTip(QStringLiteral("Lezár, és nyomtat"));
    connect(aUj, &QAction::triggered, this, &Tfrm_Rendel::newItems);
    connect(aTorol, &QAction::triggered, this, &Tfrm_Rendel::deleteLine);
    connect(aSzerkeszt1, &QAction::triggered, this, &Tfrm_Rendel::editQuantity);
    connect(aSzerkeszt2, &QAction::triggered, this, &Tfrm_Rendel::editExtra);
    connect(aSzerkeszt3, &QAction::triggered, this, &Tfrm_Rendel::editPrice);
    connect(aTortenet, &QAction::triggered, this, &Tfrm_Rendel::showHistory);
    connect(aNyomtat, &QAction::triggered, this, &Tfrm_Rendel::closeOrder);
    // Esc goes through reject(), which ends in done() with Rejected. A cancel therefore also saves
    // the delivery fields and, for a new order, deletes it.
    connect(aMegsem, &QAction::triggered, this, &QDialog::reject);
}

QToolBar* Tfrm_Rendel::buildToolBar(const char* name, std::initializer_list<const char*> actions)
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* a : actions)
        bar->addAction(action(QString::fromLatin1(a)));
    return bar;
}

// Serial number, customer, time received, discount and the large amount to pay.
QGroupBox* Tfrm_Rendel::buildHeaderBox()
{
    auto* headerBox = new QGroupBox(QStringLiteral("Rendelés"), this);
    headerBox->setObjectName(QStringLiteral("gbRendeles"));
    m_ssz = new QLabel(headerBox);
    m_ssz->setObjectName(QStringLiteral("lblSsz"));
    m_ssz->setFont(Scaled(font(), 2.2));
    m_customer = new QLabel(headerBox);
    m_customer->setObjectName(QStringLiteral("lblUgyfel"));
    m_customer->setFont(Scaled(font(), 1.2));
    m_received = new QLabel(headerBox);
    m_received->setObjectName(QStringLiteral("lblBeerkezett"));
    m_ar = new QLabel(headerBox);
    m_ar->setObjectName(QStringLiteral("lblAr"));
    m_ar->setFont(Scaled(font(), 2.8));
    m_ar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_discount = new QLabel(headerBox);
    m_discount->setObjectName(QStringLiteral("lblKedv"));
    auto* headerGrid = new QGridLayout(headerBox);
    auto caption = [headerBox](const QString& text) {
        auto* l = new QLabel(text, headerBox);
        l->setStyleSheet(QStringLiteral("color: #505050"));
        return l;
    };
    // The serial number spans two rows on the left, and the amount spans rows 1–2 of the last
    // column. Column 2, the customer, takes the spare width.
    headerGrid->addWidget(m_ssz, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    headerGrid->addWidget(caption(QStringLiteral("ügyfél")), 0, 1);
    headerGrid->addWidget(m_customer, 0, 2);
    headerGrid->addWidget(caption(QStringLiteral("beérkezett")), 1, 1);
    headerGrid->addWidget(m_received, 1, 2);
    headerGrid->addWidget(caption(QStringLiteral("ár (fizetendő)")), 0, 3, Qt::AlignRight);
    headerGrid->addWidget(m_ar, 1, 3, 2, 1);
    headerGrid->addWidget(caption(QStringLiteral("kedv%")), 2, 1);
    headerGrid->addWidget(m_discount, 2, 2);
    headerGrid->setColumnStretch(2, 1);
    // This leaves room for about six characters of the large serial font, enough for the
    // five-digit zero-padded serial.
    headerGrid->setColumnMinimumWidth(0, AverageCharWidth(m_ssz->font()) * 6);
    return headerBox;
}

void Tfrm_Rendel::buildLineGrid()
{
    m_model = new OrderLinesModel(this);
    // The model points at m_lines, so refresh only has to replace the vector and reset the model.
    m_model->setLines(&m_lines);
    m_grid = MakeListGrid(QStringLiteral("grdSorok"), m_model, this);
    for (const char* a : {"aUj", "aTorol", "aNyomtat"})
        m_grid->addAction(action(QString::fromLatin1(a)));
    HighlightSortColumn(m_grid, 0);
    // The filter takes Enter and resize events on the grid; see eventFilter.
    m_grid->installEventFilter(this);
    // A double-click starts item entry only when the order has no lines; otherwise it does
    // nothing.
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (m_lines.empty())
            newItems();
    });
}

// "Új tétel", the remark, the requested delivery and "Lezár".
QWidget* Tfrm_Rendel::buildSidePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlJobb"));
    const QFont big = Scaled(font(), 1.5);
    m_newButton = new QPushButton(QStringLiteral("Új tétel"), panel);
    m_newButton->setObjectName(QStringLiteral("btnUjTetel"));
    m_newButton->setFont(big);
    // The button is three text lines tall in the enlarged font.
    m_newButton->setMinimumHeight(QFontMetrics(big).height() * 3);
    // autoDefault is off so that Enter never presses these buttons; Enter is handled in
    // eventFilter instead.
    m_newButton->setAutoDefault(false);
    connect(m_newButton, &QPushButton::clicked, action(QStringLiteral("aUj")), &QAction::trigger);
    m_megjegyzes = new QLineEdit(panel);
    m_megjegyzes->setObjectName(QStringLiteral("edMegjegyzes"));
    m_megjegyzes->setMaxLength(40);
    m_datKiadni = new QDateEdit(panel);
    m_datKiadni->setObjectName(QStringLiteral("dtKiadni"));
    m_datKiadni->setCalendarPopup(true);
    m_datKiadni->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    m_idoKiadni = new QTimeEdit(panel);
    m_idoKiadni->setObjectName(QStringLiteral("tmKiadni"));
    m_idoKiadni->setDisplayFormat(QStringLiteral("HH:mm"));
    m_closeButton = new QPushButton(QStringLiteral("Lezár"), panel);
    m_closeButton->setObjectName(QStringLiteral("btnLezar"));
    m_closeButton->setFont(big);
    m_closeButton->setMinimumHeight(QFontMetrics(big).height() * 3);
    m_closeButton->setAutoDefault(false);
    m_closeButton->setToolTip(QStringLiteral("Lezár, és nyomtat"));
    connect(m_closeButton, &QPushButton::clicked, action(QStringLiteral("aNyomtat")), &QAction::trigger);
    // With the filter installed, Enter in these three fields moves the focus onward instead of
    // reaching the dialog.
    for (QWidget* w :
         {static_cast<QWidget*>(m_megjegyzes), static_cast<QWidget*>(m_datKiadni), static_cast<QWidget*>(m_idoKiadni)})
        w->installEventFilter(this);
    auto* delivery = new QHBoxLayout;
    delivery->addWidget(m_datKiadni, 1);
    delivery->addWidget(m_idoKiadni);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(6, 6, 6, 6);
    panelLayout->addWidget(m_newButton);
    panelLayout->addSpacing(10);
    panelLayout->addWidget(new QLabel(QStringLiteral("megjegyzés"), panel));
    panelLayout->addWidget(m_megjegyzes);
    panelLayout->addSpacing(6);
    panelLayout->addWidget(new QLabel(QStringLiteral("kért kiszállítás"), panel));
    panelLayout->addLayout(delivery);
    panelLayout->addStretch(1);
    panelLayout->addWidget(m_closeButton);
    panel->setFixedWidth(AverageCharWidth(font()) * 30);
    return panel;
}

// Line count, total and the note about the order's hold.
QStatusBar* Tfrm_Rendel::buildStatusBar()
{
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("sbAllapot"));
    m_count = new QLabel(status);
    m_count->setObjectName(QStringLiteral("lblTetelszam"));
    m_count->setMinimumWidth(AverageCharWidth(font()) * 14);
    m_total = new QLabel(status);
    m_total->setObjectName(QStringLiteral("lblOsszesen"));
    m_holdNote = new QLabel(status);
    m_holdNote->setObjectName(QStringLiteral("lblZarolas"));
    status->addWidget(m_count);
    status->addWidget(m_total, 1);
    status->addWidget(m_holdNote);
    return status;
}

Tfrm_Rendel::~Tfrm_Rendel() = default;

QAction* Tfrm_Rendel::action(const QString& name) const
{
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

bool Tfrm_Rendel::open(int rendeles, int ugyfel)
{
    std::optional<OrderHeader> header;
    HoldOutcome hold;
    // A negative rendeles means a new order is created for ugyfel.
    m_new = rendeles < 0;
    bool heldElsewhere = false;
    Guarded(parentWidget(), [&] {
        if (m_new) {
            // The hold is taken inside CreateOrder's callback with the new id, and whether it
            // holds is returned to CreateOrder.
            rendeles = CreateOrder(ugyfel, QString(), [&](int id) {
                hold = m_lock.take(id);
                return hold.holds();
            });
            header = LoadOrderHeader(rendeles);
        } else {
            hold = m_lock.take(rendeles);
            // When another desk holds the order, the operator may force a release. Only then is
            // the hold tried one more time.
            if (!hold.holds() && OfferHoldRelease(rendeles, OrderText::HeldBy(hold.desk), parentWidget()))
                hold = m_lock.take(rendeles);
            // If the order is still not held, the form is refused and the order is left untouched.
            heldElsewhere = !hold.holds();
            if (!heldElsewhere)
                header = LoadHeldOrderHeader(rendeles);
        }
    });
    if (heldElsewhere)
        return false;
    // An exception inside Guarded also lands here, because header stays empty.
    if (!header) {
        releaseHold();
        // A header written but not readable would wait in the pending list with nothing on it.
        if (m_new && rendeles > 0) {
            try {
                // Errors while deleting are swallowed, since the open has already failed.
                RemoveOrder(rendeles);
            } catch (const SqlError&) {
            }
        }
        return false;
    }
    // The list the order was chosen from may be older than a hand-over at another desk.
    if (!m_new && header->kiadva) {
        releaseHold();
        ShowError(QStringLiteral("Ez a tétel már ki lett adva."), parentWidget());
        return false;
    }
    m_header = *header;
    m_open = true;
    // The note shows only when the hold was taken over from another desk.
    m_holdNote->setText(hold.kind == HoldOutcome::TakenOver ? OrderText::HoldTakenOver(hold.desk) : QString());
    m_holdTimer->start();
    // The serial is zero-padded to five digits, so 42 shows as 00042.
    m_ssz->setText(FormatFloat(QStringLiteral("00000"), m_header.ssz));
    m_customer->setText(m_header.ugyfel_nev);
    m_received->setText(FormatDateMask(QStringLiteral("yyyy.mm.dd"), m_header.datum) + QLatin1Char(' ') +
                        FormatTimeMask(QStringLiteral("hh:mm"), m_header.ido));
    m_discount->setText(QString::number(m_header.kedvezmeny));
    m_megjegyzes->setText(m_header.megjegyzes);
    // An empty delivery date or time defaults to now. The time is cut to whole minutes, so
    // 14:05:37 becomes 14:05.
    m_datKiadni->setDate(m_header.dat_kiadni.isValid() ? m_header.dat_kiadni : Clock::Today());
    const QTime time = m_header.ido_kiadni.isValid() ? m_header.ido_kiadni : Clock::Time();
    m_idoKiadni->setTime(QTime(time.hour(), time.minute()));
    // Row 0 selects the first line when there is one.
    refresh(0);
    return true;
}

void Tfrm_Rendel::refresh(int row)
{
    // Only ar is taken from the header read again; the other header fields keep the values open()
    // loaded.
    Guarded(this, [&] {
        if (std::optional<OrderHeader> header = LoadOrderHeader(m_header.rendeles))
            m_header.ar = header->ar;
        m_lines = LoadOrderLines(m_header.rendeles);
    });
    // The reset runs even when loading failed; m_lines is then unchanged and the grid shows it
    // again.
    m_model->setLines(&m_lines);
    if (!m_lines.empty())
        selectLine(qBound(0, row, int(m_lines.size()) - 1));
    OrderTotals totals;
    totals.osszsor = int(m_lines.size());
    totals.osszar = m_header.ar;
    showTotals(totals);
}

void Tfrm_Rendel::showTotals(const OrderTotals& totals)
{
    // This keeps m_header.ar equal to the amount on screen.
    m_header.ar = totals.osszar;
    m_ar->setText(FormatFloat(QStringLiteral("### ##0"), totals.osszar));
    m_count->setText(QStringLiteral("%1 tétel").arg(totals.osszsor));
    // The header uses the amount mask, while the status bar shows a whole number rounded
    // half-to-even.
    m_total->setText(QStringLiteral("Összesen ") + WholeText(totals.osszar));
}

void Tfrm_Rendel::selectLine(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->scrollTo(m_model->index(row, 0));
}

int Tfrm_Rendel::selectedRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    // The result is -1 when there is no current cell or when it points past the lines.
    return current.isValid() && current.row() < int(m_lines.size()) ? current.row() : -1;
}

const OrderLine* Tfrm_Rendel::selectedLine() const
{
    const int row = selectedRow();
    // The pointer points into m_lines. Any refresh replaces the vector, so the pointer must not be
    // used after refresh.
    return row >= 0 ? &m_lines[size_t(row)] : nullptr;
}

QString Tfrm_Rendel::countText() const
{
    return m_count->text();
}

QString Tfrm_Rendel::totalText() const
{
    return m_total->text();
}

void Tfrm_Rendel::newItems()
{
    if (!m_open)
        return;
    // Items are picked in a loop until the picker is cancelled, the line editor is closed without
    // OK, or a step fails.
    for (;;) {
        ItemRecord item;
        if (!PickItem(m_preselect, &item, this)) {
            m_preselect.clear();
            break;
        }
        // The next pick opens on the item just chosen, unless a saved line replaces it below.
        m_preselect = item.cikkszam;
        int db = 1;
        QString extra;
        bool edited = false;
        const bool ran = Guarded(this, [&] {
            // The customer's discount as it stands now.
            const int price = LinePrice(item, m_header.ugyfel);
            edited = EditLine(m_header.ugyfel, item.cikkszam, &db, price, item.cikkszam_nev, &extra, this);
            if (!edited)
                return;
            const AddedLines added = AddItemLine(m_header.rendeles, item, price, db, extra);
            // The next picker opens on the returned packaging code; an empty code leaves the
            // picker's row unmoved.
            m_preselect = added.packagingCode;
            // The row passed is the old line count, plus one when a packaging line was added. For
            // example, 4 old lines plus the item and its packaging gives row 5, the last line.
            refresh(int(m_lines.size()) + (added.packagingAdded ? 1 : 0));
        });
        // On a failure, the lines are reloaded with the current row kept, and the loop stops.
        if (!ran)
            refresh(selectedRow());
        if (!ran || !edited)
            break;
    }
    m_closeButton->setFocus();
}

void Tfrm_Rendel::deleteLine()
{
    if (!m_open)
        return;
    const OrderLine* line = selectedLine();
    const int row = selectedRow();
    Guarded(this, [&] {
        // With no selected line, or when the operator answers no, the totals are recomputed
        // instead of deleting anything.
        if (line && AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
            DeleteLine(m_header.rendeles, line->sor);
        else
            RecomputeTotals(m_header.rendeles);
    });
    // The same row stays selected, clamped to the new last line.
    refresh(row);
}

void Tfrm_Rendel::editQuantity()
{
    editLineNumber(QStringLiteral("Mennyiség"), QStringLiteral("Add meg a mennyiséget!"), &OrderLine::db, &SetLineQuantity);
}

void Tfrm_Rendel::editPrice()
{
    editLineNumber(QStringLiteral("Ár"), QStringLiteral("Add meg az egységárat!"), &OrderLine::ar, &SetLinePrice);
}

// Quantity and price share this path: field is the member shown as the start value, and store
// writes the accepted number for the line's sor.
void Tfrm_Rendel::editLineNumber(const QString& title, const QString& prompt, int OrderLine::*field,
                                 OrderTotals (*store)(int rendeles, int sor, int value))
{
    const OrderLine* line = selectedLine();
    if (!m_open || !line)
        return;
    const int row = selectedRow();
    double value = line->*field;
    if (!InputNumber(title, prompt, &value, this))
        return;
    // A value that WholeNumber does not accept shows an error and writes nothing.
    const std::optional<int> number = WholeNumber(value);
    if (!number) {
        ShowError(QStringLiteral("Érvénytelen érték megadás"), this);
        return;
    }
    // line is still valid here, because refresh has not run yet.
    Guarded(this, [&] { store(m_header.rendeles, line->sor, *number); });
    refresh(row);
}

void Tfrm_Rendel::editExtra()
{
    const OrderLine* line = selectedLine();
    if (!m_open || !line)
        return;
    const int row = selectedRow();
    QString extra = line->extra;
    if (!InputString(QStringLiteral("Extra"), QStringLiteral("Add meg az extrát!"), &extra, QChar(), this))
        return;
    Guarded(this, [&] { SetLineExtra(m_header.rendeles, line->sor, extra); });
    refresh(row);
}

void Tfrm_Rendel::showHistory()
{
    // Viewing the history needs the forgvisszanez right from the settings, even when no order is
    // open.
    if (!Beall.forgvisszanez) {
        ShowError(QStringLiteral("Nincs jogosultság a művelethez."), this);
        return;
    }
    // An installed service takes the place of the built-in history window.
    if (Services().showCustomerHistory)
        Services().showCustomerHistory(m_header.ugyfel, m_header.ugyfel_nev, this);
    else
        ShowCustomerHistory(m_header.ugyfel, m_header.ugyfel_nev, this);
}

void Tfrm_Rendel::closeOrder()
{
    if (!m_open)
        return;
    bool blocked = false;
    const bool ran = Guarded(this, [&] {
        // Blocked at another desk while this order was being taken: it must not reach the
        // kitchen. The operator may still cancel it.
        blocked = CustomerBlocked(m_header.ugyfel);
        if (blocked)
            return;
        // Stored first: a save that fails leaves the form open without a promotion line
        // that the next "Lezár" would add again.
        SaveDelivery(m_header.rendeles, m_datKiadni->date(), m_idoKiadni->time(), m_megjegyzes->text());
        // A promotion line added here is shown by refreshing to the end before the dialog accepts.
        if (AddPromotionLine(m_header.rendeles))
            refresh(int(m_lines.size()));
    });
    if (blocked) {
        ShowError(QStringLiteral("Tiltott ügyfél, rendelés nem kiadható"), this);
        return;
    }
    // When a step failed, the form stays open with its lines reloaded.
    if (!ran) {
        refresh(selectedRow());
        return;
    }
    // accept() leads into done() with Accepted, which saves the delivery again and prints the
    // order.
    accept();
}

// Both accept() and reject() pass through here, so saving, printing, deleting and releasing the
// hold happen in one place.
void Tfrm_Rendel::done(int result)
{
    // A form that is not open has nothing to save or release.
    if (!m_open) {
        MorzsaDialog::done(result);
        return;
    }
    const bool ok = result == QDialog::Accepted;
    try {
        SaveDelivery(m_header.rendeles, m_datKiadni->date(), m_idoKiadni->time(), m_megjegyzes->text());
    } catch (const SqlError& e) {
        ShowError(e.message(), this);
        // A confirmed order is not printed half-saved, and what was typed is not lost to
        // another desk's write: the form stays for another try.
        if (ok || e.busy())
            return;
    }
    // From here on, the line actions and closeOrder do nothing, unless a busy deletion below
    // reopens the form.
    m_open = false;
    if (ok) {
        m_confirmed = true;
        // A print error does not keep the form open; the order already counts as confirmed.
        Guarded(this, [&] { PrintOrder(m_header.rendeles, this); });
    } else if (m_new) {
        try {
            RemoveOrder(m_header.rendeles);
        } catch (const SqlError& e) {
            ShowError(e.message(), this);
            if (e.busy()) {
                m_open = true;  // the order is still there: cancelling it waits for another try
                return;
            }
        }
    }
    // The hold is released only when the form really closes. Every early return above keeps both
    // the hold and the renewal timer.
    releaseHold();
    MorzsaDialog::done(result);
}

void Tfrm_Rendel::renewHold()
{
    HoldOutcome outcome;
    try {
        outcome = m_lock.renew();
    } catch (const SqlError&) {
        return;  // tried again at the next tick; a minute of failures lets the hold go stale
    }
    // If the hold is lost, renewal stops and the note shows HoldLost for outcome.desk. The form
    // itself stays open.
    if (outcome.holds())
        return;
    m_holdTimer->stop();
    m_holdNote->setText(OrderText::HoldLost(outcome.desk));
}

void Tfrm_Rendel::releaseHold()
{
    m_holdTimer->stop();
    try {
        m_lock.release();
    } catch (const SqlError&) {
        // Not renewed any more, the hold goes stale within a minute.
    }
}

bool Tfrm_Rendel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter counts only without modifiers. The keypad flag is masked out, so both Enter keys
        // count.
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // Enter on the grid is always consumed. It starts item entry only when there are no lines.
        if (enter && watched == m_grid) {
            if (m_lines.empty())
                newItems();
            return true;
        }
        // Enter in the remark or delivery fields moves to the next field.
        if (enter && (watched == m_megjegyzes || watched == m_datKiadni || watched == m_idoKiadni)) {
            focusNextChild();
            return true;
        }
    }
    // The column widths follow every resize of the grid.
    if (watched == m_grid && event->type() == QEvent::Resize)
        fitColumns();
    return MorzsaDialog::eventFilter(watched, event);
}

void Tfrm_Rendel::showEvent(QShowEvent* event)
{
    MorzsaDialog::showEvent(event);
    // Columns are fitted again on show, when the grid has its real width, and focus starts on the
    // lines.
    fitColumns();
    m_grid->setFocus();
}

void Tfrm_Rendel::fitColumns()
{
    // The shares are percentages summing to 100, taken from the width minus 44 px. For example, a
    // 544 px grid gives columns of 50, 75, 125, 75, 75 and 100 px.
    static const int shares[] = {10, 15, 25, 15, 15, 20};
    const int room = m_grid->width() - 44;
    // qMax keeps a very narrow grid from getting negative widths.
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnWidth(c, qMax(0, room * shares[c] / 100));
}
