/*
 * Exercises kitchen-ticket printing over the order that OrderPrintingTest builds. The tests cover
 * which profiles get a ticket, how the text ticket is composed and how its note wraps, how the
 * graphical report is laid out, and what reaches a file port or a CUPS queue. Text tickets are
 * checked through ScriptedResponder, which answers preview requests with scripted values and keeps
 * what was asked, so the composed lines are read back from the recorded requests. TicketRows feeds
 * ComposeKitchenTicketText directly with in-memory rows, and Body cuts the item section out of a
 * composed ticket. The CUPS tests switch on graphical printing after the fixture order is built,
 * then count the jobs the queue receives.
 */
#include "cups_fixture.h"
#include "foundation/report/report_layout.h"
#include "foundation/report/report_render.h"
#include "order_fixture.h"
#include "printing/kitchen_tickets.h"
#include "printing/kitchen_tickets_window.h"
#include "printing/tqr_konyhablokk.h"
#include "scripted_responder.h"

namespace {

// One item line of a ticket. An empty type or extra string becomes a null column value in
// TicketRows, and db is the count printed at the line's right edge.
struct TicketLine {
    const char* type;
    const char* name;
    int db;
    const char* extra;
};

// Ticket rows as the ticket query gives them: order 5 of 2024-03-15, 12:00 for 12:30.
std::shared_ptr<MemoryReportSource> TicketRows(const QString& note, const std::vector<TicketLine>& lines)
{
    // addRow takes its values by position, so each row below must list them in exactly this column
    // order.
    auto rows = std::make_shared<MemoryReportSource>(QStringList{"rendeles", "datum", "dat_kiadni", "ido", "ido_kiadni",
                                                                 "sor", "cikkszam", "cikkszam_nev", "tipus", "extra",
                                                                 "megjegyzes", "ssz", "db"});
    int sor = 0;
    for (const TicketLine& l : lines) {
        ++sor;
        // Every row repeats the same order header (order 5, ssz 12, fixed dates and times), which
        // is why the ticket head reads "Ssz: 00012/2024. 03. 15.". sor counts 1, 2, 3 in line
        // order and gives each line the cikkszam C1, C2, and so on.
        rows->addRow({qlonglong(5), QDate(2024, 3, 15), QDate(2024, 3, 15), QTime(12, 0), QTime(12, 30), qlonglong(sor),
                      QString("C%1").arg(sor), QString::fromUtf8(l.name),
                      *l.type ? QVariant(QString::fromUtf8(l.type)) : QVariant(),
                      *l.extra ? QVariant(QString::fromUtf8(l.extra)) : QVariant(),
                      note.isEmpty() ? QVariant() : QVariant(note), qlonglong(12), qlonglong(l.db)});
    }
    return rows;
}

// The ticket's lines after the "Kért szállítás" line, up to the closing empty lines.
QStringList Body(const QStringList& lines)
{
    // If no line starts with the marker, from ends at size and the result is an empty list.
    int from = 0;
    while (from < lines.size() && !lines[from].startsWith("Kért szállítás : "))
        ++from;
    // Drops the trailing empty lines the ticket closes with (seven in the tests below), so the
    // body ends at its last printed line.
    int to = int(lines.size());
    while (to > from && lines[to - 1].isEmpty())
        --to;
    // Skips the marker line itself. For [head, marker, a, b, "", ""], from is 1, trimming leaves
    // to at 4, and mid(2, 2) gives a and b.
    return lines.mid(from + 1, to - from - 1);
}

// Collects the texts in the order doc.items returns them. The list is empty when no item has the
// name, as with the timed mark of an untimed order.
QStringList Texts(const ReportDocument& doc, const QString& name)
{
    QStringList texts;
    for (const ReportItem* item : doc.items(name))
        texts << item->text;
    return texts;
}

// Names and texts of the groups and lines, in printing order.
QStringList GroupsAndLines(const ReportDocument& doc)
{
    // Reads only the first page, which is enough because the tests first assert a single page.
    // Group headers come out interleaved with the name and count items, so a repeated type shows
    // up as a second header.
    QStringList out;
    for (const ReportItem& item : doc.pages.at(0).items)
        if (item.name == "fdTipus" || item.name == "fdCikkszamNev" || item.name == "fdDb")
            out << item.text;
    return out;
}

}  // namespace

using KitchenTicketTest = OrderPrintingTest;

// Runs once per golden receipt printer, with a single profile 1 on the port file FILE and the
// order printed as text. Profile 1 owns the soups and the dessert and profile 2 owns the pizza, so
// two previews appear. The FILE bytes must match that printer's golden file exactly, including the
// code page, cutter and extra settings.
TEST_F(KitchenTicketTest, TextTicketReachesTheFilePortByteForByte)
{
    for (const GoldenPrinter& p : kGoldenPrinters) {
        SCOPED_TRACE(p.name);
        // Profile 2 gets the pizza but has no entry: its preview cannot print, so FILE
        // keeps profile 1's ticket.
        ASSERT_TRUE(SaveProfileRows({RawProfile(1, "FILE", kPrintPort, p.codePage, p.make, p.cutter, p.extra)}));
        ScriptedResponder dialogs;
        dialogs.answer("textpreview", true).answer("textpreview", true);
        PrintKitchenTickets(kOrder);
        ASSERT_EQ(dialogs.kinds(), QStringList({"textpreview", "textpreview"}));
        // Only profile 1's preview carries print set to true.
        EXPECT_TRUE(dialogs.asked()[0].value.toMap().value("print").toBool());
        EXPECT_FALSE(dialogs.asked()[1].value.toMap().value("print").toBool());
        // The pizza name is cut to 16 characters, and its db of 2 closes a 31-character line.
        EXPECT_TRUE(dialogs.asked()[1].items.contains("Sonkás-gombás pi              2"));
        // The golden name comes from the printer name, for example
        // ticket_star_pc437_cutter.port.bin. An empty read stops the test instead of comparing
        // against nothing.
        const QByteArray golden = Golden(QString("ticket_%1.port.bin").arg(p.name));
        ASSERT_FALSE(golden.isEmpty());
        EXPECT_EQ(ReadBytes(workPath("FILE")), golden);
    }
}

// Items P-1, P0, P1, P2, P5, P10 and P11 each route to the printer number in their code. Each case
// builds a new order (101, 102, and so on) with one line per listed number. It checks which
// profiles KitchenTicketProfiles selects, then prints and inspects one preview per selected
// profile.
TEST_F(KitchenTicketTest, OnlyProfilesOneToTenWithLinesGetATicket)
{
    for (int printer : {-1, 0, 1, 2, 5, 10, 11})
        ExecSql(QString("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato) VALUES "
                        "('P%1','Tétel %1','Teszt',100,%1);")
                    .arg(printer));
    const struct {
        const char* name;
        std::vector<int> printers;  // one line per item of that printer
        // Expected profiles, in ascending order. The first case lists 5 before 2 but expects {2,
        // 5}, and a repeated number still gives one ticket.
        std::vector<int> tickets;
    } cases[] = {
        {"profiles 2 and 5 only", {5, -1, 2, 0, 5, 11}, {2, 5}},
        {"no printer, 0 and 11 print nothing", {-1, 0, 11}, {}},
        {"a dish, a drink and an item without a printer", {1, 2, -1}, {1, 2}},
        {"10 is the last kitchen printer", {11, 10}, {10}},
        {"no lines at all", {}, {}},
    };
    int order = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++order;
        ExecSql(QString("INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,ar) VALUES (%1,1,'03/15/2024','12:00',7,0);")
                    .arg(order));
        int sor = 0;
        for (int printer : c.printers) {
            ++sor;
            FixtureOrder::AddLine(order, sor, QString("P%1").arg(printer), QString("Tétel %1").arg(printer), "Teszt", 100,
                                  sor);
        }
        EXPECT_EQ(KitchenTicketProfiles(order), c.tickets);

        ScriptedResponder dialogs;
        // One false answer per expected ticket. The size check after printing shows that no
        // further preview was requested.
        for (size_t i = 0; i < c.tickets.size(); ++i)
            dialogs.answer("textpreview", false);
        PrintKitchenTickets(order);
        ASSERT_EQ(dialogs.asked().size(), c.tickets.size());
        for (size_t i = 0; i < c.tickets.size(); ++i) {
            const int p = c.tickets[i];
            // Each ticket holds only its own profile's lines, one per line of the order.
            const QStringList body = Body(dialogs.asked()[i].items);
            // db equals sor here, so lines are counted by name, not by quantity. Profile 5 in the
            // first case expects 2 lines.
            const int lines = int(std::count(c.printers.begin(), c.printers.end(), p));
            // The trailing space keeps "Tétel 1 " from matching "Tétel 10". The second check
            // counts every item line, so a line from another profile would raise the total.
            EXPECT_EQ(body.filter(QString("Tétel %1 ").arg(p)).size(), lines) << body.join('|').toStdString();
            EXPECT_EQ(body.filter("Tétel").size(), lines);
        }
    }
    // A job name is RK, the order number padded to five digits, a dash and the profile. A wider
    // order number is kept whole, as with 123456.
    EXPECT_EQ(KitchenTicketJobName(42, 3), "RK00042-3");
    EXPECT_EQ(KitchenTicketJobName(123456, 10), "RK123456-10");
}

// An order is timed only when the requested date and time both exist and fall strictly after the
// taking moment. Equal moments, an earlier requested moment (even a later hour on the day before)
// and a missing date or hour all give false.
TEST_F(KitchenTicketTest, TimedOrderIsALaterDeliveryThanTaking)
{
    const QDate day(2024, 3, 15);
    const struct {
        const char* name;
        QDate datum;
        QTime ido;
        QDate kiadni;
        QTime idoKiadni;
        bool timed;
    } cases[] = {
        {"18:00 for 18:00", day, QTime(18, 0), day, QTime(18, 0), false},
        {"18:00 for 18:01", day, QTime(18, 0), day, QTime(18, 1), true},
        {"18:00 for next day 09:00", day, QTime(18, 0), day.addDays(1), QTime(9, 0), true},
        {"18:00 for 17:00", day, QTime(18, 0), day, QTime(17, 0), false},
        {"for the day before, later hour", day, QTime(18, 0), day.addDays(-1), QTime(23, 0), false},
        {"no requested moment", day, QTime(18, 0), QDate(), QTime(), false},
        {"requested day without hour", day, QTime(18, 0), day, QTime(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTimedOrder(c.datum, c.ido, c.kiadni, c.idoKiadni), c.timed) << c.name;
}

// Breaks fall after a space, a tab or a hyphen, and the separator stays at the end of the first
// part. A quoted span moves whole to the next line: the third note would otherwise break after
// "Társa " at 37 characters. A word longer than 40 stays whole, and surplus spaces at a break are
// dropped, so the sixth note's first part is exactly 40 characters.
TEST_F(KitchenTicketTest, NoteWrapsAtFortyColumns)
{
    const struct {
        const char* note;
        QStringList lines;
    } cases[] = {
        {"A kapucsengő nem jó, hívjanak fel előtte!", {"A kapucsengő nem jó, hívjanak fel ", "előtte!"}},
        {"Szeletelve kérem a pizzát, fokhagymás-tejfölös alappal",
         {"Szeletelve kérem a pizzát, fokhagymás-", "tejfölös alappal"}},
        {"Kérem csengessenek: \"Kovács és Társa Kft. iroda\" a kapuban",
         {"Kérem csengessenek: ", "\"Kovács és Társa Kft. iroda\" a kapuban"}},
        {"Kapukód:1234567890123456789012345678901234 után balra",
         {"Kapukód:1234567890123456789012345678901234 ", "után balra"}},
        {"Első emelet, második ajtó, a liftnél\tbalra", {"Első emelet, második ajtó, a liftnél\t", "balra"}},
        {"Hívjanak fel, mert a csengő nem működik    köszönöm", {"Hívjanak fel, mert a csengő nem működik ", "köszönöm"}},
        {"egy kettő három négy öt hat hét nyolc kilenc tíz tizenegy tizenkettő tizenhárom tizennégy",
         {"egy kettő három négy öt hat hét nyolc ", "kilenc tíz tizenegy tizenkettő ", "tizenhárom tizennégy"}},
        {"Kapukód:12345678901234567890123456789012345678", {"Kapukód:12345678901234567890123456789012345678"}},
        // A quote without its pair quotes nothing.
        {"Két 12'es pizza, az egyik sonkás, a másik gombás legyen",
         {"Két 12'es pizza, az egyik sonkás, a ", "másik gombás legyen"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapNote(QString::fromUtf8(c.note)), c.lines) << c.note;

    // On the ticket: up to 40 characters on the "Megj. : " line, beyond that under "Megj. :"
    // as one entry with CR LF between its lines; no note, no line.
    const QString forty = FixtureOrder::kNote;
    // kNote is exactly 40 characters, so it stays on the "Megj. : " line. Index 2 is the blank
    // line after the ticket head.
    QStringList lines = ComposeKitchenTicketText(*TicketRows(forty, {{"Leves", "Gulyásleves", 1, ""}}));
    EXPECT_EQ(lines.mid(2, 3), QStringList({"", "Megj. : " + forty, "Rendelés ideje : 2024. 03. 15. 12:00:00"}));
    // At 41 characters WrapNote breaks after "telefonáljanak " (34 characters), which leaves
    // "előtte!" for the second part.
    lines = ComposeKitchenTicketText(*TicketRows(forty + "!", {{"Leves", "Gulyásleves", 1, ""}}));
    EXPECT_EQ(lines.mid(2, 4), QStringList({"", "Megj. :", "Kapucsengő nem jó, telefonáljanak \r\nelőtte!",
                                            "Rendelés ideje : 2024. 03. 15. 12:00:00"}));
    // Without a note, the order time moves up to index 3.
    lines = ComposeKitchenTicketText(*TicketRows(QString(), {{"Leves", "Gulyásleves", 1, ""}}));
    EXPECT_EQ(lines.mid(2, 2), QStringList({"", "Rendelés ideje : 2024. 03. 15. 12:00:00"}));
}

// Lines keep their given order, and a "*** type" header starts whenever the type differs from the
// previous line, so the second Leves group is separate. A line with no type gets no header. With
// nevujsor off, a name is cut to 16 characters and db ends a 31-character line, with 1234 printed
// as "1 234". With nevujsor on, the full name is padded to 36 characters and db goes on its own
// line after any extra.
TEST_F(KitchenTicketTest, TextTicketGroupsByTypeInLineOrder)
{
    const std::vector<TicketLine> lines = {
        {"", "Kenyér", 2, ""},
        {"Leves", "Gulyásleves", 1, "csípős"},
        {"Leves", "Hideg meggyleves", 1234, ""},
        {"Desszert", "Somlói galuska", 1, ""},
        {"Leves", "Újházi tyúkhúsleves hosszú nevű", 3, "tészta nélkül"},
    };
    const struct {
        bool nevujsor;
        QStringList body;
    } cases[] = {
        {false,
         {"Kenyér                        2", "", "", "*** Leves", "", "Gulyásleves                   1", "  csípős",
          "Hideg meggyleves          1 234", "", "", "*** Desszert", "", "Somlói galuska                1", "", "",
          "*** Leves", "", "Újházi tyúkhúsle              3", "  tészta nélkül"}},
        {true,
         {"Kenyér                              ",
          "                                   2",
          "",
          "",
          "*** Leves",
          "",
          "Gulyásleves                         ",
          "  csípős",
          "                                   1",
          "Hideg meggyleves                    ",
          "                               1 234",
          "",
          "",
          "*** Desszert",
          "",
          "Somlói galuska                      ",
          "                                   1",
          "",
          "",
          "*** Leves",
          "",
          "Újházi tyúkhúsleves hosszú nevű     ",
          "  tészta nélkül",
          "                                   3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nevujsor);
        // The fixture rebuilds Beall for every test, so this switch lasts only for the current
        // test.
        Beall.nevujsor = c.nevujsor;
        const QStringList text = ComposeKitchenTicketText(*TicketRows(QString(), lines));
        EXPECT_EQ(Body(text), c.body);
        EXPECT_EQ(text.mid(0, 3), QStringList({"*** Konyha példánya", "Ssz: 00012/2024. 03. 15.", ""}));
        // The print time comes from the fixture clock, 18:06:30. Index 3 holds the order time
        // because these rows carry no note.
        EXPECT_EQ(text[4], "Nyomtatás ideje: 2024.03.15. 18:06:30");
        EXPECT_EQ(text[5], "Kért szállítás : 2024. 03. 15. 12:30:00");
        EXPECT_EQ(text.mid(text.size() - 7), QStringList(7, QString()));
        // IsTimedOrder counts 12:00 for 12:30 as timed, so this checks that the text form leaves
        // the mark out, not that the order is untimed.
        EXPECT_FALSE(text.join('\n').contains("IDŐRENDELÉS"));  // the text ticket has no mark
    }
}

// Lays out the graphical report three times: for profile 1 of order 42, for profile 2 reusing the
// same definition, and from a fresh definition after the requested time is set equal to the taking
// time. fdExtra has one entry per ticket line and is empty where a line has no extra, which gives
// three entries for profile 1's three lines.
TEST_F(KitchenTicketTest, GraphicalTicketLaysOutGroupsLinesAndTimedMark)
{
    ReportDefinition report = TqrKonyhaBlokk();
    SetKitchenTicket(report, kOrder, 1, OpenKitchenTicketQuery(kOrder, 1));
    // SetKitchenTicket sets the report title to the same job name that KitchenTicketJobName
    // builds.
    EXPECT_EQ(report.title, "RK00042-1");
    ReportDocument doc = LayoutReport(report);
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageSize, QSizeF(69.1, 1000));

    const struct {
        const char* name;
        QStringList texts;
    } expected[] = {
        {"lbSorszam", {"sorszám"}},
        {"fdSorszamstr", {"00007/2024. 03. 15."}},
        {"lbIdorendeles", {"IDŐRENDELÉS"}},
        {"lbBeerkezett", {"beérkezett"}},
        {"fdDatum", {"2024. 03. 15."}},
        {"fdIdo", {"18:05:00"}},
        {"lbKert", {"kért kiszállítás"}},
        {"fdDatKiadni", {"2024. 03. 15."}},
        {"fdIdoKiadni", {"19:30:00"}},
        {"fdExtra", {"csípős paprika külön", "", ""}},
        {"stNyomtatva", {"2024. 03. 15. 18:06:30"}},
        {"lbBanner", {"Morzsa V17.0.1.503"}},
        {"lbWeb", {"www.morzsa.hu"}},
        {"fdMegjegyzes", {FixtureOrder::kNote}},
    };
    // The requested 19:30, later than the taking time of 18:05, is what makes the IDŐRENDELÉS
    // label appear.
    for (const auto& e : expected)
        EXPECT_EQ(Texts(doc, e.name), e.texts) << e.name;
    EXPECT_TRUE(doc.items("lbIdorendeles").front()->font.bold);
    // Soup, dessert, soup again: three groups.
    EXPECT_EQ(GroupsAndLines(doc), QStringList({"Leves", "Gulyásleves", "1", "Desszert", "Somlói galuska", "1", "Leves",
                                                "Hideg meggyleves", "2"}));

    // The other profile's ticket of the same report keeps the mark and has its own lines.
    SetKitchenTicket(report, kOrder, 2, OpenKitchenTicketQuery(kOrder, 2));
    doc = LayoutReport(report);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(report.title, "RK00042-2");
    // Only the pizza appears. The pizza box line, although it also has a db of 2, belongs to an
    // item with printer -1 and stays off the ticket.
    EXPECT_EQ(GroupsAndLines(doc), QStringList({"Pizza", "Sonkás-gombás pizza 32 cm", "2"}));
    EXPECT_EQ(Texts(doc, "fdExtra"), QStringList{"extra sajt, csípős"});
    QString error;
    // Only the %PDF signature of the written file is checked.
    ASSERT_TRUE(WriteReportPdf(report, workPath("RK00042-2.pdf"), &error)) << error.toStdString();
    EXPECT_TRUE(ReadBytes(workPath("RK00042-2.pdf")).startsWith("%PDF"));

    // Taken at 18:05 for 18:05: not timed, so a fresh ticket shows no mark.
    ExecSql("UPDATE rendeles SET ido_kiadni='18:05' WHERE rendeles=42;");
    // A new definition goes through the same setup. With 18:05 for 18:05 the order is not timed,
    // so lbIdorendeles has no item at all rather than an empty one.
    ReportDefinition untimed = TqrKonyhaBlokk();
    SetKitchenTicket(untimed, kOrder, 1, OpenKitchenTicketQuery(kOrder, 1));
    doc = LayoutReport(untimed);
    ASSERT_TRUE(doc.ok());
    EXPECT_TRUE(doc.items("lbIdorendeles").empty());
    EXPECT_EQ(Texts(doc, "fdIdoKiadni"), QStringList{"18:05:00"});
}

// Order 99 has no row in the fixture, so it has no lines. Both the text path and, once Grafikus is
// set, the graphical path must finish without a request.
TEST_F(KitchenTicketTest, AnOrderWithNothingForTheKitchenPrintsNothing)
{
    ScriptedResponder dialogs;  // any request fails the test
    PrintKitchenTickets(99);
    Beall.Grafikus = true;
    PrintKitchenTickets(99);
    EXPECT_TRUE(dialogs.asked().empty());
}

// Graphical tickets on a real CUPS queue.
class KitchenCupsTest : public CupsTest {
protected:
    // The base SetUp may mark the test skipped. Returning early leaves m_order empty, and TearDown
    // then resets an empty optional.
    void SetUp() override
    {
        CupsTest::SetUp();
        if (IsSkipped())
            return;
        m_order.emplace();
        // This must come after emplace, because the FixtureOrder constructor resets Beall and
        // turns Grafikus off.
        Beall.Grafikus = true;
        QString out;
        // The -d option makes kQueue the default destination, which the missing-printer case
        // relies on.
        ASSERT_TRUE(s_daemon->admin({"-d", kQueue}, &out)) << out.toStdString();
    }
    void TearDown() override
    {
        // Reverses SetUp: the order fixture ends before the base teardown runs.
        m_order.reset();
        CupsTest::TearDown();
    }
    // A profile row that prints graphically to the named printer in Arial 10. The other fields
    // keep ProfileRow's defaults.
    static ProfileRow Graphic(int number, const QString& printer)
    {
        ProfileRow row;
        row.nyomtato = number;
        row.nyomtato_nev = printer;
        row.nyomtipus = kPrintGraphic;
        row.betutipus = "Arial";
        row.betumeret = 10;
        return row;
    }
    std::optional<FixtureOrder> m_order;
};

// Graphical kitchen tickets open no dialog. Exactly two new PDF jobs are expected.
TEST_F(KitchenCupsTest, TicketsGoWithoutPreviewAndAMissingPrinterMeansTheDefault)
{
    // Profile 2 names a printer that is not installed: the default printer takes it.
    ASSERT_TRUE(SaveProfileRows({Graphic(1, kQueue), Graphic(2, "nincs_ilyen_nyomtato")}));
    ScriptedResponder dialogs;
    PrintKitchenTickets(FixtureOrder::kOrder);
    EXPECT_TRUE(dialogs.kinds().isEmpty()) << dialogs.kinds().join(",").toStdString();
    const std::vector<QByteArray> jobs = newJobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    for (const QByteArray& job : jobs)
        EXPECT_TRUE(job.startsWith("%PDF"));
    // The last two titles come in profile order, and profile 2's job is still produced although
    // its printer is not installed.
    EXPECT_EQ(s_daemon->jobTitles().mid(s_daemon->jobTitles().size() - 2), QStringList({"RK00042-1", "RK00042-2"}));
}

// Order 50 has lines routed to 5, -1, 2, 0, 11 and 5, while profiles 1 to 5 all exist. Only the
// routing limits which jobs are printed.
TEST_F(KitchenCupsTest, RoutedToTwoAndFiveGivesExactlyTwoJobs)
{
    for (int printer : {-1, 0, 2, 5, 11})
        ExecSql(QString("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato) VALUES "
                        "('P%1','Tétel %1','Teszt',100,%1);")
                    .arg(printer));
    ExecSql("INSERT INTO rendeles (rendeles,ssz,datum,ido,ugyfel,ar) VALUES (50,3,'03/15/2024','12:00',7,0);");
    int sor = 0;
    for (int printer : {5, -1, 2, 0, 11, 5})
        FixtureOrder::AddLine(50, ++sor, QString("P%1").arg(printer), "Tétel", "Teszt", 100, 1);
    // Profiles 1 to 5 exist; every one of them could print.
    std::vector<ProfileRow> profiles;
    for (int p = 1; p <= 5; ++p)
        profiles.push_back(Graphic(p, kQueue));
    ASSERT_TRUE(SaveProfileRows(profiles));
    // The titles are counted before printing, so only this order's jobs are compared.
    const int before = int(s_daemon->jobTitles().size());
    PrintKitchenTickets(50);
    const std::vector<QByteArray> jobs = newJobs(2);
    ASSERT_EQ(jobs.size(), 2u);
    // A second request for three jobs still yields two, so no extra ticket followed.
    EXPECT_TRUE(newJobs(3, 1500).size() == 2u);
    // Jobs come in ascending profile order: 2 before 5, although the first line is routed to 5.
    EXPECT_EQ(s_daemon->jobTitles().mid(before), QStringList({"RK00050-2", "RK00050-5"}));
}
