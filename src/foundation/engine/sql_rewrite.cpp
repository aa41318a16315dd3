/*
 * Types a parsed statement against the table schemas and rewrites its tree in place so that the
 * printer can emit SQLite text. expr() walks each expression, stores a FieldKind on every node and
 * hands each form to a helper. Comparisons, BETWEEN, IN, CASE and some functions call coerce(),
 * which turns string literals that meet a date, time or boolean into that type's stored form and
 * records parameter types in m_out.params. select() builds a Scope from the FROM and JOIN tables,
 * chained to the enclosing scope, and reports its output column types. insert(), update() and
 * remove() type a statement, fit written values to their target columns through write(), then
 * print it and pass it to add().
 */
#include <algorithm>

#include "foundation/engine/sql_translator_internal.h"

namespace sql::detail {

// Keys a parameter by its lower-cased name. The first known kind wins: a parameter met by an
// integer column and later by text stays Integer.
void Translator::noteParam(const Expr& e, FieldKind kind)
{
    if (e.kind != Expr::Param || kind == FieldKind::Unknown || e.text.isEmpty())
        return;
    const QString key = e.text.toLower();
    // value() yields Unknown for an absent key, and Unknown is never stored, so this inserts only
    // when the name is new.
    if (m_out.params.value(key, FieldKind::Unknown) == FieldKind::Unknown)
        m_out.params.insert(key, kind);
}

// Searches from the innermost scope outwards. Without a qualifier, the first table whose schema
// has the column decides. With a qualifier, the first entry that Names accepts decides, even when
// it lacks the column.
FieldKind Translator::lookup(const Scope* sc, const QString& qualifier, const QString& name) const
{
    for (const Scope* s = sc; s; s = s->parent) {
        for (const ScopeEntry& e : s->entries) {
            if (!qualifier.isEmpty() && !Names(e, qualifier))
                continue;
            if (e.schema)
                if (const TableSchema::Column* c = e.schema->column(name))
                    return c->kind;
            // The qualified table was found but gives no type, so outer scopes are not searched
            // for a table of the same name.
            if (!qualifier.isEmpty())
                return FieldKind::Unknown;
        }
    }
    return FieldKind::Unknown;
}

// A name that several joined tables have (rendeles.futar and futar.futar, equal by the
// join) means the first table's column, as the old engine read it.
void Translator::qualifyIfAmbiguous(Expr& e, const Scope* sc) const
{
    for (const Scope* s = sc; s; s = s->parent) {
        const ScopeEntry* first = nullptr;
        int found = 0;
        for (const ScopeEntry& en : s->entries) {
            if (en.schema && en.schema->column(e.text)) {
                if (!first)
                    first = &en;
                ++found;
            }
        }
        // Only the innermost scope that has the column counts. One match leaves the name
        // unqualified; two or more attach the first entry's alias, or its name when it has no
        // alias.
        if (found > 1)
            e.qualifier = first->alias.isEmpty() ? first->name : first->alias;
        // Stopping here lets an inner table shadow an outer one, so outer scopes are never used to
        // qualify the name.
        if (found > 0)
            return;
    }
}

// A literal or parameter meeting a value of the given type takes that type's form.
void Translator::coerce(ExprP& p, FieldKind target)
{
    Expr& e = *p;
    // Parentheses are looked through, so ('true') compared with a boolean still becomes 1.
    if (e.kind == Expr::Paren) {
        coerce(e.args[0], target);
        return;
    }
    if (e.kind == Expr::Param) {
        // A parameter meeting an AUTOINC column is recorded as Integer, the type its value is
        // bound as.
        noteParam(e, target == FieldKind::AutoInc ? FieldKind::Integer : target);
        return;
    }
    // Only string literals are rewritten; numbers, columns and other expressions keep their form.
    if (!IsLiteral(e, Expr::LitString))
        return;
    if (target == FieldKind::Date) {
        const QString d = StoredDate(e.text);
        // A null result means the text is not a legacy literal, and it is then left exactly as
        // written.
        if (!d.isNull())
            e.text = d;
    } else if (target == FieldKind::Time) {
        const QString t = StoredTime(e.text);
        if (!t.isNull())
            e.text = t;
    } else if (target == FieldKind::Boolean) {
        // Only 'true' or 'false', in any case, change: 'TRUE' becomes the number literal 1, while
        // 'yes' stays text.
        if (e.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            e.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            const bool v = e.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            e.lit = Expr::LitNumber;
            e.text = v ? QStringLiteral("1") : QStringLiteral("0");
        }
    }
}

// Types the subquery with sc as its parent scope so that correlated names resolve outwards. Its
// kind is that of its first output column, and Unknown when the outputs cannot be known, for
// example SELECT * from a table with no schema.
[[gnu::noinline]] FieldKind Translator::subqueryType(Select& s, const Scope* sc)
{
    std::vector<OutputColumn> outputs;
    bool known = false;
    select(s, sc, &outputs, &known);
    return known && !outputs.empty() ? outputs.front().kind : FieldKind::Unknown;
}

// expr() and print() recurse once per level of nesting; the forms are typed and printed
// in functions of their own so that the frames on that path stay small.
FieldKind Translator::expr(ExprP& p, const Scope* sc)
{
    Expr& e = *p;
    FieldKind t = FieldKind::Unknown;
    switch (e.kind) {
    case Expr::Literal:
        t = LiteralType(e);
        break;
    case Expr::Column:
        t = columnType(e, sc);
        break;
    // A parameter has no type of its own; the context gives it one through coerce() or
    // noteParam().
    case Expr::Param:
        break;
    case Expr::Paren:
        t = expr(e.args[0], sc);
        break;
    case Expr::Unary:
        t = expr(e.args[0], sc);
        if (e.text == QLatin1String("NOT"))
            t = FieldKind::Boolean;
        break;
    case Expr::Binary:
        t = binary(p, sc);
        break;
    case Expr::Between:
        t = between(e, sc);
        break;
    case Expr::In:
        t = inList(e, sc);
        break;
    case Expr::Like:
        // Both the value and the pattern are typed, and any parameter among them is recorded as
        // Text.
        for (ExprP& a : e.args) {
            expr(a, sc);
            noteParam(*a, FieldKind::Text);
        }
        t = FieldKind::Boolean;
        break;
    case Expr::IsNull:
        expr(e.args[0], sc);
        t = FieldKind::Boolean;
        break;
    case Expr::Func:
        t = function(e, sc);
        break;
    case Expr::Cast:
        t = cast(e, sc);
        break;
    case Expr::Case:
        t = caseType(e, sc);
        break;
    case Expr::Subquery:
        t = subqueryType(*e.select, sc);
        break;
    // The subquery is typed only for the rewrites made inside it; EXISTS itself is Boolean.
    case Expr::Exists:
        subqueryType(*e.select, sc);
        t = FieldKind::Boolean;
        break;
    case Expr::Concat:
        t = FieldKind::Text;
        break;
    }
    // Set after the switch because binary() may have changed the node's kind from Binary to Concat
    // or Func.
    p->type = t;
    return t;
}

[[gnu::noinline]] FieldKind Translator::LiteralType(const Expr& e)
{
    switch (e.lit) {
    case Expr::LitString:
        return FieldKind::Text;
    case Expr::LitNumber:
        // "1.5" and "2E3" are Float and "42" is Integer.
        return e.text.contains(QLatin1Char('.')) || e.text.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                   ? FieldKind::Float
                   : FieldKind::Integer;
    case Expr::LitTrue:
    case Expr::LitFalse:
        return FieldKind::Boolean;
    case Expr::LitKeyword:
        // Other keywords, such as CURRENT_TIMESTAMP, stay Unknown.
        return e.text == QLatin1String("CURRENT_DATE")   ? FieldKind::Date
               : e.text == QLatin1String("CURRENT_TIME") ? FieldKind::Time
                                                         : FieldKind::Unknown;
    case Expr::LitNull:
        break;
    }
    return FieldKind::Unknown;
}

[[gnu::noinline]] FieldKind Translator::columnType(Expr& e, const Scope* sc) const
{
    // Qualifying first makes the lookup, and the later printing, use the same table for a name
    // that several joined tables share.
    if (e.qualifier.isEmpty())
        qualifyIfAmbiguous(e, sc);
    return lookup(sc, e.qualifier, e.text);
}

// The bounds are coerced to the tested value's kind. The tested value takes the kind of the low
// bound, or of the high bound when the low one is Unknown or Text. In ':p BETWEEN hired AND left'
// with Date columns, :p is recorded as Date.
[[gnu::noinline]] FieldKind Translator::between(Expr& e, const Scope* sc)
{
    const FieldKind a = expr(e.args[0], sc);
    const FieldKind lo = expr(e.args[1], sc);
    const FieldKind hi = expr(e.args[2], sc);
    coerce(e.args[1], a);
    coerce(e.args[2], a);
    coerce(e.args[0], lo != FieldKind::Unknown && lo != FieldKind::Text ? lo : hi);
    return FieldKind::Boolean;
}

// Each list item is coerced to the tested value's kind; the IN (SELECT ...) form is typed as a
// subquery.
[[gnu::noinline]] FieldKind Translator::inList(Expr& e, const Scope* sc)
{
    const FieldKind a = expr(e.args[0], sc);
    for (size_t i = 1; i < e.args.size(); ++i) {
        expr(e.args[i], sc);
        coerce(e.args[i], a);
    }
    if (e.select)
        subqueryType(*e.select, sc);
    return FieldKind::Boolean;
}

// The arguments hold an optional base, then WHEN/THEN pairs, then an optional ELSE. The result is
// the first known kind among the THEN and ELSE values.
[[gnu::noinline]] FieldKind Translator::caseType(Expr& e, const Scope* sc)
{
    FieldKind t = FieldKind::Unknown;
    size_t i = 0;
    FieldKind base = FieldKind::Unknown;
    if (e.hasBase)
        base = expr(e.args[i++], sc);
    // whenEnd excludes the ELSE value so that the loop reads only pairs: base, w1, t1, w2, t2,
    // else gives a size of 6, a whenEnd of 5 and pairs starting at 1 and 3.
    const size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
    for (; i < whenEnd; i += 2) {
        expr(e.args[i], sc);
        // Only a simple CASE compares its WHEN values with the base, so only then are they
        // coerced. CASE flag WHEN 'true' ... on a Boolean column yields WHEN 1.
        if (e.hasBase)
            coerce(e.args[i], base);
        const FieldKind r = expr(e.args[i + 1], sc);
        if (t == FieldKind::Unknown)
            t = r;
    }
    if (e.hasElse) {
        const FieldKind r = expr(e.args.back(), sc);
        if (t == FieldKind::Unknown)
            t = r;
    }
    return t;
}

[[gnu::noinline]] FieldKind Translator::binary(ExprP& p, const Scope* sc)
{
    Expr& e = *p;
    const QString& op = e.text;
    if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
        for (ExprP& a : e.args)
            expr(a, sc);
        return FieldKind::Boolean;
    }
    const FieldKind l = expr(e.args[0], sc);
    const FieldKind r = expr(e.args[1], sc);
    // Each side is coerced to the other's kind, so date = '...' rewrites the literal and :p =
    // intcol records :p as Integer.
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("!=") || op == QLatin1String("<") ||
        op == QLatin1String("<=") || op == QLatin1String(">") || op == QLatin1String(">=") || op == QLatin1String("IS") ||
        op == QLatin1String("IS NOT")) {
        coerce(e.args[1], l);
        coerce(e.args[0], r);
        return FieldKind::Boolean;
    }
    if (op == QLatin1String("+")) {
        if (l == FieldKind::Text || r == FieldKind::Text) {
            // String "+" concatenates, an empty (NULL) part counting as empty text.
            e.kind = Expr::Concat;
            return FieldKind::Text;
        }
        // Numeric + numeric, or numeric + unknown, keeps the arithmetic and merges the kinds.
        if (IsNumeric(l) || IsNumeric(r))
            return MergeNumeric(l, r);
        if (l == FieldKind::Unknown && r == FieldKind::Unknown) {
            // Parameters or values of unknown type: decided per row by their values.
            e.kind = Expr::Func;
            e.text = QStringLiteral("mz_add");
            return FieldKind::Unknown;
        }
        // One side known but neither text nor numeric, for example a Date, leaves a plain + of
        // Unknown type.
        return FieldKind::Unknown;
    }
    if (op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("/") || op == QLatin1String("%"))
        return MergeNumeric(l, r);
    if (op == QLatin1String("||"))
        return FieldKind::Text;
    return FieldKind::Integer;  // bit operators
}

[[gnu::noinline]] FieldKind Translator::function(Expr& e, const Scope* sc)
{
    // Every argument, the FILTER and the OVER window are typed first, so the rewrites inside them
    // happen whatever the function is.
    std::vector<FieldKind> types;
    for (ExprP& a : e.args)
        types.push_back(expr(a, sc));
    if (e.filter)
        expr(e.filter, sc);
    if (e.over)
        window(*e.over, sc);
    const FieldKind first = types.empty() ? FieldKind::Unknown : types.front();
    // Upper-cased so that count(...) and COUNT(...) take the same branch.
    const QString f = e.text.toUpper();
    if (f == QLatin1String("COUNT") || f == QLatin1String("LENGTH") || f == QLatin1String("EXTRACT") ||
        f == QLatin1String("ROW_NUMBER") || f == QLatin1String("RANK") || f == QLatin1String("DENSE_RANK") ||
        f == QLatin1String("NTILE"))
        return FieldKind::Integer;
    if (f == QLatin1String("PERCENT_RANK") || f == QLatin1String("CUME_DIST"))
        return FieldKind::Float;
    if (f == QLatin1String("LAG") || f == QLatin1String("LEAD") || f == QLatin1String("FIRST_VALUE") ||
        f == QLatin1String("LAST_VALUE") || f == QLatin1String("NTH_VALUE")) {
        if (e.args.size() > 2 && (f == QLatin1String("LAG") || f == QLatin1String("LEAD")))
            coerce(e.args[2], first);  // the default value
        // AUTOINC becomes Integer because a computed value is not a numbered column.
        return first == FieldKind::AutoInc ? FieldKind::Integer : first;
    }
    if (f == QLatin1String("SUM") || f == QLatin1String("TOTAL"))
        return first == FieldKind::AutoInc ? FieldKind::Integer : IsNumeric(first) ? first : FieldKind::Unknown;
    if (f == QLatin1String("AVG"))
        return FieldKind::Float;
    if (f == QLatin1String("MAX") || f == QLatin1String("MIN")) {
        // With several arguments, as in MAX(datecol, '...'), the later ones are coerced to the
        // first argument's kind.
        if (types.size() > 1)
            for (size_t i = 1; i < e.args.size(); ++i)
                coerce(e.args[i], first);
        return first == FieldKind::AutoInc ? FieldKind::Integer : first;
    }
    if (f == QLatin1String("UPPER") || f == QLatin1String("LOWER") || f == QLatin1String("TRIM") ||
        f == QLatin1String("LTRIM") || f == QLatin1String("RTRIM") || f == QLatin1String("SUBSTRING") ||
        f == QLatin1String("SUBSTR") || f == QLatin1String("REPLACE"))
        return FieldKind::Text;
    if (f == QLatin1String("COALESCE") || f == QLatin1String("IFNULL") || f == QLatin1String("NULLIF")) {
        // The first argument with a known kind sets the kind of all of them: in COALESCE(:p,
        // datecol), :p is recorded as Date.
        for (FieldKind k : types)
            if (k != FieldKind::Unknown) {
                for (ExprP& a : e.args)
                    coerce(a, k);
                return k == FieldKind::AutoInc ? FieldKind::Integer : k;
            }
        return FieldKind::Unknown;
    }
    if (f == QLatin1String("ABS") || f == QLatin1String("ROUND"))
        return f == QLatin1String("ROUND") ? FieldKind::Float : first;
    return FieldKind::Unknown;
}

void Translator::window(Window& w, const Scope* sc)
{
    for (ExprP& p : w.partitionBy)
        expr(p, sc);
    for (OrderItem& ob : w.orderBy)
        if (expr(ob.expr, sc) == FieldKind::Text && ob.collate.isEmpty())
            ob.collate = QStringLiteral("HU_CI");  // as ORDER BY sorts text
    // Frame offsets, as in ROWS :n PRECEDING, are expressions too, and are typed so that their
    // parameters are seen.
    for (FrameBound* b : {&w.start, &w.end})
        if (b->offset)
            expr(b->offset, sc);
}

[[gnu::noinline]] FieldKind Translator::cast(Expr& e, const Scope* sc)
{
    expr(e.args[0], sc);
    int width = 0;
    // Maps the declared type onto SQLite's storage names; a CHAR(n) cast keeps n in e.width for
    // the printer.
    const FieldKind k = KindFromDeclaration(e.text, &width);
    switch (k) {
    case FieldKind::Text:
        e.text = QStringLiteral("TEXT");
        e.width = width;
        break;
    case FieldKind::Integer:
    case FieldKind::AutoInc:
    case FieldKind::Boolean:
        e.text = QStringLiteral("INTEGER");
        break;
    case FieldKind::Float:
        e.text = QStringLiteral("REAL");
        break;
    case FieldKind::Date:
    case FieldKind::Time:
        // A cast to date or time only coerces its operand to the stored form.
        coerce(e.args[0], k);
        e.text.clear();  // already in the stored form
        break;
    case FieldKind::Unknown:
        break;
    }
    return k == FieldKind::AutoInc ? FieldKind::Integer : k;
}

void Translator::select(Select& s, const Scope* parent, std::vector<OutputColumn>* outputs, bool* known)
{
    // Tables are added to sc before anything is typed, so the ON, WHERE and select item
    // expressions can resolve names from every FROM and JOIN table.
    Scope sc;
    sc.parent = parent;
    auto addRef = [&](TableRef& r) {
        ScopeEntry en;
        en.name = r.name;
        en.alias = r.alias;
        if (r.sub) {
            std::vector<OutputColumn> sub;
            bool subKnown = false;
            // A derived table is typed against the parent scope, not sc, so it cannot see its
            // sibling tables. Its output columns become a schema of its own only when they are all
            // known.
            select(*r.sub, parent, &sub, &subKnown);
            if (subKnown) {
                auto ts = std::make_shared<TableSchema>();
                for (const OutputColumn& o : sub) {
                    TableSchema::Column c;
                    c.name = o.name;
                    c.kind = o.kind;
                    ts->columns.push_back(c);
                }
                en.schema = ts;
            }
        } else {
            en.schema = table(r.name);
        }
        sc.entries.push_back(std::move(en));
    };
    if (s.hasFrom) {
        addRef(s.from);
        for (JoinClause& j : s.joins)
            addRef(j.table);
    }
    // Every ON is typed after every table is in scope.
    for (JoinClause& j : s.joins)
        if (j.on)
            expr(j.on, &sc);

    std::vector<FieldKind> itemTypes;
    for (SelectItem& it : s.items)
        itemTypes.push_back(it.expr ? expr(it.expr, &sc) : FieldKind::Unknown);
    if (s.where) {
        expr(s.where, &sc);
        MarkSelective(*s.where);
    }
    for (ExprP& g : s.groupBy)
        expr(g, &sc);
    if (s.having)
        expr(s.having, &sc);
    for (auto& w : s.windows)
        window(*w.second, &sc);
    // Compound parts are typed in the enclosing scope; their outputs are not collected.
    for (auto& part : s.compound)
        select(*part.second, parent, nullptr, nullptr);

    std::vector<OutputColumn> out;
    bool ok = true;
    for (size_t i = 0; i < s.items.size(); ++i) {
        const SelectItem& it = s.items[i];
        if (!it.star) {
            OutputColumn o;
            // AUTOINC is kept only for a bare column reference; an expression built on it is an
            // ordinary Integer.
            o.kind = itemTypes[i] == FieldKind::AutoInc && it.expr->kind != Expr::Column ? FieldKind::Integer : itemTypes[i];
            if (!it.alias.isEmpty())
                o.name = it.alias;
            else if (it.expr->kind != Expr::Column)
                o.name = m_text.mid(it.begin, it.end - it.begin).simplified();
            out.push_back(o);
            continue;
        }
        // A star expands to the columns of every matching table. A table without a schema, or a
        // t.* that matches no table, makes the outputs unknown.
        bool found = false;
        for (const ScopeEntry& en : sc.entries) {
            if (!it.starTable.isEmpty() && !Names(en, it.starTable))
                continue;
            found = true;
            if (!en.schema) {
                ok = false;
                continue;
            }
            for (const TableSchema::Column& c : en.schema->columns)
                out.push_back({c.kind, QString()});
        }
        ok = ok && found;
    }

    for (OrderItem& ob : s.orderBy) {
        FieldKind t = FieldKind::Unknown;
        Expr& x = *ob.expr;
        bool aliasFound = false;
        // ORDER BY 2 takes the kind of output column 2 (out[1]), but only when the outputs are
        // known; the position itself is not typed.
        if (IsLiteral(x, Expr::LitNumber)) {
            const int k = x.text.toInt();
            if (ok && k >= 1 && k <= int(out.size()))
                t = out[size_t(k - 1)].kind;
        } else if (x.kind == Expr::Column && x.qualifier.isEmpty()) {
            // An unqualified name that matches an item's alias, in any case, takes that item's
            // type and is not looked up as a column.
            for (size_t i = 0; i < s.items.size(); ++i) {
                if (s.items[i].alias.compare(x.text, Qt::CaseInsensitive) == 0) {
                    t = itemTypes[i];
                    aliasFound = true;
                    break;
                }
            }
        }
        if (!aliasFound && !IsLiteral(x, Expr::LitNumber))
            t = expr(ob.expr, &sc);
        // Text sorts in Hungarian order without regard to case.
        if (t == FieldKind::Text && ob.collate.isEmpty())
            ob.collate = QStringLiteral("HU_CI");
    }
    if (s.limit)
        expr(s.limit, &sc);
    if (s.offset)
        expr(s.offset, &sc);
    // Callers that pass no outputs, such as compound parts, get nothing back.
    if (outputs) {
        *outputs = std::move(out);
        *known = ok;
    }
}

// A value written into a column takes the column's stored form.
void Translator::write(ExprP& p, const TableSchema::Column* col)
{
    if (!col)
        return;
    Expr* lit = p.get();
    // Parentheses are looked through so that ('') and ('x') are treated as literals.
    while (lit->kind == Expr::Paren)
        lit = lit->args[0].get();
    const bool emptyText = IsLiteral(*lit, Expr::LitString) && lit->text.isEmpty();
    switch (col->kind) {
    case FieldKind::Text:
        // Text without a width: only an empty string changes, into NULL.
        if (col->width <= 0) {
            if (emptyText)
                MakeNull(*lit);
            return;
        }
        if (lit->kind == Expr::Literal) {
            if (lit->lit == Expr::LitString || lit->lit == Expr::LitNumber) {
                // A string or number literal going into CHAR(n) is shortened at translation time.
                // If the result is empty it becomes NULL, otherwise a string literal, so 42
                // becomes '42'.
                const QString v = Cut(lit->text, col->width);
                if (v.isEmpty()) {
                    MakeNull(*lit);
                } else {
                    lit->lit = Expr::LitString;
                    lit->text = v;
                }
                return;
            }
            if (lit->lit == Expr::LitNull)
                return;
        }
        noteParam(*p, FieldKind::Text);
        // Any other value, including a parameter, is wrapped in mz_char with the width, because
        // its text is not known until the statement runs.
        p = Wrap("mz_char", std::move(p), QString::number(col->width));
        return;
    case FieldKind::Unknown:
        return;
    default:
        coerce(p, col->kind);
        // emptyText was decided before coerce(), so '' written into a date, number or boolean
        // column becomes NULL.
        if (emptyText)
            MakeNull(*lit);
        return;
    }
}

void Translator::insert(Statement& st)
{
    const auto schema = table(st.table);
    QStringList cols = st.columns;
    // With no column list, values go to the table's columns in schema order.
    if (cols.isEmpty() && schema)
        for (const TableSchema::Column& c : schema->columns)
            cols << c.name;
    std::vector<const TableSchema::Column*> targets;
    for (const QString& c : cols)
        targets.push_back(schema ? schema->column(c) : nullptr);

    const Scope none;
    for (auto& row : st.values) {
        for (size_t i = 0; i < row.size(); ++i) {
            // VALUES rows are typed in an empty scope: they cannot refer to columns. Values beyond
            // the target list are typed but not fitted.
            expr(row[i], &none);
            if (i < targets.size())
                write(row[i], targets[i]);
        }
    }
    if (st.select) {
        std::vector<OutputColumn> outputs;
        bool known = false;
        select(*st.select, nullptr, &outputs, &known);
        bool plain = st.select->compound.empty();
        for (const SelectItem& it : st.select->items)
            plain = plain && !it.star;
        // Items are matched to target columns by position only when there is no compound part and
        // no star, because otherwise items and columns do not pair one to one.
        if (plain)
            for (size_t i = 0; i < st.select->items.size() && i < targets.size(); ++i)
                write(st.select->items[i].expr, targets[i]);
    }

    QString s =
        (st.conflict.isEmpty() ? QStringLiteral("INSERT INTO ") : QStringLiteral("INSERT OR %1 INTO ").arg(st.conflict)) +
        QuoteName(st.table);
    // The column list is printed only when the statement named one; the schema's list is used only
    // for fitting values.
    if (!st.columns.isEmpty()) {
        QStringList names;
        for (const QString& c : st.columns)
            names << QuoteName(c);
        s += QStringLiteral(" (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (st.select) {
        s += QLatin1Char(' ') + printSelect(*st.select);
    } else if (st.defaultValues) {
        s += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList rows;
        for (const auto& row : st.values) {
            QStringList v;
            for (const ExprP& e : row)
                v << print(*e, 0);
            rows << QLatin1Char('(') + v.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        s += QStringLiteral(" VALUES ") + rows.join(QLatin1Char(','));
    }
    add(s);
}

void Translator::update(Statement& st)
{
    const auto schema = table(st.table);
    Scope sc;
    sc.entries.push_back({st.table, st.alias, schema});
    QStringList sets;
    // Each SET value is typed and fitted to its column before it is printed, so the printed text
    // already has the stored form.
    for (auto& [col, value] : st.sets) {
        expr(value, &sc);
        write(value, schema ? schema->column(col) : nullptr);
        sets << QuoteName(col) + QStringLiteral(" = ") + print(*value, 0);
    }
    if (st.where)
        expr(st.where, &sc);
    QString s = QStringLiteral("UPDATE ") + (st.conflict.isEmpty() ? QString() : QStringLiteral("OR %1 ").arg(st.conflict)) +
                QuoteName(st.table);
    if (!st.alias.isEmpty())
        s += QStringLiteral(" AS ") + QuoteName(st.alias);
    s += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    if (st.where)
        s += QStringLiteral(" WHERE ") + print(*st.where, 0);
    add(s);
}

void Translator::remove(Statement& st)
{
    Scope sc;
    // The alias is in the scope so that the WHERE clause can use it as a qualifier.
    sc.entries.push_back({st.table, st.alias, table(st.table)});
    if (st.where)
        expr(st.where, &sc);
    QString s = QStringLiteral("DELETE FROM ") + QuoteName(st.table);
    if (!st.alias.isEmpty())
        s += QStringLiteral(" AS ") + QuoteName(st.alias);
    if (st.where)
        s += QStringLiteral(" WHERE ") + print(*st.where, 0);
    add(s);
}

// A search for text anywhere in a value ("LIKE '%...'"), or several joined by OR.
bool Translator::IsContainsSearch(const Expr& e)
{
    if (e.kind == Expr::Paren)
        return IsContainsSearch(*e.args[0]);
    if (e.kind == Expr::Like)
        return !e.negated && IsLiteral(*e.args[1], Expr::LitString) && e.args[1]->text.startsWith(QLatin1Char('%'));
    if (e.kind == Expr::Binary && e.text == QLatin1String("OR"))
        return std::all_of(e.args.begin(), e.args.end(), [](const ExprP& a) { return IsContainsSearch(*a); });
    return false;
}

// Such a search matches few rows. Told so, the engine filters the table and sorts the few
// instead of walking the whole table in the order of an index.
void Translator::MarkSelective(Expr& e)
{
    // Descends AND chains, parenthesized or not, and marks each conjunct that is a contains
    // search. A term under NOT, or an OR that mixes searches with other tests, is not marked.
    if (e.kind == Expr::Paren && e.args[0]->kind == Expr::Binary && e.args[0]->text == QLatin1String("AND")) {
        MarkSelective(*e.args[0]);
    } else if (e.kind == Expr::Binary && e.text == QLatin1String("AND")) {
        for (ExprP& a : e.args)
            MarkSelective(*a);
    } else if (IsContainsSearch(e)) {
        e.selective = true;
    }
}

}  // namespace sql::detail
