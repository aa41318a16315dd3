#pragma once
class QApplication;

// Application-wide settings of the program: title, Hungarian locale and Qt's Hungarian
// translations, the wheel-to-arrow filter, profile 1's width for the shared list blocks.
void SetupApplication(QApplication& app);
