/*
 * Routes keys between a list's search box and its grid. Paging and arrow keys in the box move
 * focus to the grid. A plain letter or digit typed in the grid starts a search with that
 * character.
 */
#include "foundation/ui/list_search.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

bool ListSearchKey(QObject* watched, const QKeyEvent* key, QLineEdit* search, QTableView* grid)
{
    if (watched == search) {
        switch (key->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            grid->setFocus(Qt::OtherFocusReason);
            return true;
        default:
            return false;
        }
    }
    // Keys for any object other than the box or the grid are not handled.
    return watched == grid && StartSearchWithKey(key, search);
}

bool StartSearchWithKey(const QKeyEvent* key, QLineEdit* search)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // The key's text is lowered, so Shift+A starts the search as "a".
    const QString text = key->text().toLower();
    if (text.size() != 1 || !StartsListSearch(text.at(0)))
        return false;
    search->setFocus(Qt::OtherFocusReason);
    // Replaces any earlier search text with the one character and puts the cursor after it, so the
    // next key appends.
    search->setText(text);
    search->deselect();
    search->setCursorPosition(text.size());
    return true;
}

bool StartsListSearch(QChar c)
{
    const QChar lower = c.toLower();
    if ((lower >= QLatin1Char('0') && lower <= QLatin1Char('9')) || (lower >= QLatin1Char('a') && lower <= QLatin1Char('z')))
        return true;
    // Hungarian accented vowels also start a search; space, punctuation and other characters do
    // not.
    return QStringLiteral("áéíóőöúűü").contains(lower);
}
