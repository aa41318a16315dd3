/*
 * A table model for the main window's order list. One SQL text joins each order with its customer;
 * setFilter and setDescending rewrite its WHERE and ORDER BY, and open runs it into a Query that
 * the model then reads. open resolves every listed column and the flag fields to field indexes
 * once, and data() uses those indexes. A column whose field the result lacks shows empty.
 * Handed-over and cancelled rows get their own colours through the foreground, selected-text and
 * background roles, with cancelled taking precedence.
 */
#include "orders/pending_orders.h"

#include "foundation/core/helpers.h"
#include "foundation/engine/sql_error.h"

// Starts with the initial text, which orders by the first column and has no flag condition, until
// setFilter replaces its condition.
PendingOrders::PendingOrders(QObject* parent) : QAbstractTableModel(parent), m_sql(InitialSql())
{
}

PendingOrders::~PendingOrders() = default;

const std::vector<ListColumn>& PendingOrders::Columns()
{
    // The order of this list is the grid's column order; data() and headerData() index it by
    // column number.
    static const std::vector<ListColumn> columns = {
        {"ssz", "Sorszám", 0.07, Qt::AlignRight, "00000"},
        {"dat_kiadni", "Kiszállítás", 0.10},
        {"ido_kiadni", "Idő", 0.06},
        {"futar", "Futár", 0.10},
        {"dat_kiadva", "Kiadva", 0.10},
        {"ido_kiadva", "Idő", 0.06},
        {"ugyfel_nev", "Ügyfél", 0.20},
        {"kerulet", "Kerület", 0.07},
        {"cim", "Cím", 0.15},
        {"ar", "Ár", 0.08, Qt::AlignRight, "### ### ##0"},
    };
    return columns;
}

QString PendingOrders::InitialSql()
{
    // ORDER BY 1 sorts on the first selected column, which comes from rendeles.*; setDescending
    // replaces it with an explicit rendeles order.
    return QStringLiteral(
        "SELECT\n"
        " rendeles.*,\n"
        " ugyfel.ugyfel_nev,\n"
        " ugyfel.kerulet,\n"
        " ugyfel.cim\n"
        "FROM rendeles\n"
        " JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel)\n"
        "WHERE rendeles.rendeles > 0\n"
        "ORDER BY 1;");
}

QString PendingOrders::FilterCondition(bool onlyPending, const QDate& today)
{
    // Pending view: due today or earlier, not cancelled and not handed over; an order due tomorrow
    // stays out until then. The other view shows every order that is not cancelled.
    if (onlyPending)
        return QStringLiteral("(dat_kiadni<=") + SqlDate(today) + QStringLiteral(") AND (storno='N') AND (kiadva='N')");
    return QStringLiteral("(storno='N')");
}

void PendingOrders::setFilter(bool onlyPending, const QDate& today)
{
    // Only the SQL text changes; the rows shown stay the same until open runs again.
    m_sql = ReplaceWhere(m_sql, FilterCondition(onlyPending, today));
}

void PendingOrders::setDescending(bool descending)
{
    m_sql = ReplaceOrderBy(m_sql, descending ? QStringLiteral("rendeles DESC") : QStringLiteral("rendeles"));
}

void PendingOrders::open()
{
    beginResetModel();
    // The old query is dropped inside the reset, so attached views never read from a destroyed
    // result.
    m_rows.reset();
    auto rows = std::make_unique<Query>();
    rows->setSql(m_sql);
    try {
        rows->open();
    } catch (const SqlError&) {
        // The reset is still ended, leaving an empty model, and the error goes on to the caller.
        endResetModel();
        throw;
    }
    // A field the result lacks gets index -1; data() shows that column empty.
    m_columnField.clear();
    for (const ListColumn& c : Columns())
        m_columnField.push_back(rows->fieldIndex(c.fieldName()));
    m_kiadva = rows->fieldIndex(QStringLiteral("kiadva"));
    m_storno = rows->fieldIndex(QStringLiteral("storno"));
    m_rendeles = rows->fieldIndex(QStringLiteral("rendeles"));
    m_ssz = rows->fieldIndex(QStringLiteral("ssz"));
    // Installed only after every index is resolved, just before the views are told to read again.
    m_rows = std::move(rows);
    endResetModel();
}

void PendingOrders::close()
{
    beginResetModel();
    m_rows.reset();
    endResetModel();
}

int PendingOrders::orderId(int row) const
{
    // Returns -1 for a row out of range, a closed model or a result without a rendeles field.
    if (!m_rows || row < 0 || row >= m_rows->rowCount() || m_rendeles < 0)
        return -1;
    return FieldInt(m_rows->value(row, m_rendeles), -1);
}

int PendingOrders::rowOfOrder(int id) const
{
    // A linear scan over the current result; -1 when the order is not among its rows.
    for (int row = 0; m_rows && row < m_rows->rowCount(); ++row)
        if (orderId(row) == id)
            return row;
    return -1;
}

int PendingOrders::rowOfSerial(const QString& typed) const
{
    bool ok = false;
    // Parses the typed text as an integer, so " 00042 " finds ssz 42. Text that is not a number
    // gives -1, and NULL serials never match.
    const qlonglong serial = typed.trimmed().toLongLong(&ok);
    if (!ok || !m_rows || m_ssz < 0)
        return -1;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        const QVariant v = m_rows->value(row, m_ssz);
        if (v.isValid() && !v.isNull() && v.toLongLong() == serial)
            return row;
    }
    return -1;
}

QVariant PendingOrders::field(int row, const QString& name) const
{
    // Reads any field by name, including ones the grid does not show; outside the rows it returns
    // an invalid QVariant.
    if (!m_rows || row < 0 || row >= m_rows->rowCount())
        return {};
    return m_rows->value(row, name);
}

int PendingOrders::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent index has no child rows.
    return parent.isValid() || !m_rows ? 0 : m_rows->rowCount();
}

int PendingOrders::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Columns().size());
}

QVariant PendingOrders::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(Columns().size()))
        return Columns()[size_t(section)].titleText();
    return {};
}

QVariant PendingOrders::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_rows || index.row() >= m_rows->rowCount())
        return {};
    const ListColumn& column = Columns()[size_t(index.column())];
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole: {
        const int f = m_columnField[size_t(index.column())];
        // A field missing from the result shows as an empty string; anything else is formatted by
        // its column.
        return f < 0 ? QString() : GridCellText(column, m_rows->value(row, f));
    }
    case Qt::TextAlignmentRole:
        // The column's horizontal alignment, always centred vertically.
        return int(column.alignment | Qt::AlignVCenter);
    default:
        break;
    }
    // Only an exact "I" counts as set; any other value, NULL or a missing field means not set.
    const bool handedOver = m_kiadva >= 0 && FieldText(m_rows->value(row, m_kiadva)) == QLatin1String("I");
    const bool cancelled = m_storno >= 0 && FieldText(m_rows->value(row, m_storno)) == QLatin1String("I");
    switch (role) {
    case Qt::ForegroundRole:
        // Cancelled wins over handed-over; an ordinary row gets an invalid QVariant, so the view's
        // default colours apply.
        if (cancelled)
            return CancelledText();
        return handedOver ? QVariant(HandedOverText()) : QVariant();
    case SelectedTextRole:
        // A cancelled row has its own selected-text colour, while a handed-over row keeps its
        // normal text colour when selected.
        if (cancelled)
            return CancelledSelectedText();
        return handedOver ? QVariant(HandedOverText()) : QVariant();
    case Qt::BackgroundRole:
        if (cancelled)
            return CancelledBackground();
        return handedOver ? QVariant(HandedOverBackground()) : QVariant();
    default:
        return {};
    }
}
