/*
 * Shows a ProfileTable in a Qt item view, where each declared column names a ProfileRow field and
 * DisplayText turns that field into its text. Unset numbers and flags show as empty text. The
 * model keeps a reference to the table rather than a copy, so the table must outlive the model.
 * Changes made to the table reach the views only after refresh(). EditorColumns and PickerColumns
 * give the two column sets the model is built with.
 */
#include "printing/printer_profile_model.h"

namespace {
// An unset value shows as empty text, not as 0, matching how the row is stored.
QString Number(const std::optional<int>& value)
{
    return value ? QString::number(*value) : QString();
}
}  // namespace

std::vector<ListColumn> PrinterProfileModel::EditorColumns()
{
    // The editor sizes its columns by their text, not by shares.
    const Qt::Alignment right = Qt::AlignRight;
    return {{"nyomtato", "sorszám", 0, right},
            {"nyomtipus_nev", "nyomt.típusa", 0},
            {"nyomtato_nev", "nyomtató", 0},
            {"betutipus", "betűtípus", 0},
            {"betumeret", "betűméret", 0, right},
            {"szeles", "széles", 0, right},
            {"extrasor", "extra sor", 0, right},
            {"cutter", "cutter", 0},
            {"marka_nev", "márka", 0}};
}

std::vector<ListColumn> PrinterProfileModel::PickerColumns()
{
    // The picker splits its width by shares 0.2, 0.4 and 0.4, which add up to the whole.
    return {{"nyomtato", "sorszám", 0.2, Qt::AlignRight},
            {"nyomtipus_nev", "nyomt.típusa", 0.4},
            {"nyomtato_nev", "nyomtató", 0.4}};
}

// The table is only referenced, so the model sees its current rows whenever a view asks.
PrinterProfileModel::PrinterProfileModel(const ProfileTable& table, std::vector<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent),
      m_table(table),
      m_columns(std::move(columns))
{
}

int PrinterProfileModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so only the invisible root has rows.
    return parent.isValid() ? 0 : m_table.rowCount();
}

int PrinterProfileModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString PrinterProfileModel::DisplayText(const ProfileRow& row, const QString& field)
{
    // Each ProfileRow member is matched by name. An unknown field name gives empty text, so that
    // column stays blank instead of failing.
    if (field == QLatin1String("nyomtato"))
        return Number(row.nyomtato);
    if (field == QLatin1String("nyomtato_nev"))
        return row.nyomtato_nev;
    if (field == QLatin1String("nyomtipus"))
        return Number(row.nyomtipus);
    if (field == QLatin1String("kodlapkonv"))
        return Number(row.kodlapkonv);
    if (field == QLatin1String("betutipus"))
        return row.betutipus;
    if (field == QLatin1String("betumeret"))
        return Number(row.betumeret);
    if (field == QLatin1String("szeles"))
        return Number(row.szeles);
    if (field == QLatin1String("extrasor"))
        return Number(row.extrasor);
    if (field == QLatin1String("marka"))
        return Number(row.marka);
    if (field == QLatin1String("cutter"))
        return row.cutter ? (*row.cutter ? QStringLiteral("True") : QStringLiteral("False")) : QString();
    if (field == QLatin1String("nyomtipus_nev"))
        return row.nyomtipus_nev;
    if (field == QLatin1String("kodlapkonv_nev"))
        return row.kodlapkonv_nev;
    if (field == QLatin1String("marka_nev"))
        return row.marka_nev;
    return QString();
}

QVariant PrinterProfileModel::data(const QModelIndex& index, int role) const
{
    // An index outside the table's rows or the column list gives no data.
    if (!index.isValid() || index.row() >= m_table.rowCount() || size_t(index.column()) >= m_columns.size())
        return {};
    const ListColumn& column = m_columns[size_t(index.column())];
    if (role == Qt::DisplayRole)
        return DisplayText(m_table.row(index.row()), column.fieldName());
    if (role == Qt::TextAlignmentRole)
        return QVariant(column.alignment | Qt::AlignVCenter);
    return {};
}

QVariant PrinterProfileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && size_t(section) < m_columns.size()) {
        // Qt's default header is used for vertical headers and whenever the column gives nothing
        // for the asked role.
        const QVariant header = ListColumnHeader(m_columns[size_t(section)], role);
        if (header.isValid())
            return header;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void PrinterProfileModel::refresh()
{
    // An empty reset is enough: since nothing is cached, the views reread every row from the
    // table.
    beginResetModel();
    endResetModel();
}
