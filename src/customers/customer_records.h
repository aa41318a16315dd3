#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The rules of the customer form and the customer statistics, without widgets. Statements
// run on the helpers' connection (HelperConnection()); SqlError reaches the caller.

// One row of `ugyfel` as the customer form edits it. NULL text reads as empty text,
// NULL numbers as 0; only the card number keeps "no value".
struct CustomerRecord {
    QString ugyfel_nev;
    std::optional<int> ugyfelkod;
    int kedvezmeny = 0;
    QString cegnev;
    bool tiltott = false;
    QString irsz;
    QString cimvaros;
    QString kerulet;
    QString cim;
    QString kozterulet;
    QString hazszam;
    QString emeletajto;
    QString csengonev;
    QString telefon;
    QString megjegyzes;
    // Statistics: shown, never written by the form.
    int mszam = 0;
    double mertek = 0;
    QDate urendel;

    bool operator==(const CustomerRecord&) const = default;
};

// The letters a control turns into capitals while the operator types.
enum class CapitalRule {
    None,  // as typed
    First,  // a letter typed into the empty field
    Words,  // also a letter typed right after a space
};
struct CapitalRuleOf {
    const char* column;
    CapitalRule rule;
};
// Every text column of the form with its rule.
const std::vector<CapitalRuleOf>& CustomerCapitalRules();
CapitalRule CustomerCapitalRule(const QString& column);

// Defaults of a new customer: the default town, no discount, no statistics and the next
// card number (only a proposal: InsertCustomer takes the number again when it saves).
CustomerRecord NewCustomerRecord();

// A customer that is not deleted; nothing when it is gone or was deleted meanwhile.
std::optional<CustomerRecord> LoadCustomer(int ugyfel);

// Inserts a new customer (not deleted, statistics 0) and returns its id. When the card
// number is still the proposal shown when the form opened, the highest number plus one is
// taken again inside the same write transaction, so that two workstations adding customers
// at the same moment do not hand out one card number twice.
int InsertCustomer(const CustomerRecord& record, std::optional<int> proposedCard);

// Writes the columns the operator changed (`before` is what the form loaded), so that a
// block, a deletion or statistics written meanwhile by another workstation are not undone.
// False when the customer was deleted meanwhile; nothing is written then.
bool UpdateCustomer(int ugyfel, const CustomerRecord& before, const CustomerRecord& after);

// Marks the customer deleted (torolve = 'I'); the row stays for the orders that name it.
void DeleteCustomer(int ugyfel);

// ---- typing rules ---------------------------------------------------------------------

// District of a postcode: its second and third characters when it starts with "1", else empty.
QString DistrictOfPostcode(const QString& postcode);
// Leaving the postcode field: with an empty town the town comes from `irsz` (empty when
// the postcode is unknown) and a "1...." postcode sets the district. A filled town leaves
// both as they are.
void FillFromPostcode(const QString& postcode, QString* town, QString* district);
// "12" -> "12.", "12/B" -> "12/B."; empty and dotted numbers stay.
QString HouseNumberWithDot(const QString& houseNumber);
// The item spelled like the text apart from letter case, else the text.
QString ItemSpelling(const QString& text, const QStringList& items);

// ---- similar names --------------------------------------------------------------------

// The name up to its first space (trimmed), or its first seven characters, in capitals
// (accented letters too), followed by "%": Nagy Péter -> NAGY%, Szabolcsné -> SZABOLC%.
QString SimilarNameKey(const QString& name);
// Name, town, street, street kind and house number of the first customer (deleted ones
// too) whose name matches the key; empty when there is none.
QString FindSimilarCustomer(const QString& name);

// ---- statistics -----------------------------------------------------------------------

// An order handed to a courier: one more order, its amount added, the date as the last
// order. A count or total still NULL (rows of an upgraded folder) counts from 0.
void UpdateCustomerStats(int ugyfel, double amount, const QDate& date);
