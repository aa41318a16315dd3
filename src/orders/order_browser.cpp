/*
 * A table model for the list of issued orders, either all orders or only those containing one
 * item. Callers set the period, item, search text, courier filter and sort field. open() then
 * rewrites the stored statement's WHERE part from those settings, binds the parameters, runs the
 * query and resets the view; close() empties it. Each open maps every grid column, taken from
 * BrowserColumns, to the result's field index once, so data() and headerData read by position.
 */
#include "orders/order_browser.h"

#include <QLocale>
#include <QStringList>

#include "foundation/core/helpers.h"
#include "foundation/report/report_layout.h"

namespace {
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
}  // namespace

// Widths are fractions of the grid. The two kinds differ in width and in the price format: grouped
// digits for orders, plain for the single-item list.
const std::vector<ListColumn>& BrowserColumns(BrowserKind kind)
{
    // Fields the grid does not show keep their names as captions (the delimited export
    // writes every field).
    static const std::vector<ListColumn> orders = {
        {"datum", "Dátum", 0.20, Qt::AlignLeft, "yyyy.mm.dd"},
        {"rendel", "rendel", 0, kRight, "000"},
        {"ugyfel_nev", "Ügyfél", 0.40},
        {"futar", "futar", 0},
        {"futar_nev", "Futár", 0.25},
        {"sumar", "Ár", 0.15, kRight, "### ### ##0"},
    };
    static const std::vector<ListColumn> singleItem = {
        {"datum", "Dátum", 0.15, Qt::AlignLeft, "yyyy.mm.dd"},
        {"rendel", "Sorszám", 0.10, kRight, "000"},
        {"ugyfel_nev", "Ügyfél", 0.40},
        {"futar", "futar", 0},
        {"futar_nev", "Futár", 0.20},
        {"sumar", "Ár", 0.15, kRight, "######0"},
    };
    return kind == BrowserKind::Orders ? orders : singleItem;
}

int BrowserWidthReserve(BrowserKind kind)
{
    return kind == BrowserKind::Orders ? 44 : 40;
}

// Starts with an unopened query, so rowCount and field return nothing until open() succeeds.
OrderBrowserModel::OrderBrowserModel(BrowserKind kind, QObject* parent)
    : QAbstractTableModel(parent),
      m_kind(kind),
      m_sql(InitialSql(kind)),
      m_rows(std::make_unique<Query>(HelperConnection()))
{
}

OrderBrowserModel::~OrderBrowserModel() = default;

// The single-item kind joins the lines and sums price times quantity, because the join yields one
// row per line. The other kind sums the order's own price. open() puts condition() in place of the
// WHERE line through ReplaceWhere.
QString OrderBrowserModel::InitialSql(BrowserKind kind)
{
    const bool single = kind == BrowserKind::SingleItem;
    QStringList lines{QStringLiteral("SELECT"),
                      QStringLiteral(" rendeles.dat_kiadva AS datum,"),
                      QStringLiteral(" rendeles.ssz AS rendel,"),
                      QStringLiteral(" ugyfel.ugyfel_nev,"),
                      QStringLiteral(" rendeles.futar,"),
                      QStringLiteral(" futar.futar_nev,"),
                      single ? QStringLiteral(" SUM(rendeles_sor.ar * rendeles_sor.db) AS sumar")
                             : QStringLiteral(" SUM(rendeles.ar) AS sumar"),
                      QStringLiteral("FROM rendeles"),
                      QStringLiteral(" JOIN ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel)"),
                      QStringLiteral(" JOIN futar ON (rendeles.futar = futar.futar)")};
    if (single)
        lines << QStringLiteral(" JOIN rendeles_sor ON (rendeles.rendeles = rendeles_sor.rendeles)");
    lines << QStringLiteral("WHERE rendeles.rendeles > 0")
          << QStringLiteral(
                 "GROUP BY rendeles.dat_kiadva, rendeles.ssz, ugyfel.ugyfel_nev, rendeles.futar, "
                 "futar.futar_nev")
          << QStringLiteral("ORDER BY 1,2;");
    return lines.join(QLatin1Char('\n'));
}

QString OrderBrowserModel::BaseCondition(BrowserKind kind, const QDate& from, const QDate& to)
{
    // Only issued, not cancelled orders whose issue date lies in the period, both ends included.
    // The dates are written in through SqlDate.
    QString condition = QStringLiteral("(rendeles.kiadva='I') AND (rendeles.dat_kiadva BETWEEN ") + SqlDate(from) +
                        QStringLiteral(" AND ") + SqlDate(to) + QStringLiteral(") AND (rendeles.storno = 'N')");
    // The :cikkszam parameter exists only in the single-item statement.
    if (kind == BrowserKind::SingleItem)
        condition += QStringLiteral(" AND (rendeles_sor.cikkszam = :cikkszam)");
    return condition;
}

QString OrderBrowserModel::SearchCondition(const QString& typed)
{
    if (typed.isEmpty())
        return QString();
    // The typed text is matched against the customer name, the courier code and the courier name,
    // all upper-cased.
    return QStringLiteral(
        " AND ((UPPER(ugyfel_nev) LIKE :keres) OR (UPPER(futar) LIKE :keres) OR "
        "(UPPER(futar_nev) LIKE :keres))");
}

QString OrderBrowserModel::SearchPattern(const QString& typed)
{
    // The Hungarian locale's upper-case also covers accented letters, so "kis" becomes "%KIS%".
    return QLatin1Char('%') + QLocale(QLocale::Hungarian, QLocale::Hungary).toUpper(typed) + QLatin1Char('%');
}

QString OrderBrowserModel::periodCaption() const
{
    return QStringLiteral("Időszak: ") + PeriodText(m_from, m_to);
}

void OrderBrowserModel::setPeriod(const QDate& from, const QDate& to)
{
    m_from = from;
    m_to = to;
}

void OrderBrowserModel::setItem(const QString& code, const QString& name)
{
    m_itemCode = code;
    m_itemName = name;
}

void OrderBrowserModel::setSearch(const QString& typed)
{
    m_search = typed;
}

void OrderBrowserModel::setCourierFilter(const QString& futar)
{
    m_courier = futar;
}

// Unlike the other setters, this one changes the statement at once. The rest take effect at the
// next open().
void OrderBrowserModel::setSortField(const QString& field)
{
    m_sortField = field;
    m_sql = ReplaceOrderBy(m_sql, field);
}

QString OrderBrowserModel::condition() const
{
    QString condition = BaseCondition(m_kind, m_from, m_to) + SearchCondition(m_search);
    // The courier filter narrows the fetched rows by `futar`; being part of the statement it
    // holds for every reopening, the printout and the exports alike.
    if (!m_courier.isEmpty())
        condition += QStringLiteral(" AND (rendeles.futar = :futar)");
    return condition;
}

void OrderBrowserModel::open()
{
    // The reset brackets the whole swap, so the view never reads a half-built query.
    beginResetModel();
    m_sql = ReplaceWhere(m_sql, condition());
    m_rows = std::make_unique<Query>(HelperConnection());
    m_rows->setSql(m_sql);
    // Values the statement does not use are passed over.
    m_rows->bind(QStringLiteral("cikkszam"), m_itemCode);
    m_rows->bind(QStringLiteral("keres"), SearchPattern(m_search));
    m_rows->bind(QStringLiteral("futar"), m_courier);
    m_queryColumn.clear();
    try {
        m_rows->open();
    } catch (...) {
        // On failure the model is left with an empty query and the reset is closed before
        // rethrowing, so the view shows no rows and the begin/end pair stays balanced.
        m_rows = std::make_unique<Query>(HelperConnection());
        endResetModel();
        throw;
    }
    for (const ListColumn& c : BrowserColumns(m_kind))
        m_queryColumn.push_back(m_rows->fieldIndex(c.fieldName()));
    m_rows->first();
    endResetModel();
}

void OrderBrowserModel::close()
{
    beginResetModel();
    m_rows = std::make_unique<Query>(HelperConnection());
    m_queryColumn.clear();
    endResetModel();
}

int OrderBrowserModel::columnOf(const QString& field) const
{
    const auto& columns = BrowserColumns(m_kind);
    // Matches the field name regardless of case. -1 when the column is not in the grid.
    for (size_t c = 0; c < columns.size(); ++c)
        if (field.compare(QString::fromLatin1(columns[c].field), Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

QVariant OrderBrowserModel::field(int row, const QString& name) const
{
    // An empty QVariant for a closed query or a row out of range.
    if (!m_rows->isOpen() || row < 0 || row >= m_rows->rowCount())
        return {};
    return m_rows->value(row, name);
}

int OrderBrowserModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_rows->isOpen() ? 0 : m_rows->rowCount();
}

int OrderBrowserModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(BrowserColumns(m_kind).size());
}

QVariant OrderBrowserModel::data(const QModelIndex& index, int role) const
{
    // When the model is closed, m_queryColumn is empty, so every cell is empty.
    if (!index.isValid() || index.row() >= rowCount() || size_t(index.column()) >= m_queryColumn.size())
        return {};
    const ListColumn& column = BrowserColumns(m_kind)[size_t(index.column())];
    const int q = m_queryColumn[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return q < 0 ? QString()
                     : FieldDisplayText(m_rows->value(index.row(), q),
                                        column.format ? QString::fromLatin1(column.format) : QString());
    case Qt::EditRole:
        return q < 0 ? QVariant() : m_rows->value(index.row(), q);
    case Qt::TextAlignmentRole:
        // Each column keeps its horizontal alignment and is always centred vertically.
        return int(column.alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant OrderBrowserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const auto& columns = BrowserColumns(m_kind);
    // Vertical headers and unknown sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ListColumn& column = columns[size_t(section)];
    if (role == Qt::TextAlignmentRole)
        return int(column.alignment | Qt::AlignVCenter);
    return ListColumnHeader(column, role);
}
