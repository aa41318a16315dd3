/*
 * Runs the administration commands that archive a data folder, purge old data and write an SQL
 * dump on close, and turns their failures into messages instead of passing them to the caller.
 * Each long step runs under Busy, which shows the wait cursor and repaints the screen now and then
 * while typing and clicks stay queued. Both archive commands hold a ConnectionPause around the
 * write. It closes the desk's lists and the engine connection first, then reopens the database and
 * reloads customers and the orders when it is destroyed. Engine errors inside a step are reported
 * through Guarded, whose result tells whether the step ran through.
 */
#include "admin/backup_window.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "admin/backup.h"
#include "admin/file_dialogs.h"
#include "foundation/core/clock.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/ui/command_registry.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/messages.h"

namespace {

// The trailing "\r\n" puts the archiver's own error text on the line below this heading.
const QString kArchiveError = QStringLiteral("Hiba az archiválás közben\r\n");

// A busy cursor for the length of a step, and the screen kept painted while it runs
// (typing and clicks wait until it ends).
class Busy {
public:
    Busy()
    {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_clock.start();
    }
    ~Busy() { QApplication::restoreOverrideCursor(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    // Repaints at most once every 100 ms: a call that comes sooner returns at once, so a progress
    // callback fired for every file costs little. The clock restarts only after a repaint, so the
    // next one is measured from it.
    void tick()
    {
        if (m_clock.elapsed() < 100)
            return;
        // User input stays queued, so no other command can start on top of the running step while
        // the screen still paints.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_clock.restart();
    }

private:
    QElapsedTimer m_clock;
};

// Closes the program's connection for the archive and opens it again afterwards, with
// the main window's lists read again, whatever happened in between.
class ConnectionPause {
public:
    // The current order id is taken before the lists close, so that order can be selected again
    // after the reload.
    explicit ConnectionPause(CommandDesk& desk) : m_desk(desk), m_order(desk.currentOrderId())
    {
        m_desk.closeLists();
        // The lists are closed before the connection they read from goes away.
        CloseEngine();
    }
    // A failed reopen is shown and the lists stay closed. The reload runs under Guarded, so a
    // failing query becomes a message and does not leave the destructor as an exception.
    ~ConnectionPause()
    {
        QString error;
        if (!OpenDatabase(&error)) {
            ShowError(error, m_desk.owner());
            return;
        }
        Guarded(m_desk.owner(), [this] {
            m_desk.reopenCustomers();
            m_desk.reloadOrders(m_order);
        });
    }
    ConnectionPause(const ConnectionPause&) = delete;
    ConnectionPause& operator=(const ConnectionPause&) = delete;

private:
    CommandDesk& m_desk;
    int m_order;
};

// Busy lasts for the whole archive. The progress share is ignored and each callback only drives
// tick.
QString Archive(const QString& folder, const QString& zipPath)
{
    Busy busy;
    return ArchiveDataFolder(folder, zipPath, [&busy](double) { busy.tick(); });
}

}  // namespace

// Archives the program's own data folder, Beall.AdatUtvonal, into the default archive folder,
// which must exist or be creatable first.
void ArchiveOpenDatabase(CommandDesk& desk)
{
    QWidget* owner = desk.owner();
    const QString folder = DefaultArchiveFolder();
    if (!QDir().mkpath(folder)) {
        ShowError(QStringLiteral("Az archív mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(folder)), owner);
        return;
    }
    const QString zipPath = AskSaveFile(QStringLiteral("Adatbázis mentése"), QStringLiteral("ZIP archívumok (*.zip)"),
                                        QStringLiteral("zip"), ProposedArchiveName(folder, Clock::Today()), owner);
    if (zipPath.isEmpty())
        return;
    // The pause starts only after a file was chosen, so cancelling never touches the connection.
    // Its destructor runs after any error message, so the database is reopened only once the
    // message is closed.
    ConnectionPause pause(desk);
    const QString error = Archive(Beall.AdatUtvonal, zipPath);
    if (!error.isEmpty())
        ShowError(kArchiveError + error, owner);
}

// Archives a registered folder into Beall.MentesiUtvonal. An empty path or one that is not a
// folder is first replaced by the default, and that message always goes to the desk's window.
void ArchiveListedDatabase(const QString& folder, CommandDesk& desk, QWidget* parent)
{
    QWidget* owner = parent ? parent : desk.owner();
    if (Beall.MentesiUtvonal.isEmpty() || !QFileInfo(Beall.MentesiUtvonal).isDir()) {
        ShowError(QStringLiteral("Nem létező mentési útvonal, alapértelmezés visszaállítva."), desk.owner());
        Beall.MentesiUtvonal = DefaultArchiveFolder();
        QDir().mkpath(Beall.MentesiUtvonal);
    }
    // Here the pause starts before the dialog, so the connection stays closed while the user
    // chooses, and a cancel still closes and reopens it.
    ConnectionPause pause(desk);
    const QString zipPath =
        AskSaveFile(QStringLiteral("Adatbázis biztonsági mentés"), QStringLiteral("ZIP archívumok (*.zip)"),
                    QStringLiteral("zip"), ProposedArchiveName(Beall.MentesiUtvonal, Clock::Today()), owner);
    if (zipPath.isEmpty())
        return;
    const QString error = Archive(folder, zipPath);
    if (!error.isEmpty()) {
        ShowError(kArchiveError + error, owner);
        return;
    }
    // LastArchive is written only on success, while the connection is still closed.
    Settings().writeDate(QStringLiteral("Archive"), QStringLiteral("LastArchive"), Clock::Today());
}

void PurgeOldDataCommand(CommandDesk& desk)
{
    QWidget* owner = desk.owner();
    // The proposed cut is the same day of the previous month; addMonths clamps a day 31 to the
    // last day of a shorter month.
    QDate cut = Clock::Today().addMonths(-1);
    if (!InputDate(&cut, QString(), owner))
        return;
    if (!AskYesNo(QStringLiteral("A folyamat nem visszafordítható. Biztosan folytatod?"), QStringLiteral("Megerősítés"), owner))
        return;
    bool done = false;
    {
        Busy busy;
        // The returned PurgeCounts are not used; only whether the purge ran through matters.
        done = Guarded(owner, [&] { PurgeOldData(EngineConnection(), cut); });
    }
    if (done)
        ShowInfo(QStringLiteral("Törlés készen van, indítsa újra programját."), owner);
}

// Does nothing unless AutoMentes is on. A cancelled dialog or a failed dump is shown or ignored,
// and the caller closes anyway.
void OfferSqlDumpOnClose(QWidget* owner)
{
    if (!Beall.AutoMentes)
        return;
    const QString folder = DefaultArchiveFolder();
    QDir().mkpath(folder);
    const QString file = AskSaveFile(QStringLiteral("Adatbázis biztonsági mentés"), QStringLiteral("SQL file-ok (*.sql)"),
                                     QStringLiteral("sql"), folder + QLatin1Char('/') + ProposedDumpName(Clock::Now()), owner);
    if (file.isEmpty())
        return;
    Busy busy;
    Guarded(owner, [&] { WriteSqlDump(EngineConnection(), file, [&busy](double) { busy.tick(); }); });
}
