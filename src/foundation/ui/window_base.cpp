#include "foundation/ui/window_base.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <optional>

#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "foundation/ui/translation_template.h"

QColor SkyBlueColour()
{
    return QColor(135, 206, 235);
}

// ---- work area and geometry -------------------------------------------------------------

namespace {
std::optional<QRect> g_workArea;

QSize DesignedSize(QWidget* window)
{
    if (window->testAttribute(Qt::WA_Resized))
        return window->size();
    return window->sizeHint().expandedTo(window->minimumSize());
}

// The top-left corner of a window of that size centred over the window that opened it (the
// active window when it names none), or over the screen without one; kept in the work area.
QPoint CentredOverOpener(QWidget* window, const QSize& size)
{
    QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    QRect over;
    if (opener && opener != window && opener->isVisible()) {
        over = opener->frameGeometry();
    } else {
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        over = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    const QRect centred(over.center() - QPoint(size.width() / 2, size.height() / 2), size);
    return FitToWorkArea(centred, WorkArea()).topLeft();
}

// A window whose section holds no position yet has never been placed by the user.
bool HasSavedPosition(const QString& section)
{
    const IniFile& ini = Settings();
    return ini.valueExists(section, QStringLiteral("Left")) && ini.valueExists(section, QStringLiteral("Top"));
}
}  // namespace

QRect WorkArea()
{
    if (!g_workArea) {
        QScreen* screen = QGuiApplication::primaryScreen();
        g_workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    return *g_workArea;
}

void SetWorkArea(const QRect& area)
{
    if (area.isValid())
        g_workArea = area;
    else
        g_workArea.reset();
}

QRect FitToWorkArea(const QRect& bounds, const QRect& workArea)
{
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    int left = bounds.x(), top = bounds.y(), width = bounds.width(), height = bounds.height();
    if (left > right)
        left = 0;
    if (top > bottom)
        top = 0;
    if (left + width > right) {
        if (width < right) {
            left = right - width;
        } else {
            left = 0;
            width = right;
        }
    }
    if (top + height > bottom) {
        if (height < bottom) {
            top = bottom - height;
        } else {
            top = 0;
            height = bottom;
        }
    }
    return QRect(left, top, width, height);
}

void ApplyFontSize(QWidget* window)
{
    int size = Beall.FontSize;
    if (size < 8 || size > 10)
        size = 9;
    QFont font = window->font();
    font.setPointSize(size);
    window->setFont(font);
}

void LoadFormPos(QWidget* window)
{
    const QString section = window->objectName();
    if (!HasSavedPosition(section)) {
        window->move(CentredOverOpener(window, DesignedSize(window)));
        return;
    }
    IniFile& ini = Settings();
    window->move(ini.readInteger(section, "Left", 10), ini.readInteger(section, "Top", 10));
}

void LoadFormBounds(QWidget* window)
{
    const QString section = window->objectName();
    IniFile& ini = Settings();
    const QSize designed = DesignedSize(window);
    const QRect stored(ini.readInteger(section, "Left", 10), ini.readInteger(section, "Top", 10),
                       ini.readInteger(section, "Width", designed.width()),
                       ini.readInteger(section, "Height", designed.height()));
    const QRect fitted = FitToWorkArea(stored, WorkArea());
    window->resize(fitted.size());
    window->move(HasSavedPosition(section) ? fitted.topLeft() : CentredOverOpener(window, fitted.size()));
}

void SaveFormPos(QWidget* window)
{
    const QString section = window->objectName();
    IniFile& ini = Settings();
    ini.beginUpdate();
    ini.writeInteger(section, "Left", window->x());
    ini.writeInteger(section, "Top", window->y());
    ini.endUpdate();
}

void SaveFormBounds(QWidget* window)
{
    const QString section = window->objectName();
    IniFile& ini = Settings();
    ini.beginUpdate();
    ini.writeInteger(section, "Left", window->x());
    ini.writeInteger(section, "Top", window->y());
    ini.writeInteger(section, "Width", window->width());
    ini.writeInteger(section, "Height", window->height());
    ini.endUpdate();
}

int AverageCharWidth(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
}

namespace {
class MaskCharStyle : public QProxyStyle {
public:
    explicit MaskCharStyle(QChar mask) : m_mask(mask) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_mask.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_mask;
};
}  // namespace

namespace {
class RoomyRowsStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_ItemViewItem && option && result.isValid()) {
            // The text is centred on the row: the accents stand above the ascent by
            // `overhang` and need it on both sides of the centred line.
            const QFontMetrics& metrics = option->fontMetrics;
            const QRect ink = metrics.tightBoundingRect(QStringLiteral("ÁÉÍÓÖŐÚÜŰ"));
            const int overhang = qMax(0, -ink.top() - metrics.ascent());
            result.setHeight(qMax(result.height(), metrics.height() + 2 * overhang + 2));
        }
        return result;
    }
};
}  // namespace

QStyle* NewRoomyRowsStyle()
{
    return new RoomyRowsStyle;
}

void SetPasswordMask(QLineEdit* edit, QChar mask)
{
    if (mask.isNull()) {
        edit->setEchoMode(QLineEdit::Normal);
        return;
    }
    auto* style = new MaskCharStyle(mask);
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

void CenterOnScreen(QWidget* window)
{
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    window->move(desktop.x() + (desktop.width() - window->width()) / 2,
                 desktop.y() + (desktop.height() - window->height()) / 2);
}

// ---- keyboard and focus -----------------------------------------------------------------

namespace {
// The control that owns a focused inner editor (the line edit of a date picker or combo).
QWidget* InputOwner(QWidget* widget)
{
    QWidget* owner = widget;
    for (QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p))
            owner = p;
    }
    return owner;
}

// True for an in-place editor of a grid: its keys belong to the grid.
bool InsideItemView(QWidget* widget)
{
    for (QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(p))
            return true;
    }
    return false;
}
}  // namespace

namespace {
// What no single window can see: a held key going on into the next window, and a closed
// window leaving the keyboard nowhere.
//
// A key's auto-repeated presses count only in the window that had its first press. Held a
// little long (or released late by a busy machine), Enter in the item picker would
// otherwise go on as Enter in the line editor opened by that very press, move past the
// quantity, press OK, and so on; Esc would cancel window after window.
//
// Where no window manager hands the keyboard back (a bare X server, some kiosks), closing
// a dialog leaves no window active: the keys still reach the window below, but its
// shortcuts do not, since they wait for an active window. The window that is now on top
// is activated instead.
class KeyboardGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            return pressBlocked(watched, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                m_pressedIn.remove(key->key());
            return false;
        }
        // A window being hidden loses the activation first, then gets its Hide.
        case QEvent::WindowDeactivate:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow())
                m_deactivated = widget;
            return false;
        case QEvent::Hide:
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && widget->isWindow() &&
                (widget == QApplication::activeWindow() || (widget == m_deactivated && !QApplication::activeWindow())))
                activateNext(widget);
            return false;
        default:
            return false;
        }
    }

private:
    QHash<int, QPointer<QWidget>> m_pressedIn;  // key -> window of its first press
    QPointer<QWidget> m_deactivated;

    bool pressBlocked(QObject* watched, QKeyEvent* key)
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        QWidget* window = widget->window();
        if (!key->isAutoRepeat()) {
            m_pressedIn.insert(key->key(), window);
            return false;
        }
        const QPointer<QWidget> first = m_pressedIn.value(key->key());
        if (first && first == window)
            return false;
        // Accepted, a shortcut override keeps the shortcut from firing as well.
        key->accept();
        return true;
    }

    void activateNext(QWidget* closing)
    {
        QPointer<QWidget> below = closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
        QTimer::singleShot(0, this, [below] {
            QWidget* next = QApplication::activeModalWidget();
            if (!next)
                next = below;
            QWidget* active = QApplication::activeWindow();
            if (!next || !next->isVisible() || next == active || (active && active->isVisible()))
                return;
            next->activateWindow();
        });
    }
};

QPointer<KeyboardGuard> g_keyboardGuard;

// Installed (again) after every window's own filter, so that it sees each key first.
void InstallKeyboardGuard()
{
    if (!g_keyboardGuard)
        g_keyboardGuard = new KeyboardGuard(qApp);
    qApp->installEventFilter(g_keyboardGuard);
}
}  // namespace

WindowBehaviour::WindowBehaviour(QWidget* window, Options options) : QObject(window), m_window(window), m_options(options)
{
    qApp->installEventFilter(this);
    InstallKeyboardGuard();
}

WindowBehaviour::~WindowBehaviour()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool WindowBehaviour::IsInputControl(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

void WindowBehaviour::highlight(QWidget* widget)
{
    if (m_highlighted == widget)
        return;
    unhighlight();
    m_highlighted = widget;
    // Remember whether the palette was the widget's own, so that leaving restores
    // exactly what it had (usually the inherited window colours).
    widget->setProperty("_morzsa_own_palette", widget->testAttribute(Qt::WA_SetPalette));
    widget->setProperty("_morzsa_palette", widget->palette());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, SkyBlueColour());
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
        palette.setColor(QPalette::Button, SkyBlueColour());
    widget->setPalette(palette);
}

void WindowBehaviour::unhighlight()
{
    if (!m_highlighted)
        return;
    QWidget* widget = m_highlighted;
    m_highlighted = nullptr;
    if (widget->property("_morzsa_own_palette").toBool())
        widget->setPalette(widget->property("_morzsa_palette").value<QPalette>());
    else
        widget->setPalette(QPalette());
}

void WindowBehaviour::pressOk()
{
    // A date picker keeps typed text until it is interpreted.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget()))
        spin->interpretText();
    if (m_ok && m_ok->isEnabled() && m_ok->isVisible()) {
        m_ok->click();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(m_window))
        dialog->accept();
}

bool WindowBehaviour::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window)
        return false;

    if (type == QEvent::FocusIn) {
        if (m_options & SkyBlueFocus) {
            QWidget* owner = InputOwner(widget);
            if (IsInputControl(owner) && !InsideItemView(owner))
                highlight(owner);
            else
                unhighlight();
        }
        return false;
    }
    if (type == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup (combo list, calendar) or another application taking over does not
        // mean the operator left the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && m_highlighted &&
            (m_highlighted == widget || m_highlighted->isAncestorOf(widget)))
            unhighlight();
        return false;
    }

    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (!(m_options & EscCancels) || InsideItemView(widget))
            return false;
        if (auto* dialog = qobject_cast<QDialog*>(m_window)) {
            dialog->reject();
            return true;
        }
        return false;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (mods == Qt::ControlModifier) {
        if (!(m_options & CtrlEnterOk))
            return false;
        pressOk();
        return true;
    }
    if (mods != Qt::NoModifier || InsideItemView(widget))
        return false;
    // A multi-line editor takes its own Enter, and so does a button that Enter clicks.
    // Where Enter walks the fields, any other button is a stop on the way like a field (the
    // walk must not press "Legutóbbi" over a typed extra); elsewhere a focused push button
    // is pressed by Enter as by Space: the operator who reached "Lezár" with Esc presses it.
    if (qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
        return false;
    if (auto* button = qobject_cast<QPushButton*>(widget); button && (button->autoDefault() || button->isDefault()))
        return false;
    if (auto* button = qobject_cast<QPushButton*>(widget); button && !(m_options & EnterNextField)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (m_options & EnterOk) {
        pressOk();
        return true;
    }
    if (m_options & EnterNextField) {
        // Tab sent to the window walks its focus chain as the Tab key would.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &tab);
        return true;
    }
    return false;
}

// ---- wheel to arrow keys ----------------------------------------------------------------

namespace {
class WheelToArrows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        if (delta == 0)
            return false;
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = qobject_cast<QWidget*>(watched);
        if (!target)
            return false;
        // Fine-grained wheels send parts of a step; a key is pressed per whole step.
        m_rest += delta;
        const int steps = m_rest / 120;
        m_rest %= 120;
        const Qt::Key keyCode = steps > 0 ? Qt::Key_Up : Qt::Key_Down;
        for (int i = 0; i < qAbs(steps); ++i) {
            QKeyEvent press(QEvent::KeyPress, keyCode, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, keyCode, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &release);
        }
        return true;
    }

private:
    int m_rest = 0;
};

QPointer<WheelToArrows> g_wheelFilter;
}  // namespace

void InstallWheelToArrows()
{
    if (g_wheelFilter)
        return;
    g_wheelFilter = new WheelToArrows(qApp);
    qApp->installEventFilter(g_wheelFilter);
}

void RemoveWheelToArrows()
{
    delete g_wheelFilter.data();
}

// ---- dialog base ------------------------------------------------------------------------

MorzsaDialog::MorzsaDialog(const QString& name, Placement placement, EnterKey enterKey, QWidget* parent)
    : QDialog(parent),
      m_placement(placement)
{
    setObjectName(name);
    ApplyFontSize(this);
    WindowBehaviour::Options options =
        WindowBehaviour::SkyBlueFocus | WindowBehaviour::CtrlEnterOk | WindowBehaviour::EscCancels;
    options |= enterKey == EnterKey::Ok ? WindowBehaviour::EnterOk : WindowBehaviour::EnterNextField;
    m_behaviour = new WindowBehaviour(this, options);
}

void MorzsaDialog::setOkButton(QAbstractButton* button)
{
    m_behaviour->setOkButton(button);
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setDefault(true);
}

QHBoxLayout* MorzsaDialog::createOkCancel()
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_ok = new QPushButton("OK", this);
    m_ok->setObjectName("btnOK");
    m_cancel = new QPushButton("Mégsem", this);
    m_cancel->setObjectName("btnMegsem");
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    connect(m_ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setOkButton(m_ok);
    return row;
}

void MorzsaDialog::showEvent(QShowEvent* event)
{
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        if (m_placement != Placement::Bounds && layout())
            layout()->setSizeConstraint(QLayout::SetFixedSize);
        switch (m_placement) {
        case Placement::Centered:
            CenterOnScreen(this);
            break;
        case Placement::Pos:
            if (!testAttribute(Qt::WA_Resized))
                adjustSize();
            LoadFormPos(this);
            break;
        case Placement::Bounds:
            LoadFormBounds(this);
            break;
        }
        WriteTranslationTemplate(this);
    }
    QDialog::showEvent(event);
}

void MorzsaDialog::done(int result)
{
    if (m_shown) {
        if (m_placement == Placement::Pos)
            SaveFormPos(this);
        else if (m_placement == Placement::Bounds)
            SaveFormBounds(this);
    }
    QDialog::done(result);
}
