/*
 * Runs the interactive side of the start. Each decision from startup.h comes back as a StartStep,
 * and Follow turns it into a yes/no question, an error message or nothing, reporting whether the
 * start goes on. OpenStartDatabase checks the settings file, prepares a first start, lets the
 * operator choose a database through LoadSettings, and then makes sure the chosen folder has a
 * database before opening it. EnsureDatabase asks for a confirmation and a first administrator
 * only outside the default test folder, then hands the typed values to CreateDatabase.
 */
#include "desk/startup_window.h"

#include "desk/startup.h"
#include "foundation/core/folder_use.h"
#include "foundation/core/settings.h"
#include "foundation/ui/database_list.h"
#include "foundation/ui/messages.h"

namespace {

// True when the start goes on: a question answered yes, or nothing to say.
bool Follow(const StartStep& step, QWidget* parent)
{
    switch (step.outcome) {
    case StartOutcome::Go:
        return true;
    case StartOutcome::Ask:
        return AskYesNo(step.message, QStringLiteral("Megerősítés"), parent);
    case StartOutcome::Stop:
        // On Stop, an empty message means the step ended quietly (for example an empty
        // administrator name), so no dialog appears.
        if (!step.message.isEmpty())
            ShowError(step.message, parent);
        return false;
    }
    // This is reached only for a value outside the three enumerators, and such a value stops the
    // start rather than letting it go on.
    return false;
}

}  // namespace

bool EnsureDatabase(const QString& folder, QWidget* parent)
{
    if (HasDatabase(folder))
        return true;
    // Asked nothing about a folder of the old program's tables: it is converted, not replaced.
    if (IsOldTableFolder(folder)) {
        ShowError(OldFolderText(folder), parent);
        return false;
    }
    std::optional<FirstAdministrator> admin;
    // The default test folder gets its demo data without any question, so admin stays empty and
    // CreateDatabase takes the demo path.
    if (!IsDefaultTestFolder(folder)) {
        if (!AskYesNo(CreateDatabaseQuestion(folder), QStringLiteral("Megerősítés"), parent))
            return false;
        FirstAdministrator typed;
        // A cancelled dialog or a name of only spaces ends here without a message. The two
        // passwords are not compared here; CreateDatabase does that.
        if (!InputText(QStringLiteral("Rendszergazda"), QStringLiteral("Az első felhasználó (rendszergazda) neve:"),
                       QString(), &typed.name, parent) ||
            typed.name.trimmed().isEmpty())
            return false;
        if (!InputText(QStringLiteral("Jelszó megadás"), QStringLiteral("Add meg a jelszót"), QStringLiteral("*"),
                       &typed.password, parent) ||
            !InputText(QStringLiteral("Jelszó megadás"), QStringLiteral("Add meg újra a jelszót"), QStringLiteral("*"),
                       &typed.again, parent))
            return false;
        admin = typed;
    }
    return Follow(CreateDatabase(folder, admin), parent);
}

bool OpenStartDatabase(QWidget* parent)
{
    // An unreadable settings file, or a declined question about unreadable lines, ends the start
    // before any folder is prepared.
    if (!Follow(CheckSettingsFile(), parent))
        return false;
    // This must come before LoadSettings, because the default test folder has to exist when the
    // operator chooses it in the list.
    PrepareFirstStart();

    QString refusal;
    // LoadSettings calls the lambda to let the operator pick from the database list. A non-empty
    // refusal is shown; with an empty one nothing is shown.
    if (!LoadSettings([parent](const QStringList& names, const QStringList& entries,
                               const QString& title) { return ChooseDatabase(names, entries, title, parent); },
                      &refusal)) {
        if (!refusal.isEmpty())
            ShowError(refusal, parent);
        return false;
    }
    // Beall.AdatUtvonal holds the folder LoadSettings settled on. The && short-circuit keeps
    // OpenChosenDatabase from running when no database came into being.
    return EnsureDatabase(Beall.AdatUtvonal, parent) && Follow(OpenChosenDatabase(), parent);
}
