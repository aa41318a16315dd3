// Statements nested deeper than the translator takes (parentheses, subqueries, CASE, NOT,
// operator chains) are refused with one clear error however deep they go; long flat
// statements (thousands of conditions) still run.
#include <QThread>

#include "engine_fixture.h"
#include "foundation/engine/sql_ast.h"
#include "foundation/engine/sql_translator.h"

namespace {

const QString kTooDeep = QStringLiteral("Az utasítás túl mélyen egymásba ágyazott (legfeljebb 100 szint).");

QString Nested(const char* open, const char* inner, const char* close, int levels)
{
    return QString::fromUtf8(open).repeated(levels) + QString::fromUtf8(inner) + QString::fromUtf8(close).repeated(levels);
}

// "nap = 0 OR nap = 1 OR ...": format with %1 for the term's number.
QString Terms(const char* format, const char* separator, int count)
{
    QStringList terms;
    for (int i = 0; i < count; ++i)
        terms << QString::fromUtf8(format).arg(i);
    return terms.join(QString::fromUtf8(separator));
}

struct NestingCase {
    const char* name;
    QString statement;
    QString rows;  // empty: refused as too deep
};

void PrintTo(const NestingCase& c, std::ostream* os)
{
    *os << c.name;
}

// A nesting is given as the text around the inner part, so that the boundary test below can
// build it at any depth.
struct Nesting {
    const char* name;
    const char* prefix;
    const char* open;
    const char* inner;
    const char* close;
    const char* suffix;
    QString at(int levels) const
    {
        return QString::fromUtf8(prefix) + Nested(open, inner, close, levels) + QString::fromUtf8(suffix);
    }
};

const Nesting kNestings[] = {
    {"Parentheses", "SELECT ", "(", "1", ")", " FROM hetnapok"},
    {"StatementInParentheses", "", "(", "SELECT nap FROM hetnapok", ")", ""},
    {"Subqueries", "SELECT ", "(SELECT ", "1", ")", " FROM hetnapok"},
    {"DerivedTables", "SELECT COUNT(*) FROM ", "(SELECT * FROM ", "hetnapok", ") t", ""},
    {"Exists", "SELECT COUNT(*) FROM hetnapok WHERE ", "EXISTS (SELECT 1 FROM hetnapok WHERE ", "nap = 1", ")", ""},
    {"InLists", "SELECT COUNT(*) FROM hetnapok WHERE ", "nap IN (", "1", ")", ""},
    {"Case", "SELECT ", "CASE WHEN nap = 1 THEN ", "1", " END", " FROM hetnapok"},
    {"FunctionCalls", "SELECT ", "ABS(", "nap", ")", " FROM hetnapok"},
    {"Not", "SELECT COUNT(*) FROM hetnapok WHERE ", "NOT ", "nap = 1", "", ""},
    {"UnaryMinus", "SELECT ", "- ", "nap", "", " FROM hetnapok"},
    {"PlusChain", "SELECT ", "", "nap", " + 1", " FROM hetnapok"},
    {"ConcatChain", "SELECT ", "", "nap_nev", " || 'x'", " FROM hetnapok"},
};

std::vector<NestingCase> Cases()
{
    std::vector<NestingCase> cases;
    // As reported: 4300 parentheses ended the program.
    cases.push_back({"Parentheses4300", kNestings[0].at(4300), QString()});
    for (const Nesting& n : kNestings)
        cases.push_back({n.name, n.at(100000), QString()});
    cases.push_back({"FiveThousandOrs", "SELECT COUNT(*) FROM hetnapok WHERE " + Terms("nap = %1", " OR ", 5000), "2"});
    cases.push_back(
        {"FiveThousandOrsInParentheses", "SELECT COUNT(*) FROM hetnapok WHERE " + Terms("(nap = %1)", " OR ", 5000), "2"});
    cases.push_back({"FiveThousandAnds", "SELECT COUNT(*) FROM hetnapok WHERE " + Terms("nap <> -%1", " AND ", 5000), "2"});
    cases.push_back(
        {"OrsOfAnds",
         "SELECT nap FROM hetnapok WHERE " + Terms("(nap = %1 AND nap_nev IS NOT NULL AND nap > 1)", " OR ", 3000), "2"});
    cases.push_back({"LongInList", "SELECT COUNT(*) FROM hetnapok WHERE nap IN (" + Terms("%1", ",", 5000) + ")", "2"});
    cases.push_back({"LongSelectList", "SELECT " + Terms("nap + %1", ", ", 1000) + " FROM hetnapok WHERE nap = 1",
                     Terms("%1", ",", 1001).mid(2)});
    cases.push_back({"SixtyParentheses", "SELECT COUNT(*) FROM hetnapok WHERE " + Nested("(", "nap = 2", ")", 60), "1"});
    cases.push_back({"TenSubqueries", "SELECT " + Nested("(SELECT ", "MAX(nap)", " FROM hetnapok)", 10), "2"});
    return cases;
}

class NestingTest : public OrderDataTest, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(NestingTest, DeepIsRefusedFlatRuns)
{
    const NestingCase& c = GetParam();
    try {
        const QString rows = Rows(c.statement);
        EXPECT_FALSE(c.rows.isEmpty()) << "ran: " << rows.left(200).toStdString();
        EXPECT_EQ(rows.toStdString(), c.rows.toStdString());
    } catch (const SqlError& e) {
        EXPECT_TRUE(c.rows.isEmpty()) << e.message().toStdString();
        EXPECT_EQ(e.message().toStdString(), kTooDeep.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Statements, NestingTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

sql::SchemaLookup NoTables()
{
    sql::SchemaLookup lookup;
    lookup.table = [](const QString&) { return nullptr; };
    lookup.indexes = [](const QString&) { return QStringList(); };
    return lookup;
}

// The deepest statement of each form that is still taken, and the first that is not.
struct Boundary {
    QString deepest;
    QString refused;
    int levels = 0;
};

Boundary BoundaryOf(const Nesting& n)
{
    Boundary b;
    for (int levels = 1; levels <= 2 * sql::kMaxNesting; ++levels) {
        const QString s = n.at(levels);
        if (!sql::Translate(s, NoTables()).error.isEmpty()) {
            b.refused = s;
            break;
        }
        b.deepest = s;
        b.levels = levels;
    }
    return b;
}

// The limit is generous: every form nests to a useful depth (subqueries take two levels each:
// the value and its select) and stops within the limit, with nothing handed to the engine.
TEST(Nesting, EveryFormStopsAtTheLimitAndNotBefore)
{
    for (const Nesting& n : kNestings) {
        SCOPED_TRACE(n.name);
        const Boundary b = BoundaryOf(n);
        EXPECT_GE(b.levels, sql::kMaxNesting / 2 - 5);
        EXPECT_LE(b.levels, sql::kMaxNesting);
        ASSERT_FALSE(b.refused.isEmpty());
        const sql::Translation t = sql::Translate(b.refused, NoTables());
        EXPECT_EQ(t.error, kTooDeep);
        EXPECT_TRUE(t.statements.empty());
    }
}

// AddressSanitizer makes frames larger, and so does a build without optimisation.
#if defined(__SANITIZE_ADDRESS__)
#define MORZSA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORZSA_ASAN 1
#endif
#endif
#ifdef MORZSA_ASAN
constexpr int kAsanScale = 2;
#else
constexpr int kAsanScale = 1;
#endif
#ifdef NDEBUG
constexpr int kStackScale = kAsanScale;
#else
constexpr int kStackScale = 2 * kAsanScale;
#endif

// Thread stacks can be far smaller than the main one (512 KB on some systems): the deepest
// statements taken, and the first ones refused, are translated on such a thread.
TEST(Nesting, DeepestStatementsFitASmallThreadStack)
{
    std::vector<Boundary> boundaries;
    for (const Nesting& n : kNestings)
        boundaries.push_back(BoundaryOf(n));
    int translated = 0;
    QThread* thread = QThread::create([&] {
        for (const Boundary& b : boundaries) {
            translated += sql::Translate(b.deepest, NoTables()).error.isEmpty() ? 1 : 0;
            translated += sql::Translate(b.refused, NoTables()).error.isEmpty() ? 0 : 1;
        }
    });
    thread->setStackSize(kStackScale * 512 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait(60000));
    delete thread;
    EXPECT_EQ(translated, int(2 * boundaries.size()));
}

}  // namespace
