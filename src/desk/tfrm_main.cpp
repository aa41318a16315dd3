/*
 * Builds and runs the main window: a vertical splitter holds a customer half (search edit, plus a
 * grid or a read-only field page) over an order half (tool bar, search edit, grid), with menus,
 * tool bars and a five-panel status bar. Every action comes from MainCommands and triggers
 * runCommand, which checks the command's right and runs the handler registered under that name in
 * m_commands. The constructor builds all widgets first and then runs the start. After a failed
 * start, m_startFailed silences later handlers and a timer closes the window. Keys in the search
 * edits and grids pass through eventFilter, and closeEvent saves the geometry and settings once.
 */
#include "desk/tfrm_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include "admin/backup_window.h"
#include "admin/rights_window.h"
#include "admin/tfrm_belep.h"
#include "customers/customer_list.h"
#include "desk/main_window_commands.h"
#include "desk/startup_window.h"
#include "desk/tfrm_nevjegy.h"
#include "desk/tfrm_splash.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/services.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/ui/database_list.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_delegate.h"
#include "foundation/ui/list_search.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/one_line_edit.h"
#include "foundation/ui/translation_template.h"
#include "foundation/ui/widget_helpers.h"
#include "foundation/ui/window_base.h"
#include "orders/pending_orders.h"

namespace {
// This is a delay in milliseconds. Close and startAborted then run from the event loop after the
// constructor has returned, so a caller that connects to startAborted after construction still
// receives it.
constexpr int kFailedCloseDelay = 200;
// Pixels of a grid's width that the columns leave free (frame and scroll bar).
constexpr int kCustomerReserve = 40;
constexpr int kOrderReserve = 35;
constexpr const char* kMakerMail = "info@morzsa.hu";

// Makes the bold title label of a half's title frame, named so it can be found by object name.
QLabel* TitleLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Makes a read-only grid with whole-row, single selection, shared by both halves. The custom
// context menu policy lets each half pop up its own menu, and the header is clickable because
// clicks sort customers or reverse the orders.
QTableView* MakeGrid(const char* name, QAbstractItemModel* model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Rows of one height: a long list is laid out without measuring each row.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus six pixels; fitRows repeats the same formula after the
    // font size changes.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setItemDelegate(new ListDelegate(grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

// Reads a flat item list. "-" adds a separator, ">Title" opens a submenu that takes the following
// items, and "<" goes back to the top menu, not one level up. Any other item is an action name
// looked up in actions. For example, {"a", ">Sub", "b", "<", "c"} puts a and c in the top menu and
// b in Sub. Returns the top menu so callers can keep it.
QMenu* BuildMenu(QMenu* menu, const std::vector<const char*>& items, const QHash<QString, QAction*>& actions)
{
    QMenu* current = menu;
    for (const char* item : items) {
        const QString name = QString::fromUtf8(item);
        if (name == QLatin1String("-"))
            current->addSeparator();
        else if (name.startsWith(QLatin1Char('>')))
            current = current->addMenu(name.mid(1));
        else if (name == QLatin1String("<"))
            current = menu;
        else
            current->addAction(actions.value(name));
    }
    return menu;
}

// Uses the same item format as BuildMenu but without submenus: "-" is a separator and anything
// else is an action name.
void FillToolBar(QToolBar* bar, const std::vector<const char*>& items, const QHash<QString, QAction*>& actions)
{
    for (const char* item : items) {
        const QString name = QString::fromLatin1(item);
        if (name == QLatin1String("-"))
            bar->addSeparator();
        else
            bar->addAction(actions.value(name));
    }
}
}  // namespace

// ---- creation ----------------------------------------------------------------------------

Tfrm_Main::Tfrm_Main(const QStringList& arguments, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Morzsa"));
    m_customers = new CustomerList(this);
    m_orders = new PendingOrders(this);

    // The actions must exist before buildMenus and both halves, which look them up by name in
    // m_actions.
    buildActions();
    buildMenus();
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlKozep"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, central);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(buildCustomerHalf());
    m_splitter->addWidget(buildOrderHalf());
    layout->addWidget(m_splitter);
    setCentralWidget(central);
    buildStatusBar();
    // This runs after the actions exist, because it disables every action that ends up with no
    // registered handler.
    wireCommands();

    // Hints go to status panel 1, on the hint colour.
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(255, 218, 181));
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);
    new WindowBehaviour(this, WindowBehaviour::SkyBlueFocus);

    // The start runs only after all widgets exist, because it opens the lists into the grids and
    // writes the status panels.
    m_startFailed = !runStart(arguments);
    if (m_startFailed) {
        // The close is queued rather than done at once, so the constructor finishes before the
        // window closes and startAborted is emitted.
        QTimer::singleShot(kFailedCloseDelay, this, [this] {
            close();
            emit startAborted();
        });
    }
}

Tfrm_Main::~Tfrm_Main() = default;

bool Tfrm_Main::runStart(const QStringList& arguments)
{
    // The folder rule and the translation template come first: lang.ini is written even
    // when the start goes no further.
    InitFolders();
    // The first argument is the program itself. A second argument equal to kiir turns template
    // mode on before WriteTranslationTemplate runs.
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String("kiir"))
        SetTranslationTemplateMode(true);
    WriteTranslationTemplate(this);

    if (!OpenStartDatabase(this))
        return false;
    // The saved geometry is applied once OpenStartDatabase has loaded the settings; showEvent
    // replaces it with the work area when Beall.TeljesKep is set.
    setGeometry(Beall.ScreenLeft, Beall.ScreenTop, Beall.ScreenWidth, Beall.ScreenHeight);

    // When any step fails, Guarded returns false and the start fails. The customer list is opened
    // before the cursor is put on row 0. The orders are first loaded with only pending ones,
    // matching the aSzur action, which buildActions leaves checked.
    bool ok = Guarded(this, [this] {
        LoadShopIdentity();
        setWindowTitle(MainWindowCaption());
        m_customers->open();
        setCurrentCustomerRow(0);
        ReloadPendingOrders(true);
        m_customers->setOrder(QStringLiteral("ugyfel_nev"));
        m_sortTitle = QStringLiteral("Ügyfél");
        m_panels[2]->setText(QStringLiteral("sorrend: ") + m_sortTitle);
        LoadSettingsRow();
    });
    if (!ok)
        return false;

    QAction* relogin = action(QStringLiteral("aBejelentkezik"));
    // With login in use, the relogin action is offered and a failed first login fails the start.
    // Without it, every right is granted and the action is hidden and disabled.
    if (Beall.vanbelep) {
        relogin->setVisible(true);
        relogin->setEnabled(true);
        if (!Login(this))
            return false;
        showUser();
    } else {
        GrantAllRights();
        relogin->setVisible(false);
        relogin->setEnabled(false);
    }
    return true;
}

void Tfrm_Main::buildActions()
{
    const QStyle* s = style();
    const QHash<QString, QStyle::StandardPixmap> icons = {
        {QStringLiteral("aFrissit"), QStyle::SP_BrowserReload},
        {QStringLiteral("aBetuNovel"), QStyle::SP_ArrowUp},
        {QStringLiteral("aBetuCsokkent"), QStyle::SP_ArrowDown},
        {QStringLiteral("aEtelek"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("aFutar"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("aGyujto"), QStyle::SP_DirIcon},
        {QStringLiteral("aNyomNapi"), QStyle::SP_FileIcon},
        {QStringLiteral("aBejelentkezik"), QStyle::SP_DialogYesButton},
        {QStringLiteral("aBezar"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("aRendeles"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("aUj"), QStyle::SP_FileDialogStart},
        {QStringLiteral("aSzerkeszt"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("aTorol"), QStyle::SP_TrashIcon},
        {QStringLiteral("aKorabbi"), QStyle::SP_FileDialogListView},
        {QStringLiteral("aTerkep1"), QStyle::SP_DriveNetIcon},
        {QStringLiteral("aSugo"), QStyle::SP_DialogHelpButton},
    };
    // Creates one QAction per MainCommand, named after the command. Its caption serves as text,
    // status tip and tool tip, its keys become window-wide shortcuts, and it gets a standard style
    // icon where the table above lists one. Each action runs runCommand with its own name, so
    // rights are checked in one place.
    for (const MainCommand& c : MainCommands()) {
        const QString name = QString::fromLatin1(c.name);
        auto* a = new QAction(QString::fromUtf8(c.caption), this);
        a->setObjectName(name);
        a->setShortcuts(c.keys);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setStatusTip(a->text());
        a->setToolTip(a->text());
        if (icons.contains(name))
            a->setIcon(s->standardIcon(icons.value(name)));
        addAction(a);
        connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
        m_actions.insert(name, a);
    }
    // aSzur is made checkable and starts checked; toggleOnlyPending keeps the check in step with
    // m_onlyPending.
    QAction* szur = m_actions.value(QStringLiteral("aSzur"));
    szur->setCheckable(true);
    szur->setChecked(true);
}

void Tfrm_Main::buildMenus()
{
    for (const MenuLayout& m : MainMenuLayout())
        BuildMenu(menuBar()->addMenu(QString::fromUtf8(m.title)), m.items, m_actions);
    // F10 opens the menu bar, as on other desktops.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // Activates the first menu of the bar, if there is one, so the menus can be walked with the
    // keyboard.
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().first());
    });

    auto* upper = addToolBar(QStringLiteral("Eszközök"));
    upper->setObjectName(QStringLiteral("tbFelso"));
    upper->setToolButtonStyle(Qt::ToolButtonIconOnly);
    upper->setIconSize(QSize(16, 16));
    upper->setMovable(false);
    FillToolBar(upper, UpperToolBarLayout(), m_actions);
    // Puts the second tool bar on its own row below the first.
    addToolBarBreak();
    auto* second = addToolBar(QStringLiteral("Ügyfél"));
    second->setObjectName(QStringLiteral("tbMasodik"));
    second->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    second->setIconSize(QSize(32, 32));
    second->setMovable(false);
    FillToolBar(second, SecondToolBarLayout(), m_actions);

    // The two context menus are built once and popped up later at the click position by the grids'
    // customContextMenuRequested handlers.
    m_customerMenu = BuildMenu(new QMenu(this), CustomerContextLayout(), m_actions);
    m_customerMenu->setObjectName(QStringLiteral("pmUgyfel"));
    m_orderMenu = BuildMenu(new QMenu(this), OrderContextLayout(), m_actions);
    m_orderMenu->setObjectName(QStringLiteral("pmRendeles"));
}

QWidget* Tfrm_Main::buildCustomerHalf()
{
    auto* half = new QWidget(this);
    half->setObjectName(QStringLiteral("pnlUgyfel"));
    auto* title = new QFrame(half);
    title->setObjectName(QStringLiteral("pnlUgyfelCim"));
    title->setFrameShape(QFrame::StyledPanel);
    m_customerSearch = new QLineEdit(title);
    m_customerSearch->setObjectName(QStringLiteral("edKeres"));
    KeepOnOneLine(m_customerSearch);
    m_customerSearch->setMinimumWidth(m_customerSearch->fontMetrics().averageCharWidth() * 30);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(6, 2, 6, 2);
    titleLayout->addWidget(TitleLabel(QStringLiteral("Ügyfelek"), "lblUgyfelek", title));
    titleLayout->addSpacing(12);
    titleLayout->addWidget(m_customerSearch);
    titleLayout->addStretch(1);

    // Page 0 is the grid and page 1 the field view. applyCustomerVisibility and showEvent pick the
    // page from Beall.UgyfelLatszik, and customerMoved fills the fields only while page 1 is
    // current.
    m_customerPages = new QStackedWidget(half);
    m_customerPages->setObjectName(QStringLiteral("pnlUgyfelLap"));
    m_customerGrid = MakeGrid("grdUgyfel", m_customers, m_customerPages);
    static_cast<SortColumnDelegate*>(m_customerGrid->itemDelegate())->setDarkenSelection(true);
    m_customerPages->addWidget(m_customerGrid);

    // The current customer's fields, shown when the grid is switched off.
    auto* fields = new QWidget(m_customerPages);
    fields->setObjectName(QStringLiteral("pnlUgyfelAdat"));
    auto* form = new QFormLayout(fields);
    const struct {
        const char* field;
        const char* caption;
        const char* label;
    } shown[] = {
        {"ugyfel_nev", "Ügyfél", "lblUgyfel"},
        {"cimvaros", "Város", "lblVaros"},
        {"cim", "Cím", "lblCim"},
        {"kozterulet", "Közterület", "lblKozterulet"},
        {"hazszam", "Házszám", "lblHazszam"},
        {"emeletajto", "Emelet - ajtó", "lblEmeletAjto"},
        {"csengonev", "Csengő név", "lblCsengonev"},
        {"telefon", "Telefon", "lblTelefon"},
    };
    for (const auto& f : shown) {
        auto* label = new QLabel(QString::fromUtf8(f.caption), fields);
        label->setObjectName(QString::fromLatin1(f.label));
        auto* edit = new QLineEdit(fields);
        // The edit's name is the label's name with its first three characters replaced by "ed";
        // for example, lblVaros gives edVaros.
        edit->setObjectName(QStringLiteral("ed") + QString::fromLatin1(f.label).mid(3));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        if (QLatin1String(f.field) == QLatin1String("ugyfel_nev")) {
            QFont bold = edit->font();
            bold.setBold(true);
            edit->setFont(bold);
        }
        form->addRow(label, edit);
        // m_fieldEdits maps field names to edits; customerMoved fills them and customerField reads
        // them back.
        m_fieldEdits.insert(QString::fromLatin1(f.field), edit);
    }
    m_fieldTiltott = new QCheckBox(QStringLiteral("Tiltott"), fields);
    m_fieldTiltott->setObjectName(QStringLiteral("cbTiltott"));
    // The check box only mirrors the tiltott field: mouse clicks pass through it and it takes no
    // focus, so the operator cannot change it here.
    m_fieldTiltott->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fieldTiltott->setFocusPolicy(Qt::NoFocus);
    form->addRow(QString(), m_fieldTiltott);
    m_customerPages->addWidget(fields);

    auto* layout = new QVBoxLayout(half);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(m_customerPages, 1);

    connect(m_customerSearch, &QLineEdit::textChanged, this, &Tfrm_Main::customerSearchChanged);
    connect(m_customerGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tfrm_Main::sortCustomers);
    connect(m_customerGrid, &QTableView::doubleClicked, this, [this] { runCommand(QStringLiteral("aSzerkeszt")); });
    connect(m_customerGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_customerMenu->popup(m_customerGrid->viewport()->mapToGlobal(pos)); });
    // A change of current row and a reset of the model both refresh the position panel and the
    // field page.
    connect(m_customerGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { customerMoved(); });
    connect(m_customers, &QAbstractItemModel::modelReset, this, [this] { customerMoved(); });
    // Key, shortcut-override and resize events of this search edit and grid reach eventFilter
    // before the widgets themselves.
    m_customerSearch->installEventFilter(this);
    m_customerGrid->installEventFilter(this);
    return half;
}

QWidget* Tfrm_Main::buildOrderHalf()
{
    auto* half = new QWidget(this);
    half->setObjectName(QStringLiteral("pnlRendeles"));
    auto* bar = new QToolBar(half);
    bar->setObjectName(QStringLiteral("tbRendeles"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FillToolBar(bar, OrderToolBarLayout(), m_actions);

    auto* title = new QFrame(half);
    title->setObjectName(QStringLiteral("pnlRendelesCim"));
    title->setFrameShape(QFrame::StyledPanel);
    m_orderSearch = new QLineEdit(title);
    m_orderSearch->setObjectName(QStringLiteral("edRendelesKeres"));
    KeepOnOneLine(m_orderSearch);
    m_orderSearch->setMinimumWidth(m_orderSearch->fontMetrics().averageCharWidth() * 12);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(6, 2, 6, 2);
    titleLayout->addWidget(TitleLabel(QStringLiteral("Rendelések"), "lblRendelesek", title));
    titleLayout->addSpacing(12);
    titleLayout->addWidget(m_orderSearch);
    titleLayout->addStretch(1);

    m_orderGrid = MakeGrid("grdRendeles", m_orders, half);

    auto* layout = new QVBoxLayout(half);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(title);
    layout->addWidget(m_orderGrid, 1);

    connect(m_orderSearch, &QLineEdit::textChanged, this, &Tfrm_Main::orderSearchChanged);
    // A click on any order column header reverses the order instead of sorting by that column. It
    // goes through runCommand, so the right is checked.
    connect(m_orderGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { runCommand(QStringLiteral("aSorrendFordit")); });
    connect(m_orderGrid, &QTableView::doubleClicked, this, [this] { runCommand(QStringLiteral("aRendelSzerkeszt")); });
    connect(m_orderGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_orderMenu->popup(m_orderGrid->viewport()->mapToGlobal(pos)); });
    m_orderSearch->installEventFilter(this);
    m_orderGrid->installEventFilter(this);
    return half;
}

void Tfrm_Main::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    const int avg = fontMetrics().averageCharWidth();
    // These are minimum widths in average characters for the five panels: 0 the record position, 1
    // the status tip (0 means no minimum, and it alone stretches), 2 the sort order, 3 the call
    // notice, 4 the user.
    const int widths[5] = {avg * 14, 0, avg * 26, avg * 6, avg * 28};
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        if (widths[i] > 0)
            m_panels[i]->setMinimumWidth(widths[i]);
        bar->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }
    m_panels[0]->setAlignment(Qt::AlignCenter);
    m_panels[2]->setText(QStringLiteral("sorrend: ") + m_sortTitle);
}

void Tfrm_Main::wireCommands()
{
    // Registers this window's own handlers by action name; RegisterSubsystemCommands then adds
    // those of the other parts.
    const auto on = [this](const char* name, std::function<void()> handler) {
        m_commands.add(QString::fromLatin1(name), std::move(handler));
    };
    on("aSzur", [this] { toggleOnlyPending(); });
    on("aSorrendFordit", [this] { reverseOrder(); });
    on("aFrissit", [this] { refresh(); });
    on("aBezar", [this] { close(); });
    on("aBetuNovel", [this] { changeFontSize(+1); });
    on("aBetuCsokkent", [this] { changeFontSize(-1); });
    on("aBejelentkezik", [this] { loginAgain(); });
    on("aAdatbazis", [this] { EditDatabaseList(this); });
    // The help opens as a local file from the Help folder beside the program.
    on("aSugo", [] { OpenUrl(QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("/Help/index.htm"))); });
    on("aLevel", [] { OpenUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(kMakerMail))); });
    on("aHonlap", [] { OpenUrl(QUrl(QStringLiteral("https://") + MakerAddress())); });
    on("aNevjegy", [this] {
        Tfrm_Nevjegy about(this);
        about.exec();
    });
    RegisterSubsystemCommands(m_commands);
    // The windows of the other commands come with their own parts of the program; until
    // then their actions stand in the menus disabled.
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it)
        if (!m_commands.contains(it.key()))
            it.value()->setEnabled(false);
}

// ---- commands ----------------------------------------------------------------------------

void Tfrm_Main::runCommand(const QString& name)
{
    // Commands do nothing after a failed start, because the start never reached the lists and
    // rights they rely on.
    if (m_startFailed)
        return;
    // A name missing from MainCommands, a refused right or a name with no registered handler each
    // end quietly here.
    const MainCommand* command = FindMainCommand(name);
    if (!command)
        return;
    if (!CheckRight(command->right, this))
        return;
    const std::function<void()> handler = m_commands.handler(name);
    if (!handler)
        return;
    Guarded(this, handler);
    // A window the command opened has closed: the keyboard comes back here even where no
    // window manager hands it back.
    if (isVisible() && !isActiveWindow() && !QApplication::activeModalWidget())
        activateWindow();
}

QAction* Tfrm_Main::action(const QString& name) const
{
    return m_actions.value(name);
}

QList<QAction*> Tfrm_Main::actions() const
{
    return m_actions.values();
}

void Tfrm_Main::refresh()
{
    // The customer id and row are read before reopenCustomers, which puts the cursor on row 0. The
    // same customer is found again by id. Failing that, the old row is clamped to the new last
    // row; for example, row 12 of a list that shrank to 10 rows becomes row 9.
    ReloadPendingOrders(m_onlyPending);
    const int id = currentCustomerId();
    const int row = currentCustomerRow();
    reopenCustomers();
    const int again = m_customers->rowOfCustomer(id);
    if (again >= 0)
        setCurrentCustomerRow(again);
    else if (row >= 0 && m_customers->rowCount() > 0)
        setCurrentCustomerRow(qMin(row, m_customers->rowCount() - 1));
    reopenOrders();
}

void Tfrm_Main::toggleOnlyPending()
{
    // A click already toggles the checkable action; setting the check from the flag keeps the two
    // equal however the command was run.
    m_onlyPending = !m_onlyPending;
    action(QStringLiteral("aSzur"))->setChecked(m_onlyPending);
    ReloadPendingOrders(m_onlyPending);
}

void Tfrm_Main::reverseOrder()
{
    // The direction lives in m_descending and is handed to the order list before the reopen, which
    // leaves the first row current.
    m_descending = !m_descending;
    m_orders->setDescending(m_descending);
    reopenOrders();
}

int Tfrm_Main::currentOrderId() const
{
    return m_orders->orderId(currentOrderRow());
}

// The given order is selected again if it is still in the list; otherwise the reopen leaves the
// first row current.
void Tfrm_Main::reloadOrders(int currentOrder)
{
    ReloadPendingOrders(m_onlyPending);
    const int row = m_orders->rowOfOrder(currentOrder);
    if (row >= 0)
        setCurrentOrderRow(row);
}

void Tfrm_Main::applyCustomerVisibility()
{
    // Shows the grid when Beall.UgyfelLatszik is set and the field page otherwise, then refills
    // the field page at once.
    m_customerPages->setCurrentIndex(Beall.UgyfelLatszik ? 0 : 1);
    customerMoved();
}

void Tfrm_Main::closeLists()
{
    m_customers->close();
    m_orders->close();
}

void Tfrm_Main::clearCustomerSearch()
{
    m_customerSearch->clear();
}

QString Tfrm_Main::customerSearchText() const
{
    return m_customerSearch->text();
}

void Tfrm_Main::searchCustomers(const QString& text)
{
    m_customerSearch->setText(text);
    m_customerSearch->setFocus(Qt::OtherFocusReason);
}

void Tfrm_Main::showCallNotice(const QString& text)
{
    m_panels[3]->setText(text);
}

void Tfrm_Main::showCustomer(int ugyfel)
{
    const int row = m_customers->rowOfCustomer(ugyfel);
    if (row >= 0)
        setCurrentCustomerRow(row);
}

QVariant Tfrm_Main::currentCustomerField(const QString& field) const
{
    return m_customers->field(currentCustomerRow(), field);
}

void Tfrm_Main::ReloadPendingOrders(bool onlyPending)
{
    m_orders->setFilter(onlyPending, Clock::Today());
    reopenOrders();
}

void Tfrm_Main::changeFontSize(int step)
{
    int size = Beall.FontSize;
    // The size stays between 8 and 10, and a stored value outside that range counts as 9 first.
    // For example, 12 with step +1 gives 10, and 12 with step -1 gives 8.
    if (size < 8 || size > 10)
        size = 9;
    Beall.FontSize = qBound(8, size + step, 10);
    ApplyFontSize(this);
    // Row heights and column widths depend on the font, so both are refitted after the size
    // changes.
    fitRows();
    fitColumns();
}

void Tfrm_Main::loginAgain()
{
    // A successful check puts the user in force at once; a cancel before any keeps the
    // previous one.
    Login(this);
    // The user panel is refreshed whatever Login returned.
    showUser();
}

void Tfrm_Main::showUser()
{
    m_panels[4]->setText(QStringLiteral("felhasználó: ") + Beall.BelepettNev);
}

// ---- lists -------------------------------------------------------------------------------

void Tfrm_Main::reopenCustomers()
{
    m_customers->close();
    try {
        m_customers->open();
    } catch (const SqlError&) {
        customerMoved();
        throw;
    }
    setCurrentCustomerRow(0);
}

void Tfrm_Main::reopenOrders()
{
    m_orders->close();
    m_orders->open();
    setCurrentOrderRow(0);
}

int Tfrm_Main::currentCustomerRow() const
{
    const QModelIndex current = m_customerGrid->currentIndex();
    // Returns -1 when nothing is current; customerMoved shows that as position 0 through row + 1.
    return current.isValid() ? current.row() : -1;
}

int Tfrm_Main::currentCustomerId() const
{
    return m_customers->customerId(currentCustomerRow());
}

int Tfrm_Main::currentOrderRow() const
{
    const QModelIndex current = m_orderGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Tfrm_Main::setCurrentCustomerRow(int row)
{
    // An out-of-range row, including -1 or any row of an empty list, moves nothing but still
    // refreshes the position panel and the fields.
    if (row < 0 || row >= m_customers->rowCount()) {
        customerMoved();
        return;
    }
    // The current column is kept, or column 0 when there is none.
    const QModelIndex index = m_customers->index(row, qMax(0, m_customerGrid->currentIndex().column()));
    m_customerGrid->setCurrentIndex(index);
    m_customerGrid->scrollTo(index);
    customerMoved();
}

void Tfrm_Main::setCurrentOrderRow(int row)
{
    // Unlike the customer grid, an out-of-range row here is ignored without any refresh.
    if (row < 0 || row >= m_orders->rowCount())
        return;
    const QModelIndex index = m_orders->index(row, qMax(0, m_orderGrid->currentIndex().column()));
    m_orderGrid->setCurrentIndex(index);
    m_orderGrid->scrollTo(index);
}

void Tfrm_Main::customerMoved()
{
    const int row = currentCustomerRow();
    // The panel gets the row count and a 1-based position; for example, the third of 40 rows gives
    // RecordPosText(40, 3).
    m_panels[0]->setText(RecordPosText(m_customers->rowCount(), row + 1));
    if (m_customerPages->currentIndex() != 1)
        return;
    for (auto it = m_fieldEdits.constBegin(); it != m_fieldEdits.constEnd(); ++it)
        it.value()->setText(FieldText(m_customers->field(row, it.key())));
    m_fieldTiltott->setChecked(FieldBool(m_customers->field(row, QStringLiteral("tiltott"))));
}

QString Tfrm_Main::customerField(const QString& field) const
{
    if (field == QLatin1String("tiltott"))
        return m_fieldTiltott->isChecked() ? QStringLiteral("I") : QStringLiteral("N");
    const QLineEdit* edit = m_fieldEdits.value(field);
    return edit ? edit->text() : QString();
}

void Tfrm_Main::customerSearchChanged(const QString& text)
{
    if (m_startFailed)
        return;
    // The search text narrows the list, which then has to be reopened. When the reopen fails, the
    // cursor is not moved.
    m_customers->setSearch(text);
    if (!Guarded(this, [this] { reopenCustomers(); }))
        return;
    // Positioning is a convenience: when the text cannot be compared with the sort
    // column, the cursor stays where the reopening put it.
    const int row = m_customers->locate(text);
    if (row >= 0)
        setCurrentCustomerRow(row);
}

void Tfrm_Main::orderSearchChanged(const QString& text)
{
    // Text that is no whole number matches no serial; the row stays.
    const int row = m_orders->rowOfSerial(text);
    if (row >= 0)
        setCurrentOrderRow(row);
}

void Tfrm_Main::sortCustomers(int column)
{
    // A column outside CustomerList::Columns is ignored, including the -1 a header can report.
    if (m_startFailed || column < 0 || column >= int(CustomerList::Columns().size()))
        return;
    const ListColumn& c = CustomerList::Columns()[size_t(column)];
    m_sortTitle = c.titleText();
    // The current customer's id is read before the reopen, so the same customer is selected again
    // under the new order. The sort panel, the header highlight and the focus change even when the
    // reopen fails.
    const int id = currentCustomerId();
    m_customers->setOrder(c.fieldName());
    Guarded(this, [&] {
        reopenCustomers();
        const int row = m_customers->rowOfCustomer(id);
        if (row >= 0)
            setCurrentCustomerRow(row);
    });
    m_panels[2]->setText(QStringLiteral("sorrend: ") + m_sortTitle);
    HighlightSortColumn(m_customerGrid, column);
    m_customerSearch->setFocus();
}

QString Tfrm_Main::statusPanel(int panel) const
{
    // Panels are numbered 0 to 4; any other number gives an empty string.
    return panel >= 0 && panel < 5 ? m_panels[panel]->text() : QString();
}

// ---- keys and events ---------------------------------------------------------------------

bool Tfrm_Main::searchKey(QLineEdit* search, QKeyEvent* key)
{
    // The customer edit leads to the customer grid, and any other edit to the order grid.
    QTableView* grid = search == m_customerSearch ? m_customerGrid : m_orderGrid;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With Ctrl or Alt these keys are left to shortcuts. Otherwise they are consumed and send
        // the focus to the grid, so the grid does not see the key that moved it there.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // A hidden grid cannot take the focus; the key then does nothing.
        if (grid->isVisible())
            grid->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        // Alt with a letter is a menu's or a command's key, never text; one that names
        // nothing types nothing either (AltGr's characters come without Alt).
        return (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) && !key->text().isEmpty();
    }
}

bool Tfrm_Main::gridKey(QLineEdit* search, QKeyEvent* key)
{
    // A key typed in a grid may start a search in the matching edit. The returned flag says
    // whether the key was used and so stops there.
    return StartSearchWithKey(key, search);
}

bool Tfrm_Main::eventFilter(QObject* watched, QEvent* event)
{
    const bool search = watched == m_customerSearch || watched == m_orderSearch;
    const bool grid = watched == m_customerGrid || watched == m_orderGrid;
    if (!search && !grid)
        return QMainWindow::eventFilter(watched, event);

    if (event->type() == QEvent::ShortcutOverride && search) {
        // The window's shortcuts (Ins, Ctrl+Del ...) win over the edit's own keys.
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        // Accepting the override for an enabled action with the pressed keys makes the edit give
        // them up, so the action runs instead of the edit's own handling.
        for (QAction* a : std::as_const(m_actions))
            if (a->isEnabled() && a->shortcuts().contains(pressed))
                return true;
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (search)
            return searchKey(static_cast<QLineEdit*>(watched), key);
        return gridKey(watched == m_customerGrid ? m_customerSearch : m_orderSearch, key);
    }
    // Any grid resize refits the columns of both grids.
    if (event->type() == QEvent::Resize && grid)
        fitColumns();
    return QMainWindow::eventFilter(watched, event);
}

bool Tfrm_Main::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Status tips from actions and widgets go to panel 1 with two leading spaces instead of
        // the bar's message line. An empty tip clears the panel.
        m_panels[1]->setText(tip.isEmpty() ? QString() : QStringLiteral("  ") + tip);
        return true;
    }
    return QMainWindow::event(event);
}

void Tfrm_Main::fitRows()
{
    for (QTableView* grid : {m_customerGrid, m_orderGrid})
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
}

void Tfrm_Main::fitColumns()
{
    const auto fit = [](QTableView* grid, const std::vector<ListColumn>& columns, int reserve) {
        // GridColumnWidths shares each grid's width, less its reserve, among that grid's columns.
        const std::vector<int> widths = GridColumnWidths(columns, grid->width(), reserve);
        for (size_t i = 0; i < widths.size(); ++i)
            grid->setColumnWidth(int(i), widths[i]);
    };
    fit(m_customerGrid, CustomerList::Columns(), kCustomerReserve);
    fit(m_orderGrid, PendingOrders::Columns(), kOrderReserve);
}

void Tfrm_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // This layout work runs only on the first show after a successful start, when real sizes are
    // known.
    if (m_startFailed || !m_firstShow)
        return;
    m_firstShow = false;
    if (Beall.TeljesKep)
        setGeometry(WorkArea());
    ApplyFontSize(this);
    fitRows();
    const int height = m_splitter->height();
    // The splitter is split into two halves, the lower one taking any odd pixel; for example, a
    // height of 601 gives 300 and 301.
    m_splitter->setSizes({height / 2, height - height / 2});
    HighlightSortColumn(m_customerGrid, 0);
    m_customerPages->setCurrentIndex(Beall.UgyfelLatszik ? 0 : 1);
    customerMoved();
    // Columns are fitted last, after the font and the shown page are set.
    fitColumns();
    // The splash comes before the window takes the keyboard, so the focus still ends in the
    // customer search.
    Tfrm_Splash::ShowSplash();
    // The operator types at once: the window takes the keyboard, shortcuts included.
    activateWindow();
    m_customerSearch->setFocus();
}

void Tfrm_Main::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Columns are refitted on every resize once the start has succeeded.
    if (!m_startFailed)
        fitColumns();
}

void Tfrm_Main::closeEvent(QCloseEvent* event)
{
    // m_closed makes the closing work run at most once. After a failed start, none of it runs.
    if (!m_startFailed && !m_closed) {
        m_closed = true;
        // The dump is offered before CloseEngine, while the engine is still open.
        OfferSqlDumpOnClose(this);
        m_customers->close();
        m_orders->close();
        const QRect g = geometry();
        Beall.ScreenLeft = g.left();
        Beall.ScreenTop = g.top();
        Beall.ScreenWidth = g.width();
        Beall.ScreenHeight = g.height();
        // The lists are closed before the engine. The geometry is stored in Beall before
        // SaveSettings writes the settings.
        CloseEngine();
        SaveSettings();
    }
    // The event is always accepted, so closing cannot be refused here.
    event->accept();
}
