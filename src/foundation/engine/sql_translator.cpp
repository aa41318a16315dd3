#include "foundation/engine/sql_translator.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>

#include "foundation/engine/sql_ast.h"
#include "foundation/engine/type_checks.h"

namespace sql {

const TableSchema::Column* TableSchema::column(const QString& n) const
{
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

FieldKind KindFromDeclaration(const QString& declaration, int* width)
{
    const QString d = declaration.trimmed().toUpper();
    if (width)
        *width = 0;
    if (d.isEmpty())
        return FieldKind::Unknown;
    for (const char* prefix : {"CHAR", "VARCHAR", "NCHAR", "NVARCHAR", "CHARACTER", "TEXT", "CLOB", "ALPHA"}) {
        if (d.startsWith(QLatin1String(prefix))) {
            const int open = int(d.indexOf(QLatin1Char('(')));
            if (width && open > 0)
                *width = d.mid(open + 1, d.indexOf(QLatin1Char(')')) - open - 1).section(QLatin1Char(','), 0, 0).toInt();
            return FieldKind::Text;
        }
    }
    if (d == QLatin1String("AUTOINC"))
        return FieldKind::AutoInc;
    if (d.startsWith(QLatin1String("BOOL")))
        return FieldKind::Boolean;
    if (d == QLatin1String("DATE"))
        return FieldKind::Date;
    if (d == QLatin1String("TIME"))
        return FieldKind::Time;
    if (d.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    for (const char* k : {"FLOAT", "REAL", "DOUB", "MONEY", "NUMERIC", "DECIMAL", "NUMBER", "BCD"})
        if (d.contains(QLatin1String(k)))
            return FieldKind::Float;
    return FieldKind::Unknown;
}

QString StoredDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QString();
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString StoredTime(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QString();
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString StoredIndexName(const QString& table, const QString& index)
{
    return table.toLower() + QLatin1Char('.') + index;
}

QString IndexNameOf(const QString& storedName)
{
    const int dot = int(storedName.indexOf(QLatin1Char('.')));
    return dot < 0 ? storedName : storedName.mid(dot + 1);
}

QString AutoIncTriggerName(const QString& table, const QString& column)
{
    return QStringLiteral("mz_autoinc_%1_%2").arg(table.toLower(), column.toLower());
}

QString QuoteName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

bool IsNumeric(FieldKind k)
{
    return k == FieldKind::Integer || k == FieldKind::Float || k == FieldKind::AutoInc;
}

FieldKind MergeNumeric(FieldKind a, FieldKind b)
{
    if (a == FieldKind::Float || b == FieldKind::Float)
        return FieldKind::Float;
    if (IsNumeric(a) && IsNumeric(b))
        return FieldKind::Integer;
    return FieldKind::Unknown;
}

QString Quote(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// The first n characters (code points) of a text.
QString Cut(const QString& s, int n)
{
    int chars = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i].isLowSurrogate())
            continue;
        if (chars++ == n)
            return s.left(i);
    }
    return s;
}

// The strftime() format of an EXTRACT field.
const char* StrftimeField(const QString& field)
{
    static const char* const kFields[][2] = {{"YEAR", "%Y"}, {"MONTH", "%m"},  {"DAY", "%d"},
                                             {"HOUR", "%H"}, {"MINUTE", "%M"}, {"SECOND", "%S"}};
    for (const auto& f : kFields)
        if (field == QLatin1String(f[0]))
            return f[1];
    return "%Y";
}

struct ScopeEntry {
    QString name;
    QString alias;
    std::shared_ptr<const TableSchema> schema;
};

struct Scope {
    const Scope* parent = nullptr;
    std::vector<ScopeEntry> entries;
};

bool Names(const ScopeEntry& e, const QString& qualifier)
{
    return e.alias.compare(qualifier, Qt::CaseInsensitive) == 0 || e.name.compare(qualifier, Qt::CaseInsensitive) == 0;
}

ExprP Wrap(const char* function, ExprP inner, const QString& extraNumber = QString())
{
    auto f = std::make_unique<Expr>();
    f->kind = Expr::Func;
    f->text = QString::fromLatin1(function);
    f->begin = inner->begin;
    f->end = inner->end;
    f->type = inner->type;
    f->args.push_back(std::move(inner));
    if (!extraNumber.isEmpty()) {
        auto n = std::make_unique<Expr>();
        n->kind = Expr::Literal;
        n->lit = Expr::LitNumber;
        n->text = extraNumber;
        f->args.push_back(std::move(n));
    }
    return f;
}

bool IsLiteral(const Expr& e, Expr::LitKind lit)
{
    return e.kind == Expr::Literal && e.lit == lit;
}

void MakeNull(Expr& e)
{
    e.kind = Expr::Literal;
    e.lit = Expr::LitNull;
    e.text = QStringLiteral("NULL");
    e.args.clear();
}

class Translator {
public:
    Translator(const QString& text, const SchemaLookup& schema) : m_text(text), m_schema(schema) {}

    Translation run()
    {
        std::unique_ptr<Statement> st;
        try {
            st = Parse(m_text);
        } catch (const ParseError& e) {
            // Handed on as it is, the engine would run it without the dialect's dates and "+":
            // it would store or return wrong values without a word.
            m_out.error = e.tooDeep ? e.message : QStringLiteral("Az utasítás nem értelmezhető (%1).").arg(e.message);
            return std::move(m_out);
        }
        if (st->kind == Statement::Other) {
            // Only the engine's own commands, which hold no values of the dialect, run as written.
            static const QRegularExpression word(QStringLiteral("^\\s*(\\w*)"));
            const QString first = word.match(m_text).captured(1).toUpper();
            static const QStringList engineCommands = {
                QStringLiteral("PRAGMA"),    QStringLiteral("BEGIN"),   QStringLiteral("COMMIT"),
                QStringLiteral("ROLLBACK"),  QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
                QStringLiteral("VACUUM"),    QStringLiteral("ANALYZE"), QStringLiteral("REINDEX")};
            if (!engineCommands.contains(first) || !st->explain.isEmpty()) {
                // CREATE VIEW, DROP TRIGGER: the kind of thing is in the second word.
                const bool twoWords = first == QLatin1String("CREATE") || first == QLatin1String("DROP");
                const QString shown = m_text.simplified().section(QLatin1Char(' '), 0, twoWords ? 1 : 0).left(40).toUpper();
                m_out.error = shown.isEmpty() ? QStringLiteral("Az utasítás üres.")
                                              : QStringLiteral("Ismeretlen utasítás: %1.").arg(shown);
                return std::move(m_out);
            }
            m_out.statements.push_back(m_text.toUtf8());
            return std::move(m_out);
        }
        if (!st->explain.isEmpty())
            m_explain = st->explain + QLatin1Char(' ');
        switch (st->kind) {
        case Statement::SelectStmt: {
            bool known = false;
            std::vector<OutputColumn> outputs;
            select(*st->select, nullptr, &outputs, &known);
            if (known)
                m_out.outputs = std::move(outputs);
            add(printSelect(*st->select));
            break;
        }
        case Statement::Insert:
            insert(*st);
            break;
        case Statement::Update:
            update(*st);
            break;
        case Statement::Delete:
            remove(*st);
            break;
        case Statement::CreateTable:
            createTable(*st);
            break;
        case Statement::CreateIndex:
            createIndex(*st);
            break;
        case Statement::AlterTable:
            alterTable(*st);
            break;
        case Statement::DropTable:
            m_out.changesSchema = true;
            add(QStringLiteral("DROP TABLE %1%2").arg(st->ifExists ? QStringLiteral("IF EXISTS ") : QString(),
                                                       QuoteName(st->table)));
            break;
        case Statement::DropIndex:
            dropIndex(*st);
            break;
        case Statement::Other:
            break;
        }
        if (!m_explain.isEmpty())
            m_out.outputs.clear();  // the rows describe the plan
        return std::move(m_out);
    }

private:
    const QString& m_text;
    const SchemaLookup& m_schema;
    Translation m_out;
    QString m_explain;

    void add(const QString& sql) { m_out.statements.push_back((m_explain + sql).toUtf8()); }

    std::shared_ptr<const TableSchema> table(const QString& name) const
    {
        return name.isEmpty() ? nullptr : m_schema.table(name);
    }

    void noteParam(const Expr& e, FieldKind kind)
    {
        if (e.kind != Expr::Param || kind == FieldKind::Unknown || e.text.isEmpty())
            return;
        const QString key = e.text.toLower();
        if (m_out.params.value(key, FieldKind::Unknown) == FieldKind::Unknown)
            m_out.params.insert(key, kind);
    }

    // ---- Types ---------------------------------------------------------------------------

    FieldKind lookup(const Scope* sc, const QString& qualifier, const QString& name) const
    {
        for (const Scope* s = sc; s; s = s->parent) {
            for (const ScopeEntry& e : s->entries) {
                if (!qualifier.isEmpty() && !Names(e, qualifier))
                    continue;
                if (e.schema)
                    if (const TableSchema::Column* c = e.schema->column(name))
                        return c->kind;
                if (!qualifier.isEmpty())
                    return FieldKind::Unknown;
            }
        }
        return FieldKind::Unknown;
    }

    // A name that several joined tables have (rendeles.futar and futar.futar, equal by the
    // join) means the first table's column, as the old engine read it.
    void qualifyIfAmbiguous(Expr& e, const Scope* sc) const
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
            if (found > 1)
                e.qualifier = first->alias.isEmpty() ? first->name : first->alias;
            if (found > 0)
                return;
        }
    }

    // A literal or parameter meeting a value of the given type takes that type's form.
    void coerce(ExprP& p, FieldKind target)
    {
        Expr& e = *p;
        if (e.kind == Expr::Paren) {
            coerce(e.args[0], target);
            return;
        }
        if (e.kind == Expr::Param) {
            noteParam(e, target == FieldKind::AutoInc ? FieldKind::Integer : target);
            return;
        }
        if (!IsLiteral(e, Expr::LitString))
            return;
        if (target == FieldKind::Date) {
            const QString d = StoredDate(e.text);
            if (!d.isNull())
                e.text = d;
        } else if (target == FieldKind::Time) {
            const QString t = StoredTime(e.text);
            if (!t.isNull())
                e.text = t;
        } else if (target == FieldKind::Boolean) {
            if (e.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                e.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                const bool v = e.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
                e.lit = Expr::LitNumber;
                e.text = v ? QStringLiteral("1") : QStringLiteral("0");
            }
        }
    }

    [[gnu::noinline]] FieldKind subqueryType(Select& s, const Scope* sc)
    {
        std::vector<OutputColumn> outputs;
        bool known = false;
        select(s, sc, &outputs, &known);
        return known && !outputs.empty() ? outputs.front().kind : FieldKind::Unknown;
    }

    // expr() and print() recurse once per level of nesting; the forms are typed and printed
    // in functions of their own so that the frames on that path stay small.
    FieldKind expr(ExprP& p, const Scope* sc)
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
        case Expr::Exists:
            subqueryType(*e.select, sc);
            t = FieldKind::Boolean;
            break;
        case Expr::Concat:
            t = FieldKind::Text;
            break;
        }
        p->type = t;
        return t;
    }

    [[gnu::noinline]] static FieldKind LiteralType(const Expr& e)
    {
        switch (e.lit) {
        case Expr::LitString:
            return FieldKind::Text;
        case Expr::LitNumber:
            return e.text.contains(QLatin1Char('.')) || e.text.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                       ? FieldKind::Float
                       : FieldKind::Integer;
        case Expr::LitTrue:
        case Expr::LitFalse:
            return FieldKind::Boolean;
        case Expr::LitKeyword:
            return e.text == QLatin1String("CURRENT_DATE")   ? FieldKind::Date
                   : e.text == QLatin1String("CURRENT_TIME") ? FieldKind::Time
                                                             : FieldKind::Unknown;
        case Expr::LitNull:
            break;
        }
        return FieldKind::Unknown;
    }

    [[gnu::noinline]] FieldKind columnType(Expr& e, const Scope* sc) const
    {
        if (e.qualifier.isEmpty())
            qualifyIfAmbiguous(e, sc);
        return lookup(sc, e.qualifier, e.text);
    }

    [[gnu::noinline]] FieldKind between(Expr& e, const Scope* sc)
    {
        const FieldKind a = expr(e.args[0], sc);
        const FieldKind lo = expr(e.args[1], sc);
        const FieldKind hi = expr(e.args[2], sc);
        coerce(e.args[1], a);
        coerce(e.args[2], a);
        coerce(e.args[0], lo != FieldKind::Unknown && lo != FieldKind::Text ? lo : hi);
        return FieldKind::Boolean;
    }

    [[gnu::noinline]] FieldKind inList(Expr& e, const Scope* sc)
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

    [[gnu::noinline]] FieldKind caseType(Expr& e, const Scope* sc)
    {
        FieldKind t = FieldKind::Unknown;
        size_t i = 0;
        FieldKind base = FieldKind::Unknown;
        if (e.hasBase)
            base = expr(e.args[i++], sc);
        const size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
        for (; i < whenEnd; i += 2) {
            expr(e.args[i], sc);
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

    [[gnu::noinline]] FieldKind binary(ExprP& p, const Scope* sc)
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
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("!=") ||
            op == QLatin1String("<") || op == QLatin1String("<=") || op == QLatin1String(">") ||
            op == QLatin1String(">=") || op == QLatin1String("IS") || op == QLatin1String("IS NOT")) {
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
            if (IsNumeric(l) || IsNumeric(r))
                return MergeNumeric(l, r);
            if (l == FieldKind::Unknown && r == FieldKind::Unknown) {
                // Parameters or values of unknown type: decided per row by their values.
                e.kind = Expr::Func;
                e.text = QStringLiteral("mz_add");
                return FieldKind::Unknown;
            }
            return FieldKind::Unknown;
        }
        if (op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("/") || op == QLatin1String("%"))
            return MergeNumeric(l, r);
        if (op == QLatin1String("||"))
            return FieldKind::Text;
        return FieldKind::Integer;  // bit operators
    }

    [[gnu::noinline]] FieldKind function(Expr& e, const Scope* sc)
    {
        std::vector<FieldKind> types;
        for (ExprP& a : e.args)
            types.push_back(expr(a, sc));
        if (e.filter)
            expr(e.filter, sc);
        if (e.over)
            window(*e.over, sc);
        const FieldKind first = types.empty() ? FieldKind::Unknown : types.front();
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
            return first == FieldKind::AutoInc ? FieldKind::Integer : first;
        }
        if (f == QLatin1String("SUM") || f == QLatin1String("TOTAL"))
            return first == FieldKind::AutoInc ? FieldKind::Integer : IsNumeric(first) ? first : FieldKind::Unknown;
        if (f == QLatin1String("AVG"))
            return FieldKind::Float;
        if (f == QLatin1String("MAX") || f == QLatin1String("MIN")) {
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

    void window(Window& w, const Scope* sc)
    {
        for (ExprP& p : w.partitionBy)
            expr(p, sc);
        for (OrderItem& ob : w.orderBy)
            if (expr(ob.expr, sc) == FieldKind::Text && ob.collate.isEmpty())
                ob.collate = QStringLiteral("HU_CI");  // as ORDER BY sorts text
        for (FrameBound* b : {&w.start, &w.end})
            if (b->offset)
                expr(b->offset, sc);
    }

    [[gnu::noinline]] FieldKind cast(Expr& e, const Scope* sc)
    {
        expr(e.args[0], sc);
        int width = 0;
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
            coerce(e.args[0], k);
            e.text.clear();  // already in the stored form
            break;
        case FieldKind::Unknown:
            break;
        }
        return k == FieldKind::AutoInc ? FieldKind::Integer : k;
    }

    // ---- Statements ----------------------------------------------------------------------

    void select(Select& s, const Scope* parent, std::vector<OutputColumn>* outputs, bool* known)
    {
        Scope sc;
        sc.parent = parent;
        auto addRef = [&](TableRef& r) {
            ScopeEntry en;
            en.name = r.name;
            en.alias = r.alias;
            if (r.sub) {
                std::vector<OutputColumn> sub;
                bool subKnown = false;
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
        for (auto& part : s.compound)
            select(*part.second, parent, nullptr, nullptr);

        std::vector<OutputColumn> out;
        bool ok = true;
        for (size_t i = 0; i < s.items.size(); ++i) {
            const SelectItem& it = s.items[i];
            if (!it.star) {
                OutputColumn o;
                o.kind = itemTypes[i] == FieldKind::AutoInc && it.expr->kind != Expr::Column ? FieldKind::Integer
                                                                                             : itemTypes[i];
                if (!it.alias.isEmpty())
                    o.name = it.alias;
                else if (it.expr->kind != Expr::Column)
                    o.name = m_text.mid(it.begin, it.end - it.begin).simplified();
                out.push_back(o);
                continue;
            }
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
            if (IsLiteral(x, Expr::LitNumber)) {
                const int k = x.text.toInt();
                if (ok && k >= 1 && k <= int(out.size()))
                    t = out[size_t(k - 1)].kind;
            } else if (x.kind == Expr::Column && x.qualifier.isEmpty()) {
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
        if (outputs) {
            *outputs = std::move(out);
            *known = ok;
        }
    }

    // A value written into a column takes the column's stored form.
    void write(ExprP& p, const TableSchema::Column* col)
    {
        if (!col)
            return;
        Expr* lit = p.get();
        while (lit->kind == Expr::Paren)
            lit = lit->args[0].get();
        const bool emptyText = IsLiteral(*lit, Expr::LitString) && lit->text.isEmpty();
        switch (col->kind) {
        case FieldKind::Text:
            if (col->width <= 0) {
                if (emptyText)
                    MakeNull(*lit);
                return;
            }
            if (lit->kind == Expr::Literal) {
                if (lit->lit == Expr::LitString || lit->lit == Expr::LitNumber) {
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
            p = Wrap("mz_char", std::move(p), QString::number(col->width));
            return;
        case FieldKind::Unknown:
            return;
        default:
            coerce(p, col->kind);
            if (emptyText)
                MakeNull(*lit);
            return;
        }
    }

    void insert(Statement& st)
    {
        const auto schema = table(st.table);
        QStringList cols = st.columns;
        if (cols.isEmpty() && schema)
            for (const TableSchema::Column& c : schema->columns)
                cols << c.name;
        std::vector<const TableSchema::Column*> targets;
        for (const QString& c : cols)
            targets.push_back(schema ? schema->column(c) : nullptr);

        const Scope none;
        for (auto& row : st.values) {
            for (size_t i = 0; i < row.size(); ++i) {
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
            if (plain)
                for (size_t i = 0; i < st.select->items.size() && i < targets.size(); ++i)
                    write(st.select->items[i].expr, targets[i]);
        }

        QString s = (st.conflict.isEmpty() ? QStringLiteral("INSERT INTO ")
                                           : QStringLiteral("INSERT OR %1 INTO ").arg(st.conflict)) +
                    QuoteName(st.table);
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

    void update(Statement& st)
    {
        const auto schema = table(st.table);
        Scope sc;
        sc.entries.push_back({st.table, st.alias, schema});
        QStringList sets;
        for (auto& [col, value] : st.sets) {
            expr(value, &sc);
            write(value, schema ? schema->column(col) : nullptr);
            sets << QuoteName(col) + QStringLiteral(" = ") + print(*value, 0);
        }
        if (st.where)
            expr(st.where, &sc);
        QString s = QStringLiteral("UPDATE ") +
                    (st.conflict.isEmpty() ? QString() : QStringLiteral("OR %1 ").arg(st.conflict)) + QuoteName(st.table);
        if (!st.alias.isEmpty())
            s += QStringLiteral(" AS ") + QuoteName(st.alias);
        s += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        if (st.where)
            s += QStringLiteral(" WHERE ") + print(*st.where, 0);
        add(s);
    }

    void remove(Statement& st)
    {
        Scope sc;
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

    static QString WithoutPrimaryKey(const QString& constraints)
    {
        static const QRegularExpression pk(QStringLiteral("\\bPRIMARY\\s+KEY\\b"), QRegularExpression::CaseInsensitiveOption);
        return QString(constraints).remove(pk).simplified();
    }

    QString autoIncTrigger(const QString& t, const QString& c) const
    {
        const QString tn = QuoteName(t);
        const QString cn = QuoteName(c);
        return QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL BEGIN "
                              "UPDATE %2 SET %3 = (SELECT IFNULL(MAX(%3),0)+1 FROM %2) WHERE rowid = NEW.rowid; END")
            .arg(QuoteName(AutoIncTriggerName(t, c)), tn, cn);
    }

    // Column definition as stored; AUTOINC that is the whole key becomes the engine's own
    // never-reused key, any other AUTOINC is numbered by a trigger.
    QString columnDefinition(const ColumnDef& c, bool wholeKey, QStringList* triggers, const QString& tableName)
    {
        QString def = QuoteName(c.name);
        if (c.type == QLatin1String("AUTOINC")) {
            if (wholeKey)
                return def + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT") +
                       (WithoutPrimaryKey(c.constraints).isEmpty() ? QString() : QLatin1Char(' ') + WithoutPrimaryKey(c.constraints));
            *triggers << autoIncTrigger(tableName, c.name);
        }
        if (!c.type.isEmpty())
            def += QLatin1Char(' ') + c.type;
        if (!c.constraints.isEmpty())
            def += QLatin1Char(' ') + c.constraints;
        return def;
    }

    void createTable(Statement& st)
    {
        m_out.changesSchema = true;
        QStringList defs;
        QStringList triggers;
        bool keyTaken = false;
        for (const ColumnDef& c : st.columnDefs) {
            const bool wholeKey = (st.primaryKey.size() == 1 && st.primaryKey.front().compare(c.name, Qt::CaseInsensitive) == 0) ||
                                  (st.primaryKey.isEmpty() && c.primaryKey);
            if (c.type == QLatin1String("AUTOINC") && wholeKey)
                keyTaken = true;
            defs << columnDefinition(c, wholeKey, &triggers, st.table);
        }
        if (!st.primaryKey.isEmpty() && !keyTaken) {
            QStringList k;
            for (const QString& c : st.primaryKey)
                k << QuoteName(c);
            defs << QStringLiteral("PRIMARY KEY (") + k.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        defs << st.tableConstraints;
        add(QStringLiteral("CREATE TABLE %1%2 (%3)")
                .arg(st.ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), QuoteName(st.table),
                     defs.join(QStringLiteral(", "))));
        for (const QString& t : triggers)
            add(t);
    }

    void createIndex(Statement& st)
    {
        m_out.changesSchema = true;
        const auto schema = table(st.table);
        QStringList cols;
        for (const IndexColumn& c : st.indexColumns) {
            QString s = QuoteName(c.name);
            const TableSchema::Column* col = schema ? schema->column(c.name) : nullptr;
            if (!c.collate.isEmpty())
                s += QStringLiteral(" COLLATE ") + c.collate;
            else if (col && col->kind == FieldKind::Text)
                // Ascending indexes ignore case; the descending one keeps it.
                s += c.descending ? QStringLiteral(" COLLATE HU") : QStringLiteral(" COLLATE HU_CI");
            if (c.descending)
                s += QStringLiteral(" DESC");
            cols << s;
        }
        const QString stored = StoredIndexName(schema ? schema->name : st.table, st.index);
        add(QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
                .arg(st.unique ? QStringLiteral("UNIQUE ") : QString(),
                     st.ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), QuoteName(stored),
                     QuoteName(st.table), cols.join(QStringLiteral(", "))));
    }

    void dropIndex(Statement& st)
    {
        m_out.changesSchema = true;
        QString stored = st.index;
        if (!st.table.isEmpty()) {
            const auto schema = table(st.table);
            stored = StoredIndexName(schema ? schema->name : st.table, st.index);
        } else if (m_schema.indexes) {
            const QStringList found = m_schema.indexes(st.index);
            if (found.size() > 1)
                m_out.error = QStringLiteral("ambiguous index name: %1 (write table.%1)").arg(st.index);
            else if (found.size() == 1)
                stored = found.front();
        }
        add(QStringLiteral("DROP INDEX %1%2").arg(st.ifExists ? QStringLiteral("IF EXISTS ") : QString(), QuoteName(stored)));
    }

    void alterTable(Statement& st)
    {
        m_out.changesSchema = true;
        const auto schema = table(st.table);
        const QString t = QuoteName(st.table);
        for (const AlterAction& a : st.actions) {
            switch (a.kind) {
            case AlterAction::Add: {
                QStringList triggers;
                add(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t, columnDefinition(a.column, false, &triggers, st.table)));
                for (const QString& tr : triggers)
                    add(tr);
                break;
            }
            case AlterAction::Drop:
                // Indexes over the column go with it, as when the old engine restructured.
                if (schema) {
                    for (const TableSchema::Index& ix : schema->indexes)
                        if (ix.columns.contains(a.name, Qt::CaseInsensitive))
                            add(QStringLiteral("DROP INDEX %1").arg(QuoteName(ix.storedName)));
                    const QString trigger = AutoIncTriggerName(schema->name, a.name);
                    if (schema->triggers.contains(trigger, Qt::CaseInsensitive))
                        add(QStringLiteral("DROP TRIGGER %1").arg(QuoteName(trigger)));
                    // They name the column; the engine makes them anew for the columns left.
                    for (const QString& check : schema->triggers)
                        if (engine::IsTypeCheckTrigger(check))
                            add(QStringLiteral("DROP TRIGGER %1").arg(QuoteName(check)));
                }
                add(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, QuoteName(a.name)));
                break;
            case AlterAction::RenameColumn:
                add(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(t, QuoteName(a.name), QuoteName(a.newName)));
                break;
            case AlterAction::RenameTable:
                add(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(t, QuoteName(a.name)));
                break;
            }
        }
    }

    // ---- Printing for SQLite --------------------------------------------------------------

    static int precedence(const Expr& e)
    {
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
            return 6;
        }
        case Expr::Unary:
            return e.text == QLatin1String("NOT") ? 3 : 11;
        case Expr::Between:
        case Expr::In:
        case Expr::Like:
        case Expr::IsNull:
            return 4;
        default:
            return 12;
        }
    }

    QString print(const Expr& e, int minPrecedence) const
    {
        QString s = printBare(e);
        if (!e.collate.isEmpty() || e.selective || precedence(e) < minPrecedence)
            return decorate(e, std::move(s), minPrecedence);
        return s;
    }

    // The collation, the search hint and the parentheses around a printed expression.
    [[gnu::noinline]] QString decorate(const Expr& e, QString s, int minPrecedence) const
    {
        if (!e.collate.isEmpty())
            s += QStringLiteral(" COLLATE ") + e.collate;
        if (e.selective)
            return printLikely(e, s);
        if (precedence(e) < minPrecedence)
            s = QLatin1Char('(') + s + QLatin1Char(')');
        return s;
    }

    [[gnu::noinline]] QString printLikely(const Expr& e, const QString& printed) const
    {
        const QString one = searchCall(e);
        return QStringLiteral("likelihood(%1, 0.001)").arg(one.isEmpty() ? printed : one);
    }

    // The searches of an OR group for one and the same text, as one call; empty when the
    // group is not of that form.
    QString searchCall(const Expr& e) const
    {
        std::vector<const Expr*> terms;
        std::vector<const Expr*> stack{&e};
        while (!stack.empty()) {
            const Expr* x = stack.back();
            stack.pop_back();
            while (x->kind == Expr::Paren && x->collate.isEmpty())
                x = x->args[0].get();
            if (x->kind == Expr::Binary && x->text == QLatin1String("OR")) {
                for (auto a = x->args.rbegin(); a != x->args.rend(); ++a)
                    stack.push_back(a->get());
            } else {
                terms.push_back(x);
            }
        }
        if (terms.size() < 2)
            return QString();
        QStringList args;
        QString pattern;
        QString escape;
        for (const Expr* t : terms) {
            if (t->kind != Expr::Like || t->negated || t->text != QLatin1String("LIKE") ||
                (t->args.size() != 2 && t->args.size() != 3) || !t->collate.isEmpty())
                return QString();
            const Expr& p = *t->args[1];
            if (!IsLiteral(p, Expr::LitString) || (!pattern.isNull() && p.text != pattern))
                return QString();
            // Every term with the same escape character, or none.
            const QString e = t->args.size() == 3 ? t->args[2]->text : QString();
            if (t->args.size() == 3 && (!IsLiteral(*t->args[2], Expr::LitString) || e.size() != 1))
                return QString();
            if (!pattern.isNull() && e != escape)
                return QString();
            escape = e;
            pattern = p.text;
            const Expr& v = *t->args[0];
            if (v.kind == Expr::Func && v.text.compare(QLatin1String("UPPER"), Qt::CaseInsensitive) == 0 &&
                v.args.size() == 1 && v.collate.isEmpty())
                args << QStringLiteral("-1") << print(*v.args[0], 0);
            else if (v.kind == Expr::Cast && v.width > 0 && v.collate.isEmpty())
                args << QString::number(v.width) << print(*v.args[0], 0);
            else if (v.type == FieldKind::Text && v.collate.isEmpty())
                args << QStringLiteral("0") << print(v, 0);
            else
                return QString();
        }
        if (escape.isEmpty())
            return QStringLiteral("mz_search(%1, %2)").arg(Quote(pattern), args.join(QStringLiteral(", ")));
        // With an escape character only a search for one literal text anywhere is served.
        QString text;
        if (!EscapedContains(pattern, escape.at(0), &text))
            return QString();
        return QStringLiteral("mz_search_text(%1, %2)").arg(Quote(text), args.join(QStringLiteral(", ")));
    }

    // '%' + text + '%' where every '%' and '_' of text is escaped: the text, unescaped.
    static bool EscapedContains(const QString& pattern, QChar escape, QString* text)
    {
        if (pattern.size() < 2 || !pattern.startsWith(QLatin1Char('%')) || !pattern.endsWith(QLatin1Char('%')))
            return false;
        text->clear();
        const int end = pattern.size() - 1;
        for (int i = 1; i < end; ++i) {
            QChar c = pattern.at(i);
            if (c == escape) {
                if (++i >= end)
                    return false;  // the closing '%' escaped: not a contains search
                c = pattern.at(i);
            } else if (c == QLatin1Char('%') || c == QLatin1Char('_')) {
                return false;
            }
            *text += c;
        }
        return true;
    }

    // A search for text anywhere in a value ("LIKE '%...'"), or several joined by OR.
    static bool IsContainsSearch(const Expr& e)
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
    static void MarkSelective(Expr& e)
    {
        if (e.kind == Expr::Paren && e.args[0]->kind == Expr::Binary && e.args[0]->text == QLatin1String("AND")) {
            MarkSelective(*e.args[0]);
        } else if (e.kind == Expr::Binary && e.text == QLatin1String("AND")) {
            for (ExprP& a : e.args)
                MarkSelective(*a);
        } else if (IsContainsSearch(e)) {
            e.selective = true;
        }
    }

    // The engine reads "a OR b OR c ..." as a chain one level deeper per term and takes 1000
    // levels; a long list is written in groups in parentheses, which keeps it shallow.
    static QString Chain(QStringList terms, const QString& separator)
    {
        constexpr int kGroup = 64;
        while (terms.size() > kGroup) {
            QStringList groups;
            for (int i = 0; i < terms.size(); i += kGroup)
                groups << QLatin1Char('(') + terms.mid(i, kGroup).join(separator) + QLatin1Char(')');
            terms = std::move(groups);
        }
        return terms.join(separator);
    }

    void concatParts(const Expr& e, QStringList* parts) const
    {
        for (const ExprP& a : e.args) {
            const Expr* x = a.get();
            if (x->kind == Expr::Concat && x->collate.isEmpty()) {
                concatParts(*x, parts);
            } else if (IsLiteral(*x, Expr::LitString)) {
                *parts << Quote(x->text);
            } else {
                *parts << QStringLiteral("COALESCE(") + print(*x, 0) + QStringLiteral(",'')");
            }
        }
    }

    [[gnu::noinline]] QString printBare(const Expr& e) const
    {
        switch (e.kind) {
        case Expr::Literal:
            return printLiteral(e);
        case Expr::Column:
            return printColumn(e);
        case Expr::Param:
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

    [[gnu::noinline]] static QString printColumn(const Expr& e)
    {
        return e.qualifier.isEmpty() ? QuoteName(e.text) : QuoteName(e.qualifier) + QLatin1Char('.') + QuoteName(e.text);
    }

    [[gnu::noinline]] QString printUnary(const Expr& e) const
    {
        if (e.text == QLatin1String("NOT"))
            return QStringLiteral("NOT ") + print(*e.args[0], 3);
        const QString inner = print(*e.args[0], 11);
        return e.text + (inner.startsWith(e.text) ? QStringLiteral(" ") : QString()) + inner;
    }

    [[gnu::noinline]] QString printBinary(const Expr& e) const
    {
        const int p = precedence(e);
        QStringList terms{print(*e.args[0], p)};
        for (size_t i = 1; i < e.args.size(); ++i)
            terms << print(*e.args[i], p + 1);
        return Chain(terms, QLatin1Char(' ') + e.text + QLatin1Char(' '));
    }

    [[gnu::noinline]] QString printBetween(const Expr& e) const
    {
        return print(*e.args[0], 5) + (e.negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) +
               print(*e.args[1], 5) + QStringLiteral(" AND ") + print(*e.args[2], 5);
    }

    [[gnu::noinline]] QString printIsNull(const Expr& e) const
    {
        return print(*e.args[0], 5) + (e.negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
    }

    [[gnu::noinline]] QString printSubquery(const Expr& e) const
    {
        const QString open = e.kind == Expr::Subquery ? QStringLiteral("(")
                             : e.negated              ? QStringLiteral("NOT EXISTS (")
                                                      : QStringLiteral("EXISTS (");
        return open + printSelect(*e.select) + QLatin1Char(')');
    }

    [[gnu::noinline]] QString printParen(const Expr& e) const
    {
        return QLatin1Char('(') + print(*e.args[0], 0) + QLatin1Char(')');
    }

    [[gnu::noinline]] QString printConcat(const Expr& e) const
    {
        QStringList parts;
        concatParts(e, &parts);
        return QLatin1Char('(') + parts.join(QStringLiteral(" || ")) + QLatin1Char(')');
    }

    [[gnu::noinline]] QString printLiteral(const Expr& e) const
    {
        switch (e.lit) {
        case Expr::LitString:
            return Quote(e.text);
        case Expr::LitNumber:
            return e.text;
        case Expr::LitNull:
            return QStringLiteral("NULL");
        case Expr::LitTrue:
            return QStringLiteral("1");
        case Expr::LitFalse:
            return QStringLiteral("0");
        case Expr::LitKeyword:
            if (e.text == QLatin1String("CURRENT_DATE"))
                return QStringLiteral("date('now','localtime')");
            if (e.text == QLatin1String("CURRENT_TIME"))
                return QStringLiteral("time('now','localtime')");
            return QStringLiteral("datetime('now','localtime')");
        }
        return QString();
    }

    [[gnu::noinline]] QString printIn(const Expr& e) const
    {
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

    [[gnu::noinline]] QString printLike(const Expr& e) const
    {
        const Expr& value = *e.args[0];
        const Expr& pattern = *e.args[1];
        QString s;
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
            s = print(value, 5) + (e.negated ? QStringLiteral(" NOT ") : QStringLiteral(" ")) + e.text +
                QLatin1Char(' ') + print(pattern, 5);
            if (e.args.size() > 2)
                s += QStringLiteral(" ESCAPE ") + print(*e.args[2], 5);
            if (e.negated)
                return s;
        }
        return s;
    }

    [[gnu::noinline]] QString printCast(const Expr& e) const
    {
        if (e.text.isEmpty())
            return print(*e.args[0], 11);
        if (e.width > 0)
            return QStringLiteral("substr(CAST(%1 AS TEXT),1,%2)").arg(print(*e.args[0], 0)).arg(e.width);
        return QStringLiteral("CAST(%1 AS %2)").arg(print(*e.args[0], 0), e.text);
    }

    [[gnu::noinline]] QString printCase(const Expr& e) const
    {
        QString s = QStringLiteral("CASE");
        size_t i = 0;
        if (e.hasBase)
            s += QLatin1Char(' ') + print(*e.args[i++], 0);
        const size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
        for (; i < whenEnd; i += 2)
            s += QStringLiteral(" WHEN ") + print(*e.args[i], 0) + QStringLiteral(" THEN ") + print(*e.args[i + 1], 0);
        if (e.hasElse)
            s += QStringLiteral(" ELSE ") + print(*e.args.back(), 0);
        return s + QStringLiteral(" END");
    }

    [[gnu::noinline]] QString printFunction(const Expr& e) const
    {
        return e.filter || e.over ? printCall(e) + printWindowParts(e) : printCall(e);
    }

    [[gnu::noinline]] QString printWindowParts(const Expr& e) const
    {
        QString s;
        if (e.filter)
            s += QStringLiteral(" FILTER (WHERE ") + print(*e.filter, 0) + QLatin1Char(')');
        if (e.over)
            s += QStringLiteral(" OVER ") +
                 (e.over->bare ? QuoteName(e.over->name) : QLatin1Char('(') + printWindow(*e.over) + QLatin1Char(')'));
        return s;
    }

    QString printWindow(const Window& w) const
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
            const auto bound = [this](const FrameBound& b) {
                return b.offset ? print(*b.offset, 0) + QLatin1Char(' ') + b.kind : b.kind;
            };
            QString f = w.frameUnit + QLatin1Char(' ') +
                        (w.end.kind.isEmpty() ? bound(w.start)
                                              : QStringLiteral("BETWEEN ") + bound(w.start) + QStringLiteral(" AND ") +
                                                    bound(w.end));
            if (!w.exclude.isEmpty())
                f += QStringLiteral(" EXCLUDE ") + w.exclude;
            parts << f;
        }
        return parts.join(QLatin1Char(' '));
    }

    QString printCall(const Expr& e) const
    {
        const QString f = e.text.toUpper();
        QStringList args;
        for (const ExprP& a : e.args)
            args << print(*a, 0);
        if (f == QLatin1String("EXTRACT"))
            return QStringLiteral("CAST(strftime('%1',%2) AS INTEGER)")
                .arg(QLatin1String(StrftimeField(e.qualifier)), args.value(0));
        if (f == QLatin1String("SUBSTRING"))
            return QStringLiteral("substr(") + args.join(QLatin1Char(',')) + QLatin1Char(')');
        if (f == QLatin1String("TRIM") && !e.qualifier.isEmpty()) {
            const QString fn = e.qualifier == QLatin1String("LEADING")    ? QStringLiteral("ltrim")
                               : e.qualifier == QLatin1String("TRAILING") ? QStringLiteral("rtrim")
                                                                          : QStringLiteral("trim");
            return fn + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        if (e.star)
            return e.text + QStringLiteral("(*)");
        return e.text + QLatin1Char('(') + (e.distinct ? QStringLiteral("DISTINCT ") : QString()) +
               args.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    QString printTableRef(const TableRef& r) const
    {
        QString s = r.sub ? QLatin1Char('(') + printSelect(*r.sub) + QLatin1Char(')') : QuoteName(r.name);
        if (!r.alias.isEmpty())
            s += QStringLiteral(" AS ") + QuoteName(r.alias);
        return s;
    }

    [[gnu::noinline]] QString printCore(const Select& s) const
    {
        QStringList items;
        for (const SelectItem& it : s.items) {
            if (it.star)
                items << (it.starTable.isEmpty() ? QStringLiteral("*") : QuoteName(it.starTable) + QStringLiteral(".*"));
            else
                items << print(*it.expr, 0) + (it.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + QuoteName(it.alias));
        }
        QString out = QStringLiteral("SELECT ") + (s.distinct ? QStringLiteral("DISTINCT ") : QString()) +
                      items.join(QStringLiteral(", "));
        if (s.hasFrom) {
            out += QStringLiteral(" FROM ") + printTableRef(s.from);
            for (const JoinClause& j : s.joins) {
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

    QString printOrderTerms(const std::vector<OrderItem>& items) const
    {
        QStringList terms;
        for (const OrderItem& ob : items) {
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

    [[gnu::noinline]] QString printSelect(const Select& s) const
    {
        QString out = printCore(s);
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
};

}  // namespace

Translation Translate(const QString& statement, const SchemaLookup& schema)
{
    Translator t(statement, schema);
    return t.run();
}

}  // namespace sql
