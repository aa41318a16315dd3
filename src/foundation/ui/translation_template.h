#pragma once

class IniFile;
class QWidget;

// The translation template lang.ini: when the program runs with "kiir" as its first
// argument, every window records its texts there the first time it is shown.
void SetTranslationTemplateMode(bool on);
bool TranslationTemplateMode();

// Writes the window's texts to ConfigFolder()/lang.ini when the mode is on; otherwise nothing.
void WriteTranslationTemplate(QWidget* window);
// Writes them to the given file regardless of the mode. Keys that already hold a value
// are kept, so a translator's work is never overwritten.
void WriteTranslationTemplate(QWidget* window, IniFile& ini);
