#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <map>
#include <memory>
#include <vector>

#include "foundation/core/grid_columns.h"
#include "foundation/engine/query.h"

// The customer list of the main window: the statement "SELECT ugyfel.* FROM ugyfel" /
// "WHERE (torolve = 'N')" / "ORDER BY ugyfel_nev;", whose WHERE and ORDER BY lines are
// replaced whole.
//
// Opening reads only the identifier and the sort column of every matching row, in the
// statement's order; the other columns are read for the rows that are shown, a block at a
// time. A list of a hundred thousand customers so opens at every keystroke without
// holding every column of every row.
class CustomerList : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CustomerList(QObject* parent = nullptr);
    ~CustomerList() override;

    static const std::vector<ListColumn>& Columns();
    static QString BaseCondition();  // "(torolve = 'N')"
    // The base condition narrowed by a typed text: name, company, card number, phone or
    // street containing it anywhere, in capitals. The text goes to the statement only as
    // the parameter :keres, whose value is SearchPattern(typed); quotes, "%" and "_" match
    // themselves.
    //
    // With `byPhone`, a text that reads as a phone number (at least six digits, see
    // foundation/engine/phone_keys.h) also finds the customers whose phone holds that
    // number, whatever its formatting and prefix, through the phone keys kept beside the
    // table; its digits go to the statement as :telefon, :telefonig and :egesz.
    static QString SearchCondition(const QString& typed, bool byPhone = false);
    static QString SearchPattern(const QString& typed);
    static QString InitialSql();

    QString sql() const { return m_sql; }
    // The WHERE line: the search for a typed text (everyone for an empty one), by phone
    // number too when the open folder has its phone keys.
    void setSearch(const QString& typed);
    // The ORDER BY line; the field also becomes the column the search positions on.
    void setOrder(const QString& field);
    QString orderField() const { return m_orderField; }
    int sortColumn() const;  // grid column of the order field, -1

    void open();  // throws SqlError; the list is empty then
    void close();
    bool isOpen() const { return m_keys != nullptr; }

    int customerId(int row) const;  // -1 outside the list
    int rowOfCustomer(int id) const;  // -1 when not listed
    // The first row whose sort column begins with the text, compared without regard to
    // case; -1 when there is none or the text cannot be compared with the column.
    int locate(const QString& text) const;
    // A column of a listed row, as the engine gives it (NULL: invalid QVariant).
    QVariant field(int row, const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QColor BlockedText() { return QColor(255, 0, 0); }
    static QColor BlockedSelectedText() { return QColor(255, 255, 0); }
    static QColor BlockedBackground() { return QColor(255, 240, 240); }
    static QColor DiscountBackground() { return QColor(234, 244, 255); }

private:
    struct Block;
    QString m_sql;
    QString m_search;  // the typed text of the WHERE line
    bool m_byPhone = false;
    QString m_orderField;
    std::unique_ptr<Query> m_keys;
    mutable std::map<int, std::unique_ptr<Block>> m_blocks;

    const Block* block(int row) const;
    QString keySql() const;
};
