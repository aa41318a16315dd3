/*
 * Compiles report expression text into a flat node list and evaluates it against rows.
 * ExpressionParser first splits the text into tokens, then parses them by recursive descent. Each
 * node is appended to the ReportExpression's vector, children are linked by index, and the top
 * node's index becomes the root. Each COUNT and SUM node also gets its own aggregate slot. Callers
 * parse once, call resetAggregates at the start of a run and accumulate for each row; evaluate
 * then walks the nodes recursively from the root.
 */
#include "foundation/report/report_expression.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

#include "foundation/core/format.h"

namespace {

// End marks the end of input; tokenize appends one after every successful scan, so the token list
// always finishes with it.
enum class Tok { End, Text, Number, Name, Plus, Minus, Star, Slash, LParen, RParen, Comma };

struct Token {
    Tok kind = Tok::End;
    QString text;
    double number = 0;
    // Zero-based offset of the token's first character; error messages show it plus one.
    int pos = 0;
};

// Bool counts as a number, so true sums and adds as 1.
bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool IsNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

}  // namespace

QString ExpressionValueText(const QVariant& value)
{
    if (IsNull(value))
        return QString();
    if (IsNumber(value)) {
        const double d = value.toDouble();
        // Whole values below 10^15 print as integers, so 12.0 gives "12"; others use up to 15
        // significant digits with a decimal comma, so 12.5 gives "12,5" and 1e15 gives "1e+15".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    if (value.typeId() == QMetaType::QDate)
        return ShortDateText(value.toDate());
    if (value.typeId() == QMetaType::QTime)
        return LongTimeText(value.toTime());
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return ShortDateText(dt.date()) + QLatin1Char(' ') + LongTimeText(dt.time());
    }
    return value.toString();
}

// Recursive descent over the token list; nodes go straight into the expression.
class ExpressionParser {
public:
    ExpressionParser(ReportExpression& e, const QString& text) : m_e(e), m_src(text) {}

    bool run(QString* error)
    {
        if (!tokenize())
            return report(error);
        // Only the End token left means the text was blank; fail records the message and report
        // returns false.
        if (m_tokens.size() == 1)
            return fail(0, QStringLiteral("üres kifejezés")), report(error);
        int root = expr();
        // Tokens left after a complete expression, as in "1 2", are an error at the first leftover
        // token.
        if (root >= 0 && peek().kind != Tok::End)
            root = fail(peek().pos, QStringLiteral("váratlan elem: %1").arg(tokenText(peek())));
        if (root < 0)
            return report(error);
        m_e.m_root = root;
        return true;
    }

private:
    bool report(QString* error)
    {
        // The position shown is one-based and the full source text is quoted after the message.
        if (error)
            *error =
                QStringLiteral("Hibás kifejezés a(z) %1. karakternél (%2): %3").arg(m_errorPos + 1).arg(m_errorText, m_src);
        return false;
    }

    int fail(int pos, const QString& message)
    {
        // Only the first error is kept, so a later fail call cannot replace the place and message
        // recorded earlier; the -1 doubles as a failed node index, so parse methods can return
        // fail(...) directly.
        if (m_errorText.isEmpty()) {
            m_errorPos = pos;
            m_errorText = message;
        }
        return -1;
    }

    static QString tokenText(const Token& t)
    {
        switch (t.kind) {
        case Tok::End:
            return QStringLiteral("a kifejezés vége");
        case Tok::Text:
            return QLatin1Char('\'') + t.text + QLatin1Char('\'');
        case Tok::Number:
        case Tok::Name:
            return t.text;
        case Tok::Plus:
            return QStringLiteral("+");
        case Tok::Minus:
            return QStringLiteral("-");
        case Tok::Star:
            return QStringLiteral("*");
        case Tok::Slash:
            return QStringLiteral("/");
        case Tok::LParen:
            return QStringLiteral("(");
        case Tok::RParen:
            return QStringLiteral(")");
        case Tok::Comma:
            return QStringLiteral(",");
        }
        return QString();
    }

    bool tokenize()
    {
        const QString& s = m_src;
        int i = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            // Quoted text: a doubled quote stands for one quote, so 'it''s' reads as it's; text
            // reaching the end unclosed fails at the opening quote's position.
            if (c == QLatin1Char('\'')) {
                ++i;
                bool closed = false;
                while (i < s.size()) {
                    if (s[i] == QLatin1Char('\'')) {
                        if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
                            t.text += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    t.text += s[i++];
                }
                if (!closed)
                    return fail(t.pos, QStringLiteral("lezáratlan szöveg")), false;
                t.kind = Tok::Text;
            } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < s.size() && s[i + 1].isDigit())) {
                int j = i;
                while (j < s.size() && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                    ++j;
                t.text = s.mid(i, j - i);
                bool ok = false;
                t.number = t.text.toDouble(&ok);
                if (!ok)
                    return fail(i, QStringLiteral("hibás szám: %1").arg(t.text)), false;
                t.kind = Tok::Number;
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int j = i;
                // Dots belong to names, so Qry.ar is one token; name() splits it into dataset and
                // column later.
                while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('.')))
                    ++j;
                t.text = s.mid(i, j - i);
                t.kind = Tok::Name;
                i = j;
            } else {
                switch (c.unicode()) {
                case '+':
                    t.kind = Tok::Plus;
                    break;
                case '-':
                    t.kind = Tok::Minus;
                    break;
                case '*':
                    t.kind = Tok::Star;
                    break;
                case '/':
                    t.kind = Tok::Slash;
                    break;
                case '(':
                    t.kind = Tok::LParen;
                    break;
                case ')':
                    t.kind = Tok::RParen;
                    break;
                case ',':
                    t.kind = Tok::Comma;
                    break;
                default:
                    return fail(i, QStringLiteral("váratlan karakter: %1").arg(c)), false;
                }
                ++i;
            }
            m_tokens.push_back(t);
        }
        Token end;
        // The End token sits one past the last character, so an error at the end of the text
        // reports the length plus one.
        end.pos = int(s.size());
        m_tokens.push_back(end);
        return true;
    }

    const Token& peek() const { return m_tokens[m_at]; }
    Token take() { return m_tokens[m_at++]; }

    // Consumes the token only when it matches; otherwise it records an error naming what was
    // expected and what was found, and the position stays unchanged.
    bool expect(Tok kind, const char* what)
    {
        if (peek().kind == kind) {
            ++m_at;
            return true;
        }
        fail(peek().pos, QStringLiteral("%1 kellene, de %2 áll ott").arg(QString::fromUtf8(what), tokenText(peek())));
        return false;
    }

    // Nodes refer to each other by this index, and every caller adds a node only after its
    // children, so a child is always stored before its parent.
    int add(ReportExpression::Node n)
    {
        m_e.m_nodes.push_back(std::move(n));
        return int(m_e.m_nodes.size()) - 1;
    }

    int binary(ReportExpression::Op op, int a, int b)
    {
        ReportExpression::Node n;
        n.op = op;
        n.a = a;
        n.b = b;
        return add(n);
    }

    // Lowest precedence: + and - fold left to right, so 10 - 3 - 2 becomes Sub(Sub(10, 3), 2) = 5;
    // term() takes * and / first, so 1 + 2 * 3 gives 7.
    int expr()
    {
        int left = term();
        while (left >= 0 && (peek().kind == Tok::Plus || peek().kind == Tok::Minus)) {
            const auto op = take().kind == Tok::Plus ? ReportExpression::Op::Add : ReportExpression::Op::Sub;
            const int right = term();
            // A failed operand returns -1 at once; its error is already recorded.
            if (right < 0)
                return -1;
            left = binary(op, left, right);
        }
        return left;
    }

    int term()
    {
        int left = unary();
        while (left >= 0 && (peek().kind == Tok::Star || peek().kind == Tok::Slash)) {
            const auto op = take().kind == Tok::Star ? ReportExpression::Op::Mul : ReportExpression::Op::Div;
            const int right = unary();
            if (right < 0)
                return -1;
            left = binary(op, left, right);
        }
        return left;
    }

    // Unary minus nests, so --5 is Neg(Neg(5)); a unary plus adds no node at all.
    int unary()
    {
        if (peek().kind == Tok::Minus) {
            take();
            const int a = unary();
            return a < 0 ? -1 : binary(ReportExpression::Op::Neg, a, -1);
        }
        if (peek().kind == Tok::Plus) {
            take();
            return unary();
        }
        return primary();
    }

    int aggregateSlot(int node)
    {
        // The node index and its new slot share the same position in m_aggregateNodes and
        // m_aggregates, which accumulate() relies on to pair them.
        m_e.m_aggregateNodes.push_back(node);
        m_e.m_aggregates.emplace_back();
        m_e.m_nodes[size_t(node)].aggregate = int(m_e.m_aggregates.size()) - 1;
        return node;
    }

    int primary()
    {
        const Token t = take();
        ReportExpression::Node n;
        switch (t.kind) {
        case Tok::Text:
            n.op = ReportExpression::Op::Text;
            n.text = t.text;
            return add(n);
        case Tok::Number:
            n.op = ReportExpression::Op::Number;
            n.number = t.number;
            return add(n);
        case Tok::LParen: {
            const int inner = expr();
            if (inner < 0 || !expect(Tok::RParen, "')'"))
                return -1;
            return inner;
        }
        case Tok::Name:
            return name(t);
        default:
            return fail(t.pos, QStringLiteral("érték kellene, de %1 áll ott").arg(tokenText(t)));
        }
    }

    int name(const Token& t)
    {
        // Function names match in any case, so sum and Sum are the same; plain names keep their
        // case for the lookup.
        const QString upper = t.text.toUpper();
        ReportExpression::Node n;
        // COUNT takes no parentheses: in "COUNT()" the "(" is left over and fails as an unexpected
        // element.
        if (upper == QLatin1String("COUNT")) {
            if (m_inAggregate)
                return fail(t.pos, QStringLiteral("összesítés nem ágyazható összesítésbe"));
            n.op = ReportExpression::Op::Count;
            return aggregateSlot(add(n));
        }
        if (upper == QLatin1String("SUM")) {
            if (m_inAggregate)
                return fail(t.pos, QStringLiteral("összesítés nem ágyazható összesítésbe"));
            if (!expect(Tok::LParen, "'('"))
                return -1;
            // While the flag is set, COUNT or SUM anywhere inside the argument, even within
            // parentheses or FORMATNUMERIC, is rejected.
            m_inAggregate = true;
            const int inner = expr();
            m_inAggregate = false;
            if (inner < 0 || !expect(Tok::RParen, "')'"))
                return -1;
            n.op = ReportExpression::Op::Sum;
            n.a = inner;
            return aggregateSlot(add(n));
        }
        if (upper == QLatin1String("FORMATNUMERIC")) {
            if (!expect(Tok::LParen, "'('"))
                return -1;
            // Both arguments are full expressions; that the first is text and the second a number
            // is checked only at evaluation.
            const int mask = expr();
            if (mask < 0 || !expect(Tok::Comma, "','"))
                return -1;
            const int value = expr();
            if (value < 0 || !expect(Tok::RParen, "')'"))
                return -1;
            n.op = ReportExpression::Op::FormatNumeric;
            n.a = mask;
            n.b = value;
            return add(n);
        }
        // A name followed by "(" that is none of the three functions is rejected rather than read
        // as a column.
        if (peek().kind == Tok::LParen)
            return fail(t.pos, QStringLiteral("ismeretlen függvény: %1").arg(t.text));
        const QStringList parts = t.text.split(QLatin1Char('.'));
        // Only col or dataset.col is accepted: a.b.c, or an empty part as in a..b or a., is an
        // error.
        if (parts.size() > 2 || parts.contains(QString()))
            return fail(t.pos, QStringLiteral("hibás mezőnév: %1").arg(t.text));
        n.op = ReportExpression::Op::Ref;
        if (parts.size() == 2) {
            n.text = parts[0];
            n.column = parts[1];
        } else {
            n.column = parts[0];
        }
        return add(n);
    }

    ReportExpression& m_e;
    // Refers to the caller's text, so the parser must not outlive the string passed to its
    // constructor.
    const QString& m_src;
    std::vector<Token> m_tokens;
    size_t m_at = 0;
    bool m_inAggregate = false;
    int m_errorPos = 0;
    QString m_errorText;
};

bool ReportExpression::parse(const QString& text, QString* error)
{
    *this = ReportExpression();
    m_text = text;
    ExpressionParser parser(*this, text);
    if (parser.run(error))
        return true;
    // On failure everything is cleared again, so isValid() is false while text() still returns
    // what was given.
    const QString keep = m_text;
    *this = ReportExpression();
    m_text = keep;
    return false;
}

std::vector<ExpressionRef> ReportExpression::references() const
{
    std::vector<ExpressionRef> refs;
    // Every Ref node in node order, including those inside SUM; a column named twice appears
    // twice.
    for (const Node& n : m_nodes)
        if (n.op == Op::Ref)
            refs.push_back({n.text, n.column});
    return refs;
}

void ReportExpression::resetAggregates()
{
    // Zeroes counts and sums but keeps the slots, so accumulating can start again without a new
    // parse.
    for (Aggregate& a : m_aggregates)
        a = Aggregate();
}

bool ReportExpression::fail(QString* error, const QString& message) const
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(message, m_text);
    return false;
}

bool ReportExpression::accumulate(const ExpressionRow& row, QString* error)
{
    for (size_t i = 0; i < m_aggregateNodes.size(); ++i) {
        const Node& n = m_nodes[size_t(m_aggregateNodes[i])];
        Aggregate& agg = m_aggregates[i];
        // Both COUNT and SUM slots count every row passed in, even when the summed value is NULL;
        // only SUM then evaluates its argument.
        ++agg.count;
        if (n.op != Op::Sum)
            continue;
        QVariant v;
        if (!eval(n.a, row, &v, error))
            return false;
        if (IsNull(v))
            continue;
        // A text value stops accumulation with an error naming the value.
        if (!IsNumber(v))
            return fail(error, QStringLiteral("SUM csak számot összegezhet (%1)").arg(ExpressionValueText(v)));
        agg.sum += v.toDouble();
    }
    return true;
}

bool ReportExpression::evaluate(const ExpressionRow& row, QVariant* result, QString* error) const
{
    // The root is -1 before parsing and after a failed parse.
    if (m_root < 0)
        return fail(error, QStringLiteral("Érvénytelen kifejezés"));
    return eval(m_root, row, result, error);
}

bool ReportExpression::eval(int index, const ExpressionRow& row, QVariant* out, QString* error) const
{
    const Node& n = m_nodes[size_t(index)];
    switch (n.op) {
    case Op::Text:
        *out = n.text;
        return true;
    case Op::Number:
        *out = n.number;
        return true;
    case Op::Ref: {
        QVariant v;
        if (!row.lookup(n.text, n.column, &v)) {
            const QString name = n.text.isEmpty() ? n.column : n.text + QLatin1Char('.') + n.column;
            return fail(error, QStringLiteral("Ismeretlen mező: %1").arg(name));
        }
        // Row values are normalised: NULL becomes an invalid QVariant, numbers become double,
        // strings stay unchanged, and anything else, such as a date, becomes its display text. The
        // operators below therefore only see these three kinds.
        if (IsNull(v))
            *out = QVariant();
        else if (IsNumber(v))
            *out = v.toDouble();
        else if (v.typeId() == QMetaType::QString)
            *out = v;
        else
            *out = ExpressionValueText(v);
        return true;
    }
    case Op::Count:
        *out = double(m_aggregates[size_t(n.aggregate)].count);
        return true;
    case Op::Sum:
        *out = m_aggregates[size_t(n.aggregate)].sum;
        return true;
    case Op::FormatNumeric: {
        QVariant mask, value;
        if (!eval(n.a, row, &mask, error) || !eval(n.b, row, &value, error))
            return false;
        if (IsNumber(mask) || IsNull(mask))
            return fail(error, QStringLiteral("A FORMATNUMERIC első tagja szöveges maszk legyen"));
        if (!IsNull(value) && !IsNumber(value))
            return fail(error,
                        QStringLiteral("A FORMATNUMERIC második tagja szám legyen (%1)").arg(ExpressionValueText(value)));
        *out = FormatFloat(mask.toString(), value.toDouble());
        return true;
    }
    case Op::Neg: {
        QVariant a;
        if (!eval(n.a, row, &a, error))
            return false;
        if (!IsNull(a) && !IsNumber(a))
            return fail(error, QStringLiteral("Szöveg nem lehet negatív"));
        *out = IsNull(a) ? QVariant() : QVariant(-a.toDouble());
        return true;
    }
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div: {
        QVariant a, b;
        if (!eval(n.a, row, &a, error) || !eval(n.b, row, &b, error))
            return false;
        // + joins as soon as either side is text: 'No. ' + 5 gives "No. 5" and 'x' + NULL gives
        // "x".
        if (n.op == Op::Add && (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)) {
            *out = ExpressionValueText(a) + ExpressionValueText(b);
            return true;
        }
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return fail(error, QStringLiteral("Szövegen nem végezhető számtani művelet"));
        // Only two NULLs give NULL; with one NULL it counts as 0, so 5 + NULL is 5 and 5 * NULL is
        // 0.
        if (IsNull(a) && IsNull(b)) {
            *out = QVariant();
            return true;
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        switch (n.op) {
        case Op::Add:
            *out = x + y;
            break;
        case Op::Sub:
            *out = x - y;
            break;
        case Op::Mul:
            *out = x * y;
            break;
        default:
            // The zero test also catches a NULL divisor, so 5 / NULL fails rather than yielding
            // NULL.
            if (y == 0)
                return fail(error, QStringLiteral("Osztás nullával"));
            *out = x / y;
        }
        return true;
    }
    }
    return false;
}
