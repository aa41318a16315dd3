/*
 * Provides a table model of customers that loads rows on demand. open runs a light key query with
 * only the id and the current order column, under the current WHERE and ORDER BY. data and field
 * then fetch full rows in blocks of 64 ids through an IN list. Up to 48 blocks are cached, after
 * which the whole cache is dropped. setSearch and setOrder only rewrite m_sql; they take effect at
 * the next open. Rows are coloured by the tiltott and kedvezmeny fields.
 */
#include "customers/customer_list.h"

#include <QLocale>

#include "foundation/core/helpers.h"
#include "foundation/core/schema.h"
#include "foundation/engine/database.h"
#include "foundation/engine/phone_keys.h"
#include "foundation/engine/sql_error.h"

namespace {
// Rows 0 to 63 form the first block; row 130 falls in the block starting at 128.
constexpr int kBlockRows = 64;
// Blocks kept at once; scrolling further reads them again.
constexpr size_t kMaxBlocks = 48;

// Builds IN (:k0,...,:k63), always with 64 parameters. A short block binds NULL to the unused
// ones, so one statement text serves every block.
QString BlockSql()
{
    QString sql = QStringLiteral("SELECT ugyfel.* FROM ugyfel WHERE ugyfel IN (");
    for (int i = 0; i < kBlockRows; ++i)
        sql += (i ? QStringLiteral(",:k") : QStringLiteral(":k")) + QString::number(i);
    return sql + QStringLiteral(")");
}

// The pattern of a LIKE that matches `text` anywhere. Without "%" or "_" in the text it is
// the plain %text%; with them the wildcards are escaped so that they match themselves.
struct LikePattern {
    QString pattern;
    QString escape;  // " ESCAPE '\'" or empty
};

// For example, "50%" gives "%50\%%" with ESCAPE '\'. Backslashes are doubled only in this branch.
LikePattern ContainsPattern(const QString& text)
{
    if (!text.contains(QLatin1Char('%')) && !text.contains(QLatin1Char('_')))
        return {QLatin1Char('%') + text + QLatin1Char('%'), QString()};
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return {QLatin1Char('%') + escaped + QLatin1Char('%'), QStringLiteral(" ESCAPE '\\'")};
}

QString Capitals(const QString& typed)
{
    // Upper-cases with Hungarian rules, so accented letters such as é become É and compare with
    // the UPPER() columns.
    return QLocale(QLocale::Hungarian, QLocale::Hungary).toUpper(typed);
}

phone::Typed TypedPhone(const QString& typed)
{
    return phone::ReadTyped(typed.toStdString());
}

// The customers with a phone key in the range of the typed digits: keys that begin with
// them (every key is digits only, so the digits followed by nines bound them), whole
// numbers only when the digits are to begin a number.
const char* const kPhoneCondition =
    " OR (ugyfel.ugyfel IN (SELECT mz_ugyfel_telefon.ugyfel FROM mz_ugyfel_telefon"
    " WHERE (kulcs BETWEEN :telefon AND :telefonig) AND (egesz >= :egesz)))";
}  // namespace

// One cached block: its customer rows as the database returned them, mapped back to the list's
// order.
struct CustomerList::Block {
    Query rows;
    std::vector<int> rowOfKey;  // position in `rows` of each listed row of the block, -1
    std::vector<int> columnField;  // field index of each grid column in `rows`
    // tiltott and kedvezmeny hold field indexes, -1 when the block's rows lack the field.
    int tiltott = -1;
    int kedvezmeny = -1;
};

// The default order field matches ORDER BY ugyfel_nev in InitialSql.
CustomerList::CustomerList(QObject* parent) : QAbstractTableModel(parent), m_sql(InitialSql())
{
    m_orderField = QStringLiteral("ugyfel_nev");
}

CustomerList::~CustomerList() = default;

const std::vector<ListColumn>& CustomerList::Columns()
{
    static const std::vector<ListColumn> columns = {
        {"ugyfel_nev", "Név", 0.19},           {"ugyfelkod", "Kártyaszám", 0.07, Qt::AlignRight, "00000"},
        {"kerulet", "Kerület", 0.07},          {"cim", "Cím", 0.16},
        {"kozterulet", "Közterület", 0.08},    {"hazszam", "Házszám", 0.05, Qt::AlignRight},
        {"emeletAjto", "Emelet / Ajtó", 0.07}, {"cegnev", "Cég neve", 0.12},
        {"telefon", "Telefon", 0.12},          {"kedvezmeny", "Kedv.%", 0.07, Qt::AlignRight},
    };
    return columns;
}

QString CustomerList::BaseCondition()
{
    return QStringLiteral("(torolve = 'N')");
}

QString CustomerList::InitialSql()
{
    return QStringLiteral("SELECT ugyfel.* FROM ugyfel\nWHERE (torolve = 'N')\nORDER BY ugyfel_nev;");
}

QString CustomerList::SearchCondition(const QString& typed, bool byPhone)
{
    const QString upper = Capitals(typed);
    // Empty text falls back to the base condition, which clears an earlier search.
    if (upper.isEmpty())
        return BaseCondition();
    // Every LIKE uses the one parameter :keres, and gets the ESCAPE clause whenever the pattern
    // escaped a wildcard.
    const QString like = QStringLiteral(" LIKE :keres") + ContainsPattern(upper).escape;
    // The phone-key condition is added only when asked for and the text holds digits; open binds
    // its three parameters under the same m_byPhone test.
    const QString phone = byPhone && !TypedPhone(typed).digits.empty() ? QLatin1String(kPhoneCondition) : QString();
    return BaseCondition() + QStringLiteral(" AND ((UPPER(ugyfel_nev)") + like + QStringLiteral(") OR (UPPER(cegnev)") +
           like + QStringLiteral(") OR (CAST(ugyfelkod AS CHAR(10))") + like + QStringLiteral(") OR (UPPER(telefon)") +
           like + QStringLiteral(") OR (UPPER(cim)") + like + QStringLiteral(")") + phone + QStringLiteral(")");
}

QString CustomerList::SearchPattern(const QString& typed)
{
    return ContainsPattern(Capitals(typed)).pattern;
}

void CustomerList::setSearch(const QString& typed)
{
    // The folder is asked only when the text is a number: a read of the schema, not of rows.
    m_byPhone = !TypedPhone(typed).digits.empty() && PhoneKeysReady(EngineConnection());
    // m_byPhone is set first because SearchCondition and the next open both depend on it.
    m_sql = ReplaceWhere(m_sql, SearchCondition(typed, m_byPhone));
    m_search = typed;
}

void CustomerList::setOrder(const QString& field)
{
    m_orderField = field;
    // The order changes only in m_sql and m_orderField; open must run before the grid shows it.
    m_sql = ReplaceOrderBy(m_sql, field);
}

int CustomerList::sortColumn() const
{
    return GridColumnOf(Columns(), m_orderField);
}

QString CustomerList::keySql() const
{
    // The statement's own rows and order; only the identifier and the sort column are read.
    QStringList lines = m_sql.split(QLatin1Char('\n'));
    // Only the SELECT line is swapped, so m_sql must keep SELECT, WHERE and ORDER BY on separate
    // lines, as InitialSql does. Column 0 becomes the id and column 1 the sort value that locate
    // searches.
    lines[0] = QStringLiteral("SELECT ugyfel.ugyfel, ugyfel.%1 FROM ugyfel").arg(m_orderField);
    return lines.join(QLatin1Char('\n'));
}

void CustomerList::open()
{
    // The reset wraps the clearing, so the view never reads old blocks against new keys.
    beginResetModel();
    m_blocks.clear();
    m_keys.reset();
    auto keys = std::make_unique<Query>();
    keys->setSql(keySql());
    // :keres is bound even without a search.
    keys->bind(QStringLiteral("keres"), SearchPattern(m_search));  // unused without a search
    if (m_byPhone) {
        const phone::Typed typed = TypedPhone(m_search);
        const QString digits = QString::fromStdString(typed.digits);
        keys->bind(QStringLiteral("telefon"), digits);
        // For "061" the range runs from "061" to "061" followed by 64 nines, which covers every
        // digit key that begins with 061.
        keys->bind(QStringLiteral("telefonig"), digits + QString(64, QLatin1Char('9')));
        keys->bind(QStringLiteral("egesz"), typed.fromStart ? 1 : 0);
    }
    // On failure the reset is finished with m_keys empty, so the model shows no rows, and the
    // error goes on to the caller.
    try {
        keys->open();
    } catch (const SqlError&) {
        endResetModel();
        throw;
    }
    // The new keys replace the old ones only after a successful open.
    m_keys = std::move(keys);
    endResetModel();
}

void CustomerList::close()
{
    beginResetModel();
    m_keys.reset();
    m_blocks.clear();
    endResetModel();
}

int CustomerList::customerId(int row) const
{
    if (!m_keys || row < 0 || row >= m_keys->rowCount())
        return -1;
    // Column 0 of the key query is the customer id; an unreadable value gives -1.
    return FieldInt(m_keys->value(row, 0), -1);
}

int CustomerList::rowOfCustomer(int id) const
{
    if (!m_keys)
        return -1;
    // A linear scan over the keys; -1 when the id is not listed or nothing is open.
    for (int row = 0; row < m_keys->rowCount(); ++row)
        if (FieldInt(m_keys->value(row, 0), -1) == id)
            return row;
    return -1;
}

int CustomerList::locate(const QString& text) const
{
    if (!m_keys)
        return -1;
    const int rows = m_keys->rowCount();
    // The kind of the sort column decides how the text is compared.
    const FieldKind kind = m_keys->fieldKind(1);
    if (kind == FieldKind::Integer || kind == FieldKind::AutoInc || kind == FieldKind::Float) {
        // A number column compares with a number only.
        bool ok = false;
        // The text must parse as a whole number. "12" then finds 1234, and a float 12.7 is
        // compared as "12".
        text.toLongLong(&ok);
        if (!ok)
            return -1;
        for (int row = 0; row < rows; ++row) {
            const QVariant v = m_keys->value(row, 1);
            if (v.isValid() && !v.isNull() && QString::number(v.toLongLong()).startsWith(text))
                return row;
        }
        return -1;
    }
    for (int row = 0; row < rows; ++row) {
        const QVariant v = m_keys->value(row, 1);
        // Text columns match a case-insensitive prefix; null values never match.
        if (v.isValid() && !v.isNull() && v.toString().startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

const CustomerList::Block* CustomerList::block(int row) const
{
    // The block's first row: row 130 gives 130 - 2 = 128.
    const int first = row - row % kBlockRows;
    auto it = m_blocks.find(first);
    if (it != m_blocks.end())
        return it->second.get();
    // At 48 blocks the whole cache is discarded, which destroys the blocks behind earlier returned
    // pointers; callers must not keep a pointer across calls.
    if (m_blocks.size() >= kMaxBlocks)
        m_blocks.clear();

    auto b = std::make_unique<Block>();
    // The statement text is built once for all blocks.
    static const QString sql = BlockSql();
    b->rows.setSql(sql);
    // The last block may be short: with 150 keys, the block at 128 holds 22.
    const int count = qMin(kBlockRows, m_keys->rowCount() - first);
    for (int i = 0; i < kBlockRows; ++i)
        b->rows.bind(QStringLiteral("k") + QString::number(i), i < count ? QVariant(customerId(first + i)) : QVariant());
    try {
        b->rows.open();
    } catch (const SqlError&) {
        // Shown empty; the next opening of the list tries again.
    }
    // The IN list returns rows in no set order, so each id is mapped to its position in the
    // result.
    std::map<int, int> position;
    for (int r = 0; r < b->rows.rowCount(); ++r)
        position[FieldInt(b->rows.value(r, QStringLiteral("ugyfel")), -1)] = r;
    b->rowOfKey.assign(size_t(count), -1);
    // An id missing from the result, for example a customer deleted since open, keeps -1 and shows
    // as an empty row.
    for (int i = 0; i < count; ++i) {
        const auto found = position.find(customerId(first + i));
        if (found != position.end())
            b->rowOfKey[size_t(i)] = found->second;
    }
    // Field indexes follow the order of Columns, so data can index columnField by grid column.
    for (const ListColumn& c : Columns())
        b->columnField.push_back(b->rows.fieldIndex(c.fieldName()));
    b->tiltott = b->rows.fieldIndex(QStringLiteral("tiltott"));
    b->kedvezmeny = b->rows.fieldIndex(QStringLiteral("kedvezmeny"));
    return m_blocks.emplace(first, std::move(b)).first->second.get();
}

QVariant CustomerList::field(int row, const QString& name) const
{
    if (!m_keys || row < 0 || row >= m_keys->rowCount())
        return {};
    const Block* b = block(row);
    // The row's offset within its block selects the mapped position.
    const int r = b->rowOfKey[size_t(row % kBlockRows)];
    if (r < 0)
        return {};
    const int f = b->rows.fieldIndex(name);
    return f < 0 ? QVariant() : b->rows.value(r, f);
}

int CustomerList::rowCount(const QModelIndex& parent) const
{
    // A flat table: children of any valid index have no rows.
    return parent.isValid() || !m_keys ? 0 : m_keys->rowCount();
}

int CustomerList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Columns().size());
}

QVariant CustomerList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(Columns().size()))
        return {};
    if (role == Qt::DisplayRole)
        return Columns()[size_t(section)].titleText();
    return {};
}

QVariant CustomerList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_keys || index.row() >= m_keys->rowCount())
        return {};
    const ListColumn& column = Columns()[size_t(index.column())];
    // Alignment is answered before any block is loaded, so it costs no query.
    if (role == Qt::TextAlignmentRole)
        return int(column.alignment | Qt::AlignVCenter);
    // Any other role returns empty without fetching a block.
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::BackgroundRole && role != SelectedTextRole)
        return {};

    const Block* b = block(index.row());
    const int r = b->rowOfKey[size_t(index.row() % kBlockRows)];
    if (r < 0)
        return {};
    if (role == Qt::DisplayRole) {
        const int f = b->columnField[size_t(index.column())];
        return f < 0 ? QString() : GridCellText(column, b->rows.value(r, f));
    }
    // A row counts as blocked only when the block has a tiltott field and FieldBool reads it as
    // true.
    const bool blocked = b->tiltott >= 0 && FieldBool(b->rows.value(r, b->tiltott));
    if (role == Qt::ForegroundRole)
        return blocked ? QVariant(BlockedText()) : QVariant();
    if (role == SelectedTextRole)
        return blocked ? QVariant(BlockedSelectedText()) : QVariant();
    // Background: the sort column keeps the sort colour; a discount wins over a block.
    if (index.column() == sortColumn())
        return {};
    // A positive discount, such as 10, colours the row even when it is also blocked.
    if (b->kedvezmeny >= 0 && FieldInt(b->rows.value(r, b->kedvezmeny), 0) > 0)
        return DiscountBackground();
    if (blocked)
        return BlockedBackground();
    return {};
}
