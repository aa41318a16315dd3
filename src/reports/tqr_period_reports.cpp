#include "reports/tqr_period_reports.h"

#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"

namespace {

// The bands are drawn for a receipt roll.
constexpr double kWidth = 70;
constexpr double kRow = 4;

const QString kThousands = QStringLiteral("### ### ##0");
const QString kThousandsDec = QStringLiteral("### ### ##0.00");

const ReportFont kText{QStringLiteral("Arial"), 8};
const ReportFont kBold{QStringLiteral("Arial"), 8, true};
const ReportFont kTitleFont{QStringLiteral("Arial"), 10, true};
const ReportFont kColumnTitle{QStringLiteral("Arial"), 6, false, true};

QString SumText(const QString& prefix, const QString& column)
{
    return QStringLiteral("'%1: '+ FORMATNUMERIC('### ### ##0',SUM(Qry.%2))").arg(prefix, column);
}

QString CountSumText(const QString& prefix, const QString& column)
{
    return QStringLiteral("'%1: '+ COUNT+' tétel, '+FORMATNUMERIC('### ### ##0',SUM(Qry.%2))+' értékben'").arg(prefix, column);
}

// Title, the period, the paper's own size with the given margins.
ReportDefinition Begin(const QString& title, const QDate& from, const QDate& to, const ReportPageSetup& page)
{
    ReportDefinition r;
    r.title = title;
    r.page = page;
    r.font = kText;
    ReportBand& h = r.pageHeader;
    h.addFrame(QStringLiteral("frFejlec"), QRectF(0, 0, kWidth, 11));
    h.addLabel(QStringLiteral("lbCim"), QRectF(1, 0.8, kWidth - 2, 5), title).setFont(kTitleFont).alignCenter();
    h.addLabel(QStringLiteral("lbIdoszak"), QRectF(1, 6, kWidth - 2, kRow), PeriodText(from, to)).alignCenter();
    h.height = 12;
    return r;
}

// Column titles in small italics: name, x, width, right-aligned.
struct Column {
    const char* name;
    const char* caption;
    double x;
    double width;
    bool right;
};

void ColumnTitles(ReportDefinition& r, std::initializer_list<Column> columns)
{
    for (const Column& c : columns) {
        ReportElement& e =
            r.columnHeader.addLabel(QString::fromLatin1(c.name), QRectF(c.x, 0, c.width, 3), QString::fromUtf8(c.caption))
                .setFont(kColumnTitle);
        if (c.right)
            e.alignRight();
    }
    r.columnHeader.height = 3.5;
}

ReportElement& Field(ReportBand& band, const char* name, double x, double y, double width, const char* column,
                     const QString& format = QString())
{
    return band.addField(QString::fromLatin1(name), QRectF(x, y, width, kRow), QString::fromLatin1(column), format);
}

// A thin line under the detail row.
void UnderLine(ReportBand& band, double y)
{
    band.addLine(QStringLiteral("lnSor"), QPointF(0, y), QPointF(kWidth, y)).penWidth = 0.1;
    band.height = y + 0.4;
}

void TotalBox(ReportBand& band, const char* name, const QString& expression)
{
    band.addExpression(QString::fromLatin1(name), QRectF(kWidth - 60, 0.8, 60, 5), expression)
        .setFont(kBold)
        .setFramed()
        .alignRight();
    band.height = 6.6;
}

ReportDefinition NyomNapi(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Forgalom kimutatás"), from, to, {0, 0, double(Beall.Balmargo), 2, 2, 2});
    ReportGroup& g = r.addGroup(QStringLiteral("Qry.blokk"));
    Field(g.header, "fdBlokk", 0, 1, kWidth, "blokk").setFont(kBold);
    g.header.height = 5.5;
    Field(r.detail, "fdTipus", 1, 0, 30, "tipus");
    Field(r.detail, "fdCrendel", 31, 0, 15, "crendel", kThousands).alignRight();
    Field(r.detail, "fdOssz", 46, 0, kWidth - 46, "ossz", kThousands).alignRight();
    UnderLine(r.detail, kRow);
    TotalBox(g.footer, "exBlokkOsszesen", SumText(QStringLiteral("Összesen"), QStringLiteral("ossz")));
    return r;
}

ReportDefinition UgyfelForg(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Ügyfelek rendelései"), from, to, {0, 0, double(Beall.Balmargo), 2, 0, 2});
    ColumnTitles(r, {{"lbUgyfel", "ügyfél", 0, 34, false},
                     {"lbRendelesszam", "rendelésszám", 34, 16, true},
                     {"lbOsszertek", "összérték", 50, kWidth - 50, true}});
    r.calculatedFields = {QStringLiteral("cimstr")};
    r.calculate = [](ReportRow& row) {
        row.setValue(QStringLiteral("cimstr"), FieldText(row.value(QStringLiteral("cim"))) + QLatin1Char(' ') +
                                                   FieldText(row.value(QStringLiteral("hazszam"))) + QLatin1Char(' ') +
                                                   FieldText(row.value(QStringLiteral("emeletajto"))));
    };
    Field(r.detail, "fdUgyfelNev", 0, 0, 34, "ugyfel_nev").setFont(kBold);
    Field(r.detail, "fdRenddb", 34, 0, 16, "renddb").alignRight();
    Field(r.detail, "fdOssz", 50, 0, kWidth - 50, "ossz", kThousands).alignRight();
    Field(r.detail, "fdCimstr", 0, kRow, kWidth, "cimstr");
    UnderLine(r.detail, 2 * kRow);
    TotalBox(r.summary, "exOsszesen", SumText(QStringLiteral("Összesen"), QStringLiteral("ossz")));
    return r;
}

ReportDefinition Top50(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Ügyfél TOP50"), from, to, {0, 0, 2, 2, 2, 2});
    ColumnTitles(r, {{"lbUgyfel", "ügyfél", 0, 22, false},
                     {"lbRszam", "r.szám", 22, 12, true},
                     {"lbAtlag", "átlag", 34, 18, true},
                     {"lbErtek", "érték", 52, kWidth - 52, true}});
    Field(r.detail, "fdUgyfelNev", 0, 0, kWidth, "ugyfel_nev").setFont(kBold);
    Field(r.detail, "fdRendelesszam", 22, kRow, 12, "rendelesszam").alignRight();
    Field(r.detail, "fdAtlag", 34, kRow, 18, "atlag", kThousandsDec).alignRight();
    Field(r.detail, "fdErtek", 52, kRow, kWidth - 52, "ertek", kThousands).alignRight();
    UnderLine(r.detail, 2 * kRow);
    TotalBox(r.summary, "exOsszesen", SumText(QStringLiteral("Összesen"), QStringLiteral("ertek")));
    return r;
}

ReportDefinition RendKat(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Rendelések kategóriánként"), from, to, {0, 0, double(Beall.Balmargo), 0, 0, 2});
    ReportGroup& g = r.addGroup(QStringLiteral("Qry.dat_kiadva"));
    Field(g.header, "fdDatKiadva", 0, 1, kWidth, "dat_kiadva", QStringLiteral("yyyy.mm.dd")).setFont(kBold);
    g.header.height = 5.5;
    Field(r.detail, "fdTipus", 1, 0, 30, "tipus");
    Field(r.detail, "fdOsszdb", 31, 0, 14, "osszdb", kThousands).alignRight();
    Field(r.detail, "fdOssz", 45, 0, kWidth - 45, "ossz", kThousandsDec).alignRight();
    UnderLine(r.detail, kRow);
    TotalBox(g.footer, "exNapOsszesen", CountSumText(QStringLiteral("Összesen"), QStringLiteral("ossz")));
    TotalBox(r.summary, "exOsszesen", CountSumText(QStringLiteral("Összesen"), QStringLiteral("ossz")));
    return r;
}

ReportDefinition RendCikk(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Tételek rendelései időszakra"), from, to, {0, 0, 2, 2, 2, 2});
    ReportGroup& g = r.addGroup(QStringLiteral("Qry.tipus"));
    Field(g.header, "fdTipus", 0, 1, kWidth, "tipus").setFont(kBold);
    g.header.height = 5.5;
    Field(r.detail, "fdCikkszamNev", 1, 0, 40, "cikkszam_nev");
    Field(r.detail, "fdOsszdb", 41, 0, 10, "osszdb", kThousands).alignRight();
    Field(r.detail, "fdOsszar", 51, 0, kWidth - 51, "osszar", kThousands).alignRight();
    UnderLine(r.detail, kRow);
    TotalBox(g.footer, "exTipusOsszesen", CountSumText(QStringLiteral("Összesen"), QStringLiteral("osszar")));
    TotalBox(r.summary, "exOsszesen", CountSumText(QStringLiteral("Mindösszesen"), QStringLiteral("osszar")));
    return r;
}

ReportDefinition HetNap(const QDate& from, const QDate& to)
{
    ReportDefinition r = Begin(QStringLiteral("Forgalom megoszlás naponként"), from, to, {0, 0, 2, 2, 2, 2});
    ColumnTitles(r, {{"lbNap", "Nap", 0, 30, false},
                     {"lbRendelesszam", "rendelésszám", 30, 18, true},
                     {"lbErtek", "érték", 48, kWidth - 48, true}});
    Field(r.detail, "fdNapNev", 0, 0, 30, "nap_nev");
    Field(r.detail, "fdRendeldb", 30, 0, 18, "rendeldb").alignRight();
    Field(r.detail, "fdOsszar", 48, 0, kWidth - 48, "osszar", kThousands).alignRight();
    UnderLine(r.detail, kRow);
    TotalBox(r.summary, "exOsszesen", SumText(QStringLiteral("Összesen"), QStringLiteral("osszar")));
    return r;
}

}  // namespace

QString PeriodReportIdentifier(PeriodReport report)
{
    switch (report) {
    case PeriodReport::NapiOsszesen:
        return QStringLiteral("qrNyomNapi");
    case PeriodReport::UgyfelForg:
        return QStringLiteral("qrUgyfelForg");
    case PeriodReport::Top50:
        return QStringLiteral("qrTop50");
    case PeriodReport::RendKat:
        return QStringLiteral("qrRendKat");
    case PeriodReport::RendCikk:
        return QStringLiteral("qrRendCikk");
    case PeriodReport::HetNap:
        return QStringLiteral("qrHetNap");
    }
    return QString();
}

ReportDefinition PeriodReportDefinition(PeriodReport report, const QDate& from, const QDate& to,
                                        std::shared_ptr<const ReportSource> rows)
{
    ReportDefinition r;
    switch (report) {
    case PeriodReport::NapiOsszesen:
        r = NyomNapi(from, to);
        break;
    case PeriodReport::UgyfelForg:
        r = UgyfelForg(from, to);
        break;
    case PeriodReport::Top50:
        r = Top50(from, to);
        break;
    case PeriodReport::RendKat:
        r = RendKat(from, to);
        break;
    case PeriodReport::RendCikk:
        r = RendCikk(from, to);
        break;
    case PeriodReport::HetNap:
        r = HetNap(from, to);
        break;
    }
    r.source = std::move(rows);
    AddReportFooter(r, PeriodReportIdentifier(report));
    return r;
}
