/*
 * Turns the dialect's statement text into the syntax tree in two stages. Tokenize scans the text
 * once into tokens that keep their source spans, and a completed scan ends with an End token.
 * SplitStatements cuts a script at the ";" tokens using those spans. Parser reads the token vector
 * through a single moving position, with one method per grammar rule, and throws ParseError
 * through fail() at the first token a rule cannot use. Expressions descend through OR, AND, NOT
 * and comparison, then operators by precedence climbing, then signs and primaries. A depth counter
 * and per-node heights both stop nesting beyond kMaxNesting.
 */
#include "foundation/engine/sql_ast.h"

#include <QSet>
#include <algorithm>

namespace sql {

// Only Word tokens can match, so a quoted name such as [select] or "from" never counts as a
// keyword.
bool Token::is(const char* keyword) const
{
    return kind == Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

namespace {

// A word starts with a letter or underscore and may go on with digits and "$". So "$x" is not a
// word; the parameter branch below reads it instead.
bool IsWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

}  // namespace

// Each token records begin and end as offsets into s, with end one past its last character. The
// parser uses these spans to quote source text in errors and to cut statements apart.
std::vector<Token> Tokenize(const QString& s)
{
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    auto add = [&](Token::Kind kind, const QString& text, int begin, int end) {
        Token t;
        t.kind = kind;
        t.text = text;
        t.begin = begin;
        t.end = end;
        out.push_back(std::move(t));
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A "--" comment runs up to the newline; the newline itself is then skipped as whitespace.
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int close = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = close < 0 ? n : close + 2;
            continue;
        }
        const int begin = i;
        // Single quotes make a String; double quotes, backticks and brackets make a QuotedName.
        // For both, text holds the decoded content, while the span includes the quote marks.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == close) {
                    // A doubled closing mark stands for one, so 'O''Brien' decodes to O'Brien. A
                    // bracket name has no escape: its first "]" closes it.
                    if (close != QLatin1Char(']') && i + 1 < n && s[i + 1] == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += s[i++];
            }
            if (!closed)
                throw ParseError{QStringLiteral("lezáratlan idézőjel")};
            add(c == QLatin1Char('\'') ? Token::String : Token::QuotedName, text, begin, i);
            continue;
        }
        // A number is made of digits, an optional fraction and an exponent. ".5" and "1." are
        // accepted. The exponent is taken only when a digit follows "e" or its sign, so "1e" gives
        // Number "1" followed by Word "e".
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && s[i].isDigit())
                ++i;
            if (i < n && s[i] == QLatin1Char('.')) {
                ++i;
                while (i < n && s[i].isDigit())
                    ++i;
            }
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            add(Token::Number, s.mid(begin, i - begin), begin, i);
            continue;
        }
        if (IsWordStart(c)) {
            while (i < n && IsWordChar(s[i]))
                ++i;
            add(Token::Word, s.mid(begin, i - begin), begin, i);
            continue;
        }
        // The names :d1, @d1 and $d1 all give Param "d1", without the prefix mark. A lone ":"
        // falls through to the symbol checks and is refused there.
        if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) && i + 1 < n && IsWordChar(s[i + 1])) {
            ++i;
            while (i < n && IsWordChar(s[i]))
                ++i;
            add(Token::Param, s.mid(begin + 1, i - begin - 1), begin, i);
            continue;
        }
        // "?" and numbered forms such as "?3" give a Param with empty text; the digits are
        // skipped.
        if (c == QLatin1Char('?')) {
            ++i;
            while (i < n && s[i].isDigit())
                ++i;
            add(Token::Param, QString(), begin, i);
            continue;
        }
        // Two-character operators are tried before single characters, so "<=" is one symbol and
        // not "<" followed by "=". A lone "!" is not in either list and ends in the error below.
        static const char* const kTwo[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
        bool two = false;
        if (i + 1 < n) {
            for (const char* op : kTwo) {
                if (s[i] == QLatin1Char(op[0]) && s[i + 1] == QLatin1Char(op[1])) {
                    add(Token::Symbol, QString::fromLatin1(op), begin, i + 2);
                    i += 2;
                    two = true;
                    break;
                }
            }
        }
        if (two)
            continue;
        if (QStringLiteral("(),.;+-*/%=<>&|~").contains(c)) {
            add(Token::Symbol, QString(c), begin, i + 1);
            ++i;
            continue;
        }
        throw ParseError{QStringLiteral("váratlan karakter: %1").arg(c)};
    }
    // The End sentinel sits at offset n. peek() and take() rely on it so that they never read past
    // the vector.
    Token end;
    end.begin = end.end = n;
    out.push_back(end);
    return out;
}

QStringList SplitStatements(const QString& text)
{
    QStringList out;
    std::vector<Token> tokens;
    try {
        // A failing Tokenize means an unterminated literal. The whole text is returned as one
        // statement so that the engine reports the error.
        tokens = Tokenize(text);
    } catch (const ParseError&) {
        // An unterminated literal: the engine reports it on the whole text.
        return {text};
    }
    int begin = 0;
    for (const Token& t : tokens) {
        // The cut uses token spans, so a ";" inside a literal, a quoted name or a comment never
        // splits the text. Example: "a;;b" gives "a" and "b", and the empty piece between the
        // semicolons is dropped. Comments inside a piece stay in its text.
        if (t.sym(";") || t.kind == Token::End) {
            const QString piece = text.mid(begin, t.begin - begin).trimmed();
            if (!piece.isEmpty())
                out << piece;
            begin = t.end;
        }
    }
    return out;
}

namespace {

// Words that end an expression or a list item where an implicit alias could stand.
const QSet<QString>& Reserved()
{
    // The set is built once, on the first call; function-local static initialisation. Callers
    // upper-case the word before looking it up.
    static const QSet<QString> words = [] {
        QSet<QString> w;
        for (const char* k : {"FROM",    "WHERE", "GROUP", "HAVING",   "ORDER",  "UNION",  "EXCEPT", "INTERSECT", "LIMIT",
                              "OFFSET",  "ON",    "USING", "JOIN",     "INNER",  "LEFT",   "RIGHT",  "FULL",      "CROSS",
                              "NATURAL", "OUTER", "AS",    "AND",      "OR",     "NOT",    "SET",    "VALUES",    "SELECT",
                              "INTO",    "WHEN",  "THEN",  "ELSE",     "END",    "ASC",    "DESC",   "COLLATE",   "BETWEEN",
                              "LIKE",    "GLOB",  "IN",    "IS",       "NULL",   "ESCAPE", "BY",     "CASE",      "ISNULL",
                              "NOTNULL", "NULLS", "ALL",   "DISTINCT", "EXISTS", "WINDOW"})
            w.insert(QString::fromLatin1(k));
        return w;
    }();
    return words;
}

// Recursive descent over one statement's tokens. m_pos only moves forward and never goes past the
// End token. Every rule method either consumes what it recognises or throws ParseError.
class Parser {
public:
    // A ParseError from Tokenize passes straight out of the constructor. The parser keeps a
    // reference to text, so it must not outlive the string; Parse meets this by keeping the parser
    // local.
    Parser(const QString& text) : m_text(text), m_tok(Tokenize(text)) {}

    std::unique_ptr<Statement> statement()
    {
        auto st = std::make_unique<Statement>();
        // EXPLAIN and EXPLAIN QUERY PLAN are stored as a prefix. QUERY must be followed by PLAN.
        if (accept("EXPLAIN")) {
            st->explain = QStringLiteral("EXPLAIN");
            if (accept("QUERY")) {
                expect("PLAN");
                st->explain += QStringLiteral(" QUERY PLAN");
            }
        }
        const Token& t = peek();
        // A leading "(" means a parenthesised SELECT, which can start a compound such as "(SELECT
        // ...) UNION ...".
        if (t.is("SELECT") || t.sym("(")) {
            st->kind = Statement::SelectStmt;
            st->select = selectStatement();
        } else if (t.is("INSERT") || t.is("REPLACE")) {
            insert(*st);
        } else if (t.is("UPDATE")) {
            update(*st);
        } else if (t.is("DELETE")) {
            remove(*st);
        } else if (t.is("CREATE")) {
            create(*st);
        } else if (t.is("ALTER")) {
            alter(*st);
        } else if (t.is("DROP")) {
            drop(*st);
        } else {
            // Any other statement is returned at once without reading the rest of its tokens, so
            // text outside the dialect is never rejected here.
            st->kind = Statement::Other;
            return st;
        }
        // After the statement, only one ";" may follow before End; anything more fails. That is
        // how a text with several statements is refused before anything runs.
        if (peek().sym(";"))
            ++m_pos;
        if (peek().kind != Token::End)
            fail();
        return st;
    }

private:
    const QString& m_text;
    std::vector<Token> m_tok;
    size_t m_pos = 0;
    // Counts the nested Nesting guards that are alive at the moment.
    int m_depth = 0;  // of the parser's own recursion

    // tooDeep is set in the error so that callers can tell a nesting overflow apart from a syntax
    // error.
    [[noreturn]] static void tooDeep()
    {
        throw ParseError{QStringLiteral("Az utasítás túl mélyen egymásba ágyazott (legfeljebb %1 szint).").arg(kMaxNesting),
                         true};
    }

    // One level of recursion for the time of a call: the text "((((((1))))))" nests before
    // any node is made, so the heights of the nodes alone would be checked too late.
    class Nesting {
    public:
        // Guards are placed at the points where recursion can go round without making a node
        // first: selectStatement, expr, negation and signedOperand.
        explicit Nesting(Parser& p) : m_p(p)
        {
            // When this throws, the destructor does not run and that level stays counted. The
            // parse is abandoned by then, so the count is not used again.
            if (++m_p.m_depth > kMaxNesting)
                tooDeep();
        }
        ~Nesting() { --m_p.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& m_p;
    };

    // A window's height is its tallest partition, order or frame-offset expression plus one. An
    // empty OVER () gives 1.
    static int Height(const Window& w)
    {
        int h = 0;
        for (const ExprP& e : w.partitionBy)
            h = std::max(h, e->height);
        for (const OrderItem& o : w.orderBy)
            h = std::max(h, o.expr->height);
        for (const FrameBound* b : {&w.start, &w.end})
            if (b->offset)
                h = std::max(h, b->offset->height);
        return h + 1;
    }

    // A chain "a + b + c ..." grows the tree without recursing; each node is measured as it
    // is made, so that no tree taller than the limit is ever built.
    static void measure(Select& s)
    {
        // A select's height is its tallest part plus one. This covers select items, FROM and join
        // subqueries, ON, WHERE, GROUP BY, HAVING, windows, compound parts, ORDER BY, LIMIT and
        // OFFSET. Example: WHERE a = (b + c) has height 3, so the select is 4.
        int h = 0;
        const auto child = [&h](int height) { h = std::max(h, height); };
        const auto expr = [&child](const ExprP& e) {
            if (e)
                child(e->height);
        };
        for (const SelectItem& it : s.items)
            expr(it.expr);
        if (s.from.sub)
            child(s.from.sub->height);
        for (const JoinClause& j : s.joins) {
            if (j.table.sub)
                child(j.table.sub->height);
            expr(j.on);
        }
        expr(s.where);
        for (const ExprP& g : s.groupBy)
            expr(g);
        expr(s.having);
        for (const auto& w : s.windows)
            child(Height(*w.second));
        for (const auto& part : s.compound)
            child(part.second->height);
        for (const OrderItem& o : s.orderBy)
            expr(o.expr);
        expr(s.limit);
        expr(s.offset);
        s.height = h + 1;
        if (s.height > kMaxNesting)
            tooDeep();
    }

    // Lookahead past the end returns the End token, so peek(2) is safe near the end of the text.
    const Token& peek(size_t ahead = 0) const
    {
        const size_t i = m_pos + ahead;
        return i < m_tok.size() ? m_tok[i] : m_tok.back();
    }
    // At the End token, take() returns it again without advancing, so m_pos never passes the last
    // index.
    const Token& take() { return m_tok[m_pos < m_tok.size() - 1 ? m_pos++ : m_pos]; }

    // The message quotes the offending token's own source text, taken by span from m_text; at End,
    // a fixed message is used instead.
    [[noreturn]] void fail() const
    {
        const Token& t = peek();
        throw ParseError{t.kind == Token::End ? QStringLiteral("váratlanul véget ér")
                                              : QStringLiteral("hiba itt: \"%1\"").arg(m_text.mid(t.begin, t.end - t.begin))};
    }

    bool accept(const char* keyword)
    {
        if (peek().is(keyword)) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool acceptSym(const char* s)
    {
        if (peek().sym(s)) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void expect(const char* keyword)
    {
        if (!accept(keyword))
            fail();
    }
    void expectSym(const char* s)
    {
        if (!acceptSym(s))
            fail();
    }

    // Any Word is accepted, keywords included, so a column or table can be named SELECT or ORDER.
    // fail() never returns, so no return is needed after it.
    QString name()
    {
        const Token& t = peek();
        if (t.kind == Token::Word || t.kind == Token::QuotedName) {
            ++m_pos;
            return t.text;
        }
        fail();
    }

    // A table name; "ugyfel.DB" and "ugyfel.db" name the table ugyfel.
    QString tableName()
    {
        // Example: "ugyfel.DB" reads as name, ".", "DB"; the second part is db, so the result
        // stays ugyfel. "main.ugyfel" gives ugyfel.
        QString n = name();
        if (peek().sym(".") && (peek(1).kind == Token::Word || peek(1).kind == Token::QuotedName)) {
            m_pos += 2;
            const QString second = m_tok[m_pos - 1].text;
            if (second.compare(QLatin1String("db"), Qt::CaseInsensitive) != 0)
                n = second;  // schema.table: the schema is the one database
        }
        // A single token such as "[ugyfel.db]" still carries the suffix, and it is chopped here.
        if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            n.chop(3);
        return n;
    }

    // An alias can be a quoted name or any word outside Reserved(). This lets "SELECT a b FROM t"
    // name the column b, while "SELECT a FROM t" stops before FROM.
    bool aliasAhead() const
    {
        const Token& t = peek();
        if (t.kind == Token::QuotedName)
            return true;
        return t.kind == Token::Word && !Reserved().contains(t.text.toUpper());
    }

    QString optionalAlias()
    {
        if (accept("AS")) {
            // After AS, a string literal is also taken as an alias, so AS 'Total' and AS Total are
            // both accepted.
            if (peek().kind == Token::String)
                return take().text;
            return name();
        }
        if (aliasAhead())
            return name();
        return QString();
    }

    // ---- SELECT ------------------------------------------------------------------------

    std::unique_ptr<Select> selectStatement()
    {
        // ORDER BY and LIMIT are read after all compound parts, so they belong to the whole
        // UNION/EXCEPT/INTERSECT and not to its last SELECT.
        const Nesting level(*this);
        auto s = selectCore();
        while (peek().is("UNION") || peek().is("EXCEPT") || peek().is("INTERSECT")) {
            QString op = take().text.toUpper();
            if (accept("ALL"))
                op += QStringLiteral(" ALL");
            // Each compound part is read with selectCore and carries its operator, such as "UNION
            // ALL".
            s->compound.emplace_back(op, selectCore());
        }
        if (accept("ORDER")) {
            expect("BY");
            s->orderBy = orderTerms();
        }
        if (accept("LIMIT")) {
            s->limit = expr();
            if (accept("OFFSET"))
                s->offset = expr();
            else if (acceptSym(",")) {  // LIMIT offset, count
                s->offset = std::move(s->limit);
                s->limit = expr();
            }
        }
        // This measures again so that the compound parts and ORDER/LIMIT count in the height.
        // selectCore had measured only the first part.
        measure(*s);
        return s;
    }

    std::vector<OrderItem> orderTerms()
    {
        std::vector<OrderItem> terms;
        do {
            OrderItem item;
            item.expr = expr();
            // A COLLATE written after the term was parsed as a postfix on the expression. It is
            // moved to the order item so that it prints beside ASC/DESC and not inside the
            // expression.
            item.collate = item.expr->collate;
            item.expr->collate.clear();
            if (accept("ASC"))
                item.direction = QStringLiteral("ASC");
            else if (accept("DESC"))
                item.direction = QStringLiteral("DESC");
            if (accept("NULLS")) {
                if (accept("FIRST"))
                    item.nulls = QStringLiteral("NULLS FIRST");
                else {
                    expect("LAST");
                    item.nulls = QStringLiteral("NULLS LAST");
                }
            }
            terms.push_back(std::move(item));
        } while (acceptSym(","));
        return terms;
    }

    // The inside of OVER (...) or of WINDOW name AS (...).
    void windowBody(Window& w)
    {
        // A leading name is the window this one builds on. PARTITION, ORDER, ROWS, RANGE and
        // GROUPS are checked by hand because aliasAhead() would otherwise take them for a name.
        if (aliasAhead() && !peek().is("PARTITION") && !peek().is("ORDER") && !peek().is("ROWS") && !peek().is("RANGE") &&
            !peek().is("GROUPS"))
            w.name = name();
        if (accept("PARTITION")) {
            expect("BY");
            do
                w.partitionBy.push_back(expr());
            while (acceptSym(","));
        }
        if (accept("ORDER")) {
            expect("BY");
            w.orderBy = orderTerms();
        }
        if (peek().is("ROWS") || peek().is("RANGE") || peek().is("GROUPS")) {
            w.frameUnit = take().text.toUpper();
            // Without BETWEEN, only start is set; end keeps an empty kind.
            if (accept("BETWEEN")) {
                w.start = frameBound();
                expect("AND");
                w.end = frameBound();
            } else {
                w.start = frameBound();
            }
            if (accept("EXCLUDE")) {
                if (accept("NO")) {
                    expect("OTHERS");
                    w.exclude = QStringLiteral("NO OTHERS");
                } else if (accept("CURRENT")) {
                    expect("ROW");
                    w.exclude = QStringLiteral("CURRENT ROW");
                } else if (accept("GROUP")) {
                    w.exclude = QStringLiteral("GROUP");
                } else {
                    expect("TIES");
                    w.exclude = QStringLiteral("TIES");
                }
            }
        }
    }

    FrameBound frameBound()
    {
        FrameBound b;
        if (accept("UNBOUNDED")) {
            if (accept("PRECEDING")) {
                b.kind = QStringLiteral("UNBOUNDED PRECEDING");
            } else {
                expect("FOLLOWING");
                b.kind = QStringLiteral("UNBOUNDED FOLLOWING");
            }
            return b;
        }
        if (accept("CURRENT")) {
            expect("ROW");
            b.kind = QStringLiteral("CURRENT ROW");
            return b;
        }
        // The offset is read with operators(0) and not expr(), so that the AND of "BETWEEN 2
        // PRECEDING AND ..." is not taken as a logical AND.
        b.offset = operators(0);
        if (accept("PRECEDING")) {
            b.kind = QStringLiteral("PRECEDING");
        } else {
            expect("FOLLOWING");
            b.kind = QStringLiteral("FOLLOWING");
        }
        return b;
    }

    std::unique_ptr<Select> selectCore()
    {
        // "(SELECT ...)" as a compound part returns the inner select itself; the parentheses leave
        // no node.
        if (acceptSym("(")) {
            auto inner = selectStatement();
            expectSym(")");
            return inner;
        }
        expect("SELECT");
        auto s = std::make_unique<Select>();
        // ALL is accepted and dropped, since it is the default.
        if (accept("DISTINCT"))
            s->distinct = true;
        else
            accept("ALL");
        do {
            SelectItem item;
            item.begin = peek().begin;
            if (acceptSym("*")) {
                item.star = true;
            } else if ((peek().kind == Token::Word || peek().kind == Token::QuotedName) && peek(1).sym(".") &&
                       peek(2).sym("*")) {
                item.star = true;
                item.starTable = take().text;
                m_pos += 2;
            } else {
                item.expr = expr();
                // end is the last token of the expression, taken before the alias is read, so the
                // span covers the expression only.
                item.end = m_tok[m_pos - 1].end;
                item.alias = optionalAlias();
            }
            // For "*" and "t.*", end is the end of the last consumed token, which is the star.
            if (item.end < 0)
                item.end = m_tok[m_pos - 1].end;
            s->items.push_back(std::move(item));
        } while (acceptSym(","));

        if (accept("FROM")) {
            s->hasFrom = true;
            s->from = tableRef();
            for (;;) {
                QString op;
                // A comma between tables is stored as a join with the op ",".
                if (acceptSym(",")) {
                    op = QStringLiteral(",");
                } else {
                    QStringList words;
                    while (peek().is("NATURAL") || peek().is("INNER") || peek().is("LEFT") || peek().is("RIGHT") ||
                           peek().is("FULL") || peek().is("OUTER") || peek().is("CROSS"))
                        words << take().text.toUpper();
                    // Join words without a following JOIN are a syntax error. No join words and no
                    // JOIN means the FROM list is over.
                    if (!peek().is("JOIN")) {
                        if (!words.isEmpty())
                            fail();
                        break;
                    }
                    take();
                    words << QStringLiteral("JOIN");
                    op = words.join(QLatin1Char(' '));
                }
                JoinClause j;
                j.op = op;
                j.table = tableRef();
                // A join may have ON, USING or neither, as in a comma or CROSS JOIN.
                if (accept("ON")) {
                    j.on = expr();
                } else if (accept("USING")) {
                    expectSym("(");
                    do
                        j.usingColumns << name();
                    while (acceptSym(","));
                    expectSym(")");
                }
                s->joins.push_back(std::move(j));
            }
        }
        if (accept("WHERE"))
            s->where = expr();
        if (accept("GROUP")) {
            expect("BY");
            do
                s->groupBy.push_back(expr());
            while (acceptSym(","));
        }
        if (accept("HAVING"))
            s->having = expr();
        if (accept("WINDOW")) {
            do {
                QString n = name();
                expect("AS");
                expectSym("(");
                auto w = std::make_unique<Window>();
                windowBody(*w);
                expectSym(")");
                s->windows.emplace_back(n, std::move(w));
            } while (acceptSym(","));
        }
        // This measures before returning so that a select already too tall stops here, before it
        // is nested into a larger one.
        measure(*s);
        return s;
    }

    TableRef tableRef()
    {
        TableRef r;
        // A "(" in FROM always starts a subquery; a parenthesised join list is not accepted.
        if (acceptSym("(")) {
            r.sub = selectStatement();
            expectSym(")");
        } else {
            r.name = tableName();
        }
        r.alias = optionalAlias();
        return r;
    }

    // ---- Expressions ---------------------------------------------------------------------

    ExprP make(Expr::Kind kind, int begin)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->begin = begin;
        return e;
    }
    // end is the end of the last consumed token, so the node's span runs from its first to its
    // last token. Height is the tallest of the select, the args, the filter and the window, plus
    // one. Example: a Binary over args of heights 1 and 2 gets 3.
    [[gnu::noinline]] ExprP finish(ExprP e)
    {
        e->end = m_tok[m_pos > 0 ? m_pos - 1 : 0].end;
        int h = e->select ? e->select->height : 0;
        for (const ExprP& a : e->args)
            h = std::max(h, a->height);
        if (e->filter)
            h = std::max(h, e->filter->height);
        if (e->over)
            h = std::max(h, Height(*e->over));
        e->height = h + 1;
        if (e->height > kMaxNesting)
            tooDeep();
        return e;
    }

    // The expression parser recurses once per level of nesting, and the stack it takes per
    // level decides how deep a statement can go: the forms that are not on that path are
    // parsed in functions of their own, whose frames are paid only when they are used.

    ExprP expr()
    {
        // Each call to expr() is one nesting level. Parentheses, subqueries, CASE branches and
        // function arguments all come back through here.
        const Nesting level(*this);
        return orExpr();
    }

    [[gnu::noinline]] ExprP binary(const QString& op, ExprP l, ExprP r)
    {
        auto e = make(Expr::Binary, l->begin);
        e->text = op;
        e->args.push_back(std::move(l));
        e->args.push_back(std::move(r));
        return finish(std::move(e));
    }

    // "a OR b OR c ...": one node with all the operands, so that a long list of conditions
    // stays flat.
    ExprP chain(const char* op, ExprP (Parser::*operand)())
    {
        // With no operator after the first operand, that operand is returned unchanged, and no
        // Binary node is made.
        ExprP first = (this->*operand)();
        if (!peek().is(op))
            return first;
        return chainRest(op, operand, std::move(first));
    }

    [[gnu::noinline]] ExprP chainRest(const char* op, ExprP (Parser::*operand)(), ExprP first)
    {
        auto e = make(Expr::Binary, first->begin);
        e->text = QString::fromLatin1(op);
        e->args.push_back(std::move(first));
        // Example: "a OR b OR c" becomes one Binary "OR" with three args and height 2. "a AND b OR
        // c" becomes OR over an AND node and c.
        while (accept(op))
            e->args.push_back((this->*operand)());
        return finish(std::move(e));
    }

    ExprP orExpr() { return chain("OR", &Parser::andExpr); }

    ExprP andExpr() { return chain("AND", &Parser::notExpr); }

    ExprP notExpr()
    {
        // NOT EXISTS is left to primary(), so that it becomes an Exists node with negated set
        // rather than NOT over EXISTS.
        if (peek().is("NOT") && !peek(1).is("EXISTS"))
            return negation();
        return comparison();
    }

    [[gnu::noinline]] ExprP negation()
    {
        // NOT NOT NOT ... recurses through notExpr without passing through expr(), so it needs its
        // own guard.
        const Nesting level(*this);
        const int begin = take().begin;
        auto e = make(Expr::Unary, begin);
        e->text = QStringLiteral("NOT");
        e->args.push_back(notExpr());
        return finish(std::move(e));
    }

    ExprP comparison()
    {
        // All comparison forms sit at one level and are applied left to right in this loop. So "a
        // = b = c" is (a = b) = c, and a chain of them adds no recursion.
        ExprP l = operators(0);
        for (;;) {
            const Token& t = peek();
            if (t.sym("=") || t.sym("==") || t.sym("<>") || t.sym("!=")) {
                l = equality(std::move(l));
                continue;
            }
            if (t.is("IS") || t.is("ISNULL") || t.is("NOTNULL")) {
                l = isTest(std::move(l));
                continue;
            }
            // A NOT is treated here only when IN, LIKE, GLOB or BETWEEN follows. The form's own
            // method then consumes that NOT and sets negated.
            const bool neg =
                t.is("NOT") && (peek(1).is("IN") || peek(1).is("LIKE") || peek(1).is("GLOB") || peek(1).is("BETWEEN"));
            const Token& k = peek(neg ? 1 : 0);
            if (k.is("IN")) {
                l = inList(std::move(l));
                continue;
            }
            if (k.is("LIKE") || k.is("GLOB")) {
                l = like(std::move(l));
                continue;
            }
            if (k.is("BETWEEN")) {
                l = between(std::move(l));
                continue;
            }
            return l;
        }
    }

    [[gnu::noinline]] ExprP equality(ExprP l)
    {
        // "==" is stored as "=". "<>" and "!=" are kept as written.
        const QString op = take().text == QLatin1String("==") ? QStringLiteral("=") : m_tok[m_pos - 1].text;
        return binary(op, std::move(l), operators(0));
    }

    [[gnu::noinline]] ExprP isTest(ExprP l)
    {
        // ISNULL and NOTNULL are postfix forms of IS NULL and IS NOT NULL.
        if (peek().is("ISNULL") || peek().is("NOTNULL")) {
            const bool neg = take().is("NOTNULL");
            auto e = make(Expr::IsNull, l->begin);
            e->negated = neg;
            e->args.push_back(std::move(l));
            return finish(std::move(e));
        }
        take();
        const bool neg = accept("NOT");
        if (accept("NULL")) {
            auto e = make(Expr::IsNull, l->begin);
            e->negated = neg;
            e->args.push_back(std::move(l));
            return finish(std::move(e));
        }
        // An IS that is not followed by NULL compares two values and becomes a Binary "IS" or "IS
        // NOT", as in "a IS b".
        return binary(neg ? QStringLiteral("IS NOT") : QStringLiteral("IS"), std::move(l), operators(0));
    }

    [[gnu::noinline]] ExprP inList(ExprP l)
    {
        auto e = make(Expr::In, l->begin);
        // The NOT, if present, was only peeked at by comparison() and is consumed here; take()
        // then consumes IN.
        e->negated = accept("NOT");
        take();
        e->args.push_back(std::move(l));
        expectSym("(");
        // "IN (SELECT" puts the query in select. "IN ()" is accepted and leaves the operand as the
        // only arg.
        if (peek().is("SELECT")) {
            e->select = selectStatement();
        } else if (!peek().sym(")")) {
            do
                e->args.push_back(expr());
            while (acceptSym(","));
        }
        expectSym(")");
        return finish(std::move(e));
    }

    [[gnu::noinline]] ExprP like(ExprP l)
    {
        auto e = make(Expr::Like, l->begin);
        e->negated = accept("NOT");
        // text holds LIKE or GLOB in upper case. A third arg, when present, is the ESCAPE value.
        e->text = take().text.toUpper();
        e->args.push_back(std::move(l));
        e->args.push_back(operators(0));
        if (accept("ESCAPE"))
            e->args.push_back(operators(0));
        return finish(std::move(e));
    }

    [[gnu::noinline]] ExprP between(ExprP l)
    {
        auto e = make(Expr::Between, l->begin);
        e->negated = accept("NOT");
        take();
        e->args.push_back(std::move(l));
        // Both bounds are read with operators(0), so the AND that follows the low bound belongs to
        // BETWEEN and not to a logical AND.
        e->args.push_back(operators(0));
        expect("AND");
        e->args.push_back(operators(0));
        return finish(std::move(e));
    }

    // The operators that bind tighter than comparisons, loosest first.
    static int OperatorLevel(const Token& t)
    {
        // Each row lists the operators of one level, loosest first. Shorter rows are padded with
        // null pointers, and the "op &&" test below skips them. The ordering comparisons bind
        // tighter than "=", which comparison() handles.
        static const char* const kLevels[][4] = {{"<", "<=", ">", ">="},
                                                 {"&", "|", "<<", ">>"},
                                                 {"+", "-"},
                                                 {"*", "/", "%"},
                                                 {"||"}};
        if (t.kind != Token::Symbol)
            return -1;
        for (int level = 0; level < 5; ++level)
            for (const char* op : kLevels[level])
                if (op && t.text == QLatin1String(op))
                    return level;
        return -1;
    }

    // By precedence climbing, each level left-associative (a - b - c is (a - b) - c): the
    // right operand is read with the operators of higher levels only.
    ExprP operators(int minLevel)
    {
        // Example "1 - 2 * 3 - 4". After 1, "-" (level 2) reads its right side with operators(3),
        // which takes 2 * 3 and stops at the next "-". The loop then applies that "-" to ((1 -
        // 2*3) - 4).
        ExprP l = unary();
        for (int level = OperatorLevel(peek()); level >= minLevel; level = OperatorLevel(peek()))
            l = operation(std::move(l), level);
        return l;
    }

    [[gnu::noinline]] ExprP operation(ExprP l, int level)
    {
        const QString op = take().text;
        // Reading the right operand only from level + 1 up is what makes each level
        // left-associative.
        return binary(op, std::move(l), operators(level + 1));
    }

    ExprP unary()
    {
        // Prefix signs are checked before primary(), so "-x" and "~x" are handled by
        // signedOperand.
        if (peek().sym("-") || peek().sym("+") || peek().sym("~"))
            return signedOperand();
        return postfix(primary());
    }

    [[gnu::noinline]] ExprP signedOperand()
    {
        const Token& t = take();
        // A signed number stays one literal.
        if (peek().kind == Token::Number && t.text != QLatin1String("~")) {
            auto e = make(Expr::Literal, t.begin);
            e->lit = Expr::LitNumber;
            e->text = (t.text == QLatin1String("-") ? QStringLiteral("-") : QString()) + take().text;
            return postfix(finish(std::move(e)));
        }
        // Chains of signs recurse through unary() and not through expr(), so this path needs its
        // own guard.
        const Nesting level(*this);
        auto e = make(Expr::Unary, t.begin);
        e->text = t.text;
        e->args.push_back(unary());
        return finish(std::move(e));
    }

    ExprP postfix(ExprP e)
    {
        // Several COLLATE clauses may follow a term; each overwrites the last, so the final one is
        // kept.
        while (peek().is("COLLATE"))
            collation(*e);
        return e;
    }

    [[gnu::noinline]] void collation(Expr& e)
    {
        take();
        e.collate = name();
    }

    [[gnu::noinline]] QString typeName()
    {
        // The type is upper-cased, and multi-word types are joined with single spaces. For
        // example, "double precision" gives "DOUBLE PRECISION".
        QString t = name().toUpper();
        // The loop stops at words that begin a constraint, and at AS, so that a column's
        // constraints do not run into its type.
        while (peek().kind == Token::Word && !peek().is("PRIMARY") && !peek().is("NOT") && !peek().is("NULL") &&
               !peek().is("DEFAULT") && !peek().is("UNIQUE") && !peek().is("CHECK") && !peek().is("REFERENCES") &&
               !peek().is("COLLATE") && !peek().is("CONSTRAINT") && !peek().is("GENERATED") && !peek().is("AS"))
            t += QLatin1Char(' ') + take().text.toUpper();
        // Size arguments may be signed numbers only. Example: "decimal (10, 2)" gives
        // "DECIMAL(10,2)".
        if (acceptSym("(")) {
            QStringList parts;
            do {
                QString p;
                if (peek().sym("-") || peek().sym("+"))
                    p = take().text;
                if (peek().kind != Token::Number)
                    fail();
                parts << p + take().text;
            } while (acceptSym(","));
            expectSym(")");
            t += QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return t;
    }

    ExprP primary()
    {
        const Token& t = peek();
        if (t.sym("("))
            return parenthesised();
        // NULL, TRUE, FALSE and the CURRENT_* keywords go to term() as literals, even when a "("
        // follows them.
        if (t.kind == Token::Word && !t.is("NULL") && !t.is("TRUE") && !t.is("FALSE") && !t.is("CURRENT_DATE") &&
            !t.is("CURRENT_TIME") && !t.is("CURRENT_TIMESTAMP")) {
            // CAST, CASE and EXISTS are tested before the general function call because each has
            // its own syntax inside the parentheses.
            if (t.is("CAST") && peek(1).sym("("))
                return cast();
            if (t.is("CASE"))
                return caseExpr();
            // A NOT that reaches this point is always followed by EXISTS, because notExpr() sends
            // NOT EXISTS down here.
            if ((t.is("EXISTS") && peek(1).sym("(")) || (t.is("NOT") && peek(1).is("EXISTS")))
                return exists();
            // Any other word directly followed by "(" is a function call.
            if (peek(1).sym("("))
                return function();
        }
        return term();
    }

    [[gnu::noinline]] ExprP parenthesised()
    {
        const int begin = take().begin;
        // "(SELECT ...)" becomes a Subquery node. "((SELECT ...))" becomes a Paren around a
        // Subquery.
        if (peek().is("SELECT")) {
            auto e = make(Expr::Subquery, begin);
            e->select = selectStatement();
            expectSym(")");
            return finish(std::move(e));
        }
        // A Paren node is kept so that the tree still records where the text had parentheses.
        auto e = make(Expr::Paren, begin);
        e->args.push_back(expr());
        expectSym(")");
        return finish(std::move(e));
    }

    // Literals, parameters and column references.
    [[gnu::noinline]] ExprP term()
    {
        const Token& t = peek();
        const int begin = t.begin;
        switch (t.kind) {
        case Token::String: {
            auto e = make(Expr::Literal, begin);
            e->lit = Expr::LitString;
            e->text = take().text;
            return finish(std::move(e));
        }
        case Token::Number: {
            auto e = make(Expr::Literal, begin);
            e->lit = Expr::LitNumber;
            e->text = take().text;
            return finish(std::move(e));
        }
        case Token::Param: {
            auto e = make(Expr::Param, begin);
            e->text = take().text;
            return finish(std::move(e));
        }
        // fail() never returns, so this case does not fall through into QuotedName.
        case Token::Symbol:
        case Token::End:
            fail();
        case Token::QuotedName:
            return columnRef();
        case Token::Word:
            break;
        }
        // The literal text is stored upper-case, so "null" and "NULL" print alike.
        if (t.is("NULL") || t.is("TRUE") || t.is("FALSE")) {
            auto e = make(Expr::Literal, begin);
            e->lit = t.is("NULL") ? Expr::LitNull : t.is("TRUE") ? Expr::LitTrue : Expr::LitFalse;
            e->text = take().text.toUpper();
            return finish(std::move(e));
        }
        // CURRENT_DATE, CURRENT_TIME and CURRENT_TIMESTAMP are stored as LitKeyword literals.
        if (t.is("CURRENT_DATE") || t.is("CURRENT_TIME") || t.is("CURRENT_TIMESTAMP")) {
            auto e = make(Expr::Literal, begin);
            e->lit = Expr::LitKeyword;
            e->text = take().text.toUpper();
            return finish(std::move(e));
        }
        return columnRef();
    }

    [[gnu::noinline]] ExprP cast()
    {
        auto e = make(Expr::Cast, peek().begin);
        // This skips CAST and "(", both already checked by primary().
        m_pos += 2;
        e->args.push_back(expr());
        expect("AS");
        e->text = typeName();
        expectSym(")");
        return finish(std::move(e));
    }

    [[gnu::noinline]] ExprP caseExpr()
    {
        auto e = make(Expr::Case, take().begin);
        // The args are laid out as [base] (when, then)* [else]; hasBase and hasElse tell the ends
        // apart. Example: "CASE x WHEN 1 THEN 'a' ELSE 'b' END" gives args x, 1, 'a', 'b' with
        // both flags set.
        if (!peek().is("WHEN")) {
            e->hasBase = true;
            e->args.push_back(expr());
        }
        while (accept("WHEN")) {
            e->args.push_back(expr());
            expect("THEN");
            e->args.push_back(expr());
        }
        if (accept("ELSE")) {
            e->hasElse = true;
            e->args.push_back(expr());
        }
        expect("END");
        return finish(std::move(e));
    }

    [[gnu::noinline]] ExprP exists()
    {
        // The span starts at NOT when one is written, and that NOT sets negated.
        auto e = make(Expr::Exists, peek().begin);
        e->negated = accept("NOT");
        take();
        expectSym("(");
        e->select = selectStatement();
        expectSym(")");
        return finish(std::move(e));
    }

    [[gnu::noinline]] ExprP columnRef()
    {
        const int begin = peek().begin;
        auto e = make(Expr::Column, begin);
        QString first = name();
        // "t.c" gives qualifier t and text c. A "." that is not followed by a name is left
        // unconsumed for the caller.
        if (peek().sym(".") && (peek(1).kind == Token::Word || peek(1).kind == Token::QuotedName)) {
            take();
            e->qualifier = first;
            e->text = name();
        } else {
            e->text = first;
        }
        return finish(std::move(e));
    }

    [[gnu::noinline]] ExprP function()
    {
        const int begin = peek().begin;
        auto e = make(Expr::Func, begin);
        e->text = take().text;
        expectSym("(");
        // In EXTRACT(field FROM x), the field goes into qualifier and x is the only arg.
        if (e->text.compare(QLatin1String("EXTRACT"), Qt::CaseInsensitive) == 0) {
            e->qualifier = name().toUpper();
            expect("FROM");
            e->args.push_back(expr());
        } else if (e->text.compare(QLatin1String("SUBSTRING"), Qt::CaseInsensitive) == 0 ||
                   e->text.compare(QLatin1String("SUBSTR"), Qt::CaseInsensitive) == 0) {
            // SUBSTRING(x FROM a FOR b) gives the same args as SUBSTRING(x, a, b).
            e->args.push_back(expr());
            if (accept("FROM")) {
                e->args.push_back(expr());
                if (accept("FOR"))
                    e->args.push_back(expr());
            } else {
                while (acceptSym(","))
                    e->args.push_back(expr());
            }
        } else if (e->text.compare(QLatin1String("TRIM"), Qt::CaseInsensitive) == 0) {
            trimArguments(*e);
        } else if (acceptSym("*")) {
            e->star = true;
        } else if (!peek().sym(")")) {
            // DISTINCT is recorded in the flag. ALL is accepted and dropped.
            if (accept("DISTINCT"))
                e->distinct = true;
            else
                accept("ALL");
            do
                e->args.push_back(expr());
            while (acceptSym(","));
        }
        expectSym(")");
        // FILTER is treated as a clause only when "(" follows it; otherwise the word is left for
        // the caller.
        if ((peek().is("FILTER") && peek(1).sym("(")) || peek().is("OVER"))
            windowParts(*e);
        return finish(std::move(e));
    }

    // f(...) FILTER (WHERE ...) OVER (...), or OVER name.
    void windowParts(Expr& e)
    {
        // This skips FILTER and "(", which were already checked, before WHERE is required.
        if (peek().is("FILTER") && peek(1).sym("(")) {
            m_pos += 2;
            expect("WHERE");
            e.filter = expr();
            expectSym(")");
        }
        if (!accept("OVER"))
            return;
        e.over = std::make_unique<Window>();
        if (acceptSym("(")) {
            windowBody(*e.over);
            expectSym(")");
        } else if (aliasAhead()) {
            e.over->name = name();
            e.over->bare = true;
        } else {
            fail();
        }
    }

    // TRIM([BOTH|LEADING|TRAILING] [chars] FROM text), or TRIM(text[, chars]).
    [[gnu::noinline]] void trimArguments(Expr& e)
    {
        // The result always has the text first, then any characters to trim. "TRIM(LEADING '0'
        // FROM x)" gives qualifier LEADING and args x, '0'. "TRIM(FROM x)" gives x only.
        if (peek().is("BOTH") || peek().is("LEADING") || peek().is("TRAILING"))
            e.qualifier = take().text.toUpper();
        if (accept("FROM")) {
            e.args.push_back(expr());
            return;
        }
        // "chars FROM text" is reordered so the text comes first, to match the comma form
        // TRIM(text, chars).
        ExprP first = expr();
        if (accept("FROM")) {
            e.args.push_back(expr());
            e.args.push_back(std::move(first));
        } else {
            e.args.push_back(std::move(first));
            while (acceptSym(","))
                e.args.push_back(expr());
        }
    }

    // ---- Commands ------------------------------------------------------------------------

    // INSERT OR REPLACE, UPDATE OR IGNORE, ...
    void conflictClause(Statement& st)
    {
        if (!accept("OR"))
            return;
        // OR must be followed by one of these five words, or the statement fails.
        for (const char* c : {"REPLACE", "IGNORE", "ABORT", "FAIL", "ROLLBACK"}) {
            if (accept(c)) {
                st.conflict = QString::fromLatin1(c);
                return;
            }
        }
        fail();
    }

    void insert(Statement& st)
    {
        st.kind = Statement::Insert;
        // take() consumes INSERT or REPLACE. REPLACE INTO skips the OR clause and is stored as
        // INSERT OR REPLACE.
        if (take().is("REPLACE"))
            st.conflict = QStringLiteral("REPLACE");
        else
            conflictClause(st);
        expect("INTO");
        st.table = tableName();
        if (acceptSym("(")) {
            do
                st.columns << name();
            while (acceptSym(","));
            expectSym(")");
        }
        if (accept("DEFAULT")) {
            expect("VALUES");
            st.defaultValues = true;
        } else if (accept("VALUES")) {
            do {
                expectSym("(");
                std::vector<ExprP> row;
                do
                    row.push_back(expr());
                while (acceptSym(","));
                expectSym(")");
                st.values.push_back(std::move(row));
            } while (acceptSym(","));
        } else {
            // With neither DEFAULT VALUES nor VALUES, a SELECT must follow, possibly in
            // parentheses; otherwise selectStatement fails.
            st.select = selectStatement();
        }
    }

    void update(Statement& st)
    {
        st.kind = Statement::Update;
        take();
        conflictClause(st);
        st.table = tableName();
        // An alias is read only when SET does not follow at once, so "UPDATE t SET" has none.
        if (!peek().is("SET"))
            st.alias = optionalAlias();
        expect("SET");
        do {
            QString col = name();
            // "SET t.col = ..." keeps only the column name; the qualifier is dropped.
            if (acceptSym("."))
                col = name();  // t.col
            expectSym("=");
            st.sets.emplace_back(col, expr());
        } while (acceptSym(","));
        if (accept("WHERE"))
            st.where = expr();
    }

    void remove(Statement& st)
    {
        st.kind = Statement::Delete;
        take();
        expect("FROM");
        st.table = tableName();
        st.alias = optionalAlias();
        if (accept("WHERE"))
            st.where = expr();
    }

    // The rest of a column or table definition up to "," or ")" at this level, or to the end
    // of ALTER TABLE ... ADD.
    QString rawUntilListEnd(bool* primaryKey)
    {
        // The result is the raw source text of each token, joined by single spaces. Example: "NOT
        // NULL DEFAULT (1+2)" gives "NOT NULL DEFAULT ( 1 + 2 )". Literals keep their quotes,
        // since the text comes from m_text by span.
        QStringList parts;
        int depth = 0;
        for (;;) {
            const Token& t = peek();
            if (t.kind == Token::End || t.sym(";")) {
                if (depth > 0)
                    fail();
                break;
            }
            if (depth == 0 && (t.sym(",") || t.sym(")")))
                break;
            // Depth counts only this definition's own parentheses. A "," or ")" inside them does
            // not end the definition; the ")" that closes the column list does.
            if (t.sym("("))
                ++depth;
            else if (t.sym(")"))
                --depth;
            // primaryKey is null for table constraints, so only a column's own PRIMARY KEY sets
            // the flag.
            if (primaryKey && t.is("PRIMARY") && peek(1).is("KEY"))
                *primaryKey = true;
            parts << m_text.mid(t.begin, t.end - t.begin);
            take();
        }
        return parts.join(QLatin1Char(' '));
    }

    ColumnDef columnDef()
    {
        ColumnDef c;
        c.name = name();
        // A type is read only when the next word does not start a constraint. So in "id PRIMARY
        // KEY" and "x NOT NULL" the type stays empty.
        if (!peek().sym(",") && !peek().sym(")") && peek().kind == Token::Word &&
            !Reserved().contains(peek().text.toUpper()) && !peek().is("PRIMARY") && !peek().is("DEFAULT") &&
            !peek().is("UNIQUE") && !peek().is("CHECK") && !peek().is("REFERENCES") && !peek().is("CONSTRAINT"))
            c.type = typeName();
        c.constraints = rawUntilListEnd(&c.primaryKey);
        return c;
    }

    void create(Statement& st)
    {
        take();
        if (accept("TABLE")) {
            st.kind = Statement::CreateTable;
            if (accept("IF")) {
                expect("NOT");
                expect("EXISTS");
                st.ifNotExists = true;
            }
            st.table = tableName();
            expectSym("(");
            do {
                // A table-level PRIMARY KEY takes a list of names; ASC is accepted and dropped,
                // and any other word after a name fails.
                if (peek().is("PRIMARY") && peek(1).is("KEY")) {
                    m_pos += 2;
                    expectSym("(");
                    do {
                        st.primaryKey << name();
                        accept("ASC");
                    } while (acceptSym(","));
                    expectSym(")");
                } else if (peek().is("CONSTRAINT") || peek().is("UNIQUE") || peek().is("CHECK") || peek().is("FOREIGN")) {
                    st.tableConstraints << rawUntilListEnd(nullptr);
                } else {
                    st.columnDefs.push_back(columnDef());
                }
            } while (acceptSym(","));
            expectSym(")");
            return;
        }
        if (accept("UNIQUE"))
            st.unique = true;
        bool descending = false;
        // An ASC or DESC before INDEX is accepted. DESC there makes every column descending
        // (applied below).
        if (accept("DESC"))
            descending = true;
        else
            accept("ASC");
        if (!accept("INDEX")) {
            st.kind = Statement::Other;
            // CREATE VIEW, CREATE TRIGGER and the like become Other. The position jumps to End so
            // that the check in statement() passes.
            m_pos = m_tok.size() - 1;
            return;
        }
        st.kind = Statement::CreateIndex;
        if (accept("IF")) {
            expect("NOT");
            expect("EXISTS");
            st.ifNotExists = true;
        }
        st.index = name();
        expect("ON");
        st.table = tableName();
        expectSym("(");
        do {
            IndexColumn c;
            c.name = name();
            if (accept("COLLATE"))
                c.collate = name();
            if (accept("DESC"))
                c.descending = true;
            else
                accept("ASC");
            // A column is descending when it says DESC itself or when DESC was written before
            // INDEX.
            c.descending = c.descending || descending;
            st.indexColumns.push_back(c);
        } while (acceptSym(","));
        expectSym(")");
    }

    void alter(Statement& st)
    {
        take();
        expect("TABLE");
        st.kind = Statement::AlterTable;
        st.table = tableName();
        do {
            AlterAction a;
            // Actions are separated by commas. ADD reads a full column definition, which stops at
            // the next "," or at the end.
            if (accept("ADD")) {
                accept("COLUMN");
                a.kind = AlterAction::Add;
                a.column = columnDef();
            } else if (accept("DROP")) {
                accept("COLUMN");
                a.kind = AlterAction::Drop;
                a.name = name();
            } else if (accept("RENAME")) {
                // RENAME TO names a new table, with the ".db" suffix removed; RENAME [COLUMN] a TO
                // b renames a column.
                if (accept("TO")) {
                    a.kind = AlterAction::RenameTable;
                    a.name = tableName();
                } else {
                    accept("COLUMN");
                    a.kind = AlterAction::RenameColumn;
                    a.name = name();
                    expect("TO");
                    a.newName = name();
                }
            } else {
                fail();
            }
            st.actions.push_back(std::move(a));
        } while (acceptSym(","));
    }

    void drop(Statement& st)
    {
        take();
        if (accept("TABLE")) {
            st.kind = Statement::DropTable;
        } else if (accept("INDEX")) {
            st.kind = Statement::DropIndex;
        } else {
            st.kind = Statement::Other;
            m_pos = m_tok.size() - 1;
            return;
        }
        if (accept("IF")) {
            expect("EXISTS");
            st.ifExists = true;
        }
        if (st.kind == Statement::DropTable) {
            st.table = tableName();
            return;
        }
        // DROP INDEX name, or DROP INDEX table.name as the old engine wrote it.
        QString first = name();
        // "DROP INDEX t.ix" names the table t and the index ix. A quoted table name ending in
        // ".db" loses that suffix, as in tableName().
        if (acceptSym(".")) {
            st.table = first;
            if (st.table.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
                st.table.chop(3);
            st.index = name();
        } else {
            st.index = first;
        }
    }
};

}  // namespace

std::unique_ptr<Statement> Parse(const QString& text)
{
    // Each call builds a new Parser, so calls share no state.
    Parser p(text);
    return p.statement();
}

}  // namespace sql
