#pragma once
#include <QString>
#include <QVariant>
#include <optional>

// The life of an order after entry: the rules that allow or refuse each step, and the
// steps themselves. No widgets; statements run on the helpers' connection
// (HelperConnection()) and SqlError reaches the caller.
//
// Every step reads the order's flags afresh inside its own write transaction and checks
// them again there, so a list read before another workstation changed the order never
// decides what happens to it.

// The texts of the order commands.
namespace OrderText {
inline const QString Blocked = QStringLiteral("Tiltott ügyfél, rendelés nem kiadható");
inline const QString EditHandedOver = QStringLiteral("Ez a tétel már ki lett adva.");
inline const QString HandOverSettled = QStringLiteral("Ez a rendelés már elszámolásra került a futárnál, nem módosítható");
inline const QString AskReassign = QStringLiteral("Ez a tétel már ki lett adva futárnak, módosítani kívánod?");
inline const QString NotHandedOver = QStringLiteral("Nincs kiadva.");
inline const QString CancelSettled = QStringLiteral("Ez a tétel már el lett számolva futárnak, nem törölhető");
inline const QString CancelHandedOver = QStringLiteral("Ez a tétel már ki lett adva");
inline const QString AskCancel = QStringLiteral("Valóban sztornózzam a sort?");
inline const QString Confirm = QStringLiteral("Megerősítés");
}  // namespace OrderText

// What the flags of one `rendeles` row say.
struct OrderFlags {
    int rendeles = -1;
    int ugyfel = -1;
    QString futar;
    bool kiadva = false;
    bool storno = false;
    bool futelszamol = false;
    QVariant ar;  // NULL counts as 0 in the statistics
};

// The order as stored now; nothing when there is no such order.
std::optional<OrderFlags> ReadOrderFlags(int rendeles);

// The customer's `tiltott` flag as stored now (a missing customer is not blocked).
bool IsCustomerBlocked(int ugyfel);

// The refusals of the state table; an empty text lets the step go on.
QString EditRefusal(const OrderFlags& flags);
QString HandOverRefusal(const OrderFlags& flags);  // a handed-over order asks AskReassign instead
QString ChangeCourierRefusal(const OrderFlags& flags, bool lehetstorno);
QString CancelRefusal(const OrderFlags& flags, bool lehetstorno);

// How a step ended. Gone: the order no longer exists or was cancelled meanwhile; nothing
// was written and the list only has to be read again.
enum class StepOutcome { Done, Refused, Gone };
struct StepResult {
    StepOutcome outcome = StepOutcome::Gone;
    QString refusal;  // the message of a refusal
    bool held = false;  // refused because an order form holds the order
};

// "Futárnak kiad": in one transaction, the customer's statistics (a first hand-over only),
// courier and hand-over date and time, then the raw materials off stock (a first
// hand-over only). A first hand-over that finds the order already handed over (a second
// press, another workstation) is refused with EditHandedOver and changes nothing; a
// settled order is refused with HandOverSettled. `reassignment` is what the operator
// confirmed; whether statistics and stock are touched follows the stored flags.
StepResult HandOverOrder(int rendeles, const QString& futar, bool reassignment);

// "Futár javít": only the courier changes.
StepResult ChangeOrderCourier(int rendeles, const QString& futar, bool lehetstorno);

// "Töröl": storno = 'I'; lines, statistics and stock stay as they are.
StepResult CancelOrder(int rendeles, bool lehetstorno);

// The order's raw materials off stock by the recipes of its items (line quantity times
// recipe quantity each). Runs in a transaction of its own, or inside the caller's.
void KeszletLevonas(int rendeles);
// One raw material: its stock `db` lowered by the quantity when it is not deleted and its
// stock is kept (`kelldb` = 'I'); any other raw material is left alone. No lower bound.
void GyujtoLevonas(int gyujto, double db);
