#pragma once
#include <QStringList>

#include "foundation/ui/window_base.h"

class QListWidget;

// The database choice dialog: OK checks that the chosen folder exists, a double click
// takes the name at once.
class Tfrm_AdatbazisValaszt : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_AdatbazisValaszt(const QStringList& names, const QStringList& entries, const QString& title,
                          QWidget* parent = nullptr);

    int chosenIndex() const { return m_chosen; }
    QListWidget* list() const { return m_list; }

protected:
    void okClicked() override;

private:
    QStringList m_entries;
    QListWidget* m_list;
    int m_chosen = -1;
};
