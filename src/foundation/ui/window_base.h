#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QRect>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QStyle;

// What every window of the program shares: font size, remembered geometry, the sky-blue
// focused input, Enter/Ctrl+Enter/Esc, and the translation template. Dialogs derive from
// MorzsaDialog; the main window uses the free functions and a WindowBehaviour.

// Focused input background, and the window colour it returns to.
QColor SkyBlueColour();  // RGB(135,206,235)

// The desktop work area (screen without the task bar), read once. Only its right and
// bottom edges matter. Tests set their own; an invalid rectangle goes back to the screen.
QRect WorkArea();
void SetWorkArea(const QRect& area);

// Left/Top/Width/Height fitted into the work area's right and bottom edges.
QRect FitToWorkArea(const QRect& bounds, const QRect& workArea);

// Point size from Beall.FontSize (8..10, else 9).
void ApplyFontSize(QWidget* window);

// Geometry in the settings file, section = the window's objectName, keys Left, Top,
// Width, Height. Pos: fixed-size windows. Bounds: resizable ones (size defaults to the
// designed size, then fitted into the work area). A window without a saved position opens
// centred over the window that opened it.
void LoadFormPos(QWidget* window);
void LoadFormBounds(QWidget* window);
void SaveFormPos(QWidget* window);
void SaveFormBounds(QWidget* window);

// Width of the 52 letters A-Z and a-z divided by 52: the unit the dialogs are sized in.
int AverageCharWidth(const QFont& font);

// Every typed character of the edit shows as `mask` (a password prompt shows "*").
void SetPasswordMask(QLineEdit* edit, QChar mask);

// The platform's style with list and tree rows tall enough for the accents of Hungarian
// capitals (Á, É, Ő, Ű): a row of the font's own height cuts them off with common fonts.
// The program installs it once for the application.
QStyle* NewRoomyRowsStyle();

// Centre of the primary screen (the window is sized first when not yet sized).
void CenterOnScreen(QWidget* window);

// Per-window keyboard and focus behaviour through an application-wide event filter that
// only looks at events of widgets inside `window`, so controls added later are covered.
class WindowBehaviour : public QObject {
    Q_OBJECT
public:
    enum Option {
        SkyBlueFocus = 0x1,  // input controls sky blue while focused
        EnterNextField = 0x2,  // Enter moves to the next control
        EnterOk = 0x4,  // Enter presses OK
        CtrlEnterOk = 0x8,  // Ctrl+Enter presses OK
        EscCancels = 0x10,  // Esc rejects (dialogs)
    };
    Q_DECLARE_FLAGS(Options, Option)

    WindowBehaviour(QWidget* window, Options options);
    ~WindowBehaviour() override;

    void setOptions(Options options) { m_options = options; }
    Options options() const { return m_options; }
    // The button that Enter/Ctrl+Enter press (its click runs the window's checks).
    void setOkButton(QAbstractButton* button) { m_ok = button; }
    QAbstractButton* okButton() const { return m_ok; }

    static bool IsInputControl(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Options m_options;
    QPointer<QAbstractButton> m_ok;
    QPointer<QWidget> m_highlighted;

    void highlight(QWidget* widget);
    void unhighlight();
    void pressOk();
};
Q_DECLARE_OPERATORS_FOR_FLAGS(WindowBehaviour::Options)

// Mouse wheel steps become Up/Down key presses on the focused control, program-wide.
void InstallWheelToArrows();
void RemoveWheelToArrows();

// Base of every dialog: run modally, destroyed by its caller.
class MorzsaDialog : public QDialog {
    Q_OBJECT
public:
    enum class Placement { Centered, Pos, Bounds };
    enum class EnterKey { NextField, Ok };

    // `name` is the component name ("frm_Radio"): objectName, settings section, lang.ini section.
    MorzsaDialog(const QString& name, Placement placement, EnterKey enterKey, QWidget* parent = nullptr);

    WindowBehaviour* behaviour() const { return m_behaviour; }
    Placement placement() const { return m_placement; }

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    // The OK button: Enter (when EnterKey::Ok) and Ctrl+Enter click it.
    void setOkButton(QAbstractButton* button);
    // A right-aligned row with "OK" (default, runs okClicked()) and "Mégsem" (rejects).
    QHBoxLayout* createOkCancel();
    // What OK does; dialogs that check their input override it.
    virtual void okClicked() { accept(); }

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    Placement m_placement;
    WindowBehaviour* m_behaviour;
    bool m_shown = false;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
