#pragma once
#include <QString>

class QWidget;

// The open and save dialogs of the administration windows, with their own titles. Ask the
// installed DialogResponder first (kind "file", the title, the start file as text and
// value, the filter as the one item; the answer's value is the chosen file). Empty when
// cancelled. A name typed without extension gets `suffix`.
QString AskSaveFile(const QString& title, const QString& filter, const QString& suffix, const QString& start,
                    QWidget* parent = nullptr);
QString AskOpenFile(const QString& title, const QString& filter, const QString& suffix, const QString& startFolder,
                    QWidget* parent = nullptr);
