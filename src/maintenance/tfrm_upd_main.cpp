/*
 * Shows the maintenance program's window: a folder field filled from the settings, set also by
 * browsing or from the saved database list, the two operation buttons, a help text, a status line
 * and a progress bar. Each operation runs to its end inside its button's slot. setBusy disables
 * the controls and shows a wait cursor around the call, while an Observer writes status and
 * progress into the window and lets it repaint. The returned MaintenanceOutcome is shown
 * afterwards as an error or information box.
 */
#include "maintenance/tfrm_upd_main.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "foundation/core/helpers.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "foundation/ui/database_list.h"
#include "foundation/ui/messages.h"
#include "maintenance/maintenance.h"

// Shows what an operation reports as it comes, the window standing still meanwhile.
class Tfrm_Upd_Main::Observer : public MaintenanceObserver {
public:
    // Lives on the stack of one run slot, so the window outlives it.
    explicit Observer(Tfrm_Upd_Main* window) : m_window(window) {}
    void status(const QString& text) override
    {
        m_window->m_status->setText(text);
        m_window->m_status->repaint();
        // Painting goes on while the slot blocks the event loop, but user input is held back, so
        // no click can start a second run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void progress(int value, int maximum) override
    {
        // Finish ends each claimed run with progress(0, 0), and a 0..0 range would turn
        // QProgressBar into its busy animation, so the maximum never drops below 1 and the bar
        // shows empty. The value is capped too: progress(25, 20) shows a full bar.
        m_window->m_progress->setMaximum(qMax(maximum, 1));
        m_window->m_progress->setValue(qMin(value, qMax(maximum, 1)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void information(const QString& text) override { ShowInfo(text, m_window); }
    void error(const QString& text) override { ShowError(text, m_window); }

private:
    Tfrm_Upd_Main* m_window;
};

namespace {

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

Tfrm_Upd_Main::Tfrm_Upd_Main(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Upd_Main"));
    setWindowTitle(QStringLiteral("Morzsa adatbázis karbantartás V17.0.0.503"));

    auto* layout = new QVBoxLayout(this);
    auto* pathLabel = new QLabel(QStringLiteral("Adatbázis elérési útvonala"), this);
    layout->addWidget(pathLabel);
    auto* pathRow = new QHBoxLayout;
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("edUtvonal"));
    m_folder->setMinimumWidth(520);
    pathLabel->setBuddy(m_folder);
    auto* browse = Button(QStringLiteral("btnTalloz"), QStringLiteral("..."), this);
    browse->setFixedWidth(32);
    pathRow->addWidget(m_folder);
    pathRow->addWidget(browse);
    layout->addLayout(pathRow);

    auto* buttons = new QHBoxLayout;
    auto* maintenance = Button(QStringLiteral("btnKarbantartas"), QStringLiteral("Karbantartás"), this);
    auto* versionChange = Button(QStringLiteral("btnVerziovaltas"), QStringLiteral("Verzióváltás"), this);
    auto* choose = Button(QStringLiteral("btnValaszt"), QStringLiteral("Választ"), this);
    auto* close = Button(QStringLiteral("btnBezaras"), QStringLiteral("Bezárás"), this);
    for (QPushButton* b : {maintenance, versionChange, choose, close})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    auto* notice = new QLabel(QStringLiteral("Windows Vista, vagy Windows7 használatakor a karbantartó programot\n"
                                             "futtassa RENDSZERGAZDA jogokkal!"),
                              this);
    notice->setObjectName(QStringLiteral("lblFigyelem"));
    notice->setAlignment(Qt::AlignCenter);
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    layout->addWidget(notice);

    m_help = new QPlainTextEdit(this);
    m_help->setObjectName(QStringLiteral("memLepesek"));
    m_help->setReadOnly(true);
    m_help->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_help->setPlainText(
        QStringLiteral("Lépések, ha új verziót kíván telepíteni:\n"
                       "\n"
                       "1. Ellenőrizze, hogy egyetlen számítógépen se fusson a morzsa program.\n"
                       "2. Nyomja meg a verzióváltás gombot a frissítéshez.\n"
                       "3. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához.\n"
                       "\n"
                       "Lépések, ha adatbázisa sérült, vagy csak lassabban fut a program:\n"
                       "\n"
                       "1. Ellenőrizze, hogy egyetlen számítógépen se működjön a morzsa program.\n"
                       "2. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."));
    // Wide enough for its longest line, as laid out: no line breaks in two.
    m_help->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(m_help->font());
    int widest = 0;
    for (const QString& line : m_help->toPlainText().split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // The width is the widest line in the fixed font plus the frame and document margin on both
    // sides, plus 8 pixels; the height of 11 lines leaves one spare line under the ten lines of
    // text.
    m_help->setMinimumWidth(widest + 2 * m_help->frameWidth() + 2 * int(m_help->document()->documentMargin()) + 8);
    m_help->setMinimumHeight(metrics.lineSpacing() * 11);
    layout->addWidget(m_help);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblAllapot"));
    layout->addWidget(m_status);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbHaladas"));
    m_progress->setTextVisible(false);
    // A 0..1 range at 0 gives the same empty bar the observer leaves after a run.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    layout->addWidget(m_progress);

    connect(browse, &QPushButton::clicked, this, &Tfrm_Upd_Main::browseFolder);
    connect(maintenance, &QPushButton::clicked, this, &Tfrm_Upd_Main::runMaintenance);
    connect(versionChange, &QPushButton::clicked, this, &Tfrm_Upd_Main::runVersionChange);
    connect(choose, &QPushButton::clicked, this, &Tfrm_Upd_Main::chooseFromList);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    m_folder->setText(QDir::toNativeSeparators(StartFolder()));
    // A window of fixed size, as laid out.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Looks first at [Database] Path, then at field 2 of [Adatbazis] ConStr1 split by ';' (the field
// chooseFromList takes as a path), and last at the Data folder under ConfigFolder().
QString Tfrm_Upd_Main::StartFolder()
{
    IniFile& ini = Settings();
    const QString path = ini.readString(QStringLiteral("Database"), QStringLiteral("Path"));
    if (!path.isEmpty())
        return path;
    const QString first =
        NthField(QStringLiteral(";"), ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")), 2);
    if (!first.isEmpty())
        return first;
    return ConfigFolder() + QStringLiteral("/Data");
}

QString Tfrm_Upd_Main::folder() const
{
    // Backslashes shown on Windows become '/' before the path reaches the operations.
    return QDir::fromNativeSeparators(m_folder->text());
}

void Tfrm_Upd_Main::setFolder(const QString& folder)
{
    m_folder->setText(QDir::toNativeSeparators(folder));
}

void Tfrm_Upd_Main::setBusy(bool busy)
{
    // The operator waits while an operation runs.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != m_status && w != m_progress)
            w->setEnabled(!busy);
    // The override cursor is stacked, so each setBusy(true) in the run slots is paired with a
    // setBusy(false).
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Tfrm_Upd_Main::runVersionChange()
{
    Observer observer(this);
    setBusy(true);
    const MaintenanceOutcome out = RunVersionChange(folder(), observer);
    setBusy(false);
    // An error takes precedence over the summary. A summary exists only after old table files were
    // converted, so an ordinary version change ends without a box.
    if (!out.error.isEmpty())
        ShowError(out.error, this);
    else if (!out.summary.isEmpty())
        ShowInfo(out.summary, this);
}

void Tfrm_Upd_Main::runMaintenance()
{
    Observer observer(this);
    setBusy(true);
    const MaintenanceOutcome out = RunIndexRebuild(folder(), observer);
    setBusy(false);
    // There is no success box; the cleared status line and progress bar show that it ended.
    if (!out.error.isEmpty())
        ShowError(out.error, this);
}

void Tfrm_Upd_Main::chooseFromList()
{
    IniFile& ini = Settings();
    QStringList names, entries;
    // Reads ConStr1 to ConStr25 and skips empty ones. names and entries grow together, so the
    // chosen index points into entries: field 1 is the shown name and field 2 the folder.
    for (int i = 1; i <= 25; ++i) {
        const QString entry = ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr%1").arg(i));
        if (entry.isEmpty())
            continue;
        entries << entry;
        names << NthField(QStringLiteral(";"), entry, 1);
    }
    const int chosen = ChooseDatabase(names, entries, QStringLiteral("Morzsa program adatbázis választás"), this);
    // A negative result counts as nothing chosen and leaves the field unchanged.
    if (chosen >= 0)
        setFolder(NthField(QStringLiteral(";"), entries[chosen], 2));
}

void Tfrm_Upd_Main::browseFolder()
{
    QFileDialog dialog(this, QStringLiteral("Adatbázis mappa választás"), folder());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog is used because setLabelText applies only to it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Adatbázis elérési útvonala"));
    // A cancelled dialog or an empty selection leaves the field unchanged.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        setFolder(dialog.selectedFiles().first());
}
