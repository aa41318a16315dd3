#pragma once
// Syntax tree of the program's SQL dialect. The parser builds it from statement text, the
// translator rewrites it with the schema's types and prints it for the target engine.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/engine/query.h"  // FieldKind

namespace sql {

struct Token {
    enum Kind { End, Word, QuotedName, String, Number, Param, Symbol };
    Kind kind = End;
    QString text;  // Word as written; QuotedName/String decoded; Param without ':'
    int begin = 0;
    int end = 0;
    bool is(const char* keyword) const;  // a Word, compared without regard to case
    bool sym(const char* s) const { return kind == Symbol && text == QLatin1String(s); }
};

// Tokens of a text; comments dropped. Throws ParseError on an unterminated literal.
std::vector<Token> Tokenize(const QString& text);

// The statements of a script, split at ";" outside literals and comments; empty ones dropped.
QStringList SplitStatements(const QString& text);

struct ParseError {
    QString message;
    bool tooDeep = false;  // the statement nests deeper than kMaxNesting
};

// How deep a statement may nest (parentheses, subqueries, CASE, NOT, operator chains). The
// parser, the translator and the printer recurse once per level; the limit keeps that far
// from the end of any thread's stack, even with the larger frames of AddressSanitizer. The
// engine's own parser takes less: about 95 parentheses, or 45 nested calls or subqueries.
constexpr int kMaxNesting = 100;

struct Select;
struct Window;
struct Expr;
using ExprP = std::unique_ptr<Expr>;

struct Expr {
    enum Kind {
        Literal,  // lit, text
        Column,  // qualifier, text
        Param,  // text = name ("" for ?)
        Unary,  // text = op, args[0]
        Binary,  // text = op, args[0], args[1]; AND and OR: all the operands of a chain
        Between,  // args: operand, low, high; negated
        In,  // args[0] operand, args[1..] list, or select; negated
        Like,  // args: operand, pattern [, escape]; negated
        IsNull,  // args[0]; negated = IS NOT NULL
        Func,  // text = name, args, star, distinct, filter, over; qualifier = EXTRACT field / TRIM side
        Cast,  // args[0], text = target type as written
        Case,  // [base] (when, then)* [else]
        Subquery,  // select
        Exists,  // select; negated
        Paren,  // args[0]
        Concat,  // produced by the translator: args joined, NULL as empty text
    };
    enum LitKind { LitString, LitNumber, LitNull, LitTrue, LitFalse, LitKeyword };

    Kind kind = Literal;
    LitKind lit = LitNull;
    QString text;
    QString qualifier;
    QString collate;  // postfix COLLATE
    bool negated = false;
    bool distinct = false;
    bool star = false;
    bool hasBase = false;
    bool hasElse = false;
    std::vector<ExprP> args;
    std::unique_ptr<Select> select;
    ExprP filter;  // f(...) FILTER (WHERE filter)
    std::unique_ptr<Window> over;  // f(...) OVER ...
    int begin = -1;  // source span
    int end = -1;
    int height = 1;  // levels of the tree from here down, this one included

    // Filled by the translator.
    FieldKind type = FieldKind::Unknown;
    int width = 0;  // CAST(... AS CHAR(n)): n
    bool selective = false;  // a condition that few rows meet (a search for text anywhere)
};

struct SelectItem {
    ExprP expr;  // null for * and t.*
    QString alias;
    bool star = false;
    QString starTable;  // t of t.*
    int begin = -1;
    int end = -1;
};

struct TableRef {
    QString name;
    QString alias;
    std::unique_ptr<Select> sub;
};

struct JoinClause {
    QString op;  // "JOIN", "INNER JOIN", "LEFT OUTER JOIN", ",", ...
    TableRef table;
    ExprP on;
    QStringList usingColumns;
};

struct OrderItem {
    ExprP expr;
    QString collate;  // written or added by the translator
    QString direction;  // "", "ASC", "DESC"
    QString nulls;  // "", "NULLS FIRST", "NULLS LAST"
};

struct FrameBound {
    QString kind;  // "UNBOUNDED PRECEDING", "PRECEDING", "CURRENT ROW", "FOLLOWING", "UNBOUNDED FOLLOWING"
    ExprP offset;  // n of "n PRECEDING", "n FOLLOWING"
};

// OVER (...) of a window function, or a definition of the WINDOW clause.
struct Window {
    QString name;  // OVER name, or the window this one builds on
    bool bare = false;  // OVER name, without parentheses
    std::vector<ExprP> partitionBy;
    std::vector<OrderItem> orderBy;
    QString frameUnit;  // "", "ROWS", "RANGE", "GROUPS"
    FrameBound start;
    FrameBound end;  // kind empty: a frame without BETWEEN
    QString exclude;  // "", "NO OTHERS", "CURRENT ROW", "GROUP", "TIES"
};

struct Select {
    bool distinct = false;
    std::vector<SelectItem> items;
    bool hasFrom = false;
    TableRef from;
    std::vector<JoinClause> joins;
    ExprP where;
    std::vector<ExprP> groupBy;
    ExprP having;
    std::vector<std::pair<QString, std::unique_ptr<Window>>> windows;  // WINDOW name AS (...)
    std::vector<std::pair<QString, std::unique_ptr<Select>>> compound;  // UNION ...
    std::vector<OrderItem> orderBy;
    ExprP limit;
    ExprP offset;
    int height = 1;  // as Expr::height
};

struct ColumnDef {
    QString name;
    QString type;  // as written, upper case: "CHAR(25)", "INT", "AUTOINC"
    QString constraints;  // the rest of the definition, as tokens
    bool primaryKey = false;
};

struct IndexColumn {
    QString name;
    bool descending = false;
    QString collate;
};

struct AlterAction {
    enum Kind { Add, Drop, RenameColumn, RenameTable };
    Kind kind = Add;
    ColumnDef column;  // Add
    QString name;  // Drop, RenameColumn (old), RenameTable (new)
    QString newName;  // RenameColumn
};

struct Statement {
    enum Kind { SelectStmt, Insert, Update, Delete, CreateTable, CreateIndex, AlterTable, DropTable, DropIndex, Other };
    Kind kind = Other;
    QString explain;  // "EXPLAIN" or "EXPLAIN QUERY PLAN" in front
    std::unique_ptr<Select> select;  // SelectStmt, Insert ... SELECT
    QString conflict;  // INSERT OR REPLACE (and REPLACE INTO), UPDATE OR IGNORE ...: "REPLACE", "IGNORE", ...
    bool defaultValues = false;  // INSERT ... DEFAULT VALUES
    QString table;
    QString alias;
    QStringList columns;  // Insert
    std::vector<std::vector<ExprP>> values;  // Insert ... VALUES
    std::vector<std::pair<QString, ExprP>> sets;  // Update
    ExprP where;
    bool ifNotExists = false;
    bool ifExists = false;
    std::vector<ColumnDef> columnDefs;  // CreateTable
    QStringList primaryKey;
    QStringList tableConstraints;
    bool unique = false;  // CreateIndex
    QString index;
    std::vector<IndexColumn> indexColumns;
    std::vector<AlterAction> actions;  // AlterTable
};

// Parses one statement (a trailing ";" allowed). Statements that are not of the dialect
// (PRAGMA, BEGIN, CREATE VIEW, ...) come back as Other. Throws ParseError.
std::unique_ptr<Statement> Parse(const QString& text);

}  // namespace sql
