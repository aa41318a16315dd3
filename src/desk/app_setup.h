#pragma once
class QApplication;

// Application-wide settings of the program: title, Hungarian locale and Qt's Hungarian
// translations, the wheel-to-arrow filter.
void SetupApplication(QApplication& app);
