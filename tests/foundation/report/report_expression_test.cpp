/*
 * Tests the report expression language: a text is parsed, each row is fed to accumulate so that
 * COUNT and SUM gather their totals, and the result is then evaluated against a row. Rows come
 * from an in-memory map that answers only to the "Qry" dataset or to no prefix. The cases check
 * the printed text of results, the message of each faulty text, and that resetAggregates starts
 * the sums over.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "foundation/report/report_expression.h"

namespace {

// One row of named values; "Qry." or no prefix reach it, any other dataset does not.
class MapRow : public ExpressionRow {
public:
    explicit MapRow(QVariantMap values) : m_values(std::move(values)) {}
    bool lookup(const QString& dataset, const QString& column, QVariant* value) const override
    {
        // An empty dataset means the column was written without a prefix, so "nev" and "Qry.nev"
        // reach the same value; any other prefix fails, as "Tbl.ar" does below.
        if (!dataset.isEmpty() && dataset != "Qry")
            return false;
        if (!m_values.contains(column))
            return false;
        *value = m_values.value(column);
        // A present key holding a null QVariant still succeeds, so "ures" gives an empty value
        // rather than an unknown-field error.
        return true;
    }

private:
    QVariantMap m_values;
};

std::vector<MapRow> Rows()
{
    // In the second row "bevetel" is null and adds nothing to its sum: 30000 - 12000 gives the "18
    // 000" expected below.
    return {MapRow({{"ar", 1200.0},
                    {"bevetel", 30000.0},
                    {"kiadas", 0.0},
                    {"rdb", qlonglong(2)},
                    {"nev", "Kovács"},
                    {"ures", QVariant()}}),
            MapRow({{"ar", 34500.5},
                    {"bevetel", QVariant()},
                    {"kiadas", 12000.0},
                    {"rdb", qlonglong(1)},
                    {"nev", "Szabó"},
                    {"ures", QVariant()}})};
}

// Parses, runs the rows through the sums, evaluates on the last row; the result's text
// or the error.
QString Evaluate(const QString& text, bool* ok)
{
    ReportExpression e;
    QString error;
    *ok = false;
    // Each failing step returns its message with ok left false, so the error tests can match it.
    if (!e.parse(text, &error))
        return error;
    const std::vector<MapRow> rows = Rows();
    for (const MapRow& row : rows)
        if (!e.accumulate(row, &error))
            return error;
    QVariant value;
    // Plain field references read the row passed here, so "Qry.nev" yields the second row's
    // "Szabó" while SUM and COUNT cover both rows.
    if (!e.evaluate(rows.back(), &value, &error))
        return error;
    *ok = true;
    return ExpressionValueText(value);
}

TEST(ReportExpression, EvaluatesTheReportTexts)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Worked numbers: SUM(Qry.ar) is 1200 + 34500.5 = 35700.5, which the pattern rounds to "35
    // 701"; divided by COUNT 2 it is 17850.25; (0 + 12000 + 3000) * 2 - -1 is 30001; numbers
    // joined to text print without decimals, as "3".
    const Case cases[] = {
        {"'Összesen: '+ COUNT+' tétel, '+FORMATNUMERIC('### ### ##0',SUM(Qry.ar))+' értékben'",
         "Összesen: 2 tétel, 35 701 értékben"},
        {"'Egyenleg: ' + FORMATNUMERIC('### ### ##0',SUM(Qry.bevetel)-SUM(Qry.kiadas))", "Egyenleg: 18 000"},
        {"FORMATNUMERIC('### ### ##0.00', SUM(Qry.ar) / COUNT)", "17 850,25"},
        {"'Összesen: ' + SUM(Qry.rdb) + ' cím, '", "Összesen: 3 cím, "},
        {"(SUM(Qry.kiadas) + 3000) * 2 - -1", "30001"},
        {"2 + 3 * 4", "14"},
        {"(2 + 3) * 4", "20"},
        {"1 / 4", "0,25"},
        {"'it''s ' + Qry.nev", "it's Szabó"},
        {"nev + '|' + Qry.ures + '|'", "Szabó||"},
        {"count", "2"},
        {"SUM(Qry.ar * 2)", "71401"},
        {"Qry.ures", ""},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Evaluate(text, &ok), QString::fromUtf8(c.expected)) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
}

TEST(ReportExpression, RejectsFaultyTextsWithAMessage)
{
    struct Case {
        const char* text;
        const char* message;  // part of the error
    };
    // Messages are matched as substrings; "COUNT - 2" is zero because both rows are counted, hence
    // the division error.
    const Case cases[] = {
        {"'Összesen: ", "lezáratlan szöveg"},
        {"SUM(Qry.ar", "')' kellene"},
        {"AVG(Qry.ar)", "ismeretlen függvény: AVG"},
        {"'a' +", "érték kellene"},
        {"2 3", "váratlan elem: 3"},
        {"COUNT # 2", "váratlan karakter: #"},
        {"SUM(COUNT)", "nem ágyazható"},
        {"FORMATNUMERIC('0' SUM(Qry.ar))", "',' kellene"},
        {"", "üres kifejezés"},
        {"Qry.nincs + 1", "Ismeretlen mező: Qry.nincs"},
        {"Tbl.ar", "Ismeretlen mező: Tbl.ar"},
        {"'a' - 1", "Szövegen nem végezhető"},
        {"SUM(Qry.nev)", "SUM csak számot"},
        {"SUM(Qry.ar) / (COUNT - 2)", "Osztás nullával"},
        {"FORMATNUMERIC('0', Qry.nev)", "második tagja szám"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const QString error = Evaluate(QString::fromUtf8(c.text), &ok);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << c.text << " -> " << error.toStdString();
    }
}

TEST(ReportExpression, SumsRestartAfterReset)
{
    ReportExpression e;
    QString error;
    // The sums must be reset between groups: row 0 alone gives "1:1200"; after resetAggregates
    // only row 1 counts, giving "1:34500,5" with a decimal comma.
    ASSERT_TRUE(e.parse("COUNT + ':' + SUM(Qry.ar)", &error));
    EXPECT_TRUE(e.hasAggregates());
    const std::vector<MapRow> rows = Rows();
    QVariant value;
    ASSERT_TRUE(e.accumulate(rows[0], &error));
    ASSERT_TRUE(e.evaluate(rows[0], &value, &error));
    EXPECT_EQ(value.toString(), "1:1200");
    e.resetAggregates();
    ASSERT_TRUE(e.accumulate(rows[1], &error));
    ASSERT_TRUE(e.evaluate(rows[1], &value, &error));
    EXPECT_EQ(value.toString(), "1:34500,5");
}

}  // namespace
