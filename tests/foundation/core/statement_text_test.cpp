// Statement text built from typed values: literals stay literals and clause lines stay
// whole, whatever the value holds.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/core/helpers.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "support/hostile_text.h"

namespace {

// A literal written without SqlQuoted: line breaks and all, only the quotes doubled.
QString RawLiteral(QString text)
{
    // Doubles each single quote and wraps the text in quotes, but keeps CR, LF and NUL as they
    // are, so a test can build a literal that runs over several lines. For example, "it's\nx"
    // gives 'it''s, a real line break, then x'. SqlQuoted would turn that line break into a space.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// Each case puts WHERE or ORDER BY text inside a literal, a quoted name or a comment, and expects
// ReplaceWhere and ReplaceOrderBy to find only the real clause line.
TEST(ClauseLines, LiteralsAndCommentsDoNotEndOrStartAClauseLine)
{
    struct Case {
        const char* what;
        QString text;
        QString where;  // after ReplaceWhere(text, "c = 1")
        QString order;  // after ReplaceOrderBy(text, "b")
    };
    // In the last case the literal never closes, so it runs to the end of the text. ReplaceWhere
    // therefore replaces everything from the WHERE line on, and ReplaceOrderBy finds no ORDER BY
    // line and returns the text unchanged. The quoted-name case has no real ORDER BY line either,
    // so its order result equals the input.
    const Case cases[] = {
        {"a line break inside the WHERE line's literal",
         "SELECT * FROM t\nWHERE a LIKE '%zz\n ; DELETE FROM rendeles --%'\nORDER BY a;",
         "SELECT * FROM t\nWHERE c = 1\nORDER BY a;",
         "SELECT * FROM t\nWHERE a LIKE '%zz\n ; DELETE FROM rendeles --%'\nORDER BY b;"},
        {"clause lines inside a literal",
         "SELECT * FROM t\nWHERE (a LIKE '%1))\nORDER BY 1 ; DELETE FROM rendeles;--%')\nORDER BY a;",
         "SELECT * FROM t\nWHERE c = 1\nORDER BY a;",
         "SELECT * FROM t\nWHERE (a LIKE '%1))\nORDER BY 1 ; DELETE FROM rendeles;--%')\nORDER BY b;"},
        {"a doubled quote keeps the literal open",
         "SELECT 'it''s\nWHERE x\nORDER BY x' AS a FROM t\nWHERE a = 1\nORDER BY a;",
         "SELECT 'it''s\nWHERE x\nORDER BY x' AS a FROM t\nWHERE c = 1\nORDER BY a;",
         "SELECT 'it''s\nWHERE x\nORDER BY x' AS a FROM t\nWHERE a = 1\nORDER BY b;"},
        {"a quoted name", "SELECT \"x\nWHERE\" FROM t\nWHERE a = 1", "SELECT \"x\nWHERE\" FROM t\nWHERE c = 1",
         "SELECT \"x\nWHERE\" FROM t\nWHERE a = 1"},
        {"a block comment", "SELECT * FROM t /*\nWHERE x\nORDER BY x */\nWHERE a = 1\nORDER BY a;",
         "SELECT * FROM t /*\nWHERE x\nORDER BY x */\nWHERE c = 1\nORDER BY a;",
         "SELECT * FROM t /*\nWHERE x\nORDER BY x */\nWHERE a = 1\nORDER BY b;"},
        {"a quote inside a line comment", "SELECT * FROM t -- it's\nWHERE a = 1\nORDER BY a;",
         "SELECT * FROM t -- it's\nWHERE c = 1\nORDER BY a;", "SELECT * FROM t -- it's\nWHERE a = 1\nORDER BY b;"},
        {"a literal left open", "SELECT * FROM t\nWHERE a = 'x\nORDER BY a;", "SELECT * FROM t\nWHERE c = 1",
         "SELECT * FROM t\nWHERE a = 'x\nORDER BY a;"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's description, so a failing row can be told apart from
        // the others.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReplaceWhere(c.text, QStringLiteral("c = 1")), c.where);
        EXPECT_EQ(ReplaceOrderBy(c.text, QStringLiteral("b")), c.order);
    }
    // The WHERE line ends only after the literal's closing quote on the next physical line, so "
    // AND b" has to land after "y'" and not after "'x".
    EXPECT_EQ(AppendWhere(QStringLiteral("SELECT * FROM t\nWHERE a = 'x\ny'\nORDER BY 1;"), QStringLiteral(" AND b")),
              QStringLiteral("SELECT * FROM t\nWHERE a = 'x\ny' AND b\nORDER BY 1;"));
}

// Acts out a search box: each hostile text becomes a filter, and every later replacement must
// treat the earlier filter as one whole clause line.
TEST(ClauseLines, ALineReplacedAgainLeavesNothingOfTheOldOne)
{
    // A list's statement edited at every keystroke, with values written as literals.
    const QString base = QStringLiteral("SELECT * FROM ugyfel\nWHERE (torolve = 'N')\nORDER BY ugyfel_nev;");
    auto search = [](const QString& typed) {
        // RawLiteral is used instead of SqlQuoted so that line breaks and comment markers in the
        // hostile text really reach the statement. The same literal is used twice in the filter.
        const QString p = RawLiteral(QLatin1Char('%') + typed + QLatin1Char('%'));
        return QStringLiteral("(torolve = 'N') AND ((ugyfel_nev LIKE ") + p + QStringLiteral(") OR (cim LIKE ") + p +
               QStringLiteral("))");
    };
    for (const HostileText& h : HostileTexts()) {
        SCOPED_TRACE(h.what);
        const QString typed = ReplaceWhere(base, search(h.text));
        // Replacing the typed filter must give exactly what a fresh replacement on the base gives,
        // so no piece of the old filter may survive.
        EXPECT_EQ(ReplaceWhere(typed, search(Backspace(h.text))), ReplaceWhere(base, search(Backspace(h.text))));
        // Changing ORDER BY after the filter must equal changing it before, so ReplaceOrderBy must
        // not mistake text in the filter's literal for a clause line.
        EXPECT_EQ(ReplaceOrderBy(typed, QStringLiteral("cim")),
                  ReplaceWhere(ReplaceOrderBy(base, QStringLiteral("cim")), search(h.text)));
        // Putting the original filter back must restore the base statement exactly.
        EXPECT_EQ(ReplaceWhere(typed, QStringLiteral("(torolve = 'N')")), base);
    }
}

// Opens a fresh engine in a temporary directory for each test under one fixed connection name, so
// TearDown can close that same connection.
class QuotedLiteral : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = OpenEngine(m_dir.path(), kConn, true);
    }
    void TearDown() override
    {
        // Drops the fixture's handle before CloseEngine, so the connection being closed is no
        // longer held by m_db.
        m_db = QSqlDatabase();
        CloseEngine(kConn);
    }
    static constexpr const char* kConn = "core-quoted-literal-test";
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

TEST_F(QuotedLiteral, IsOneLineOfTextThatComesBackAsWritten)
{
    // A line break would split the clause line it stands on, and the engine reads statement
    // text only up to a NUL: each becomes a space, a CR LF one space.
    struct Case {
        QString value;
        QString literal;
    };
    const Case cases[] = {
        {QStringLiteral("a\nb"), QStringLiteral("'a b'")},
        {QStringLiteral("a\r\nb\rc\n\nd"), QStringLiteral("'a b c  d'")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("'a b'")},
        {QStringLiteral("x'); DELETE FROM ugyfel; --"), QStringLiteral("'x''); DELETE FROM ugyfel; --'")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlQuoted(c.value), c.literal);

    for (const HostileText& h : HostileTexts()) {
        SCOPED_TRACE(h.what);
        const QString literal = SqlQuoted(h.text);
        // None of CR, LF or NUL may remain in the literal, for any hostile text.
        EXPECT_FALSE(literal.contains(QLatin1Char('\n')) || literal.contains(QLatin1Char('\r')) || literal.contains(QChar(0)));
        Query q(m_db);
        q.setSql(QStringLiteral("SELECT ") + literal + QStringLiteral(" AS v;"));
        q.open();
        // Round trip through the engine: what the literal reads back as must equal SingleLine of
        // the input, so SqlQuoted flattens text the same way SingleLine does.
        EXPECT_EQ(q.value(0, 0).toString(), SingleLine(h.text));
    }
}

}  // namespace
