#pragma once
#include <QChar>

class QKeyEvent;
class QLineEdit;
class QObject;
class QTableView;

// The keys of a list window with a search box above its grid: Up, Down, PgUp and PgDn in
// the box go over to the grid, and a letter or digit typed into the grid starts a new
// search with it. True when the key was taken.
bool ListSearchKey(QObject* watched, const QKeyEvent* key, QLineEdit* search, QTableView* grid);

// A letter or digit typed into a list (no Ctrl, Alt or Meta) starts a new search with it:
// the box takes the focus and the character alone. True when the key was taken.
bool StartSearchWithKey(const QKeyEvent* key, QLineEdit* search);

// A character that, typed into a list, starts a new search with it: a digit, a-z or one of
// á é í ó ő ö ú ű ü (either case).
bool StartsListSearch(QChar c);
