/*
 * Turns the parsed statement tree back into SQL text that SQLite runs. print() is the entry point
 * for every expression: printBare() writes the bare form by node kind, and decorate() then adds
 * the collation, the likelihood hint and any parentheses. Each caller passes the lowest precedence
 * an operand may have without parentheses, so parentheses appear only where the tree needs them.
 * Dialect forms are rewritten into SQLite syntax or into the functions registered by
 * RegisterEngineFunctions (mz_search, mz_upper_like, mz_cast_like). printSelect() and printCore()
 * assemble SELECT statements and call print() for each expression inside them.
 */
#include "foundation/engine/sql_translator_internal.h"

namespace sql::detail {

// Ranks how tightly a node binds, from 1 (OR) to 12 (atoms and calls); print() parenthesizes a
// node whose rank is below the caller's minimum.
int Translator::precedence(const Expr& e)
{
    // A collated expression ranks 10, so an operand that needs 11 (unary, ORDER BY with collation)
    // gets "(x COLLATE c)".
    if (!e.collate.isEmpty())
        return 10;
    switch (e.kind) {
    case Expr::Binary: {
        const QString& op = e.text;
        if (op == QLatin1String("OR"))
            return 1;
        if (op == QLatin1String("AND"))
            return 2;
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("!=") ||
            op == QLatin1String("IS") || op == QLatin1String("IS NOT"))
            return 4;
        if (op == QLatin1String("<") || op == QLatin1String("<=") || op == QLatin1String(">") || op == QLatin1String(">="))
            return 5;
        if (op == QLatin1String("+") || op == QLatin1String("-"))
            return 7;
        if (op == QLatin1String("*") || op == QLatin1String("/") || op == QLatin1String("%"))
            return 8;
        if (op == QLatin1String("||"))
            return 9;
        // Binary operators not listed rank 6, between the comparisons and + and -.
        return 6;
    }
    case Expr::Unary:
        // NOT ranks below comparisons, so "NOT a = b" needs no parentheses; other prefix operators
        // rank 11.
        return e.text == QLatin1String("NOT") ? 3 : 11;
    case Expr::Between:
    case Expr::In:
    case Expr::Like:
    case Expr::IsNull:
        return 4;
    default:
        // Literals, columns, parameters, calls, CASE, casts, subqueries and explicit parentheses
        // never need parentheses added.
        return 12;
    }
}

QString Translator::print(const Expr& e, int minPrecedence) const
{
    QString s = printBare(e);
    // The common case skips decorate() and returns the bare text unchanged.
    if (!e.collate.isEmpty() || e.selective || precedence(e) < minPrecedence)
        return decorate(e, std::move(s), minPrecedence);
    return s;
}

// The collation, the search hint and the parentheses around a printed expression.
[[gnu::noinline]] QString Translator::decorate(const Expr& e, QString s, int minPrecedence) const
{
    if (!e.collate.isEmpty())
        s += QStringLiteral(" COLLATE ") + e.collate;
    // The likelihood() call encloses the text, so a selective expression gets no parentheses of
    // its own.
    if (e.selective)
        return printLikely(e, s);
    // For example, "a OR b" (rank 1) as the operand of AND (minimum 2) becomes "(a OR b)".
    if (precedence(e) < minPrecedence)
        s = QLatin1Char('(') + s + QLatin1Char(')');
    return s;
}

// Marks the condition as rarely true (0.001) so SQLite's planner prefers other indexes; an OR
// group of like searches is first collapsed into a single search call.
[[gnu::noinline]] QString Translator::printLikely(const Expr& e, const QString& printed) const
{
    const QString one = searchCall(e);
    return QStringLiteral("likelihood(%1, 0.001)").arg(one.isEmpty() ? printed : one);
}

// The searches of an OR group for one and the same text, as one call; empty when the
// group is not of that form.
QString Translator::searchCall(const Expr& e) const
{
    // Flattens nested ORs and uncollated parentheses into their terms, in the order written.
    std::vector<const Expr*> terms;
    std::vector<const Expr*> stack{&e};
    while (!stack.empty()) {
        const Expr* x = stack.back();
        stack.pop_back();
        while (x->kind == Expr::Paren && x->collate.isEmpty())
            x = x->args[0].get();
        if (x->kind == Expr::Binary && x->text == QLatin1String("OR")) {
            // Pushing the arguments in reverse makes the leftmost argument pop first, so the terms
            // keep their written order.
            for (auto a = x->args.rbegin(); a != x->args.rend(); ++a)
                stack.push_back(a->get());
        } else {
            terms.push_back(x);
        }
    }
    // A single term is not a group; printLike() already handles it.
    if (terms.size() < 2)
        return QString();
    QStringList args;
    QString pattern;
    QString escape;
    for (const Expr* t : terms) {
        // Each term must be a plain, non-negated LIKE with no collation; NOT LIKE, GLOB and the
        // other operators end the attempt.
        if (t->kind != Expr::Like || t->negated || t->text != QLatin1String("LIKE") ||
            (t->args.size() != 2 && t->args.size() != 3) || !t->collate.isEmpty())
            return QString();
        const Expr& p = *t->args[1];
        // All terms must share one literal pattern; pattern stays null until the first term sets
        // it.
        if (!IsLiteral(p, Expr::LitString) || (!pattern.isNull() && p.text != pattern))
            return QString();
        // Every term with the same escape character, or none.
        const QString e = t->args.size() == 3 ? t->args[2]->text : QString();
        // The escape argument must be a one-character string literal.
        if (t->args.size() == 3 && (!IsLiteral(*t->args[2], Expr::LitString) || e.size() != 1))
            return QString();
        if (!pattern.isNull() && e != escape)
            return QString();
        escape = e;
        pattern = p.text;
        const Expr& v = *t->args[0];
        // Each value adds a width and its operand to the call: -1 for UPPER(x), n for CAST(x AS
        // CHAR(n)), 0 for a text value. For example, "UPPER(a) LIKE '%X%' OR b LIKE '%X%'" becomes
        // "mz_search('%X%', -1, "a", 0, "b")" (names as QuoteName writes them).
        if (v.kind == Expr::Func && v.text.compare(QLatin1String("UPPER"), Qt::CaseInsensitive) == 0 && v.args.size() == 1 &&
            v.collate.isEmpty())
            args << QStringLiteral("-1") << print(*v.args[0], 0);
        else if (v.kind == Expr::Cast && v.width > 0 && v.collate.isEmpty())
            args << QString::number(v.width) << print(*v.args[0], 0);
        else if (v.type == FieldKind::Text && v.collate.isEmpty())
            args << QStringLiteral("0") << print(v, 0);
        else
            return QString();
    }
    // Without an escape the pattern is passed as written.
    if (escape.isEmpty())
        return QStringLiteral("mz_search(%1, %2)").arg(Quote(pattern), args.join(QStringLiteral(", ")));
    // With an escape character only a search for one literal text anywhere is served.
    QString text;
    // For example, pattern '%50!%%' with escape '!' yields the text "50%", so the call is
    // "mz_search_text('50%', ...)".
    if (!EscapedContains(pattern, escape.at(0), &text))
        return QString();
    return QStringLiteral("mz_search_text(%1, %2)").arg(Quote(text), args.join(QStringLiteral(", ")));
}

// '%' + text + '%' where every '%' and '_' of text is escaped: the text, unescaped.
bool Translator::EscapedContains(const QString& pattern, QChar escape, QString* text)
{
    // Requires a leading and a trailing '%'; the loop reads only the characters between them.
    if (pattern.size() < 2 || !pattern.startsWith(QLatin1Char('%')) || !pattern.endsWith(QLatin1Char('%')))
        return false;
    text->clear();
    const int end = pattern.size() - 1;
    for (int i = 1; i < end; ++i) {
        QChar c = pattern.at(i);
        if (c == escape) {
            // An escape character takes the next character literally, whether it is '%', '_', the
            // escape character itself or a letter.
            if (++i >= end)
                return false;  // the closing '%' escaped: not a contains search
            c = pattern.at(i);
        } else if (c == QLatin1Char('%') || c == QLatin1Char('_')) {
            // An unescaped wildcard inside means the pattern is not a search for one literal text.
            return false;
        }
        *text += c;
    }
    return true;
}

// The engine reads "a OR b OR c ..." as a chain one level deeper per term and takes 1000
// levels; a long list is written in groups in parentheses, which keeps it shallow.
QString Translator::Chain(QStringList terms, const QString& separator)
{
    // Each pass wraps runs of 64 terms in parentheses until at most 64 remain. For example, 200
    // terms become 4 groups (64, 64, 64, 8) and 5000 become 79 groups and then 2, so the depth
    // grows by one level per factor of 64.
    constexpr int kGroup = 64;
    while (terms.size() > kGroup) {
        QStringList groups;
        for (int i = 0; i < terms.size(); i += kGroup)
            groups << QLatin1Char('(') + terms.mid(i, kGroup).join(separator) + QLatin1Char(')');
        terms = std::move(groups);
    }
    return terms.join(separator);
}

// Collects the parts of a concatenation, descending into uncollated nested concatenations so the
// result is a single flat "||" chain.
void Translator::concatParts(const Expr& e, QStringList* parts) const
{
    for (const ExprP& a : e.args) {
        const Expr* x = a.get();
        // Non-literal parts are wrapped in COALESCE(x,''), because SQLite's "||" gives NULL when
        // either side is NULL; this makes NULL count as empty text.
        if (x->kind == Expr::Concat && x->collate.isEmpty()) {
            concatParts(*x, parts);
        } else if (IsLiteral(*x, Expr::LitString)) {
            *parts << Quote(x->text);
        } else {
            *parts << QStringLiteral("COALESCE(") + print(*x, 0) + QStringLiteral(",'')");
        }
    }
}

[[gnu::noinline]] QString Translator::printBare(const Expr& e) const
{
    switch (e.kind) {
    case Expr::Literal:
        return printLiteral(e);
    case Expr::Column:
        return printColumn(e);
    case Expr::Param:
        // A named parameter is written as ":name" and an unnamed one as "?".
        return e.text.isEmpty() ? QStringLiteral("?") : QLatin1Char(':') + e.text;
    case Expr::Unary:
        return printUnary(e);
    case Expr::Binary:
        return printBinary(e);
    case Expr::Between:
        return printBetween(e);
    case Expr::In:
        return printIn(e);
    case Expr::Like:
        return printLike(e);
    case Expr::IsNull:
        return printIsNull(e);
    case Expr::Func:
        return printFunction(e);
    case Expr::Cast:
        return printCast(e);
    case Expr::Case:
        return printCase(e);
    case Expr::Subquery:
    case Expr::Exists:
        return printSubquery(e);
    case Expr::Paren:
        return printParen(e);
    case Expr::Concat:
        return printConcat(e);
    }
    return QString();
}

[[gnu::noinline]] QString Translator::printColumn(const Expr& e)
{
    return e.qualifier.isEmpty() ? QuoteName(e.text) : QuoteName(e.qualifier) + QLatin1Char('.') + QuoteName(e.text);
}

[[gnu::noinline]] QString Translator::printUnary(const Expr& e) const
{
    // The operand of NOT is printed at 3, so an AND or OR beneath it gets parentheses.
    if (e.text == QLatin1String("NOT"))
        return QStringLiteral("NOT ") + print(*e.args[0], 3);
    const QString inner = print(*e.args[0], 11);
    // A space keeps "- -x" from becoming "--x", which SQLite reads as the start of a comment.
    return e.text + (inner.startsWith(e.text) ? QStringLiteral(" ") : QString()) + inner;
}

[[gnu::noinline]] QString Translator::printBinary(const Expr& e) const
{
    const int p = precedence(e);
    // The first operand may share the operator's rank and the others must bind tighter. This keeps
    // left association: "a - (b - c)" keeps its parentheses, while "(a - b) - c" is written "a - b
    // - c".
    QStringList terms{print(*e.args[0], p)};
    for (size_t i = 1; i < e.args.size(); ++i)
        terms << print(*e.args[i], p + 1);
    return Chain(terms, QLatin1Char(' ') + e.text + QLatin1Char(' '));
}

[[gnu::noinline]] QString Translator::printBetween(const Expr& e) const
{
    // Operands at 5 put parentheses around any AND, comparison or LIKE inside the bounds, so the
    // AND of BETWEEN stays unambiguous.
    return print(*e.args[0], 5) + (e.negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) +
           print(*e.args[1], 5) + QStringLiteral(" AND ") + print(*e.args[2], 5);
}

[[gnu::noinline]] QString Translator::printIsNull(const Expr& e) const
{
    return print(*e.args[0], 5) + (e.negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
}

[[gnu::noinline]] QString Translator::printSubquery(const Expr& e) const
{
    // A scalar subquery gets bare parentheses; EXISTS carries NOT when negated.
    const QString open = e.kind == Expr::Subquery ? QStringLiteral("(")
                         : e.negated              ? QStringLiteral("NOT EXISTS (")
                                                  : QStringLiteral("EXISTS (");
    return open + printSelect(*e.select) + QLatin1Char(')');
}

[[gnu::noinline]] QString Translator::printParen(const Expr& e) const
{
    // Parentheses written in the source are kept, and their content is printed with no minimum.
    return QLatin1Char('(') + print(*e.args[0], 0) + QLatin1Char(')');
}

[[gnu::noinline]] QString Translator::printConcat(const Expr& e) const
{
    QStringList parts;
    concatParts(e, &parts);
    // The outer parentheses keep the chain together when it stands beside operators of other
    // ranks.
    return QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

[[gnu::noinline]] QString Translator::printLiteral(const Expr& e) const
{
    switch (e.lit) {
    case Expr::LitString:
        return Quote(e.text);
    case Expr::LitNumber:
        return e.text;
    case Expr::LitNull:
        return QStringLiteral("NULL");
    // Booleans are written as 1 and 0.
    case Expr::LitTrue:
        return QStringLiteral("1");
    case Expr::LitFalse:
        return QStringLiteral("0");
    case Expr::LitKeyword:
        // Current date and time are given in local time, because SQLite's CURRENT_DATE,
        // CURRENT_TIME and CURRENT_TIMESTAMP give UTC; any other keyword becomes a local datetime.
        if (e.text == QLatin1String("CURRENT_DATE"))
            return QStringLiteral("date('now','localtime')");
        if (e.text == QLatin1String("CURRENT_TIME"))
            return QStringLiteral("time('now','localtime')");
        return QStringLiteral("datetime('now','localtime')");
    }
    return QString();
}

[[gnu::noinline]] QString Translator::printIn(const Expr& e) const
{
    // args[0] is the tested value; the list items follow it, unless e.select holds a subquery.
    QString s = print(*e.args[0], 5) + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("));
    if (e.select) {
        s += printSelect(*e.select);
    } else {
        QStringList items;
        for (size_t i = 1; i < e.args.size(); ++i)
            items << print(*e.args[i], 0);
        s += items.join(QStringLiteral(", "));
    }
    return s + QLatin1Char(')');
}

[[gnu::noinline]] QString Translator::printLike(const Expr& e) const
{
    const Expr& value = *e.args[0];
    const Expr& pattern = *e.args[1];
    QString s;
    // Only the two-argument LIKE is rewritten, because these functions take no escape character;
    // NOT is placed before the call.
    if (e.text == QLatin1String("LIKE") && e.args.size() == 2 && value.kind == Expr::Cast && value.width > 0 &&
        value.collate.isEmpty()) {
        // CAST(ugyfelkod AS CHAR(10)) LIKE '%...%' without making the text a value.
        s = QStringLiteral("mz_cast_like(%1, %2, %3)").arg(print(pattern, 0), print(*value.args[0], 0)).arg(value.width);
        if (e.negated)
            return QStringLiteral("NOT ") + s;
    } else if (e.text == QLatin1String("LIKE") && e.args.size() == 2 && value.kind == Expr::Func &&
               value.text.compare(QLatin1String("UPPER"), Qt::CaseInsensitive) == 0 && value.args.size() == 1 &&
               value.collate.isEmpty()) {
        // The search of every list: UPPER(col) LIKE '%...%'.
        s = QStringLiteral("mz_upper_like(%1, %2)").arg(print(pattern, 0), print(*value.args[0], 0));
        if (e.negated)
            return QStringLiteral("NOT ") + s;
    } else {
        // The general form keeps the operator text as parsed and appends an ESCAPE clause when
        // there is a third argument.
        s = print(value, 5) + (e.negated ? QStringLiteral(" NOT ") : QStringLiteral(" ")) + e.text + QLatin1Char(' ') +
            print(pattern, 5);
        if (e.args.size() > 2)
            s += QStringLiteral(" ESCAPE ") + print(*e.args[2], 5);
        if (e.negated)
            return s;
    }
    return s;
}

[[gnu::noinline]] QString Translator::printCast(const Expr& e) const
{
    // A cast with no type name leaves only its operand, printed at 11 so that anything but an atom
    // gets parentheses.
    if (e.text.isEmpty())
        return print(*e.args[0], 11);
    // CHAR(n) is emulated by cutting the text to n characters.
    if (e.width > 0)
        return QStringLiteral("substr(CAST(%1 AS TEXT),1,%2)").arg(print(*e.args[0], 0)).arg(e.width);
    return QStringLiteral("CAST(%1 AS %2)").arg(print(*e.args[0], 0), e.text);
}

[[gnu::noinline]] QString Translator::printCase(const Expr& e) const
{
    QString s = QStringLiteral("CASE");
    size_t i = 0;
    if (e.hasBase)
        s += QLatin1Char(' ') + print(*e.args[i++], 0);
    // The args are the optional base, then WHEN/THEN pairs, then the optional ELSE. For example,
    // with a base and an ELSE, 6 args give whenEnd 5 and the pairs (1,2) and (3,4).
    const size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
    for (; i < whenEnd; i += 2)
        s += QStringLiteral(" WHEN ") + print(*e.args[i], 0) + QStringLiteral(" THEN ") + print(*e.args[i + 1], 0);
    if (e.hasElse)
        s += QStringLiteral(" ELSE ") + print(*e.args.back(), 0);
    return s + QStringLiteral(" END");
}

[[gnu::noinline]] QString Translator::printFunction(const Expr& e) const
{
    // FILTER and OVER follow the call.
    return e.filter || e.over ? printCall(e) + printWindowParts(e) : printCall(e);
}

[[gnu::noinline]] QString Translator::printWindowParts(const Expr& e) const
{
    QString s;
    if (e.filter)
        s += QStringLiteral(" FILTER (WHERE ") + print(*e.filter, 0) + QLatin1Char(')');
    if (e.over)
        s += QStringLiteral(" OVER ") +
             (e.over->bare ? QuoteName(e.over->name) : QLatin1Char('(') + printWindow(*e.over) + QLatin1Char(')'));
    return s;
}

QString Translator::printWindow(const Window& w) const
{
    QStringList parts;
    if (!w.name.isEmpty())
        parts << QuoteName(w.name);
    if (!w.partitionBy.empty()) {
        QStringList p;
        for (const ExprP& e : w.partitionBy)
            p << print(*e, 0);
        parts << QStringLiteral("PARTITION BY ") + p.join(QStringLiteral(", "));
    }
    if (!w.orderBy.empty())
        parts << QStringLiteral("ORDER BY ") + printOrderTerms(w.orderBy);
    if (!w.frameUnit.isEmpty()) {
        // A bound is its kind alone (such as UNBOUNDED PRECEDING) or an offset followed by its
        // kind, such as "3 PRECEDING".
        const auto bound = [this](const FrameBound& b) {
            return b.offset ? print(*b.offset, 0) + QLatin1Char(' ') + b.kind : b.kind;
        };
        // A frame with only a start bound is written without BETWEEN.
        QString f =
            w.frameUnit + QLatin1Char(' ') +
            (w.end.kind.isEmpty() ? bound(w.start)
                                  : QStringLiteral("BETWEEN ") + bound(w.start) + QStringLiteral(" AND ") + bound(w.end));
        if (!w.exclude.isEmpty())
            f += QStringLiteral(" EXCLUDE ") + w.exclude;
        parts << f;
    }
    return parts.join(QLatin1Char(' '));
}

QString Translator::printCall(const Expr& e) const
{
    // Only the comparisons use upper case; the function name is written as parsed.
    const QString f = e.text.toUpper();
    QStringList args;
    for (const ExprP& a : e.args)
        args << print(*a, 0);
    // EXTRACT(field FROM x) becomes an integer taken from strftime() with the format that
    // StrftimeField gives for the field in e.qualifier.
    if (f == QLatin1String("EXTRACT"))
        return QStringLiteral("CAST(strftime('%1',%2) AS INTEGER)").arg(QLatin1String(StrftimeField(e.qualifier)), args.value(0));
    if (f == QLatin1String("SUBSTRING"))
        return QStringLiteral("substr(") + args.join(QLatin1Char(',')) + QLatin1Char(')');
    // TRIM with LEADING or TRAILING maps to ltrim or rtrim; any other qualifier maps to trim.
    if (f == QLatin1String("TRIM") && !e.qualifier.isEmpty()) {
        const QString fn = e.qualifier == QLatin1String("LEADING")    ? QStringLiteral("ltrim")
                           : e.qualifier == QLatin1String("TRAILING") ? QStringLiteral("rtrim")
                                                                      : QStringLiteral("trim");
        return fn + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // A star call such as COUNT(*) takes no arguments.
    if (e.star)
        return e.text + QStringLiteral("(*)");
    return e.text + QLatin1Char('(') + (e.distinct ? QStringLiteral("DISTINCT ") : QString()) +
           args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString Translator::printTableRef(const TableRef& r) const
{
    // A derived table is put in parentheses, and a named table is quoted.
    QString s = r.sub ? QLatin1Char('(') + printSelect(*r.sub) + QLatin1Char(')') : QuoteName(r.name);
    if (!r.alias.isEmpty())
        s += QStringLiteral(" AS ") + QuoteName(r.alias);
    return s;
}

[[gnu::noinline]] QString Translator::printCore(const Select& s) const
{
    QStringList items;
    for (const SelectItem& it : s.items) {
        if (it.star)
            items << (it.starTable.isEmpty() ? QStringLiteral("*") : QuoteName(it.starTable) + QStringLiteral(".*"));
        else
            items << print(*it.expr, 0) + (it.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + QuoteName(it.alias));
    }
    QString out =
        QStringLiteral("SELECT ") + (s.distinct ? QStringLiteral("DISTINCT ") : QString()) + items.join(QStringLiteral(", "));
    if (s.hasFrom) {
        out += QStringLiteral(" FROM ") + printTableRef(s.from);
        for (const JoinClause& j : s.joins) {
            // A comma join has no join keyword; any other join writes its operator text as parsed.
            if (j.op == QLatin1String(","))
                out += QStringLiteral(", ") + printTableRef(j.table);
            else
                out += QLatin1Char(' ') + j.op + QLatin1Char(' ') + printTableRef(j.table);
            if (j.on)
                out += QStringLiteral(" ON ") + print(*j.on, 0);
            if (!j.usingColumns.isEmpty()) {
                QStringList u;
                for (const QString& c : j.usingColumns)
                    u << QuoteName(c);
                out += QStringLiteral(" USING (") + u.join(QLatin1Char(',')) + QLatin1Char(')');
            }
        }
    }
    if (s.where)
        out += QStringLiteral(" WHERE ") + print(*s.where, 0);
    if (!s.groupBy.empty()) {
        QStringList g;
        for (const ExprP& e : s.groupBy)
            g << print(*e, 0);
        out += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
    }
    if (s.having)
        out += QStringLiteral(" HAVING ") + print(*s.having, 0);
    if (!s.windows.empty()) {
        QStringList w;
        for (const auto& [name, window] : s.windows)
            w << QuoteName(name) + QStringLiteral(" AS (") + printWindow(*window) + QLatin1Char(')');
        out += QStringLiteral(" WINDOW ") + w.join(QStringLiteral(", "));
    }
    return out;
}

QString Translator::printOrderTerms(const std::vector<OrderItem>& items) const
{
    QStringList terms;
    for (const OrderItem& ob : items) {
        // With a collation, only an operand that binds tighter than the collation stays bare; for
        // example "a || b" is printed "(a || b) COLLATE c".
        QString t = print(*ob.expr, ob.collate.isEmpty() ? 0 : 11);
        if (!ob.collate.isEmpty())
            t += QStringLiteral(" COLLATE ") + ob.collate;
        if (!ob.direction.isEmpty())
            t += QLatin1Char(' ') + ob.direction;
        if (!ob.nulls.isEmpty())
            t += QLatin1Char(' ') + ob.nulls;
        terms << t;
    }
    return terms.join(QStringLiteral(", "));
}

[[gnu::noinline]] QString Translator::printSelect(const Select& s) const
{
    QString out = printCore(s);
    // Each compound operator joins another core, while ORDER BY, LIMIT and OFFSET follow the last
    // core and apply to the whole compound.
    for (const auto& part : s.compound)
        out += QLatin1Char(' ') + part.first + QLatin1Char(' ') + printCore(*part.second);
    if (!s.orderBy.empty())
        out += QStringLiteral(" ORDER BY ") + printOrderTerms(s.orderBy);
    if (s.limit)
        out += QStringLiteral(" LIMIT ") + print(*s.limit, 0);
    if (s.offset)
        out += QStringLiteral(" OFFSET ") + print(*s.offset, 0);
    return out;
}

}  // namespace sql::detail
