#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>

#include "foundation/ui/list_delegate.h"
#include "foundation/ui/tfrm_adatbazis.h"
#include "foundation/ui/tfrm_inp.h"
#include "foundation/ui/tfrm_radio.h"
#include "foundation/ui/widget_helpers.h"
#include "foundation/ui/window_base.h"
#include "support/find_child.h"
#include "ui_fixture.h"

using WindowBaseTest = UiTest;

namespace {

// A dialog as the line editor is built: an edit, an editable combo left at Qt's own insert
// policy, a button that Enter does not click, OK and Mégsem; F9 is a window shortcut.
class FieldsDialog : public MorzsaDialog {
public:
    explicit FieldsDialog(QWidget* parent = nullptr)
        : MorzsaDialog("frm_Proba", Placement::Centered, EnterKey::NextField, parent)
    {
        edit = new QLineEdit(this);
        combo = new QComboBox(this);
        combo->setEditable(true);
        combo->addItems({"", "csípős"});
        plain = new QPushButton("extra sajt", this);
        plain->setAutoDefault(false);
        QObject::connect(plain, &QPushButton::clicked, [this] { ++plainClicks; });
        f9 = new QAction(this);
        f9->setShortcut(Qt::Key_F9);
        addAction(f9);
        QObject::connect(f9, &QAction::triggered, [this] { ++f9Runs; });
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(plain)})
            layout->addWidget(w);
        layout->addLayout(createOkCancel());
    }
    QLineEdit* edit;
    QComboBox* combo;
    QPushButton* plain;
    QAction* f9;
    int plainClicks = 0;
    int f9Runs = 0;
};

void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// A key held down: the presses the keyboard repeats while it is down.
void Repeat(QWidget* widget, Qt::Key key)
{
    QTest::simulateEvent(widget, false, key, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(widget, true, key, Qt::NoModifier, QString(), true);
}

}  // namespace

TEST_F(WindowBaseTest, BoundsAreFittedIntoTheWorkAreasRightAndBottomEdges)
{
    const QRect area(0, 0, 1280, 1000);
    struct Case {
        QRect stored, fitted;
    } cases[] = {
        {{2000, 10, 400, 300}, {0, 10, 400, 300}},  // left beyond the right edge
        {{0, 10, 1500, 300}, {0, 10, 1280, 300}},  // wider than the area
        {{1000, 10, 400, 300}, {880, 10, 400, 300}},  // pushed back inside
        {{10, 1200, 400, 300}, {10, 0, 400, 300}},  // top beyond the bottom edge
        {{10, 900, 400, 300}, {10, 700, 400, 300}},  // pushed up inside
        {{10, 900, 400, 1200}, {10, 0, 400, 1000}},  // taller than the area
        {{50, 60, 400, 300}, {50, 60, 400, 300}},  // fits already
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToWorkArea(c.stored, area), c.fitted) << c.stored.x() << "," << c.stored.y();
}

TEST_F(WindowBaseTest, LoadFormBoundsReadsTheWindowsSectionAndFits)
{
    SetWorkArea(QRect(0, 0, 1280, 1024));
    IniFile& ini = Settings();
    ini.writeInteger("frm_Proba", "Left", 2000);
    ini.writeInteger("frm_Proba", "Top", 20);
    QWidget window;
    window.setObjectName("frm_Proba");
    window.resize(400, 300);
    LoadFormBounds(&window);
    EXPECT_EQ(window.pos(), QPoint(0, 20));
    EXPECT_EQ(window.size(), QSize(400, 300));  // designed size when none is stored

    ini.writeInteger("frm_Proba", "Left", 0);
    ini.writeInteger("frm_Proba", "Width", 1500);
    LoadFormBounds(&window);
    EXPECT_EQ(window.x(), 0);
    EXPECT_EQ(window.width(), 1280);
}

TEST_F(WindowBaseTest, DialogsReopenWhereTheyWereLeftExceptTheNumberDialog)
{
    {
        Tfrm_Radio dialog(0, {"a", "b"}, "Kódlap");
        dialog.show();
        // Nothing stored yet: centred (over the screen, without a window that opened it).
        EXPECT_LE((dialog.geometry().center() - dialog.screen()->availableGeometry().center()).manhattanLength(), 2);
        dialog.move(123, 77);
        Child<QPushButton>(&dialog, "btnOK")->click();
    }
    EXPECT_EQ(Settings().readInteger("frm_Radio", "Left", -1), 123);
    EXPECT_EQ(Settings().readInteger("frm_Radio", "Top", -1), 77);
    Tfrm_Radio again(0, {"a", "b"}, "Kódlap");
    again.show();
    EXPECT_EQ(again.pos(), QPoint(123, 77));

    Tfrm_Inp number("Ár", "Ár:", 1);
    number.show();
    Child<QPushButton>(&number, "btnOK")->click();
    EXPECT_FALSE(Settings().sectionExists("frm_Inp"));
}

TEST_F(WindowBaseTest, FocusedInputIsSkyBlueAndEnterMovesToTheNextField)
{
    Tfrm_Adatbazis dialog("Teszt", "/adat");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QColor windowColour = dialog.palette().color(QPalette::Base);
    Child<QLineEdit>(&dialog, "edtNev")->setFocus();
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtNev")->palette().color(QPalette::Base), SkyBlueColour());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtUtvonal")->palette().color(QPalette::Base), windowColour);

    QTest::keyClick(Child<QLineEdit>(&dialog, "edtNev"), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "edtUtvonal")->hasFocus());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtNev")->palette().color(QPalette::Base), windowColour);
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtUtvonal")->palette().color(QPalette::Base), SkyBlueColour());

    QTest::keyClick(Child<QLineEdit>(&dialog, "edtUtvonal"), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(WindowBaseTest, EnterMovesOnFromAnEditableComboAndFromAButtonThatItDoesNotClick)
{
    FieldsDialog dialog;
    ShowActive(dialog);
    dialog.combo->setFocus();
    QTest::keyClicks(dialog.combo, "hagyma");
    QTest::keyClick(dialog.combo, Qt::Key_Return);
    EXPECT_TRUE(dialog.plain->hasFocus());
    // The combo neither kept the key nor took the text as an item.
    EXPECT_EQ(dialog.combo->currentText(), "hagyma");
    EXPECT_EQ(dialog.combo->count(), 2);

    // The button is passed like a field, not clicked and not the way to OK's click.
    QTest::keyClick(dialog.plain, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.plainClicks, 0);
    EXPECT_TRUE(Child<QPushButton>(&dialog, "btnOK")->hasFocus());
    QTest::keyClick(Child<QPushButton>(&dialog, "btnOK"), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A button that Enter clicks keeps it.
    FieldsDialog again;
    ShowActive(again);
    Child<QPushButton>(&again, "btnMegsem")->setFocus();
    QTest::keyClick(Child<QPushButton>(&again, "btnMegsem"), Qt::Key_Return);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.result(), QDialog::Rejected);
}

TEST_F(WindowBaseTest, AHeldKeyCountsOnlyInTheWindowOfItsFirstPress)
{
    struct Case {
        Qt::Key key;
        const char* what;
    } cases[] = {{Qt::Key_Return, "Enter"}, {Qt::Key_Escape, "Esc"}, {Qt::Key_F9, "shortcut"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pressed in the first window, which closes on it; the second opens under the key.
        FieldsDialog first;
        ShowActive(first);
        QTest::keyPress(first.edit, c.key);
        first.hide();
        FieldsDialog second;
        ShowActive(second);
        second.edit->setFocus();
        Repeat(second.edit, c.key);
        Repeat(second.edit, c.key);
        EXPECT_TRUE(second.isVisible());
        EXPECT_TRUE(second.edit->hasFocus());
        EXPECT_EQ(second.f9Runs, 0);
        QTest::keyRelease(second.edit, c.key);

        // Pressed anew there, it acts, and so do its repeats.
        if (c.key == Qt::Key_Escape) {
            QTest::keyPress(second.edit, c.key);
            EXPECT_FALSE(second.isVisible());
        } else if (c.key == Qt::Key_Return) {
            QTest::keyPress(second.edit, c.key);
            EXPECT_TRUE(second.combo->hasFocus());
            Repeat(second.combo, c.key);
            EXPECT_TRUE(second.plain->hasFocus());
        } else {
            QTest::keyPress(second.edit, c.key);
            Repeat(second.edit, c.key);
            EXPECT_EQ(second.f9Runs, 2);
        }
        QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : &second, c.key);
    }
}

TEST_F(WindowBaseTest, AClosedDialogGivesTheKeyboardBackToTheWindowBelow)
{
    FieldsDialog below;
    ShowActive(below);
    below.edit->setFocus();
    {
        FieldsDialog above(&below);
        QTimer::singleShot(0, [&above] {
            QApplication::setActiveWindow(&above);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&above));
            QTest::keyClick(above.edit, Qt::Key_Escape);
            above.reject();  // never left open, whatever went wrong above
        });
        above.exec();
    }
    // Handed back by the window system a moment later, however busy the machine.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&below));
    // Its window shortcuts work again.
    QTest::keyClick(below.edit, Qt::Key_F9);
    EXPECT_EQ(below.f9Runs, 1);
}

TEST_F(WindowBaseTest, EscapeCancels)
{
    Tfrm_Adatbazis dialog("Teszt", "/adat");
    dialog.show();
    QTest::keyClick(Child<QLineEdit>(&dialog, "edtNev"), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(WindowBaseTest, WheelStepsBecomeArrowKeysOnTheFocusedControl)
{
    InstallWheelToArrows();
    QListWidget list;
    list.addItems({"0", "1", "2", "3", "4", "5"});
    list.setCurrentRow(2);
    list.show();
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.setFocus();
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(5, 5), list.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list.viewport(), &event);
    };
    wheel(120);
    EXPECT_EQ(list.currentRow(), 1);
    wheel(-240);
    EXPECT_EQ(list.currentRow(), 3);
    wheel(-60);  // half a step waits for the other half
    EXPECT_EQ(list.currentRow(), 3);
    wheel(-60);
    EXPECT_EQ(list.currentRow(), 4);
    RemoveWheelToArrows();
}

TEST_F(WindowBaseTest, CapitalizeUpperCasesPlainLettersOnly)
{
    struct Case {
        bool words;
        QString typed, expected;
    } cases[] = {
        {false, "kis pista", "Kis pista"}, {true, "kis pista", "Kis Pista"},
        {false, "ádám", "ádám"},  // accented letters are left as typed
        {true, "nagy ádám", "Nagy ádám"},  {false, "1k", "1k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QLineEdit edit;
        QComboBox combo;
        combo.setEditable(true);
        for (QWidget* w : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&combo)}) {
            c.words ? CapitalizeWords(w) : CapitalizeFirst(w);
            for (QChar ch : c.typed)
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        EXPECT_EQ(edit.text(), c.expected);
        EXPECT_EQ(combo.currentText(), c.expected);
    }
}

TEST_F(WindowBaseTest, SortColumnIsPaintedInTheSortColour)
{
    QStandardItemModel model(2, 3);
    QTableView grid;
    grid.setModel(&model);
    grid.resize(400, 200);
    HighlightSortColumn(&grid, 1);
    grid.show();
    grid.clearSelection();
    const QImage image = grid.viewport()->grab().toImage();
    auto colourAt = [&](int row, int column) {
        const QRect cell = grid.visualRect(model.index(row, column));
        return QColor(image.pixel(cell.center()));
    };
    EXPECT_EQ(colourAt(1, 1), SortColour());
    EXPECT_NE(colourAt(1, 0), SortColour());
    EXPECT_NE(colourAt(1, 2), SortColour());

    HighlightSortColumn(&grid, 2);
    const QImage moved = grid.viewport()->grab().toImage();
    EXPECT_EQ(QColor(moved.pixel(grid.visualRect(model.index(1, 2)).center())), SortColour());
    EXPECT_NE(QColor(moved.pixel(grid.visualRect(model.index(1, 1)).center())), SortColour());
}

namespace {

// A dialog of a fixed size, named like the windows whose position the settings keep.
class PlacedDialog : public MorzsaDialog {
public:
    PlacedDialog(Placement placement, QWidget* opener)
        : MorzsaDialog(QStringLiteral("frm_Helyezett"), placement, EnterKey::NextField, opener)
    {
        resize(300, 200);
    }
};

}  // namespace

TEST_F(WindowBaseTest, AWindowWithoutASavedPositionOpensCentredOverItsOpener)
{
    SetWorkArea(QRect(0, 0, 1280, 1024));
    QWidget opener;
    opener.setGeometry(500, 300, 700, 500);
    opener.show();
    for (const auto placement : {MorzsaDialog::Placement::Pos, MorzsaDialog::Placement::Bounds}) {
        Settings().eraseSection(QStringLiteral("frm_Helyezett"));
        {
            PlacedDialog dialog(placement, &opener);
            dialog.show();
            EXPECT_LE((dialog.frameGeometry().center() - opener.frameGeometry().center()).manhattanLength(), 2)
                << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
            // Near the screen's edge it stays inside the work area.
            dialog.move(40, 50);
            dialog.accept();
        }
        // Where the operator left it, from then on.
        PlacedDialog again(placement, &opener);
        again.show();
        EXPECT_EQ(again.pos(), QPoint(40, 50));
    }

    // An opener near the corner: the window is kept inside the work area.
    Settings().eraseSection(QStringLiteral("frm_Helyezett"));
    opener.setGeometry(1150, 950, 100, 60);
    PlacedDialog corner(MorzsaDialog::Placement::Pos, &opener);
    corner.show();
    // (the platform's frame may reach a pixel or two further)
    EXPECT_LE(corner.geometry().right(), 1279 + 2);
    EXPECT_LE(corner.geometry().bottom(), 1023 + 2);
    EXPECT_LT(corner.x(), 1150);
}

TEST(ListDelegateTest, SelectedRowsKeepAReadableTextColour)
{
    const QColor selection(48, 140, 198);  // the style's blue selection
    const QColor white(Qt::white);
    // Grey of a handed-over order and maroon of a cancelled one would not read on it.
    EXPECT_EQ(ListDelegate::ReadableOnSelection(QColor(128, 128, 128), selection, white), white);
    EXPECT_EQ(ListDelegate::ReadableOnSelection(QColor(128, 0, 0), selection, white), white);
    // Yellow of a blocked customer and white do.
    EXPECT_EQ(ListDelegate::ReadableOnSelection(QColor(255, 255, 0), selection, white), QColor(255, 255, 0));
    EXPECT_EQ(ListDelegate::ReadableOnSelection(white, selection, QColor(Qt::black)), white);
}

TEST_F(WindowBaseTest, ACutCellShowsItsWholeTextAsTooltip)
{
    QStandardItemModel model(1, 2);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Rántott csirkemell hasábburgonyával")));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("Leves")));
    QTableView grid;
    grid.setModel(&model);
    HighlightSortColumn(&grid, 0);  // the delegate every list grid gets
    grid.setColumnWidth(0, 60);
    grid.setColumnWidth(1, 300);
    grid.resize(500, 200);
    grid.show();
    auto* delegate = qobject_cast<SortColumnDelegate*>(grid.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const auto optionOf = [&](const QModelIndex& index) {
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        option.rect = grid.visualRect(index);
        option.widget = &grid;
        return option;
    };
    const auto cutOf = [&](int column) {
        const QModelIndex index = model.index(0, column);
        return SortColumnDelegate::CutText(optionOf(index), index);
    };
    EXPECT_EQ(cutOf(0), QStringLiteral("Rántott csirkemell hasábburgonyával"));
    EXPECT_EQ(cutOf(1), QString());
    // The grid's tooltip event shows it.
    const QModelIndex cut = model.index(0, 0);
    const QStyleOptionViewItem option = optionOf(cut);
    QHelpEvent help(QEvent::ToolTip, option.rect.center(), grid.viewport()->mapToGlobal(option.rect.center()));
    EXPECT_TRUE(delegate->helpEvent(&help, &grid, option, cut));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Rántott csirkemell hasábburgonyával"));
    grid.setColumnWidth(0, 600);
    EXPECT_EQ(cutOf(0), QString());
}

TEST_F(WindowBaseTest, WhereEnterDoesNotWalkTheFieldsItPressesTheFocusedButton)
{
    // As the order form: Esc ends the item loop on "Lezár", which presses nothing by default.
    FieldsDialog dialog;
    dialog.behaviour()->setOptions(WindowBehaviour::SkyBlueFocus);
    ShowActive(dialog);
    dialog.plain->setFocus();
    QTest::keyClick(dialog.plain, Qt::Key_Return);
    EXPECT_EQ(dialog.plainClicks, 1);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.plain, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dialog.plainClicks, 2);
    // A disabled one is not, and the key presses nothing behind it.
    dialog.plain->setEnabled(false);
    QTest::keyClick(dialog.plain, Qt::Key_Return);
    EXPECT_EQ(dialog.plainClicks, 2);
    EXPECT_TRUE(dialog.isVisible());
}

namespace {
// Height in pixel rows of the ink (anything darker than light grey) inside `area`.
int InkHeight(const QImage& image, const QRect& area)
{
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}
}  // namespace

TEST_F(WindowBaseTest, ListRowsShowTheAccentsOfHungarianCapitals)
{
    // The accents stand above the font's ascent; a row of the font's height cut off their
    // top pixel row at 9 and 11 points. The ink in the row must be all the text has.
    const QString text = QStringLiteral("Éles Ős Űr");
    std::unique_ptr<QStyle> style(NewRoomyRowsStyle());
    for (int points : {8, 9, 10, 11, 12}) {
        SCOPED_TRACE(points);
        QFont font;
        font.setPointSize(points);
        QImage free(400, 120, QImage::Format_RGB32);
        free.fill(Qt::white);
        {
            QPainter painter(&free);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(10, 80, text);
        }
        QListWidget list;
        list.setStyle(style.get());
        list.setFont(font);
        list.setFocusPolicy(Qt::NoFocus);
        list.addItem(QStringLiteral("Teszt adatbázis"));
        list.addItem(text);
        list.resize(400, 120);
        list.show();
        const QImage shown = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(InkHeight(shown, list.visualItemRect(list.item(1))), InkHeight(free, free.rect()));
    }
}
