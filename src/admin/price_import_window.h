#pragma once

class QWidget;

// "Árlista import Sarok programból": after a confirmation, the price list is replaced by
// the active items of the sibling program's price list in the folder SarokAdatbazis. Every
// source row is read before anything is deleted; a source that cannot be read changes
// nothing.
void ImportPriceList(QWidget* owner);
