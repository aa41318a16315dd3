#pragma once
#include <QString>
#include <QVariant>
#include <vector>

// Gives an expression the values of the row being printed. `dataset` is the part before
// the dot ("Qry" in "Qry.ar"), empty for a bare column name.
class ExpressionRow {
public:
    virtual ~ExpressionRow() = default;
    // False when no such column exists.
    virtual bool lookup(const QString& dataset, const QString& column, QVariant* value) const = 0;
};

// A column named by an expression.
struct ExpressionRef {
    QString dataset;
    QString column;
};

// The expressions of report bands:
//   'text' literals (a doubled '' inside is one quote), numbers, Qry.col / col references,
//   + (adds numbers, joins when either side is text), - * / and parentheses,
//   COUNT, SUM(expr), FORMATNUMERIC('mask', expr).
// COUNT and SUM run over the rows passed to accumulate() since the last resetAggregates().
// A NULL counts as 0 in arithmetic and as empty text in a join.
class ReportExpression {
public:
    // False with a message naming the place of the fault; the expression is then empty.
    bool parse(const QString& text, QString* error);
    QString text() const { return m_text; }
    bool isValid() const { return m_root >= 0; }
    bool hasAggregates() const { return !m_aggregates.empty(); }
    std::vector<ExpressionRef> references() const;

    void resetAggregates();
    // Adds one row to COUNT and the sums.
    bool accumulate(const ExpressionRow& row, QString* error);
    // Result: double, QString, or invalid for NULL.
    bool evaluate(const ExpressionRow& row, QVariant* result, QString* error) const;

private:
    enum class Op { Text, Number, Ref, Count, Sum, FormatNumeric, Add, Sub, Mul, Div, Neg };
    struct Node {
        Op op = Op::Number;
        QString text;  // literal, or dataset of a reference
        QString column;
        double number = 0;
        int a = -1;
        int b = -1;
        int aggregate = -1;  // slot of COUNT/SUM
    };
    struct Aggregate {
        double sum = 0;
        qint64 count = 0;
    };

    bool eval(int node, const ExpressionRow& row, QVariant* out, QString* error) const;
    bool fail(QString* error, const QString& message) const;

    QString m_text;
    std::vector<Node> m_nodes;
    int m_root = -1;
    std::vector<int> m_aggregateNodes;
    std::vector<Aggregate> m_aggregates;

    friend class ExpressionParser;
};

// The text a value takes where an expression shows or joins it: numbers without trailing
// zeros, with the decimal comma ("12", "12,5"); text as it is; NULL as empty.
QString ExpressionValueText(const QVariant& value);
