/*
 * Checks the report and chart commands end to end through scripted dialogs. Each report asks for
 * its default period, then goes to a graphical or receipt text preview by Beall.Grafikus; a cancel
 * or a failing statement ends the command. It also checks that ten commands are registered and
 * that chart data, windows, picture saving and PDF painting match the fixture's numbers.
 * ScriptedResponder records each dialog asked and answers them in the order queued, while
 * ModalScript acts inside a window shown modally.
 */
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QValueAxis>

#include "find_child.h"
#include "foundation/ui/command_registry.h"
#include "modal_script.h"
#include "printing/printer_profile.h"
#include "report_fixture.h"
#include "reports/chart_data.h"
#include "reports/report_window_commands.h"
#include "reports/tfrm_charbevetel.h"
#include "reports/tfrm_chfutar.h"
#include "reports/tfrm_chnyereseg.h"
#include "reports/tqr_period_reports.h"
#include "scripted_responder.h"

namespace {

// The value a period dialog carries, from and to as a variant list; used both to answer the dialog
// and to compare what it was opened with.
QVariantList Period(const QDate& from, const QDate& to)
{
    return QVariantList{from, to};
}

// Profile 1 on an installed page printer named "Iroda".
void InstallProfileOne()
{
    // An ASSERT here only returns from this helper, so a failed save is reported but the calling
    // test goes on.
    ProfileRow row;
    row.nyomtato = 1;
    row.nyomtato_nev = QStringLiteral("Iroda");
    row.nyomtipus = kPrintGraphic;
    row.szeles = 42;
    ASSERT_TRUE(SaveProfileRows({row}));
}

template <class Series>
Series* OnlySeries(QChart* chart, int index)
{
    // Returns the series at index cast to Series, or nullptr when the chart has fewer series or
    // that one is of another type, so tests can ASSERT on the pointer.
    const QList<QAbstractSeries*> all = chart->series();
    return index < all.size() ? qobject_cast<Series*>(all[index]) : nullptr;
}

}  // namespace

using ReportCommandTest = ReportFixture;

TEST_F(ReportCommandTest, EachReportAsksItsDefaultPeriodAndGoesOutInItsForm)
{
    // The expected defaults count back from 20 March: a month for the middle three, a year for
    // Top50, 56 days for HetNap, and today itself for NapiOsszesen.
    const QDate today(2024, 3, 20);
    // asking marks the reports whose graphical form is preceded by a reportoutput question,
    // answered here with choice 0.
    const struct {
        PeriodReport report;
        QDate defaultFrom;
        const char* title;
        bool asking;
    } cases[] = {
        {PeriodReport::NapiOsszesen, today, "Forgalom kimutatás", false},
        {PeriodReport::UgyfelForg, QDate(2024, 2, 20), "Ügyfelek rendelései", false},
        {PeriodReport::Top50, QDate(2023, 3, 20), "Ügyfél TOP50", false},
        {PeriodReport::RendKat, QDate(2024, 2, 20), "Rendelések kategóriánként", false},
        {PeriodReport::RendCikk, QDate(2024, 2, 20), "Tételek rendelései időszakra", true},
        {PeriodReport::HetNap, QDate(2024, 1, 24), "Forgalom megoszlás naponként", true},
    };
    // The services report "Iroda" as installed, matching profile 1's printer name.
    m_services->installedPrinters = [] { return QStringList{QStringLiteral("Iroda")}; };
    InstallProfileOne();
    for (const auto& c : cases) {
        const std::string id = PeriodReportIdentifier(c.report).toStdString();
        // Graphical: previewed at once, or the question first for the asking ones.
        Beall.Grafikus = true;
        {
            ScriptedResponder dialogs;
            dialogs.answer("period", true, Period(kThu, kSat));
            if (c.asking)
                dialogs.answer("reportoutput", true, 0);
            dialogs.answer("reportpreview", false);
            PeriodReportCommand(c.report);
            // The first dialog asked is the period, opened on the default range; the last is the
            // preview, titled with the report.
            EXPECT_EQ(dialogs.asked().front().value.toList(), Period(c.defaultFrom, today)) << id;
            EXPECT_EQ(dialogs.last().title, QString::fromUtf8(c.title)) << id;
        }
        // Text: the lines on the receipt printer's preview, unless the report has none.
        Beall.Grafikus = false;
        {
            ScriptedResponder dialogs;
            dialogs.answer("period", true, Period(kThu, kSat));
            // A report without a text form still goes to the graphical preview in text mode,
            // asking the output question first where it does in graphical mode; continue skips the
            // text checks.
            if (!HasTextForm(c.report)) {
                if (c.asking)
                    dialogs.answer("reportoutput", true, 0);
                dialogs.answer("reportpreview", false);
                PeriodReportCommand(c.report);
                EXPECT_EQ(dialogs.last().kind, "reportpreview") << id;
                continue;
            }
            dialogs.answer("textpreview", false);
            PeriodReportCommand(c.report);
            ASSERT_EQ(dialogs.last().kind, "textpreview") << id;
            // The text preview shows exactly the lines ComposePeriodReportText gives for the same
            // rows.
            EXPECT_EQ(dialogs.last().items, ComposePeriodReportText(c.report, kThu, kSat, *RunPeriodReport(c.report, kThu, kSat)))
                << id;
        }
    }
}

TEST_F(ReportCommandTest, CancelledPeriodEndsTheCommandAndTheWeekdaysAreFilledFirst)
{
    {
        ScriptedResponder dialogs;
        // Two cancels are queued, one for each command's period dialog.
        dialogs.cancel().cancel();
        PeriodReportCommand(PeriodReport::NapiOsszesen);
        ChartCommand(ChartKind::Arbevetel);
        EXPECT_EQ(dialogs.kinds(), QStringList({"period", "period"}));
    }
    // Cancelling the period leaves osszegzo empty, so the summary is not filled before a period is
    // chosen.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM osszegzo;", -1), 0);
    {
        ScriptedResponder dialogs;
        dialogs.cancel().cancel();
        ChartCommand(ChartKind::Futar);
        PeriodReportCommand(PeriodReport::HetNap);
        EXPECT_EQ(dialogs.kinds(), QStringList({"period", "period"}));
        // The Futar chart opens one month back, from 20 February to 20 March.
        EXPECT_EQ(dialogs.asked().front().value.toList(), Period(QDate(2024, 2, 20), QDate(2024, 3, 20)));
    }
    // Even with both periods cancelled, every order now has a weekday, and order 1, taken on
    // Thursday, gets 4.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM rendeles WHERE hetnapja IS NULL OR hetnapja=0;", -1), 0);
    EXPECT_EQ(QueryInt("SELECT hetnapja FROM rendeles WHERE rendeles=1;", -1), 4);

    // A failing statement is shown and ends the command.
    ExecSql("DROP TABLE osszegzo;");
    ScriptedResponder dialogs;
    // After the period, the failing statement raises an error box, acknowledged with ok, and no
    // further dialog follows.
    dialogs.answer("period", true, Period(kFri, kFri)).ok();
    PeriodReportCommand(PeriodReport::NapiOsszesen);
    EXPECT_EQ(dialogs.kinds(), QStringList({"period", "error"}));
}

TEST_F(ReportCommandTest, TheTenCommandsAreRegistered)
{
    // A desk with no window, customer or order, which is enough to build the registry.
    class Desk : public CommandDesk {
    public:
        QWidget* owner() override { return nullptr; }
        int currentCustomerId() const override { return -1; }
        QVariant currentCustomerField(const QString&) const override { return {}; }
        int currentOrderId() const override { return -1; }
        void clearCustomerSearch() override {}
        void reopenCustomers() override {}
        void showCustomer(int) override {}
        void reloadOrders(int) override {}
    } desk;
    CommandRegistry registry(desk);
    RegisterReportCommands(registry);
    QStringList names = registry.names();
    // Sorted so the comparison does not depend on registration order.
    names.sort();
    EXPECT_EQ(names, QStringList({"aChArbevetel", "aChFutar", "aChMegoszlas", "aChNyereseg", "aHetNapja", "aNyomEtelSzerint",
                                  "aNyomNapi", "aNyomRendelIdoszak", "aNyomUgyfelIdoszak", "aTop50"}));
    // The handler runs the report: the period dialog comes.
    ScriptedResponder dialogs;
    dialogs.cancel();
    // Running the handler starts Top50, whose period dialog opens one year back; the queued cancel
    // ends it there.
    registry.handler("aTop50")();
    EXPECT_EQ(dialogs.asked().front().value.toList(), Period(QDate(2023, 3, 20), QDate(2024, 3, 20)));
}

TEST_F(ReportCommandTest, ChartSeriesOfTheFixture)
{
    // Each slice is shown as label=value|legend, in the order PieSlices returns.
    const auto slices = [](ChartKind kind, const QDate& from, const QDate& to) {
        QStringList out;
        for (const PieSlice& s : PieSlices(*RunChartQuery(kind, from, to)))
            out << s.label + '=' + QString::number(s.value) + '|' + s.legend;
        return out;
    };
    // Legends give the share to one decimal with a comma: 5500 of 11800 is 46,6 %.
    EXPECT_EQ(slices(ChartKind::Futar, kFri, kSat),
              QStringList({"F01=5500|46,6 % F01", "F02=4000|33,9 % F02", "X99=2300|19,5 % X99"}));
    EXPECT_EQ(slices(ChartKind::Megoszlas, kFri, kSat),
              QStringList({"Főétel=3000|25,4 % Főétel", "Ital=1500|12,7 % Ital", "Leves=4500|38,1 % Leves",
                           "Pizza=2000|16,9 % Pizza", "Saláta=800|6,8 % Saláta"}));

    // Arbevetel has one bar per dispatch day and an average over the bars, (1200+9000+2800)/3 =
    // 13000/3.
    const BarChart turnover = BarSeries(ChartKind::Arbevetel, *RunChartQuery(ChartKind::Arbevetel, kThu, kSat));
    EXPECT_EQ(turnover.barTitle, "Nettó");
    EXPECT_EQ(turnover.labels, QStringList({"2024. 03. 14.", "2024. 03. 15.", "2024. 03. 16."}));
    EXPECT_EQ(turnover.values, std::vector<double>({1200, 9000, 2800}));
    ASSERT_TRUE(turnover.average);
    EXPECT_DOUBLE_EQ(*turnover.average, 13000.0 / 3);

    // More expense than income: a bar below zero, and the average pulled down.
    const BarChart result = BarSeries(ChartKind::Nyereseg, *RunChartQuery(ChartKind::Nyereseg, kThu, kSat));
    EXPECT_EQ(result.barTitle, "Nyereség");
    // Two days of profit, 7000 and -4000, give the average (7000-4000)/2 = 1500.
    EXPECT_EQ(result.values, std::vector<double>({7000, -4000}));
    EXPECT_DOUBLE_EQ(result.average.value_or(0), 1500);

    // Nothing in the period: no slice, no bar, no average.
    EXPECT_TRUE(slices(ChartKind::Futar, QDate(2023, 1, 1), QDate(2023, 1, 31)).isEmpty());
    // The reversed period gives no bars, and with no bars the average is absent rather than zero.
    EXPECT_FALSE(BarSeries(ChartKind::Nyereseg, *RunChartQuery(ChartKind::Nyereseg, kSat, kThu)).average);

    // Orders without a courier make one slice with an empty label.
    Order(9, 2, "03/16/2024", "09:00", "03/16/2024", "09:30", "", "1000");
    Order(10, 2, "03/16/2024", "09:10", "03/16/2024", "09:40", "", "200");
    EXPECT_EQ(slices(ChartKind::Futar, kSat, kSat),
              QStringList({"=1200|30,0 % ", "F01=500|12,5 % F01", "X99=2300|57,5 % X99"}));
}

TEST_F(ReportCommandTest, ChartWindowsDrawTheSeries)
{
    {
        // Built straight from the query result, without the command or a period dialog.
        Tfrm_chFutar window(*RunChartQuery(ChartKind::Futar, kFri, kSat));
        EXPECT_EQ(window.objectName(), "frm_chFutar");
        EXPECT_EQ(window.windowTitle(), "Bevételek megoszlása futárok szerint");
        QChart* chart = Child<QChartView>(&window, "chart")->chart();
        auto* pie = OnlySeries<QPieSeries>(chart, 0);
        ASSERT_TRUE(pie);
        QStringList labels;
        QStringList legend;
        for (QPieSlice* s : pie->slices()) {
            labels << s->label() + '=' + QString::number(s->value());
            EXPECT_TRUE(s->isLabelVisible());
        }
        for (QLegendMarker* m : chart->legend()->markers())
            legend << m->label();
        EXPECT_EQ(labels, QStringList({"F01=5500", "F02=4000", "X99=2300"}));
        // The legend carries the percentages while slice labels keep the plain values; the pie has
        // no title and no axes.
        EXPECT_EQ(legend, QStringList({"46,6 % F01", "33,9 % F02", "19,5 % X99"}));
        EXPECT_TRUE(chart->title().isEmpty());
        EXPECT_TRUE(chart->axes().isEmpty());
    }
    {
        Tfrm_chNyereseg window(*RunChartQuery(ChartKind::Nyereseg, kThu, kSat));
        EXPECT_EQ(window.windowTitle(), "Nyereség alakulása");
        QChart* chart = Child<QChartView>(&window, "chart")->chart();
        // Series 0 is the bars and series 1 the average line.
        auto* bars = OnlySeries<QBarSeries>(chart, 0);
        auto* average = OnlySeries<QLineSeries>(chart, 1);
        ASSERT_TRUE(bars && average);
        ASSERT_EQ(bars->count(), 1);
        QBarSet* set = bars->barSets().front();
        EXPECT_EQ(set->label(), "Nyereség");
        EXPECT_EQ(set->color(), QColor(Qt::blue));
        EXPECT_EQ(set->count(), 2);
        EXPECT_EQ(set->at(0), 7000);
        EXPECT_EQ(set->at(1), -4000);
        EXPECT_TRUE(bars->isLabelsVisible());
        EXPECT_EQ(average->name(), "Átlagosan");
        EXPECT_EQ(average->pen().color(), QColor(Qt::red));
        EXPECT_FALSE(average->pointsVisible());
        // The average line runs from -0.5 to 1.5 on the category axis, spanning both bars from
        // outer edge to outer edge at the average 1500.
        EXPECT_EQ(average->points(), QList<QPointF>({QPointF(-0.5, 1500), QPointF(1.5, 1500)}));
        auto* dates = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
        auto* values = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
        ASSERT_TRUE(dates && values);
        EXPECT_EQ(dates->categories(), QStringList({"2024. 03. 15.", "2024. 03. 16."}));
        // The value axis reaches past both the lowest and the highest bar.
        EXPECT_LT(values->min(), -4000);
        EXPECT_GT(values->max(), 7000);
        QStringList legend;
        for (QLegendMarker* m : chart->legend()->markers())
            legend << m->label();
        EXPECT_EQ(legend, QStringList({"Nyereség", "Átlagosan"}));
    }
    {
        // An empty period still builds both series, with no bar values and no line points.
        Tfrm_chArbevetel empty(*RunChartQuery(ChartKind::Arbevetel, QDate(2023, 1, 1), QDate(2023, 1, 31)));
        QChart* chart = Child<QChartView>(&empty, "chart")->chart();
        EXPECT_EQ(OnlySeries<QBarSeries>(chart, 0)->barSets().front()->count(), 0);
        EXPECT_TRUE(OnlySeries<QLineSeries>(chart, 1)->points().isEmpty());
    }
}

TEST_F(ReportCommandTest, ChartCommandOpensTheWindowWhichSavesBmpOrPngAndRendersToPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A home without a pictures folder: the first dialog opens there, not in the working folder.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // HOME is pointed at an empty temporary folder and restored by the scope guard when the test
    // ends, even after a failed ASSERT.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
    ScriptedResponder dialogs;
    // Four file answers serve four save clicks: a PNG name, a name without suffix, a cancel, and
    // an unknown suffix that ends in an error box.
    dialogs.answer("period", true, Period(kThu, kSat))
        .answer("file", true, dir.filePath("abra.png"))
        .answer("file", true, dir.filePath("abra"))
        .answer("file", false)
        .answer("file", true, dir.filePath("abra.xyz"))
        .ok();
    QSize shown;
    ModalScript windows;
    // Runs inside the modal chart window; the chart view's size is kept to check the saved
    // pictures against.
    windows.on("frm_chArbevetel", [&](QWidget* w) {
        auto* window = qobject_cast<ChartWindow*>(w);
        ASSERT_TRUE(window);
        shown = window->chartView()->size();
        for (int i = 0; i < 4; ++i)
            Child<QPushButton>(w, "btMentes")->click();

        QPdfWriter pdf(dir.filePath("abra.pdf"));
        QPainter painter(&pdf);
        // paintChart draws into any painter and rectangle, here the whole PDF page.
        window->paintChart(painter, QRectF(0, 0, pdf.width(), pdf.height()));
        painter.end();
        Child<QPushButton>(w, "btBezar")->click();
    });
    ChartCommand(ChartKind::Arbevetel);
    EXPECT_EQ(windows.ran(), 1);
    EXPECT_EQ(dialogs.kinds(), QStringList({"period", "file", "file", "file", "file", "error"}));
    // The first file dialog offers a bitmap and a PNG filter.
    EXPECT_EQ(dialogs.asked()[1].items, QStringList({"Bitmap file-ok (*.bmp)", "PNG képek (*.png)"}));
    EXPECT_TRUE(dialogs.last().text.contains("abra.xyz"));
    // Then in the folder of the last picture saved.
    EXPECT_EQ(QDir(dialogs.asked()[1].text), QDir(home.path()));
    // After abra.png and abra are saved, the next dialogs start in dir, and the cancelled dialog
    // in between does not change that.
    EXPECT_EQ(QDir(dialogs.asked()[2].text), QDir(dir.path()));
    EXPECT_EQ(QDir(dialogs.asked()[4].text), QDir(dir.path()));

    // The picture in the format its name asks for, at the size shown; a bitmap without a name's suffix.
    const QImage png(dir.filePath("abra.png"), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), shown);
    EXPECT_GT(png.size().width(), 300);
    QFile bmp(dir.filePath("abra.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // "abra" without a suffix was saved as abra.bmp, a bitmap by its BM signature, at the size
    // shown.
    EXPECT_TRUE(bmp.read(2) == "BM");
    EXPECT_EQ(QImage(dir.filePath("abra.bmp"), "BMP").size(), shown);
    // The unknown suffix produced the error box and no file.
    EXPECT_FALSE(QFile::exists(dir.filePath("abra.xyz")));
    QFile pdf(dir.filePath("abra.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 5000);
}
