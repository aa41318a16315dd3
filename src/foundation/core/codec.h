#pragma once
#include <QByteArray>
#include <QString>

// Windows-1250, the code page of the settings file, the profile file, the exports and
// the lines handed to printers. Converted at the file boundary only; QString inside.

// A character the code page cannot hold becomes "?" (one "?" per character, also for
// characters outside the basic plane).
QByteArray ToWin1250(const QString& text);
// Every byte has a character: the five bytes the code page leaves undefined come back
// as the control characters of the same number, as Windows gives them.
QString FromWin1250(const QByteArray& bytes);

// The code-page byte of one character, or -1 when the code page cannot hold it.
int Win1250Byte(char32_t ch);
