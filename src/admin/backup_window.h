#pragma once
#include <QString>

class CommandDesk;
class QWidget;

// "Biztonsági mentés": the open data folder to a ZIP in ConfigFolder()/Archiv. The
// connection is closed around it and the main window's lists are read again afterwards.
void ArchiveOpenDatabase(CommandDesk& desk);

// "Bizt.mentés" of the window "Adatbázisok": any registered folder to a ZIP in
// Beall.MentesiUtvonal, which the first use of a run sets to the default (with a message).
// A successful archive is noted as Archive/LastArchive in the settings file.
void ArchiveListedDatabase(const QString& folder, CommandDesk& desk, QWidget* parent = nullptr);

// "Régi adatok törlése": the cut date, a confirmation, then the purge in one transaction.
void PurgeOldDataCommand(CommandDesk& desk);

// When the main window closes with AutoMentes on: the save dialog, then the SQL dump of the
// open database. Failures are shown; the program closes anyway.
void OfferSqlDumpOnClose(QWidget* owner);
