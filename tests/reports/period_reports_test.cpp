/*
 * Checks the six period reports against a fixture database whose figures were worked out by hand:
 * the rows RunPeriodReport returns and the default periods. It also checks that the osszegzo
 * scratch table is refilled all or nothing, even while a second connection holds an open write.
 * The receipt-printer text forms, the laid-out graphical pages, an empty period and a written PDF
 * are covered too. Tests that group by weekday call FillWeekdays first. The helpers turn rows,
 * document items and bands into string lists, so a failing comparison prints the whole difference.
 */
#include <QFile>
#include <QTemporaryDir>

#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/report/report_layout.h"
#include "foundation/report/report_render.h"
#include "report_fixture.h"
#include "reports/period_reports.h"
#include "reports/tqr_period_reports.h"

namespace {

// The rows as "a;b;c" lines, values as a field shows them without a mask.
QStringList RowTexts(const ReportSource& rows, const QStringList& fields)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList values;
        for (const QString& f : fields) {
            // A field missing from the result gives "?" instead of reading column -1, so the
            // mismatch shows up in the printed row.
            const int c = rows.fieldIndex(f);
            values << (c < 0 ? QStringLiteral("?") : FieldDisplayText(rows.value(r, c)));
        }
        out << values.join(';');
    }
    return out;
}

// Collects the text of every Text item laid out under that name, in layout order, so a repeated
// field yields one entry per printed row and items of other kinds are skipped.
QStringList Texts(const ReportDocument& doc, const QString& name)
{
    QStringList texts;
    for (const ReportItem* item : doc.items(name))
        if (item->kind == ReportItem::Kind::Text)
            texts << item->text;
    return texts;
}

// The bands in printing order, a run of the same band counted once.
QStringList BandOrder(const ReportDocument& doc)
{
    // The list is indexed by int(item.band), so it has to follow the order of the BandKind
    // enumerators; a band added or moved there would shift every name here.
    static const char* names[] = {"PageHeader", "Title", "ColumnHeader", "GroupHeader", "Detail", "GroupFooter", "Summary"};
    QStringList order;
    for (const ReportPage& page : doc.pages)
        for (const ReportItem& item : page.items) {
            const QString band = QString::fromLatin1(names[int(item.band)]);
            // Consecutive items of one band collapse to one entry, so many detail rows read as a
            // single "Detail", while a band reappearing after another, like GroupHeader in a
            // second group, is listed again.
            if (order.isEmpty() || order.last() != band)
                order << band;
        }
    return order;
}

// The lines between the list block's header (seven lines) and its footer.
QStringList Body(const QStringList& lines, int footer)
{
    // footer is the number of trailing lines to drop; with 0, everything after the seven header
    // lines is kept, so the first element is the period line.
    return lines.mid(7, lines.size() - 7 - footer);
}

// Built with the same PrintHeaderBlock the report text uses, so the expectations below only pin
// down the lines each report adds.
QStringList Header(const QString& title)
{
    QStringList lines;
    PrintHeaderBlock(lines, title);
    return lines;
}

// Likewise the shared closing block, appended after a report's own lines.
QStringList Footer()
{
    QStringList lines;
    PrintFooterBlock(lines);
    return lines;
}

}  // namespace

using PeriodReportTest = ReportFixture;

TEST_F(PeriodReportTest, FiguresOfEachReportAsWorkedOutByHand)
{
    // Fills each order's weekday, which the HetNap case groups by.
    FillWeekdays();
    // Each case names the fields to compare, in column order, and the expected rows as RowTexts
    // joins them. The Futar block sums 5500+4000+2300 = 11800, as does the Teljes block
    // 800+3000+1500+4500+2000, and Kiss Anna's 4 orders worth 13800 give the average 3450.
    const struct {
        PeriodReport report;
        QDate from;
        QDate to;
        QStringList fields;
        QStringList rows;
    } cases[] = {
        // Dispatched and not cancelled, by dispatch day; order 1 taken on Thursday counts on
        // Friday; the line of the deleted item falls under an empty type; NULL quantity and
        // total are left out of the sums.
        {PeriodReport::NapiOsszesen,
         kFri,
         kSat,
         {"blokk", "tipus", "crendel", "ossz"},
         {"Futar;F01;2;5500", "Futar;F02;2;4000", "Futar;X99;1;2300", "Teljes;;1;800", "Teljes;Főétel;1;3000",
          "Teljes;Ital;3;1500", "Teljes;Leves;3;4500", "Teljes;Pizza;1;2000"}},
        {PeriodReport::NapiOsszesen,
         kThu,
         kThu,
         {"blokk", "tipus", "crendel", "ossz"},
         {"Futar;F02;1;1200", "Teljes;Ital;2;1200"}},
        // The two Kiss Annas stay apart by address.
        {PeriodReport::UgyfelForg,
         kFri,
         kSat,
         {"ugyfel_nev", "cim", "hazszam", "emeletajto", "renddb", "ossz"},
         {"Kiss Anna;Fő utca;1.;2/3;2;7300", "Nagy Béla;Kossuth;5.;;2;4000", "Kiss Anna;Petőfi;9.;1/1;1;500"}},
        // Merged by name, cancelled orders counted, the undispatched one not.
        {PeriodReport::Top50,
         kFri,
         kSat,
         {"ugyfel_nev", "rendelesszam", "ertek", "atlag"},
         {"Kiss Anna;4;13800;3450", "Nagy Béla;2;4000;4000"}},
        // The item's type today; the deleted item's line left out.
        {PeriodReport::RendKat,
         kFri,
         kSat,
         {"dat_kiadva", "tipus", "osszdb", "ossz"},
         {"2024. 03. 15.;Főétel;1;3000", "2024. 03. 15.;Ital;2;1000", "2024. 03. 15.;Leves;2;3000",
          "2024. 03. 15.;Pizza;1;2000", "2024. 03. 16.;Ital;1;500", "2024. 03. 16.;Leves;1;1500"}},
        // Under the type, code and name stored with the lines: the old name, the deleted item.
        {PeriodReport::RendCikk,
         kFri,
         kSat,
         {"tipus", "cikkszam", "cikkszam_nev", "osszdb", "osszar"},
         {"Főétel;301;Rántott hús;1;3000", "Ital;501;Kóla;3;1500", "Leves;101;Gulyásleves;3;4500",
          "Pizza;201;Margherita;1;2000", "Saláta;777;Régi saláta;1;800"}},
        // Every order by the day it was taken, cancelled and undispatched ones too.
        {PeriodReport::HetNap,
         kThu,
         kSat,
         {"hetnapja", "nap_nev", "rendeldb", "osszar"},
         {"4;Csütörtök;2;6200", "5;Péntek;3;10000", "6;Szombat;3;3300"}},
    };
    // One loop covers all six reports, so the identifier streamed on failure tells which case
    // broke; HetNap's 2+3+3 orders sum to 6200+10000+3300 = 19500.
    for (const auto& c : cases) {
        const auto rows = RunPeriodReport(c.report, c.from, c.to);
        EXPECT_EQ(RowTexts(*rows, c.fields), c.rows) << PeriodReportIdentifier(c.report).toStdString();
    }
}

TEST_F(PeriodReportTest, AnEmptyOrReversedPeriodGivesNoRowsAndTheDefaultPeriodsFollowToday)
{
    for (PeriodReport report : {PeriodReport::NapiOsszesen, PeriodReport::UgyfelForg, PeriodReport::Top50,
                                PeriodReport::RendKat, PeriodReport::RendCikk, PeriodReport::HetNap}) {
        // A January 2023 period and a reversed one, Saturday to Thursday, both return an empty
        // source rather than throwing.
        EXPECT_EQ(RunPeriodReport(report, QDate(2023, 1, 1), QDate(2023, 1, 31))->rowCount(), 0);
        EXPECT_EQ(RunPeriodReport(report, kSat, kThu)->rowCount(), 0);
    }
    // Ten years are no trouble either.
    EXPECT_EQ(RunPeriodReport(PeriodReport::Top50, QDate(2015, 1, 1), QDate(2024, 12, 31))->rowCount(), 2);

    // With today on 31 March, the expected one-month defaults land on 29 February, the day clamped
    // to the month's end. Top50 goes back a year, and HetNap goes back eight weeks, 56 days, to 4
    // February.
    const QDate today(2024, 3, 31);
    EXPECT_EQ(DefaultPeriod(PeriodReport::NapiOsszesen, today).from, today);
    EXPECT_EQ(DefaultPeriod(PeriodReport::UgyfelForg, today).from, QDate(2024, 2, 29));
    EXPECT_EQ(DefaultPeriod(PeriodReport::RendKat, today).from, QDate(2024, 2, 29));
    EXPECT_EQ(DefaultPeriod(PeriodReport::RendCikk, today).from, QDate(2024, 2, 29));
    EXPECT_EQ(DefaultPeriod(PeriodReport::Top50, today).from, QDate(2023, 3, 31));
    EXPECT_EQ(DefaultPeriod(PeriodReport::HetNap, today).from, QDate(2024, 2, 4));
    EXPECT_EQ(DefaultPeriod(PeriodReport::HetNap, today).to, today);
}

TEST_F(PeriodReportTest, DailySummaryReplacesTheScratchRowsAtOnceOrNotAtAll)
{
    // A leftover row from an earlier run; the refill has to remove it, not append to it.
    ExecSql("INSERT INTO osszegzo (blokk,tipus,crendel,ossz) VALUES ('Teljes','Régi',9,99);");
    const auto rows = RunPeriodReport(PeriodReport::NapiOsszesen, kThu, kThu);
    EXPECT_EQ(RowTexts(*rows, {"blokk", "tipus", "ossz"}), QStringList({"Futar;F02;1200", "Teljes;Ital;1200"}));
    // The count shows the stale row is gone from the table, not merely absent from the rows
    // returned.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM osszegzo;", -1), 2);

    // A failing fill leaves the table as the last complete run left it.
    ExecSql("DROP TABLE rendeles_sor;");
    // Dropping rendeles_sor makes the fill's query fail. The SqlError reaches the caller, and the
    // table still holds Thursday's two rows, so emptying and refilling are kept together or not at
    // all.
    EXPECT_THROW(RunPeriodReport(PeriodReport::NapiOsszesen, kFri, kSat), SqlError);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM osszegzo;", -1), 2);
    // The surviving Teljes row is Thursday's Ital, with nothing from the failed Friday to Saturday
    // run.
    EXPECT_EQ(QueryText("SELECT tipus FROM osszegzo WHERE blokk='Teljes';", "?"), "Ital");
}

TEST_F(PeriodReportTest, DailySummaryWaitsForAnotherDesksSummaryInsteadOfMixingRows)
{
    // Another workstation is in the middle of its own summary: it has emptied the table and
    // written its first rows but not yet finished.
    const QString other = QStringLiteral("other_desk");
    // A second engine connection, named other_desk, opens the same database folder as the other
    // workstation.
    OpenEngine(m_folder->folder(), other);
    // Our connection waits at most 200 ms for a lock held elsewhere, so the blocked write below
    // fails quickly instead of hanging the test.
    ExecStatement(m_folder->db(), "PRAGMA busy_timeout=200");
    {
        // While their transaction is open after the DELETE, the database is locked for other
        // writers until the commit at the end of this scope.
        Transaction theirs(EngineConnection(other));
        ExecStatement(EngineConnection(other), "DELETE FROM osszegzo;");
        ExecStatement(EngineConnection(other),
                      "INSERT INTO osszegzo (blokk,tipus,crendel,ossz) VALUES ('Teljes','Másik',1,1);");
        // Ours cannot start its write meanwhile; it fails whole and shows the engine's message.
        EXPECT_THROW(RunPeriodReport(PeriodReport::NapiOsszesen, kThu, kThu), SqlError);
        // Committing releases the lock; their single row is what the table must show afterwards,
        // untouched by our failed attempt.
        theirs.commit();
    }
    EXPECT_EQ(QueryText("SELECT tipus FROM osszegzo;", "?"), "Másik");
    // With the lock gone, the same call succeeds and replaces their row with Thursday's two.
    const auto rows = RunPeriodReport(PeriodReport::NapiOsszesen, kThu, kThu);
    EXPECT_EQ(RowTexts(*rows, {"tipus"}), QStringList({"F02", "Ital"}));
    CloseEngine(other);
}

TEST_F(PeriodReportTest, TextFormsLineByLine)
{
    FillWeekdays();
    // Runs the report and composes its text from those rows, as the command does for a text
    // preview.
    const auto text = [](PeriodReport report, const QDate& from, const QDate& to) {
        return ComposePeriodReportText(report, from, to, *RunPeriodReport(report, from, to));
    };
    // The separator line that the Top50 and HetNap forms print before the shared footer.
    const QString banner = BannerLine();

    const QStringList napi = text(PeriodReport::NapiOsszesen, kFri, kSat);
    // In the Napi form, each block starts with "*** name" and has one line per type, its value
    // right-aligned and marked ".-", then the block's sum of 11800. The deleted item's empty type
    // prints as a line with no name. Unlike the other forms, it ends with its own version line and
    // blank lines instead of Footer().
    QStringList expected = Header("Forgalom kimutatás");
    expected << "2024.03.15 - 2024.03.16"
             << ""
             << ""
             << "*** Futar"
             << "   F01                          5500.-"
             << "   F02                          4000.-"
             << "   X99                          2300.-"
             << ""
             << " Összesen                :     11800.-"
             << ""
             << "*** Teljes"
             << "                                 800.-"
             << "   Főétel                       3000.-"
             << "   Ital                         1500.-"
             << "   Leves                        4500.-"
             << "   Pizza                        2000.-"
             << ""
             << " Összesen                :     11800.-"
             << ""
             << "Morzsa V17.0.1.503  " + MakerAddress() << ""
             << ""
             << ""
             << ""
             << ""
             << ""
             << "";
    EXPECT_EQ(napi, expected);

    // An empty period: the header, the period and one total of 0.
    const QStringList empty = text(PeriodReport::NapiOsszesen, QDate(2023, 1, 1), QDate(2023, 1, 1));
    // mid(7, 5) skips the seven header lines; with no rows no block is printed, only the zero
    // total.
    EXPECT_EQ(empty.mid(7, 5),
              QStringList({"2023.01.01 - 2023.01.01", "", "", " Összesen                :         0.-", ""}));

    // Customers keep their address on the line, so the two Kiss Annas stay separate; the sum is
    // 7300+4000+500 = 11800.
    EXPECT_EQ(text(PeriodReport::UgyfelForg, kFri, kSat),
              (Header("Ügyfelek rendelései időszakra") +
               QStringList{"    2024.03.15 - 2024.03.16", "", "Kiss Anna      Fő utca 1.           7300",
                           "Nagy Béla      Kossuth 5.           4000", "Kiss Anna      Petőfi 9.             500", "",
                           "Összesen                           11800", ""} +
               Footer()));

    // Top50 and HetNap close their body with a blank line and the banner before the shared footer.
    EXPECT_EQ(text(PeriodReport::Top50, kFri, kSat),
              (Header("Ügyfél TOP50") +
               QStringList{"2024.03.15 - 2024.03.16", "", "ügyfél           r.szám   érték  átlag", "",
                           "Kiss Anna             4  13 8003 450,00", "Nagy Béla             2   4 0004 000,00", "", banner,
                           ""} +
               Footer()));

    // RendKat heads each dispatch day with its date and a tilde rule; the grand total is
    // 3000+1000+3000+2000+500+1500 = 11000.
    EXPECT_EQ(text(PeriodReport::RendKat, kFri, kSat),
              (Header("Rendelések kategóriánként") +
               QStringList{"    2024.03.15 - 2024.03.16", "", "   2024. 03. 15.   ~~~~~~~~~~", "Főétel            3000",
                           "Ital              1000", "Leves             3000", "Pizza             2000",
                           "   2024. 03. 16.   ~~~~~~~~~~", "Ital               500", "Leves             1500", "",
                           "Összesen         11000", ""} +
               Footer()));

    // Weekday lines carry the order count and a space-grouped value, 2+3+3 orders from Thursday to
    // Saturday.
    EXPECT_EQ(text(PeriodReport::HetNap, kThu, kSat),
              (Header("Megoszlás a hét napjaira") +
               QStringList{"2024.03.14 - 2024.03.16", "", "nap           r.szám   érték", "",
                           "Csütörtök            2   6 200", "Péntek               3  10 000",
                           "Szombat              3   3 300", "", banner, ""} +
               Footer()));

    // RendCikk has no text form, and composing one for it yields an empty list rather than
    // failing.
    EXPECT_FALSE(HasTextForm(PeriodReport::RendCikk));
    EXPECT_TRUE(text(PeriodReport::RendCikk, kFri, kSat).isEmpty());
    // The shop's lines are centred in profile 1's width.
    EXPECT_EQ(napi.at(1), "              Morzsa Bisztró");
    // Confirms the header is exactly seven lines, which Body and the mid(7, 5) above rely on.
    EXPECT_EQ(Body(napi, 0).first(), "2024.03.15 - 2024.03.16");
}

TEST_F(PeriodReportTest, GraphicalFormsAsLaidOutPages)
{
    FillWeekdays();
    // Balmargo is set to 5; the expected frFejlec left edges show it applied to NapiOsszesen,
    // UgyfelForg and RendKat, while Top50, RendCikk and HetNap stay at 2.
    Beall.Balmargo = 5;
    const auto layout = [](PeriodReport report, const QDate& from, const QDate& to) {
        // Builds the report definition from freshly run rows and lays it out into pages.
        return LayoutReport(PeriodReportDefinition(report, from, to, RunPeriodReport(report, from, to)));
    };
    // Two groups each open with a header and close with a footer, between one page header and the
    // summary; BandOrder collapses each group's detail rows to one entry.
    const QStringList groupOfTwo{"PageHeader",  "GroupHeader", "Detail",      "GroupFooter",
                                 "GroupHeader", "Detail",      "GroupFooter", "Summary"};
    // Flat reports print column titles instead of groups.
    const QStringList flat{"PageHeader", "ColumnHeader", "Detail", "Summary"};
    // RendKat's day totals count rows, not pieces: 4 rows worth 9000 on the 15th and 2 rows worth
    // 500+1500 = 2000 on the 16th. Top50's total is 13800+4000 = 17800, and RendCikk runs on
    // Thursday alone.
    const struct {
        PeriodReport report;
        QDate from;
        QDate to;
        const char* title;
        double left;
        QStringList bands;
        QStringList columnTitles;
        std::vector<std::pair<const char*, QStringList>> texts;
    } cases[] = {
        {PeriodReport::NapiOsszesen,
         kFri,
         kSat,
         "Forgalom kimutatás",
         5,
         groupOfTwo,
         {},
         {{"fdBlokk", {"Futar", "Teljes"}},
          {"fdTipus", {"F01", "F02", "X99", "", "Főétel", "Ital", "Leves", "Pizza"}},
          {"fdCrendel", {"2", "2", "1", "1", "1", "3", "3", "1"}},
          {"fdOssz", {"5 500", "4 000", "2 300", "800", "3 000", "1 500", "4 500", "2 000"}},
          {"exBlokkOsszesen", {"Összesen: 11 800", "Összesen: 11 800"}}}},
        {PeriodReport::UgyfelForg,
         kFri,
         kSat,
         "Ügyfelek rendelései",
         5,
         flat,
         {"ügyfél", "rendelésszám", "összérték"},
         {{"fdUgyfelNev", {"Kiss Anna", "Nagy Béla", "Kiss Anna"}},
          {"fdRenddb", {"2", "2", "1"}},
          {"fdOssz", {"7 300", "4 000", "500"}},
          {"fdCimstr", {"Fő utca 1. 2/3", "Kossuth 5. ", "Petőfi 9. 1/1"}},
          {"exOsszesen", {"Összesen: 11 800"}}}},
        {PeriodReport::Top50,
         kFri,
         kSat,
         "Ügyfél TOP50",
         2,
         flat,
         {"ügyfél", "r.szám", "átlag", "érték"},
         {{"fdUgyfelNev", {"Kiss Anna", "Nagy Béla"}},
          {"fdRendelesszam", {"4", "2"}},
          {"fdAtlag", {"3 450,00", "4 000,00"}},
          {"fdErtek", {"13 800", "4 000"}},
          {"exOsszesen", {"Összesen: 17 800"}}}},
        {PeriodReport::RendKat,
         kFri,
         kSat,
         "Rendelések kategóriánként",
         5,
         groupOfTwo,
         {},
         {{"fdDatKiadva", {"2024.03.15", "2024.03.16"}},
          {"fdTipus", {"Főétel", "Ital", "Leves", "Pizza", "Ital", "Leves"}},
          {"fdOssz", {"3 000,00", "1 000,00", "3 000,00", "2 000,00", "500,00", "1 500,00"}},
          {"exNapOsszesen", {"Összesen: 4 tétel, 9 000 értékben", "Összesen: 2 tétel, 2 000 értékben"}},
          {"exOsszesen", {"Összesen: 6 tétel, 11 000 értékben"}}}},
        {PeriodReport::RendCikk,
         kThu,
         kThu,
         "Tételek rendelései időszakra",
         2,
         {"PageHeader", "GroupHeader", "Detail", "GroupFooter", "Summary"},
         {},
         {{"fdTipus", {"Ital"}},
          {"fdCikkszamNev", {"Kóla"}},
          {"fdOsszdb", {"2"}},
          {"fdOsszar", {"1 200"}},
          {"exTipusOsszesen", {"Összesen: 1 tétel, 1 200 értékben"}},
          {"exOsszesen", {"Mindösszesen: 1 tétel, 1 200 értékben"}}}},
        {PeriodReport::HetNap,
         kThu,
         kSat,
         "Forgalom megoszlás naponként",
         2,
         flat,
         {"Nap", "rendelésszám", "érték"},
         {{"fdNapNev", {"Csütörtök", "Péntek", "Szombat"}},
          {"fdRendeldb", {"2", "3", "3"}},
          {"fdOsszar", {"6 200", "10 000", "3 300"}},
          {"exOsszesen", {"Összesen: 19 500"}}}},
    };
    for (const auto& c : cases) {
        const std::string id = PeriodReportIdentifier(c.report).toStdString();
        const ReportDocument doc = layout(c.report, c.from, c.to);
        // A failed layout carries its reason in doc.error; the ASSERT stops the test there, since
        // later checks would read an empty document.
        ASSERT_TRUE(doc.ok()) << id << ": " << doc.error.toStdString();
        EXPECT_EQ(doc.title, QString::fromUtf8(c.title)) << id;
        // One page is expected, which the column-title scan relies on by reading pages.at(0) only.
        EXPECT_EQ(doc.pageCount(), 1) << id;
        EXPECT_EQ(BandOrder(doc), c.bands) << id;
        EXPECT_EQ(doc.text("lbCim"), QString::fromUtf8(c.title)) << id;
        EXPECT_TRUE(doc.items("lbCim").front()->font.bold) << id;
        EXPECT_EQ(doc.text("lbIdoszak"), PeriodText(c.from, c.to)) << id;
        // The header frame's left edge is compared within 1e-9, as layout coordinates are doubles.
        EXPECT_NEAR(doc.items("frFejlec").front()->rect.left(), c.left, 1e-9) << id;
        QStringList titles;
        // Column titles are gathered from the ColumnHeader band in layout order and each must be
        // italic; grouped reports have none.
        for (const ReportItem& item : doc.pages.at(0).items)
            if (item.band == BandKind::ColumnHeader) {
                titles << item.text;
                EXPECT_TRUE(item.font.italic) << id;
            }
        EXPECT_EQ(titles, c.columnTitles) << id;
        for (const auto& [name, texts] : c.texts)
            EXPECT_EQ(Texts(doc, QString::fromLatin1(name)), texts) << id << " " << name;
        // Totals in framed boxes, the footer with the report's identifier last.
        EXPECT_FALSE(doc.items("exOsszesen").empty() && doc.items("exBlokkOsszesen").empty()) << id;
        EXPECT_EQ(doc.text("qrFooterId"), PeriodReportIdentifier(c.report)) << id;
        EXPECT_EQ(doc.text("qrFooterVersion"), "Morzsa V17.0.1.503") << id;
        // The footer items are found by name, and the very last item laid out lies in the Summary
        // band, so nothing is placed after the summary.
        EXPECT_EQ(doc.pages.back().items.back().band, BandKind::Summary) << id;
    }
}

TEST_F(PeriodReportTest, AnEmptyPeriodPrintsHeadersAndZeroTotalsAndRendersAsPdf)
{
    const QDate day(2023, 1, 1);
    for (PeriodReport report : {PeriodReport::NapiOsszesen, PeriodReport::UgyfelForg, PeriodReport::Top50,
                                PeriodReport::RendKat, PeriodReport::RendCikk, PeriodReport::HetNap}) {
        // Each report is laid out for a single day with no orders, and layout must still succeed.
        const ReportDocument doc = LayoutReport(PeriodReportDefinition(report, day, day, RunPeriodReport(report, day, day)));
        ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
        EXPECT_EQ(doc.text("lbIdoszak"), "2023.01.01 - 2023.01.01");
        // No detail row is printed: none of the three detail field names appears in any report.
        EXPECT_TRUE(doc.items("fdTipus").empty() && doc.items("fdOssz").empty() && doc.items("fdOsszar").empty());
        const QString total = doc.text("exOsszesen");
        // NapiOsszesen has no exOsszesen, so its text is empty; the others show a plain ": 0"
        // total or a zero count and value.
        if (report == PeriodReport::NapiOsszesen)
            EXPECT_TRUE(total.isEmpty());  // its totals are the blocks'
        else
            EXPECT_TRUE(total.endsWith(": 0") || total.contains("0 tétel, 0 értékben")) << total.toStdString();
        EXPECT_EQ(doc.text("qrFooterId"), PeriodReportIdentifier(report));
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("napi.pdf");
    QString error;
    // Writes NapiOsszesen for Friday to Saturday straight to a PDF file; on failure the reason
    // comes back in error.
    ASSERT_TRUE(WriteReportPdf(PeriodReportDefinition(PeriodReport::NapiOsszesen, kFri, kSat,
                                                      RunPeriodReport(PeriodReport::NapiOsszesen, kFri, kSat)),
                               path, &error))
        << error.toStdString();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 2000);
    // One page of the default paper, A4 in points.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 595")) << bytes.mid(bytes.indexOf("/MediaBox"), 40).toStdString();
    // The trailing newline keeps the page tree's "/Type /Pages" out of the count, so only page
    // objects are counted.
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
}
