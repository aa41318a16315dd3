/*
 * Holds the entry point that translates one statement. Translate() builds a Translator over the
 * text and the schema lookup, and run() parses the statement and chooses what to do with it. An
 * unparsable statement, or one of an unknown kind, produces an error and no statements. The
 * engine's own commands pass through unchanged, and every other kind is rewritten by its handler,
 * which emits its SQL through add(). An EXPLAIN prefix is kept in m_explain so that add() puts it
 * before each emitted statement.
 */
#include "foundation/engine/sql_translator.h"

#include <QRegularExpression>

#include "foundation/engine/sql_translator_internal.h"

namespace sql::detail {

Translation Translator::run()
{
    std::unique_ptr<Statement> st;
    try {
        st = Parse(m_text);
    } catch (const ParseError& e) {
        // Handed on as it is, the engine would run it without the dialect's dates and "+":
        // it would store or return wrong values without a word.
        m_out.error = e.tooDeep ? e.message : QStringLiteral("Az utasítás nem értelmezhető (%1).").arg(e.message);
        // The error is returned with no statements, so nothing from this statement is run.
        return std::move(m_out);
    }
    if (st->kind == Statement::Other) {
        // Only the engine's own commands, which hold no values of the dialect, run as written.
        static const QRegularExpression word(QStringLiteral("^\\s*(\\w*)"));
        // The first word of the raw text, upper-cased; an empty or blank statement gives an empty
        // word.
        const QString first = word.match(m_text).captured(1).toUpper();
        static const QStringList engineCommands = {QStringLiteral("PRAGMA"),    QStringLiteral("BEGIN"),
                                                   QStringLiteral("COMMIT"),    QStringLiteral("ROLLBACK"),
                                                   QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
                                                   QStringLiteral("VACUUM"),    QStringLiteral("ANALYZE"),
                                                   QStringLiteral("REINDEX")};
        // An EXPLAIN of an engine command is rejected as well, since the command would otherwise
        // pass through without its prefix.
        if (!engineCommands.contains(first) || !st->explain.isEmpty()) {
            // CREATE VIEW, DROP TRIGGER: the kind of thing is in the second word.
            const bool twoWords = first == QLatin1String("CREATE") || first == QLatin1String("DROP");
            // The message shows at most 40 characters: one word, or two for CREATE and DROP, for
            // example CREATE VIEW.
            const QString shown = m_text.simplified().section(QLatin1Char(' '), 0, twoWords ? 1 : 0).left(40).toUpper();
            m_out.error = shown.isEmpty() ? QStringLiteral("Az utasítás üres.")
                                          : QStringLiteral("Ismeretlen utasítás: %1.").arg(shown);
            return std::move(m_out);
        }
        // The text goes to the engine unchanged, encoded as UTF-8.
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
        // Output types are reported only when the schema gave every column's type.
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
        add(QStringLiteral("DROP TABLE %1%2").arg(st->ifExists ? QStringLiteral("IF EXISTS ") : QString(), QuoteName(st->table)));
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

std::shared_ptr<const TableSchema> Translator::table(const QString& name) const
{
    // An empty name gives null without asking the schema lookup.
    return name.isEmpty() ? nullptr : m_schema.table(name);
}

}  // namespace sql::detail

namespace sql {

Translation Translate(const QString& statement, const SchemaLookup& schema)
{
    // The Translator keeps references to both arguments, which outlive it here because it lives
    // only for this call.
    detail::Translator t(statement, schema);
    return t.run();
}

}  // namespace sql
