/*
 * Builds the customer receipt's report layout and the shop lookup it reads. TqrNyomBlokk assembles
 * the definition in order: logo page header, calculated columns, the title band of boxes, the
 * per-line detail band and the summary. The title band stacks the shop, order, customer and
 * delivery boxes downward. The customer and delivery builders take the y where they start and
 * return where their lines end, so the caller places the next box below. Shop fields are read
 * through the lookup registered under kShop, which OpenShopQuery fills with the tulajdonos rows
 * plus a joined address column.
 */
#include "printing/tqr_nyomblokk.h"

#include <QFile>
#include <QImage>

#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/report/report_layout.h"
#include "printing/customer_receipt.h"

namespace {

// The title fields name shop columns as "TblTulaj.column" through this lookup name.
const QString kShop = QStringLiteral("TblTulaj");

const ReportFont kLabelFont{QStringLiteral("Tahoma"), 8, false, true};
const ReportFont kHeadingFont{QStringLiteral("Tahoma"), 8, false, true, true};
const ReportFont kValueFont{QStringLiteral("Arial"), 8};
const ReportFont kValueBold{QStringLiteral("Arial"), 8, true};
const ReportFont kSmall{QStringLiteral("Arial"), 6};

// One row of a box: height of a label line of the 8 point type, with a little air.
constexpr double kRow = 3.6;

QString Text(const ReportRow& row, const QString& field)
{
    // Used for the address parts, which are joined as plain text rather than display-formatted.
    return FieldText(row.value(field));
}

ReportElement* AddLabel(ReportBand& band, const QString& name, double x, double y, double width, const QString& caption)
{
    // The helpers fix the row height to kRow and set the font, so callers pass only position,
    // width and text.
    return &band.addLabel(name, QRectF(x, y, width, kRow), caption).setFont(kLabelFont);
}

ReportElement* AddValue(ReportBand& band, const QString& name, double x, double y, double width, const QString& column)
{
    return &band.addField(name, QRectF(x, y, width, kRow), column).setFont(kValueFont);
}

// Logo: only when the picture is there, as tall as the picture.
void AddLogo(ReportBand& header, double w)
{
    const QString logoFile = ProgramFolder() + QStringLiteral("/Logo.bmp");
    // The header starts disabled, so a missing file or an unreadable picture takes up no space on
    // the roll.
    header.enabled = false;
    if (QFile::exists(logoFile)) {
        const QImage logo(logoFile);
        if (!logo.isNull()) {
            // The height comes from the picture's pixels at 96 dpi; a 96 pixel tall logo takes
            // 25.4 mm, in a rectangle as wide as the content.
            const double height = PixelsToMm(logo.height());
            header.addImage(QStringLiteral("imLogo"), QRectF(0, 0, w, height), logo);
            header.height = height;
            header.enabled = true;
        }
    }
}

// Calculated columns of each row.
void AddRowCalculations(ReportDefinition& r)
{
    r.calculatedFields = {QStringLiteral("sorszamstr"), QStringLiteral("earstr"), QStringLiteral("cimstr"),
                          QStringLiteral("cimstr2")};
    r.calculate = [](ReportRow& row) {
        // The number and date are joined with a slash and no padding. earstr is the unit price, "
        // X ", then the count.
        row.setValue(QStringLiteral("sorszamstr"), FieldDisplayText(row.value(QStringLiteral("ssz"))) + QLatin1Char('/') +
                                                       FieldDisplayText(row.value(QStringLiteral("datum"))));
        row.setValue(QStringLiteral("earstr"), FieldDisplayText(row.value(QStringLiteral("ear"))) + QStringLiteral(" X ") +
                                                   FieldDisplayText(row.value(QStringLiteral("db"))));
        // The result is "irsz cimvaros, kerulet"; an empty district still leaves the ", " at the
        // end.
        row.setValue(QStringLiteral("cimstr"), Text(row, QStringLiteral("irsz")) + QLatin1Char(' ') +
                                                   Text(row, QStringLiteral("cimvaros")) + QStringLiteral(", ") +
                                                   Text(row, QStringLiteral("kerulet")));
        // The street address is four parts joined by single spaces, so empty parts leave extra
        // spaces.
        row.setValue(QStringLiteral("cimstr2"), Text(row, QStringLiteral("cim")) + QLatin1Char(' ') +
                                                    Text(row, QStringLiteral("kozterulet")) + QLatin1Char(' ') +
                                                    Text(row, QStringLiteral("hazszam")) + QLatin1Char(' ') +
                                                    Text(row, QStringLiteral("emeletajto")));
    };
}

// 1. The shop.
void AddShopBox(ReportBand& t, double w)
{
    // The shop frame is 14 mm tall: the name line of 4.6 mm at 0.8, then two 3.9 mm lines at 5.4
    // and 9.3, ending at 13.2.
    const double y = 0;
    t.addFrame(QStringLiteral("frTulaj"), QRectF(0, y, w, 14));
    t.addField(QStringLiteral("fdTulajdonos"), QRectF(1, y + 0.8, w - 2, 4.6), kShop + QStringLiteral(".tulajdonos"))
        .setFont({QStringLiteral("Arial"), 11, true})
        .alignCenter();
    t.addField(QStringLiteral("fdIrszvaroscim"), QRectF(1, y + 5.4, w - 2, 3.9), kShop + QStringLiteral(".irszvaroscim"))
        .setFont({QStringLiteral("Arial"), 9, true})
        .alignCenter();
    t.addField(QStringLiteral("fdTulajTelefon"), QRectF(1, y + 9.3, w - 2, 3.9), kShop + QStringLiteral(".telefon"))
        .setFont({QStringLiteral("Arial"), 9, true})
        .alignCenter();
}

// 2. The order; the discount only for a customer who has one.
void AddOrderBox(ReportBand& t, double w, bool discount)
{
    // The order box starts 1 mm below the shop frame and is 6 mm tall, so it ends at 21.
    const double y = 15;
    t.addFrame(QStringLiteral("frRendeles"), QRectF(0, y, w, 6));
    AddLabel(t, QStringLiteral("lbSorszam"), 1, y + 1.2, 14, QStringLiteral("sorszám"));
    t.addField(QStringLiteral("fdSorszamstr"), QRectF(14, y + 0.8, 34, 4.4), QStringLiteral("sorszamstr"))
        .setFont({QStringLiteral("Arial"), 10, true});
    // The discount label and value share the visibility flag that TqrNyomBlokk computes from the
    // first row.
    AddLabel(t, QStringLiteral("lbKedv"), w - 22, y + 1.2, 11, QStringLiteral("kedv.%"))->setVisible(discount);
    t.addField(QStringLiteral("fdKedvezmeny"), QRectF(w - 11, y + 1.2, 10, kRow), QStringLiteral("kedvezmeny"))
        .setFont(kValueFont)
        .alignRight()
        .setVisible(discount);
}

// 3. The customer, from `y`; returns where the box's lines end.
double AddCustomerBox(ReportBand& t, double w, double y)
{
    const double valueX = 15;
    // 1 + 7 * 3.6 + 0.6 = 26.8 mm: the heading row plus six data rows.
    t.addFrame(QStringLiteral("frMegrendelo"), QRectF(0, y, w, 1 + 7 * kRow + 0.6));
    t.addLabel(QStringLiteral("lbMegrendelo"), QRectF(1, y + 0.6, w - 2, kRow), QStringLiteral("megrendelő adatok"))
        .setFont(kHeadingFont);
    // An entry without a label name is the second address line: it prints under "cím" with no
    // caption of its own.
    const struct {
        const char* labelName;
        const char* caption;
        const char* fieldName;
        const char* column;
    } customer[] = {
        {"lbVevo", "vevő", "fdUgyfelNev", "ugyfel_nev"}, {"lbCim", "cím", "fdCimstr", "cimstr"},
        {nullptr, nullptr, "fdCimstr2", "cimstr2"},      {"lbCsengo", "csengő", "fdCsengonev", "csengonev"},
        {"lbCeg", "cég", "fdCegnev", "cegnev"},          {"lbTelefon", "telefon", "fdTelefon", "telefon"},
    };
    // The data rows begin one row below the heading.
    double line = y + 0.6 + kRow;
    for (const auto& c : customer) {
        if (c.labelName)
            AddLabel(t, QString::fromLatin1(c.labelName), 1, line, valueX - 1, QString::fromUtf8(c.caption));
        AddValue(t, QString::fromLatin1(c.fieldName), valueX, line, w - valueX - 1, QString::fromLatin1(c.column));
        line += kRow;
    }
    // The customer name is set bold after the loop, because AddValue gives every value the regular
    // font.
    t.element(QStringLiteral("fdUgyfelNev"))->setFont(kValueBold);
    // This is y + 0.6 + 7 * 3.6 = y + 25.8, the line under the telephone row.
    return line;
}

// 4. The delivery, from `y`; returns where the box's lines end. The note has a line of its
// own: it is up to 40 characters.
double AddDeliveryBox(ReportBand& t, double w, double y)
{
    const double dateX = 24;
    const double timeX = 46;
    // Seven rows fit in the frame: heading, courier, note caption, note, and the three time rows.
    t.addFrame(QStringLiteral("frKiszallitas"), QRectF(0, y, w, 1.2 + 7 * kRow));
    t.addLabel(QStringLiteral("lbKiszallitas"), QRectF(1, y + 0.6, w - 2, kRow), QStringLiteral("kiszállítás"))
        .setFont(kHeadingFont);
    double line = y + 0.6 + kRow;
    AddLabel(t, QStringLiteral("lbFutar"), 1, line, dateX - 1, QStringLiteral("futár"));
    AddValue(t, QStringLiteral("fdFutar"), dateX, line, w - dateX - 1, QStringLiteral("futar"));
    line += kRow;
    AddLabel(t, QStringLiteral("lbMegjegyzes"), 1, line, dateX - 1, QStringLiteral("megjegyzés"));
    line += kRow;
    // The note starts at x 1 and spans the full width on its own row, under its caption.
    AddValue(t, QStringLiteral("fdMegjegyzes"), 1, line, w - 2, QStringLiteral("megjegyzes"));
    line += kRow;
    const struct {
        const char* labelName;
        const char* caption;
        const char* dateName;
        const char* dateColumn;
        const char* timeName;
        const char* timeColumn;
    } moments[] = {
        {"lbBeerkezett", "beérkezett", "fdDatum", "datum", "fdIdo", "ido"},
        {"lbKert", "kért kiszállítás", "fdDatKiadni", "dat_kiadni", "fdIdoKiadni", "ido_kiadni"},
        {"lbKiadva", "futárnak kiadva", "fdDatKiadva", "dat_kiadva", "fdIdoKiadva", "ido_kiadva"},
    };
    // Each row holds the caption, the date at x 24 and the time from x 46 to 1 mm before the right
    // edge.
    for (const auto& m : moments) {
        AddLabel(t, QString::fromLatin1(m.labelName), 1, line, dateX - 1, QString::fromUtf8(m.caption));
        AddValue(t, QString::fromLatin1(m.dateName), dateX, line, timeX - dateX, QString::fromLatin1(m.dateColumn));
        AddValue(t, QString::fromLatin1(m.timeName), timeX, line, w - timeX - 1, QString::fromLatin1(m.timeColumn));
        line += kRow;
    }
    return line;
}

// One band per line; the extra text's line only when there is one.
void BuildLineBand(ReportDefinition& r, double w)
{
    ReportBand& d = r.detail;
    // 44 pixels is about 11.6 mm, enough for the two rows at 0.5 and 5.3.
    d.height = PixelsToMm(44);
    d.addField(QStringLiteral("fdSor"), QRectF(0.5, 0.5, 6, 4.4), QStringLiteral("sor"));
    d.addField(QStringLiteral("fdCikkszamNev"), QRectF(7, 0.5, w - 29, 4.4), QStringLiteral("cikkszam_nev"));
    d.addField(QStringLiteral("fdOsszar"), QRectF(w - 21, 0.5, 20, 4.4), QStringLiteral("osszar")).alignRight();
    // The article number appears only when the VanCikkszam setting is on; earstr keeps its place
    // at x 23 either way.
    d.addField(QStringLiteral("fdCikkszam"), QRectF(7, 5.3, 15, 4.4), QStringLiteral("cikkszam")).setVisible(Beall.VanCikkszam);
    d.addField(QStringLiteral("fdEarstr"), QRectF(23, 5.3, w - 24, 4.4), QStringLiteral("earstr"));
    d.addField(QStringLiteral("fdExtra"), QRectF(7, 10.1, w - 8, 4.4), QStringLiteral("extra"));
    // For each row, this shows fdExtra at 10.1 and grows the band to 64 pixels (about 16.9 mm)
    // when the extra text is non-empty; otherwise it hides the field and keeps 44 pixels.
    r.beforeDetail = [](ReportBand& band, const ReportRow& row) {
        const bool extra = !FieldText(row.value(QStringLiteral("extra"))).isEmpty();
        band.element(QStringLiteral("fdExtra"))->setVisible(extra);
        band.height = PixelsToMm(extra ? 64 : 44);
    };
}

// The total, the greeting and the closing lines.
void BuildTotalBand(ReportBand& s, double w)
{
    // The payable amount is 14 point bold, right-aligned in a 6.8 mm box inside the 8 mm frame.
    s.addFrame(QStringLiteral("frFizetendo"), QRectF(0, 1, w, 8));
    s.addLabel(QStringLiteral("lbFizetendo"), QRectF(1, 3.2, 20, kRow), QStringLiteral("fizetendő")).setFont(kLabelFont);
    s.addField(QStringLiteral("fdAr"), QRectF(20, 1.6, w - 21, 6.8), QStringLiteral("ar"))
        .setFont({QStringLiteral("Arial"), 14, true})
        .alignRight();
    s.addLabel(QStringLiteral("lbUdvozlet"), QRectF(0, 10, w, 4.6), Beall.Udvozlet).alignCenter();
    s.addStamp(QStringLiteral("stNyomtatva"), QRectF(0, 15.4, w, 2.7)).setFont(kSmall);
    s.addLabel(QStringLiteral("lbBanner"), QRectF(0, 18.1, w / 2, 2.7), QString::fromLatin1(kVersionBanner)).setFont(kSmall);
    s.addLabel(QStringLiteral("lbWeb"), QRectF(w / 2, 18.1, w / 2, 2.7), MakerAddress()).setFont(kSmall).alignRight();
    // 21 mm: the closing lines end at 18.1 + 2.7 = 20.8.
    s.height = 21;
}

}  // namespace

std::shared_ptr<const ReportSource> OpenShopQuery()
{
    // Each row of tulajdonos is copied into a memory source with one more column.
    const std::shared_ptr<const ReportSource> table = RunPrintQuery(QStringLiteral("SELECT * FROM tulajdonos;"), {});
    QStringList fields = table->fieldNames();
    fields << QStringLiteral("irszvaroscim");
    auto shop = std::make_shared<MemoryReportSource>(fields);
    const int irsz = table->fieldIndex(QStringLiteral("irsz"));
    const int varos = table->fieldIndex(QStringLiteral("varos"));
    const int cim = table->fieldIndex(QStringLiteral("cim"));
    for (int r = 0; r < table->rowCount(); ++r) {
        std::vector<QVariant> values;
        // Every original column is copied in order, so each field keeps its index; irszvaroscim is
        // appended last, matching the field list.
        for (int c = 0; c < table->fieldNames().size(); ++c)
            values.push_back(table->value(r, c));
        // The address line is built as "irsz varos, cim".
        values.push_back(FieldText(table->value(r, irsz)) + QLatin1Char(' ') + FieldText(table->value(r, varos)) +
                         QStringLiteral(", ") + FieldText(table->value(r, cim)));
        shop->addRow(std::move(values));
    }
    return shop;
}

ReportDefinition TqrNyomBlokk(int rendeles, std::shared_ptr<const ReportSource> rows, std::shared_ptr<const ReportSource> shop)
{
    ReportDefinition r;
    // The title is "R" plus the five-digit order number; order 123 gives "R00123".
    r.title = QStringLiteral("R") + FormatFloat(QStringLiteral("00000"), rendeles);
    r.page = {69.1, 1000, double(Beall.Balmargo), 2, 0, 2};
    r.font = ReportFont{QStringLiteral("Arial"), 10};
    r.source = rows;
    r.lookups.emplace_back(kShop, std::move(shop));
    const double w = r.contentWidth();

    AddLogo(r.pageHeader, w);
    AddRowCalculations(r);

    ReportBand& t = r.titleBand;
    AddShopBox(t, w);
    // The discount shows only when the first row's kedvezmeny is above 0. A null or empty rows
    // source hides it.
    const bool discount =
        rows && rows->rowCount() > 0 && FieldInt(rows->value(0, rows->fieldIndex(QStringLiteral("kedvezmeny")))) > 0;
    AddOrderBox(t, w, discount);
    // The customer box starts at 22, 1 mm below where the order box ends at 21.
    const double customerEnd = AddCustomerBox(t, w, 22);
    // The delivery box starts 1.6 mm below the customer lines, and the title band ends 1.6 mm
    // below the delivery lines.
    t.height = AddDeliveryBox(t, w, customerEnd + 1.6) + 1.6;

    BuildLineBand(r, w);
    BuildTotalBand(r.summary, w);
    return r;
}

ReportDefinition TqrNyomBlokk(int rendeles)
{
    // The rows come from the receipt query and the shop from OpenShopQuery, both read at the
    // moment of the call.
    return TqrNyomBlokk(rendeles, OpenReceiptQuery(rendeles), OpenShopQuery());
}
