#pragma once

class QWidget;

// The password of the destructive steps (deleting a customer, editing, cancelling an order,
// changing its courier). True at once when none is set; otherwise the text prompt asks for
// it: a cancel gives false, a wrong text shows "Nem megfelelő jelszó" and gives false. The
// stored password is a hash; a legacy plain one that matches is replaced by its hash.
bool AskDeletePassword(QWidget* parent = nullptr);
