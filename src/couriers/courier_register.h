#pragma once
#include <QString>
#include <optional>
#include <vector>

// The register of couriers and other staff (`futar`) without widgets. Rows are deleted by
// their flag only: orders keep naming the code, and a deleted code is never given again.

namespace CourierText {
inline const QString Title = QStringLiteral("Futárok, alkalmazottak adatai");
inline const QString EditorTitle = QStringLiteral("Futár, alkalmazott adatainak szerkesztése");
inline const QString CodeExists = QStringLiteral("Ez a futár kód már létezik.");
inline const QString CodeRequired = QStringLiteral("Futár kód megadás kötelező.");
inline const QString SaveFailed = QStringLiteral("Hiányos adat megadás");
inline const QString AskDelete = QStringLiteral("Valóban töröljem a sort?");
inline const QString Confirm = QStringLiteral("Megerősítés");
}  // namespace CourierText

struct CourierRecord {
    QString futar;
    QString futar_nev;
    QString megjegyzes;
    QString irsz;
    QString varos;
    QString cim;
    QString telefon;
    QString rendszam;
    QString beosztas;
    bool ofutar = true;
};

// A new row as "Új Futár" starts it: a courier with the title "Futár".
CourierRecord NewCourierRecord();

// The register's rows: not deleted, ordered by code.
std::vector<CourierRecord> ReadCourierRegister();
std::optional<CourierRecord> ReadCourier(const QString& futar);

// How a save ended: saved, or refused with the message (and the code to be corrected).
struct CourierSaveResult {
    bool saved = false;
    QString message;
    bool focusCode = false;
};

// A new row: refused when the code is taken, deleted rows included, or empty; then
// inserted. An existing row: every field but the code updated. A failing statement is
// SaveFailed; the check and the insert run in one write transaction.
CourierSaveResult SaveCourier(const CourierRecord& courier, bool isNew);

// Marks the row deleted.
void DeleteCourier(const QString& futar);
