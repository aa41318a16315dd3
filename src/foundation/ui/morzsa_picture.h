#pragma once
#include <QPixmap>

// The program's picture (a crumb on a plate) for the login dialog, the splash window and
// the about box. Drawn, so that no image file has to travel with the program.
QPixmap MorzsaPicture(int size);
