#pragma once
#include <QString>
#include <QVariant>
#include <vector>

// Role the lists give beyond Qt's own: the text colour of a selected cell.
inline constexpr int SelectedTextRole = Qt::UserRole + 1;

// Roles a grid model may answer so that its view exports exactly as it shows:
// headerData(section, Horizontal, GridRole::Field) the field name (else the caption),
// headerData(..., GridRole::Format) the display format (used for totals).
// Cells: Qt::DisplayRole is the shown text, Qt::EditRole the raw value (else the shown text),
// Qt::TextAlignmentRole the alignment.
namespace GridRole {
inline constexpr int Field = Qt::UserRole + 0x4701;
inline constexpr int Format = Qt::UserRole + 0x4702;
}  // namespace GridRole

// A grid column as the lists declare it once: the field it shows, its title, its share
// of the grid's width, its alignment and its display format.
struct ListColumn {
    const char* field;
    const char* title;  // UTF-8
    double share;
    Qt::Alignment alignment = Qt::AlignLeft;
    const char* format = nullptr;  // number or date mask ("### ### ##0", "00000", "yyyy.mm.dd"); none: as it stands

    QString titleText() const { return QString::fromUtf8(title); }
    QString fieldName() const { return QString::fromLatin1(field); }
};

// A value as the column shows it: dates in the short date form, times in the long time
// form, numbers through the mask, NULL as nothing.
QString GridCellText(const ListColumn& column, const QVariant& value);

// (grid width - reserve) x share for each column, cut to whole pixels (a share of 0.15
// gives what 15 per cent gives in whole numbers).
std::vector<int> GridColumnWidths(const std::vector<ListColumn>& columns, int gridWidth, int reserve);

// What a column's title answers: its text, GridRole::Field and GridRole::Format; nothing
// for another role.
QVariant ListColumnHeader(const ListColumn& column, int role);

// The column that shows the field (case-insensitive), or -1.
int GridColumnOf(const std::vector<ListColumn>& columns, const QString& field);
