/*
 * Provides the modal customer form, which both adds and edits customers. open() fills the town,
 * street and street-kind lists from existing customers. It then loads the record, or the defaults
 * for a new customer, and showRecord puts it into the widgets. An event filter tracks which
 * address field has focus. When focus leaves that field, leaveField tidies it: town and district
 * come from the postcode, the house number gets its dot, and list fields take a list item's
 * spelling. okClicked tidies the current field, checks the name and then inserts or updates
 * through customer_records. record() starts from the loaded record, so the statistics are carried
 * over.
 */
#include "customers/tfrm_ugyfel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "foundation/core/format.h"
#include "foundation/core/schema.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"

namespace {

// Width of a text column of `ugyfel`, so that an edit takes no more than the column holds.
int ColumnWidth(const char* column)
{
    // Only types of the form CHAR(n) give a width: "CHAR(40)" yields 40.
    static const QRegularExpression charType(QStringLiteral("^CHAR\\((\\d+)\\)$"));
    if (const SchemaTable* table = FindSchemaTable(QStringLiteral("ugyfel"))) {
        for (const SchemaColumn& c : table->columns) {
            if (QLatin1String(c.name) == QLatin1String(column)) {
                const auto match = charType.match(QLatin1String(c.type));
                if (match.hasMatch())
                    return match.captured(1).toInt();
            }
        }
    }
    // No schema entry or another type: 32767, which is also QLineEdit's own default limit.
    return 32767;
}

// The capital rule is looked up by column name, so controls follow the same table as
// CustomerCapitalRules.
void ApplyCapitalRule(QWidget* control, const char* column)
{
    switch (CustomerCapitalRule(QLatin1String(column))) {
    case CapitalRule::First:
        CapitalizeFirst(control);
        break;
    case CapitalRule::Words:
        CapitalizeWords(control);
        break;
    case CapitalRule::None:
        break;
    }
}

// The three pictures of the corner: a pizza, a bowl of soup and a delivery box.
QPixmap Picture(int index)
{
    // All three pictures are drawn on a 72×72 transparent canvas; any index other than 0 or 1
    // gives the box.
    QPixmap pixmap(72, 72);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 60, 30), 2));
    switch (index) {
    case 0:
        p.setBrush(QColor(236, 190, 110));
        p.drawEllipse(6, 6, 60, 60);
        p.setBrush(QColor(220, 70, 50));
        p.drawEllipse(12, 12, 48, 48);
        p.setBrush(QColor(250, 240, 200));
        for (const QPoint& c : {QPoint(28, 26), QPoint(46, 30), QPoint(34, 46), QPoint(48, 48)})
            p.drawEllipse(c, 5, 5);
        break;
    case 1: {
        p.setBrush(QColor(245, 245, 240));
        QPainterPath bowl;
        bowl.moveTo(8, 36);
        bowl.lineTo(64, 36);
        // A clockwise half circle through the bottom, from the right end of the rim back to its
        // left end, closes the bowl.
        bowl.arcTo(8, 8, 56, 56, 0, -180);
        p.drawPath(bowl);
        p.setPen(QPen(QColor(160, 160, 160), 2));
        for (int x : {24, 36, 48})
            p.drawLine(x, 28, x + 4, 12);
        break;
    }
    default:
        p.setBrush(QColor(200, 150, 90));
        p.drawRect(10, 24, 52, 38);
        p.drawLine(10, 24, 22, 10);
        p.drawLine(62, 24, 50, 10);
        p.drawLine(22, 10, 50, 10);
        p.setPen(QPen(QColor(200, 40, 40), 3));
        p.drawLine(36, 24, 36, 62);
        break;
    }
    return pixmap;
}

QString CardText(const std::optional<int>& card)
{
    // An empty card number shows as an empty field, which record() reads back as no number.
    return card ? FormatFloat(QStringLiteral("00000"), *card) : QString();
}

// An edit of a text column: no longer than the column, capitals as the column wants.
QLineEdit* FieldEdit(QWidget* parent, const char* name, const char* column)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(ColumnWidth(column));
    ApplyCapitalRule(edit, column);
    return edit;
}

QComboBox* FieldCombo(QWidget* parent, const char* name, const char* column)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // A completer would fill the text while typing; leaveField matches the spelling only when the
    // field is left.
    combo->setCompleter(nullptr);  // the text is tidied on leaving, not while typing
    // The limit sits on the combo's line edit, since that is where the text is typed.
    combo->lineEdit()->setMaxLength(ColumnWidth(column));
    ApplyCapitalRule(combo, column);
    return combo;
}

// The order statistics are shown, never typed.
QLineEdit* StatisticEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // NoFocus also keeps these fields out of the Tab chain and out of the event filter.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy)
{
    // Created with the field's parent, so the label is owned by the same widget as its field.
    auto* l = new QLabel(text, buddy->parentWidget());
    l->setBuddy(buddy);
    return l;
}

}  // namespace

int EditCustomer(int ugyfel, QWidget* parent, const QString& phone)
{
    // Without a parent, the active window owns the form.
    Tfrm_Ugyfel form(parent ? parent : QApplication::activeWindow());
    if (!form.open(ugyfel))
        return -1;
    // The phone is set after open(), since showRecord would otherwise overwrite it with the empty
    // phone of the new record.
    if (ugyfel < 0 && !phone.isEmpty())
        form.phoneEdit()->setText(phone);
    // On OK, savedId() is the new or edited customer's id; any other ending gives -1.
    return form.exec() == QDialog::Accepted ? form.savedId() : -1;
}

Tfrm_Ugyfel::Tfrm_Ugyfel(QWidget* parent) : MorzsaDialog("frm_Ugyfel", Placement::Pos, EnterKey::NextField, parent)
{
    setWindowTitle("Ügyfél");
    // The widgets must exist before the layout builders place them.
    createFields();
    QGridLayout* grid = buildFieldGrid();
    QGridLayout* stats = buildStatistics();
    QVBoxLayout* corner = buildCorner();

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(stats);
    bottom->addStretch(1);
    bottom->addLayout(corner);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    // Last step: the tab order needs the OK and Cancel buttons, which buildCorner creates.
    setFieldOrder();
}

void Tfrm_Ugyfel::createFields()
{
    const int ch = AverageCharWidth(font());
    QFont large = font();
    // Integer arithmetic: a 9-point font becomes 13 points.
    large.setPointSize(large.pointSize() * 3 / 2);
    large.setBold(true);

    m_name = FieldEdit(this, "edtUgyfelNev", "ugyfel_nev");
    m_name->setFont(large);
    m_card = new QLineEdit(this);
    m_card->setObjectName("edtUgyfelkod");
    m_card->setFont(large);
    // Only whole numbers can be typed, so record() reads them with toInt.
    m_card->setValidator(new QIntValidator(this));
    m_card->setMaximumWidth(ch * 12);
    m_discount = new QLineEdit(this);
    m_discount->setObjectName("edtKedvezmeny");
    m_discount->setValidator(new QIntValidator(this));
    m_discount->setMaximumWidth(ch * 8);
    m_company = FieldEdit(this, "edtCegnev", "cegnev");
    m_blocked = new QCheckBox("Tiltott", this);
    m_blocked->setObjectName("chkTiltott");
    m_postcode = FieldEdit(this, "edtIrsz", "irsz");
    m_postcode->setMaximumWidth(ch * 8);
    m_town = FieldCombo(this, "cmbVaros", "cimvaros");
    m_district = FieldEdit(this, "edtKerulet", "kerulet");
    m_district->setMaximumWidth(ch * 8);
    m_street = FieldCombo(this, "cmbCim", "cim");
    m_kind = FieldCombo(this, "cmbKozterulet", "kozterulet");
    m_house = FieldEdit(this, "edtHazszam", "hazszam");
    m_floor = FieldEdit(this, "edtEmeletajto", "emeletajto");
    m_bell = FieldEdit(this, "edtCsengonev", "csengonev");
    m_phone = FieldEdit(this, "edtTelefon", "telefon");
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName("memMegjegyzes");
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_remark->setTabChangesFocus(true);
    // Four text lines plus 10 pixels for the frame and margins.
    m_remark->setFixedHeight(fontMetrics().lineSpacing() * 4 + 10);
    m_count = StatisticEdit(this, "edtMszam");
    m_total = StatisticEdit(this, "edtMertek");
    m_last = StatisticEdit(this, "edtUrendel");
    for (QLineEdit* e : {m_count, m_total, m_last})
        e->setMaximumWidth(ch * 16);
}

QGridLayout* Tfrm_Ugyfel::buildFieldGrid()
{
    const int ch = AverageCharWidth(font());
    auto* grid = new QGridLayout;
    // The grid has six columns, with labels in columns 0, 2 and 4; only column 3 stretches when
    // the form widens.
    grid->setHorizontalSpacing(ch);
    grid->addWidget(BuddyLabel("név", m_name), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(BuddyLabel("kártyaszám", m_card), 0, 4);
    grid->addWidget(m_card, 0, 5);
    grid->addWidget(BuddyLabel("kedv %", m_discount), 1, 0);
    grid->addWidget(m_discount, 1, 1);
    grid->addWidget(BuddyLabel("cégnév", m_company), 1, 2);
    grid->addWidget(m_company, 1, 3);
    grid->addWidget(m_blocked, 1, 5);
    grid->addWidget(BuddyLabel("irsz", m_postcode), 2, 0);
    grid->addWidget(m_postcode, 2, 1);
    grid->addWidget(BuddyLabel("város", m_town), 2, 2);
    grid->addWidget(m_town, 2, 3);
    grid->addWidget(BuddyLabel("kerület", m_district), 2, 4);
    grid->addWidget(m_district, 2, 5);
    grid->addWidget(BuddyLabel("cím", m_street), 3, 0);
    grid->addWidget(m_street, 3, 1, 1, 3);
    grid->addWidget(BuddyLabel("közterület", m_kind), 3, 4);
    grid->addWidget(m_kind, 3, 5);
    grid->addWidget(BuddyLabel("házszám", m_house), 4, 0);
    grid->addWidget(m_house, 4, 1);
    grid->addWidget(BuddyLabel("emelet-ajtó", m_floor), 4, 2);
    grid->addWidget(m_floor, 4, 3);
    grid->addWidget(BuddyLabel("csengő név", m_bell), 5, 0);
    grid->addWidget(m_bell, 5, 1, 1, 3);
    grid->addWidget(BuddyLabel("telefon", m_phone), 6, 0);
    grid->addWidget(m_phone, 6, 1, 1, 3);
    grid->addWidget(BuddyLabel("megjegyzés", m_remark), 7, 0, Qt::AlignTop);
    grid->addWidget(m_remark, 7, 1, 1, 5);
    grid->setColumnMinimumWidth(1, ch * 10);
    grid->setColumnMinimumWidth(3, ch * 30);
    grid->setColumnStretch(3, 1);
    return grid;
}

QGridLayout* Tfrm_Ugyfel::buildStatistics()
{
    auto* stats = new QGridLayout;
    stats->addWidget(new QLabel("rendelések száma", this), 0, 0);
    stats->addWidget(m_count, 0, 1);
    stats->addWidget(new QLabel("össz. értéke", this), 1, 0);
    stats->addWidget(m_total, 1, 1);
    stats->addWidget(new QLabel("utolsó rendelés", this), 2, 0);
    stats->addWidget(m_last, 2, 1);
    return stats;
}

// The picture above OK and Cancel.
QVBoxLayout* Tfrm_Ugyfel::buildCorner()
{
    // One of three pictures: the second or the third with a chance of one in seven each.
    const int roll = int(QRandomGenerator::global()->bounded(7));
    // A roll of 0 shows the soup, a roll of 1 the box, and rolls 2 to 6 the pizza, so the pizza
    // shows five times in seven.
    m_picture = roll == 0 ? 1 : roll == 1 ? 2 : 0;
    m_image = new QLabel(this);
    m_image->setObjectName("imgKep");
    m_image->setPixmap(Picture(m_picture));

    auto* buttons = createOkCancel();
    auto* right = new QVBoxLayout;
    right->addWidget(m_image, 0, Qt::AlignRight);
    right->addLayout(buttons);
    return right;
}

// Tab order in reading order; the address fields are tidied when left.
void Tfrm_Ugyfel::setFieldOrder()
{
    // Each widget is chained to the next, from the name down to Cancel.
    QWidget* order[] = {m_name, m_card,  m_discount, m_company, m_blocked, m_postcode, m_town,     m_district,    m_street,
                        m_kind, m_house, m_floor,    m_bell,    m_phone,   m_remark,   okButton(), cancelButton()};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The five fields that leaveField tidies; the others get no filter.
    for (QWidget* field : {static_cast<QWidget*>(m_postcode), static_cast<QWidget*>(m_house), static_cast<QWidget*>(m_town),
                           static_cast<QWidget*>(m_street), static_cast<QWidget*>(m_kind)}) {
        field->installEventFilter(this);
        // An editable combo takes focus in its line edit, so the filter goes on both.
        if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->lineEdit()->installEventFilter(this);
    }
}

bool Tfrm_Ugyfel::open(int ugyfel)
{
    bool deleted = false;
    // Guarded reports a failed statement with the parent as owner; `ran` is false then and the
    // form is not shown.
    const bool ran = Guarded(parentWidget(), [&] {
        // The lists offer every value already used, deleted customers included.
        FillCombo(m_town, QStringLiteral("SELECT DISTINCT cimvaros FROM ugyfel ORDER BY 1;"));
        FillCombo(m_street, QStringLiteral("SELECT DISTINCT cim FROM ugyfel ORDER BY 1;"));
        FillCombo(m_kind, QStringLiteral("SELECT DISTINCT kozterulet FROM ugyfel ORDER BY 1;"));
        if (ugyfel < 0) {
            m_loaded = NewCustomerRecord();
            // Kept so that InsertCustomer can tell whether the operator left the proposed card
            // number alone.
            m_proposedCard = m_loaded.ugyfelkod;
        } else {
            const std::optional<CustomerRecord> found = LoadCustomer(ugyfel);
            deleted = !found;
            if (found)
                m_loaded = *found;
        }
    });
    // The message is shown after Guarded has returned, outside the guarded call.
    if (deleted)
        ShowError("Az ügyfelet közben törölték.", parentWidget());
    if (!ran || deleted)
        return false;
    // -1 marks a new customer; okClicked then inserts instead of updating.
    m_id = ugyfel < 0 ? -1 : ugyfel;
    showRecord(m_loaded);
    return true;
}

void Tfrm_Ugyfel::showRecord(const CustomerRecord& r)
{
    m_name->setText(r.ugyfel_nev);
    m_card->setText(CardText(r.ugyfelkod));
    m_discount->setText(QString::number(r.kedvezmeny));
    m_company->setText(r.cegnev);
    m_blocked->setChecked(r.tiltott);
    m_postcode->setText(r.irsz);
    m_town->setEditText(r.cimvaros);
    m_district->setText(r.kerulet);
    m_street->setEditText(r.cim);
    m_kind->setEditText(r.kozterulet);
    m_house->setText(r.hazszam);
    m_floor->setText(r.emeletajto);
    m_bell->setText(r.csengonev);
    m_phone->setText(r.telefon);
    m_remark->setPlainText(r.megjegyzes);
    m_count->setText(QString::number(r.mszam));
    m_total->setText(FormatFloat(QStringLiteral("### ### ##0"), r.mertek));
    // A customer with no orders yet has an invalid date and shows an empty field.
    m_last->setText(r.urendel.isValid() ? ShortDateText(r.urendel) : QString());
}

CustomerRecord Tfrm_Ugyfel::record() const
{
    // Starting from the loaded record carries the statistics, which have no editable field, into
    // the result unchanged.
    CustomerRecord r = m_loaded;
    r.ugyfel_nev = m_name->text();
    bool ok = false;
    const int card = m_card->text().toInt(&ok);
    // An empty card field fails toInt, so the record gets no card number rather than 0.
    r.ugyfelkod = ok ? std::optional<int>(card) : std::nullopt;
    r.kedvezmeny = m_discount->text().toInt();
    r.cegnev = m_company->text();
    r.tiltott = m_blocked->isChecked();
    r.irsz = m_postcode->text();
    r.cimvaros = m_town->currentText();
    r.kerulet = m_district->text();
    r.cim = m_street->currentText();
    r.kozterulet = m_kind->currentText();
    r.hazszam = m_house->text();
    r.emeletajto = m_floor->text();
    r.csengonev = m_bell->text();
    r.telefon = m_phone->text();
    r.megjegyzes = m_remark->toPlainText();
    return r;
}

void Tfrm_Ugyfel::showEvent(QShowEvent* event)
{
    MorzsaDialog::showEvent(event);
    // A spontaneous show, such as the system restoring the window, leaves focus and cursors as
    // they were.
    if (event->spontaneous())
        return;
    for (QComboBox* combo : {m_town, m_street, m_kind}) {
        combo->lineEdit()->deselect();
        // The cursor goes after the first character, or to 0 when the text is empty: "Budapest"
        // puts it after "B".
        combo->lineEdit()->setCursorPosition(qMin(1, combo->currentText().size()));
    }
    m_name->setFocus();
}

QWidget* Tfrm_Ugyfel::fieldOf(QObject* object) const
{
    for (QComboBox* combo : {m_town, m_street, m_kind}) {
        // The combo and its line edit both map to the combo, so focus in either counts as the same
        // field.
        if (object == combo || object == combo->lineEdit())
            return combo;
    }
    if (object == m_postcode || object == m_house)
        return static_cast<QWidget*>(object);
    // Fields not tidied on leaving give nullptr, so the filter ignores them.
    return nullptr;
}

bool Tfrm_Ugyfel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Only the five tidied fields become current; focus on any other field leaves m_current as
        // it was.
        if (QWidget* field = fieldOf(watched))
            m_current = field;
    } else if (event->type() == QEvent::FocusOut) {
        // Compared with m_current, so the second focus-out of a combo and its line edit finds
        // m_current already cleared and does not tidy again.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A list popping up or another window taking over does not leave the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && fieldOf(watched) == m_current)
            leaveCurrent();
    }
    // The event is passed on, never consumed, so the widgets still see their focus changes.
    return MorzsaDialog::eventFilter(watched, event);
}

void Tfrm_Ugyfel::leaveCurrent()
{
    // Without a focus change seen (an inactive window) the focused field is the one.
    QWidget* field = m_current ? m_current : fieldOf(focusWidget());
    // Cleared before tidying, so a focus change that tidying causes cannot tidy the same field a
    // second time.
    m_current = nullptr;
    if (field)
        leaveField(field);
}

void Tfrm_Ugyfel::leaveField(QWidget* field)
{
    if (field == m_postcode) {
        // Works on copies, so a failed postcode lookup leaves the town and district fields
        // untouched.
        QString town = m_town->currentText();
        QString district = m_district->text();
        if (!Guarded(this, [&] { FillFromPostcode(m_postcode->text(), &town, &district); }))
            return;
        m_town->setEditText(town);
        m_district->setText(district);
    } else if (field == m_house) {
        // "12" becomes "12." when the field is left.
        m_house->setText(HouseNumberWithDot(m_house->text()));
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // Typed "budapest" becomes the listed "Budapest"; text matching no item stays as typed.
        const QString spelled = ItemSpelling(combo->currentText(), items);
        if (spelled != combo->currentText())
            combo->setEditText(spelled);
    }
}

void Tfrm_Ugyfel::okClicked()
{
    // The field being left has its say first, as when the focus moves to the button.
    leaveCurrent();
    // A name of blanks counts as empty; the form stays open on the name field.
    if (m_name->text().trimmed().isEmpty()) {
        ShowError("Nincs név megadva", this);
        m_name->setFocus();
        return;
    }
    // An empty discount is shown as "0" before saving.
    if (m_discount->text().isEmpty())
        m_discount->setText("0");
    bool declined = false;
    bool deleted = false;
    const bool ran = Guarded(this, [&] {
        // Only a new customer is checked for similar names; an edit is saved without asking.
        if (m_id < 0) {
            const QString similar = FindSimilarCustomer(m_name->text());
            declined = !similar.isEmpty() &&
                       !AskYesNo("Hasonló név már létezik: \"" + similar + "\"\r\nFolytatod?", "Kérdés", this);
            // Saying no to the similar-name question leaves the form open and saves nothing.
            if (!declined)
                m_saved = InsertCustomer(record(), m_proposedCard);
        } else {
            deleted = !UpdateCustomer(m_id, m_loaded, record());
            if (!deleted)
                m_saved = m_id;
        }
    });
    // A customer deleted meanwhile closes the form as cancelled, after the message.
    if (deleted) {
        ShowError("Az ügyfelet közben törölték.", this);
        reject();
        return;
    }
    // A failed statement or a declined question keeps the form open, with the typed data, for
    // another try.
    if (!ran || declined)
        return;
    accept();
}
