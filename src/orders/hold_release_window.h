#pragma once

class QString;
class QWidget;

// A step refused because an order form holds the order (`refusal` names the desk): asks
// whether to release the hold and then the deletion password. True when the hold is gone
// and the step may be tried again. SqlError reaches the caller.
bool OfferHoldRelease(int rendeles, const QString& refusal, QWidget* parent);
