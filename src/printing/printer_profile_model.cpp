#include "printing/printer_profile_model.h"

namespace {
QString Number(const std::optional<int>& value)
{
    return value ? QString::number(*value) : QString();
}
}  // namespace

QList<PrinterProfileModel::Column> PrinterProfileModel::EditorColumns()
{
    return {{"nyomtato", "sorszám"},     {"nyomtipus_nev", "nyomt.típusa"}, {"nyomtato_nev", "nyomtató"},
            {"betutipus", "betűtípus"},  {"betumeret", "betűméret"},        {"szeles", "széles"},
            {"extrasor", "extra sor"},   {"cutter", "cutter"},              {"marka_nev", "márka"}};
}

QList<PrinterProfileModel::Column> PrinterProfileModel::PickerColumns()
{
    return {{"nyomtato", "sorszám"}, {"nyomtipus_nev", "nyomt.típusa"}, {"nyomtato_nev", "nyomtató"}};
}

PrinterProfileModel::PrinterProfileModel(const ProfileTable& table, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns))
{
}

int PrinterProfileModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.rowCount();
}

int PrinterProfileModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString PrinterProfileModel::DisplayText(const ProfileRow& row, const QString& field)
{
    if (field == QLatin1String("nyomtato")) return Number(row.nyomtato);
    if (field == QLatin1String("nyomtato_nev")) return row.nyomtato_nev;
    if (field == QLatin1String("nyomtipus")) return Number(row.nyomtipus);
    if (field == QLatin1String("kodlapkonv")) return Number(row.kodlapkonv);
    if (field == QLatin1String("betutipus")) return row.betutipus;
    if (field == QLatin1String("betumeret")) return Number(row.betumeret);
    if (field == QLatin1String("szeles")) return Number(row.szeles);
    if (field == QLatin1String("extrasor")) return Number(row.extrasor);
    if (field == QLatin1String("marka")) return Number(row.marka);
    if (field == QLatin1String("cutter"))
        return row.cutter ? (*row.cutter ? QStringLiteral("True") : QStringLiteral("False")) : QString();
    if (field == QLatin1String("nyomtipus_nev")) return row.nyomtipus_nev;
    if (field == QLatin1String("kodlapkonv_nev")) return row.kodlapkonv_nev;
    if (field == QLatin1String("marka_nev")) return row.marka_nev;
    return QString();
}

QVariant PrinterProfileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_table.rowCount() || index.column() >= m_columns.size())
        return {};
    const QString& field = m_columns[index.column()].field;
    if (role == Qt::DisplayRole)
        return DisplayText(m_table.row(index.row()), field);
    if (role == Qt::TextAlignmentRole) {
        static const QStringList numbers{"nyomtato", "betumeret", "szeles", "extrasor"};
        return numbers.contains(field) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant PrinterProfileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void PrinterProfileModel::refresh()
{
    beginResetModel();
    endResetModel();
}
