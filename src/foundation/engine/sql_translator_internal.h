/*
 * Declares the helpers and the Translator class that the translation files share. A Translator is
 * built for one statement: it holds references to the source text and the schema lookup, gathers
 * its result in m_out, and run() moves that result out. The typing methods walk the tree through a
 * chain of Scope objects, one per SELECT level, each pointing to its enclosing scope. The
 * statement handlers then print the rewritten tree and pass the text to add().
 */
#pragma once
// The translator's parts, shared by the files that hold them: the rewrite of a statement
// against the schema, the table and index statements, and the printing for the engine.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/engine/sql_ast.h"
#include "foundation/engine/sql_translator.h"

namespace sql::detail {

bool IsNumeric(FieldKind k);
FieldKind MergeNumeric(FieldKind a, FieldKind b);
QString Quote(const QString& s);
QString Cut(const QString& s, int n);
const char* StrftimeField(const QString& field);

// One table visible in a scope: its name as written, its alias, and its schema, which is null when
// the table is unknown or a derived table's columns could not be typed.
struct ScopeEntry {
    QString name;
    QString alias;
    std::shared_ptr<const TableSchema> schema;
};

// The parent is not owned: it points to the enclosing SELECT's scope, which lives on the stack for
// longer than this one.
struct Scope {
    const Scope* parent = nullptr;
    std::vector<ScopeEntry> entries;
};

bool Names(const ScopeEntry& e, const QString& qualifier);
// write() uses this to replace a value with a call that takes the value and the column width.
ExprP Wrap(const char* function, ExprP inner, const QString& extraNumber = QString());
bool IsLiteral(const Expr& e, Expr::LitKind lit);
// write() uses this to turn an empty string literal into NULL in place.
void MakeNull(Expr& e);

class Translator {
public:
    // Only references are stored, so the text and the schema lookup must outlive every call to
    // run().
    Translator(const QString& text, const SchemaLookup& schema) : m_text(text), m_schema(schema) {}

    Translation run();

private:
    // Besides being parsed, the text supplies the names of select items without an alias, taken
    // from their begin and end offsets.
    const QString& m_text;
    const SchemaLookup& m_schema;
    // run() returns this by moving it, so a Translator gives a meaningful result only once.
    Translation m_out;
    // Either empty or the EXPLAIN words followed by a space.
    QString m_explain;

    // Every emitted statement gets the EXPLAIN prefix, if any, before it is encoded as UTF-8.
    void add(const QString& sql) { m_out.statements.push_back((m_explain + sql).toUtf8()); }

    std::shared_ptr<const TableSchema> table(const QString& name) const;
    void noteParam(const Expr& e, FieldKind kind);

    // ---- Types ---------------------------------------------------------------------------

    FieldKind lookup(const Scope* sc, const QString& qualifier, const QString& name) const;
    void qualifyIfAmbiguous(Expr& e, const Scope* sc) const;
    // Takes the owning pointer because a parenthesized operand is reached through its args.
    void coerce(ExprP& p, FieldKind target);
    [[gnu::noinline]] FieldKind subqueryType(Select& s, const Scope* sc);
    FieldKind expr(ExprP& p, const Scope* sc);
    [[gnu::noinline]] static FieldKind LiteralType(const Expr& e);
    [[gnu::noinline]] FieldKind columnType(Expr& e, const Scope* sc) const;
    [[gnu::noinline]] FieldKind between(Expr& e, const Scope* sc);
    [[gnu::noinline]] FieldKind inList(Expr& e, const Scope* sc);
    [[gnu::noinline]] FieldKind caseType(Expr& e, const Scope* sc);
    [[gnu::noinline]] FieldKind binary(ExprP& p, const Scope* sc);
    [[gnu::noinline]] FieldKind function(Expr& e, const Scope* sc);
    void window(Window& w, const Scope* sc);
    [[gnu::noinline]] FieldKind cast(Expr& e, const Scope* sc);

    // ---- Statements ----------------------------------------------------------------------

    void select(Select& s, const Scope* parent, std::vector<OutputColumn>* outputs, bool* known);
    // Takes the pointer by reference because a value may be replaced by a call that wraps it.
    void write(ExprP& p, const TableSchema::Column* col);
    void insert(Statement& st);
    void update(Statement& st);
    void remove(Statement& st);
    static bool IsContainsSearch(const Expr& e);
    static void MarkSelective(Expr& e);

    // ---- Table and index statements ------------------------------------------------------

    static QString WithoutPrimaryKey(const QString& constraints);
    QString autoIncTrigger(const QString& t, const QString& c) const;
    QString columnDefinition(const ColumnDef& c, bool wholeKey, QStringList* triggers, const QString& tableName);
    void createTable(Statement& st);
    void createIndex(Statement& st);
    void dropIndex(Statement& st);
    void alterTable(Statement& st);

    // ---- Printing for SQLite --------------------------------------------------------------

    static int precedence(const Expr& e);
    QString print(const Expr& e, int minPrecedence) const;
    [[gnu::noinline]] QString decorate(const Expr& e, QString s, int minPrecedence) const;
    [[gnu::noinline]] QString printLikely(const Expr& e, const QString& printed) const;
    QString searchCall(const Expr& e) const;
    static bool EscapedContains(const QString& pattern, QChar escape, QString* text);
    static QString Chain(QStringList terms, const QString& separator);
    void concatParts(const Expr& e, QStringList* parts) const;
    [[gnu::noinline]] QString printBare(const Expr& e) const;
    [[gnu::noinline]] static QString printColumn(const Expr& e);
    [[gnu::noinline]] QString printUnary(const Expr& e) const;
    [[gnu::noinline]] QString printBinary(const Expr& e) const;
    [[gnu::noinline]] QString printBetween(const Expr& e) const;
    [[gnu::noinline]] QString printIsNull(const Expr& e) const;
    [[gnu::noinline]] QString printSubquery(const Expr& e) const;
    [[gnu::noinline]] QString printParen(const Expr& e) const;
    [[gnu::noinline]] QString printConcat(const Expr& e) const;
    [[gnu::noinline]] QString printLiteral(const Expr& e) const;
    [[gnu::noinline]] QString printIn(const Expr& e) const;
    [[gnu::noinline]] QString printLike(const Expr& e) const;
    [[gnu::noinline]] QString printCast(const Expr& e) const;
    [[gnu::noinline]] QString printCase(const Expr& e) const;
    [[gnu::noinline]] QString printFunction(const Expr& e) const;
    [[gnu::noinline]] QString printWindowParts(const Expr& e) const;
    QString printWindow(const Window& w) const;
    QString printCall(const Expr& e) const;
    QString printTableRef(const TableRef& r) const;
    [[gnu::noinline]] QString printCore(const Select& s) const;
    QString printOrderTerms(const std::vector<OrderItem>& items) const;
    [[gnu::noinline]] QString printSelect(const Select& s) const;
};

}  // namespace sql::detail
