/*
 * Tests LayoutReport, which turns a ReportDefinition of page size, bands, up to three groups, a
 * source and optional hooks into a ReportDocument of pages of placed items, or into an error with
 * no pages. Two helpers flatten the printed texts in order and build a definition holding only
 * title, page size and source. The cases cover group breaks with per-group totals, references to
 * groups and elements that stay valid while more are added, wrapped text growing its band, page
 * breaks with a repeated page header, an empty source, calculated fields with a per-row hook, and
 * faulty definitions that must fail with a message.
 */
#include <gtest/gtest.h>

#include "foundation/report/report_layout.h"

namespace {

// Every text printed, in printing order across pages.
QStringList Texts(const ReportDocument& doc)
{
    QStringList out;
    // Pages are walked in order and items in the order they were placed; items of any kind other
    // than Text are skipped.
    for (const ReportPage& page : doc.pages)
        for (const ReportItem& item : page.items)
            if (item.kind == ReportItem::Kind::Text)
                out << item.text;
    return out;
}

// The page defaults to 100 x 200; margins and every band keep the definition's defaults.
ReportDefinition Plain(std::shared_ptr<const ReportSource> source, QSizeF page = {100, 200})
{
    ReportDefinition r;
    r.title = "teszt";
    r.page.width = page.width();
    r.page.length = page.height();
    r.source = std::move(source);
    return r;
}

TEST(ReportLayout, ThreeNestedGroupsBreakAndTotalPerGroup)
{
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"futar", "datum", "rendel", "ar"});
    // The rows arrive already sorted by the three group keys; layout breaks on a change of a key
    // value.
    rows->addRow({"A", QDate(2024, 5, 1), "r1", 100.0});
    rows->addRow({"A", QDate(2024, 5, 1), "r1", 200.0});
    rows->addRow({"A", QDate(2024, 5, 1), "r2", 300.0});
    rows->addRow({"A", QDate(2024, 5, 2), "r2", 400.0});  // day changes, order key does not
    // Although only the courier changes here, the expected output reopens the day and order groups
    // too: a break in an outer group closes and reprints every group inside it.
    rows->addRow({"B", QDate(2024, 5, 2), "r2", 500.0});  // only the courier changes
    ReportDefinition r = Plain(rows);
    const char* keys[] = {"Qry.futar", "Qry.datum", "Qry.rendel"};
    for (int level = 0; level < 3; ++level) {
        ReportGroup& g = r.addGroup(keys[level]);
        g.header.height = 4;
        g.header.addExpression("h", {0, 0, 50, 4}, QString("'%1:' + %2").arg(level + 1).arg(keys[level]));
        g.footer.height = 4;
        // COUNT and SUM in a footer cover only its group: "f3 r1" totals 100 + 200 as "2/300", "f1
        // A" totals four rows as "4/1000", while the summary covers all five rows as "5/1500".
        g.footer.addExpression("f", {0, 0, 50, 4},
                               QString("'f%1 ' + %2 + ' ' + COUNT + '/' + SUM(Qry.ar)").arg(level + 1).arg(keys[level]));
    }
    r.detail.height = 4;
    // The "### ##0" format prints 100.0 as "100"; the date keys print as "2024. 05. 01.".
    r.detail.addField("ar", {0, 0, 20, 4}, "ar", "### ##0");
    r.summary.height = 4;
    r.summary.addExpression("s", {0, 0, 50, 4}, "'S ' + COUNT + '/' + SUM(Qry.ar)");

    const ReportDocument doc = LayoutReport(r);
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    const QStringList expected = {"1:A",
                                  "2:2024. 05. 01.",
                                  "3:r1",
                                  "100",
                                  "200",
                                  "f3 r1 2/300",
                                  "3:r2",
                                  "300",
                                  "f3 r2 1/300",
                                  "f2 2024. 05. 01. 3/600",
                                  "2:2024. 05. 02.",
                                  "3:r2",
                                  "400",
                                  "f3 r2 1/400",
                                  "f2 2024. 05. 02. 1/400",
                                  "f1 A 4/1000",
                                  "1:B",
                                  "2:2024. 05. 02.",
                                  "3:r2",
                                  "500",
                                  "f3 r2 1/500",
                                  "f2 2024. 05. 02. 1/500",
                                  "f1 B 1/500",
                                  "S 5/1500"};
    EXPECT_EQ(Texts(doc), expected);
}

TEST(ReportLayout, GroupsAndElementsKeptFromTheirAddAreFilledAfterAllAreAdded)
{
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"futar", "tipus", "ar"});
    rows->addRow({"A", "pizza", 100.0});
    rows->addRow({"A", "leves", 200.0});
    ReportDefinition r = Plain(rows);
    // A report builder may take every group first and fill the bands later.
    ReportGroup& outer = r.addGroup("Qry.futar");
    ReportGroup& middle = r.addGroup("Qry.tipus");
    ReportGroup& inner = r.addGroup("Qry.ar");
    ASSERT_EQ(&outer, &r.groups[0]);
    ASSERT_EQ(&middle, &r.groups[1]);
    ASSERT_EQ(&inner, &r.groups[2]);
    int level = 0;
    for (ReportGroup* g : {&outer, &middle, &inner}) {
        ++level;
        // Bands are named from the group's position, counting from 1.
        EXPECT_EQ(g->header.name, QString("GroupHeader%1").arg(level));
        EXPECT_EQ(g->footer.name, QString("GroupFooter%1").arg(level));
        g->header.height = 4;
        // g->expression holds the key given to addGroup, so the header prints "1:A", "2:pizza" and
        // so on.
        g->header.addExpression("h", {0, 0, 50, 4}, QString("'%1:' + %2").arg(level).arg(g->expression));
    }
    r.detail.height = 4;
    // So may it keep the elements of a band and set them up after adding the rest.
    ReportElement& price = r.detail.addField("ar", {0, 0, 20, 4}, "ar");
    for (int i = 0; i < 40; ++i)
        r.detail.addLabel(QString("pad%1").arg(i), {0, 0, 0, 0}, QString());
    price.format = "### ##0 Ft";

    const ReportDocument doc = LayoutReport(r);
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    EXPECT_EQ(doc.text("ar"), "100 Ft");
    QStringList texts = Texts(doc);
    texts.removeAll(QString());
    EXPECT_EQ(texts, QStringList({"1:A", "2:pizza", "3:100", "100 Ft", "2:leves", "3:200", "200 Ft"}));
}

TEST(ReportLayout, WrappedTextStretchesItsBandAndPushesWhatFollows)
{
    const QString longText = QString::fromUtf8(
        "Kérem a hátsó bejáratnál csengessen kétszer, a kapukód 1234, a harmadik emeleten balra az első ajtó");
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"szoveg", "ar"});
    rows->addRow({longText, 1.0});
    rows->addRow({"rövid", 2.0});
    rows->addRow({"rövid", 3.0});
    ReportDefinition r = Plain(rows);
    r.detail.height = 10;
    // Only this field wraps; its 5 mm is the height of one line, and more lines stretch the item
    // and the band.
    r.detail.addField("txt", {0, 0, 30, 5}, "szoveg").setWrap();
    r.detail.addField("side", {40, 0, 20, 5}, "ar");
    r.detail.addLabel("below", {0, 5, 30, 5}, "alatta");

    const ReportDocument doc = LayoutReport(r);
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    const auto txt = doc.items("txt");
    const auto side = doc.items("side");
    const auto below = doc.items("below");
    ASSERT_EQ(txt.size(), 3u);

    const ReportItem& wrapped = *txt[0];
    ASSERT_GE(wrapped.lines.size(), 3);
    // Joining the lines with single spaces restores the text, so lines break only at spaces and
    // drop the space they break at.
    EXPECT_EQ(wrapped.lines.join(' '), longText);
    for (const QString& line : wrapped.lines)
        EXPECT_LE(TextWidthMm(wrapped.font, line), 30.05) << line.toStdString();
    EXPECT_NEAR(wrapped.rect.height(), wrapped.lines.size() * wrapped.lineHeight, 1e-6);
    // growth is the extra height of the wrapped item; everything below its top edge moves by that
    // much.
    const double growth = wrapped.rect.height() - 5;
    EXPECT_NEAR(side[0]->rect.top(), 0, 1e-6);  // beside it: stays
    EXPECT_NEAR(below[0]->rect.top(), 5 + growth, 1e-6);  // under it: pushed
    EXPECT_NEAR(txt[1]->rect.top(), 10 + growth, 1e-6);  // next band: pushed

    EXPECT_EQ(txt[1]->lines.size(), 1);
    EXPECT_NEAR(txt[1]->rect.height(), 5, 1e-6);
    // Rows with short text keep the band's plain 10 mm spacing.
    EXPECT_NEAR(txt[2]->rect.top() - txt[1]->rect.top(), 10, 1e-6);
}

TEST(ReportLayout, BreaksPagesAndRepeatsThePageHeader)
{
    struct Case {
        int rows;
        double summaryHeight;
        int pages;
    };
    // Page 50 mm with 5 mm margins: 40 mm for a 10 mm header and 8 mm rows, three a page.
    const Case cases[] = {{10, 5, 4}, {9, 5, 3}, {9, 7, 4}, {3, 7, 2}, {1, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        auto rows = std::make_shared<MemoryReportSource>(QStringList{"n"});
        for (int i = 0; i < c.rows; ++i)
            rows->addRow({qlonglong(i + 1)});
        ReportDefinition r = Plain(rows, {60, 50});
        r.page.leftMargin = r.page.topMargin = r.page.rightMargin = r.page.bottomMargin = 5;
        r.pageHeader.height = 7;
        r.pageHeader.addLabel("ph", {0, 0, 40, 5}, "fej");
        r.columnHeader.height = 3;
        r.columnHeader.addLabel("ch", {0, 0, 40, 3}, "oszlop");
        // A zero-height title band takes no room, so the page header sits at the top margin on
        // every page.
        r.titleBand.height = 0;
        r.detail.height = 8;
        r.detail.addField("n", {0, 0, 20, 8}, "n");
        r.summary.height = c.summaryHeight;
        r.summary.addExpression("sum", {0, 0, 40, c.summaryHeight}, "SUM(n)");

        const ReportDocument doc = LayoutReport(r);
        ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
        EXPECT_EQ(doc.pageCount(), c.pages);
        QStringList numbers;
        for (const ReportPage& page : doc.pages) {
            ASSERT_GE(page.items.size(), 2u);
            EXPECT_EQ(page.items[0].name, "ph");
            EXPECT_NEAR(page.items[0].rect.top(), 5, 1e-6);
            EXPECT_EQ(page.items[1].name, "ch");
            EXPECT_NEAR(page.items[1].rect.top(), 12, 1e-6);
            for (const ReportItem& item : page.items) {
                // Nothing may reach past 45 mm, the page length less the bottom margin.
                EXPECT_LE(item.rect.bottom(), 45 + 1e-6) << item.name.toStdString();
                if (item.name == "n")
                    numbers << item.text;
            }
        }
        QStringList all;
        for (int i = 1; i <= c.rows; ++i)
            all << QString::number(i);
        EXPECT_EQ(numbers, all);
        // SUM over 1..n gives n(n + 1)/2, for example 55 for 10 rows.
        EXPECT_EQ(doc.text("sum"), QString::number(c.rows * (c.rows + 1) / 2));
    }
}

TEST(ReportLayout, EmptySourcePrintsHeadersAndZeroSummary)
{
    for (bool pageHeaderOn : {false, true}) {
        ReportDefinition r = Plain(std::make_shared<MemoryReportSource>(QStringList{"futar", "ar"}));
        r.pageHeader.enabled = false;  // off by default, switched on by the caller
        r.pageHeader.height = 5;
        r.pageHeader.addLabel("ph", {0, 0, 40, 5}, "logo");
        // The enabled flag alone decides whether the page header prints; its height and label stay
        // set in both passes.
        r.pageHeader.enabled = pageHeaderOn;
        r.titleBand.height = 5;
        r.titleBand.addLabel("title", {0, 0, 40, 5}, QString::fromUtf8("Forgalom kimutatás"));
        r.columnHeader.height = 5;
        r.columnHeader.addLabel("cols", {0, 0, 40, 5}, "tipus");
        ReportGroup& g = r.addGroup("Qry.futar");
        g.header.height = 5;
        g.header.addField("gh", {0, 0, 40, 5}, "futar");
        g.footer.height = 5;
        g.footer.addExpression("gf", {0, 0, 40, 5}, "COUNT");
        r.detail.height = 5;
        r.detail.addField("d", {0, 0, 40, 5}, "ar");
        r.summary.height = 5;
        r.summary.addExpression("s", {0, 0, 60, 5},
                                "'Összesen: '+ COUNT+' tétel, '+FORMATNUMERIC('### ### ##0',SUM(Qry.ar))+' értékben'");

        const ReportDocument doc = LayoutReport(r);
        ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
        EXPECT_EQ(doc.pageCount(), 1);
        QStringList expected{QString::fromUtf8("Forgalom kimutatás"), "tipus",
                             QString::fromUtf8("Összesen: 0 tétel, 0 értékben")};
        if (pageHeaderOn)
            expected.prepend("logo");
        // With no rows the group header, group footer and detail print nothing, while the title,
        // column header and summary still print, COUNT and SUM giving 0.
        EXPECT_EQ(Texts(doc), expected);
    }
}

TEST(ReportLayout, CalculatedFieldsAndDetailHookShapeEachRow)
{
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"irsz", "varos", "extra"});
    rows->addRow({"1011", "Budapest", "csípős"});
    rows->addRow({"2000", "Szentendre", QVariant()});
    rows->addRow({"9021", QString::fromUtf8("Győr"), "sok hagyma"});
    auto shop = std::make_shared<MemoryReportSource>(QStringList{"telefon"});
    shop->addRow({"06-1-123-4567"});
    ReportDefinition r = Plain(rows);
    // A lookup is a named extra source; the title band reads it as "TblTulaj.telefon".
    r.lookups.push_back({"TblTulaj", shop});
    // Naming "cimstr" here lets elements refer to it; the calculate hook fills it for each row
    // before the row is laid out.
    r.calculatedFields << "cimstr";
    r.calculate = [](ReportRow& row) {
        row.setValue("cimstr", row.value("irsz").toString() + " " + row.value("varos").toString());
    };
    r.titleBand.height = 5;
    r.titleBand.addField("tel", {0, 0, 40, 5}, "TblTulaj.telefon");
    r.detail.height = 9;
    r.detail.addField("cim", {0, 0, 60, 4}, "cimstr");
    r.detail.addField("extra", {0, 4, 60, 4}, "extra");
    // The hook gets the detail band for one row and may hide elements or change its height for
    // that row only.
    r.beforeDetail = [](ReportBand& band, const ReportRow& row) {
        const bool has = !row.value("extra").toString().isEmpty();
        band.element("extra")->setVisible(has);
        band.height = has ? 9 : 5;
    };

    const ReportDocument doc = LayoutReport(r);
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    EXPECT_EQ(doc.text("tel"), "06-1-123-4567");
    const auto cim = doc.items("cim");
    ASSERT_EQ(cim.size(), 3u);
    EXPECT_EQ(cim[0]->text, "1011 Budapest");
    EXPECT_EQ(cim[2]->text, QString::fromUtf8("9021 Győr"));
    const auto extra = doc.items("extra");
    ASSERT_EQ(extra.size(), 2u);
    // Row 1 has a null "extra", so the hidden element prints nothing and only rows 0 and 2 appear.
    EXPECT_EQ(extra[0]->row, 0);
    EXPECT_EQ(extra[1]->row, 2);
    // Row 0 keeps the 9 mm band, while row 1 shrank to 5 mm, which is the gap to row 2.
    EXPECT_NEAR(cim[1]->rect.top() - cim[0]->rect.top(), 9, 1e-6);
    EXPECT_NEAR(cim[2]->rect.top() - cim[1]->rect.top(), 5, 1e-6);
    // The hook changed the row's copy only.
    EXPECT_TRUE(r.detail.element("extra")->visible);
    EXPECT_EQ(r.detail.height, 9);
}

TEST(ReportLayout, FaultyDefinitionsReportTheirFault)
{
    struct Case {
        const char* what;
        std::function<void(ReportDefinition&)> spoil;
        const char* message;
    };
    // Each case spoils a one-row definition with columns "ar" and "nev"; every fault must leave
    // the document with no pages.
    const Case cases[] = {
        {"unknown field",
         [](ReportDefinition& r) {
             r.detail.addField("fdX", {0, 0, 9, 4}, "nincs");
         },
         "\"fdX\" elem: ismeretlen mező: nincs"},
        {"unknown lookup",
         [](ReportDefinition& r) {
             r.titleBand.addField("fdT", {0, 0, 9, 4}, "Tbl.ar");
         },
         "ismeretlen mező: Tbl.ar"},
        {"bad expression",
         [](ReportDefinition& r) {
             r.summary.addExpression("ex", {0, 0, 9, 4}, "SUM(Qry.ar");
         },
         "\"ex\" elem: Hibás kifejezés"},
        {"unknown column in expression",
         [](ReportDefinition& r) {
             r.summary.addExpression("ex", {0, 0, 9, 4}, "SUM(Qry.arr)");
         },
         "ismeretlen mező: Qry.arr"},
        {"bad group key", [](ReportDefinition& r) { r.addGroup("Qry.tipus"); }, "1. csoport kulcsa"},
        {"four groups",
         [](ReportDefinition& r) {
             for (int i = 0; i < 4; ++i)
                 r.addGroup("Qry.ar");
         },
         "legfeljebb 3 csoport"},
        {"text summed at run time",
         [](ReportDefinition& r) {
             r.summary.addExpression("ex", {0, 0, 9, 4}, "SUM(Qry.nev)");
         },
         "SUM csak számot"},
    };
    for (const Case& c : cases) {
        auto rows = std::make_shared<MemoryReportSource>(QStringList{"ar", "nev"});
        rows->addRow({1.0, "x"});
        ReportDefinition r = Plain(rows);
        r.detail.height = 4;
        c.spoil(r);
        const ReportDocument doc = LayoutReport(r);
        EXPECT_FALSE(doc.ok()) << c.what;
        EXPECT_EQ(doc.pageCount(), 0) << c.what;
        EXPECT_TRUE(doc.error.contains(QString::fromUtf8(c.message))) << c.what << ": " << doc.error.toStdString();
    }
}

}  // namespace
