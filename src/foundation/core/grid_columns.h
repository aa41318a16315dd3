#pragma once
#include <QString>
#include <QVariant>
#include <vector>

// Role the lists give beyond Qt's own: the text colour of a selected cell.
inline constexpr int SelectedTextRole = Qt::UserRole + 1;

// A grid column as the lists declare it once: the field it shows, its title, its share
// of the grid's width, its alignment and its display format.
struct ListColumn {
    const char* field;
    const char* title;  // UTF-8
    double share;
    Qt::Alignment alignment = Qt::AlignLeft;
    const char* format = nullptr;  // number mask ("### ### ##0", "00000"); none: as it stands

    QString titleText() const { return QString::fromUtf8(title); }
    QString fieldName() const { return QString::fromLatin1(field); }
};

// A value as the column shows it: dates in the short date form, times in the long time
// form, numbers through the mask, NULL as nothing.
QString GridCellText(const ListColumn& column, const QVariant& value);

// (grid width - reserve) x share for each column, cut to whole pixels.
std::vector<int> GridColumnWidths(const std::vector<ListColumn>& columns, int gridWidth, int reserve);

// The column that shows the field (case-insensitive), or -1.
int GridColumnOf(const std::vector<ListColumn>& columns, const QString& field);
