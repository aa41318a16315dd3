/*
 * Describes report layouts in memory and draws nothing. Each add…() call appends an element to a
 * band and returns it for chained setters. The definition creates group bands and finds elements
 * by name across all bands. Report fonts become QFont objects whose families are mapped to
 * installed ones.
 */
#include "foundation/report/report_definition.h"

#include "foundation/core/settings.h"

QString MapFontFamily(const QString& family)
{
    // Blanks are trimmed and the match ignores case, so " ARIAL " maps too; an unmapped family
    // comes back trimmed but otherwise as given.
    const QString f = family.trimmed();
    if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (f.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0 ||
        f.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    if (f.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans");
    return f;
}

QFont ToQFont(const ReportFont& font)
{
    QFont f(MapFontFamily(font.family));
    // A size of zero or below falls back to 10 points.
    f.setPointSizeF(font.points > 0 ? font.points : 10);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Same advances on screen, printer and PDF, so lines break where the layout said.
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a PDF's text layer would hold "ﬁ" for "fi", and a search for a word
    // with it would find nothing.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

namespace {
// The element is built by value and appended; the returned reference is the copy inside the band's
// deque, which later push_back calls leave in place.
ReportElement& Add(ReportBand& band, ElementKind kind, const QString& name, const QRectF& rect, const QString& text)
{
    ReportElement e;
    e.kind = kind;
    e.name = name;
    e.rect = rect;
    e.text = text;
    band.elements.push_back(std::move(e));
    return band.elements.back();
}
}  // namespace

ReportElement& ReportBand::addLabel(const QString& name, const QRectF& mm, const QString& caption)
{
    return Add(*this, ElementKind::Label, name, mm, caption);
}

ReportElement& ReportBand::addField(const QString& name, const QRectF& mm, const QString& column, const QString& format)
{
    // A field keeps its column name in `text`; setFormat acts on the stored element, so the chain
    // returns the same reference.
    return Add(*this, ElementKind::Field, name, mm, column).setFormat(format);
}

ReportElement& ReportBand::addExpression(const QString& name, const QRectF& mm, const QString& expression)
{
    return Add(*this, ElementKind::Expression, name, mm, expression);
}

ReportElement& ReportBand::addStamp(const QString& name, const QRectF& mm, const QString& format)
{
    return Add(*this, ElementKind::Stamp, name, mm, QString()).setFormat(format);
}

ReportElement& ReportBand::addLine(const QString& name, const QPointF& from, const QPointF& to)
{
    // QRectF(from, to) keeps `from` as top left and `to` as bottom right even when that gives a
    // negative width or height, so the line keeps its direction.
    return Add(*this, ElementKind::Line, name, QRectF(from, to), QString());
}

ReportElement& ReportBand::addFrame(const QString& name, const QRectF& mm)
{
    return Add(*this, ElementKind::Frame, name, mm, QString());
}

ReportElement& ReportBand::addImage(const QString& name, const QRectF& mm, const QImage& image)
{
    ReportElement& e = Add(*this, ElementKind::Image, name, mm, QString());
    e.image = image;
    return e;
}

ReportElement* ReportBand::element(const QString& name)
{
    // Linear scan; with duplicate names only the first element in insertion order is found.
    for (ReportElement& e : elements)
        if (e.name == name)
            return &e;
    return nullptr;
}

const ReportElement* ReportBand::element(const QString& name) const
{
    // Reuses the non-const search; the element is handed out only through a pointer to const.
    return const_cast<ReportBand*>(this)->element(name);
}

ReportGroup& ReportDefinition::addGroup(const QString& keyExpression)
{
    ReportGroup g;
    g.expression = keyExpression;
    // The level is 1-based and counts the groups already added, so the first call names its bands
    // GroupHeader1 and GroupFooter1, the second GroupHeader2 and GroupFooter2.
    const int level = int(groups.size()) + 1;
    g.header.kind = BandKind::GroupHeader;
    g.header.name = QStringLiteral("GroupHeader%1").arg(level);
    g.footer.kind = BandKind::GroupFooter;
    g.footer.name = QStringLiteral("GroupFooter%1").arg(level);
    groups.push_back(std::move(g));
    return groups.back();
}

ReportElement* ReportDefinition::element(const QString& name)
{
    // This order decides duplicate names: the fixed bands in this sequence, then each group's
    // header before its footer, outermost group first.
    for (ReportBand* band : {&pageHeader, &titleBand, &columnHeader, &detail, &summary})
        if (ReportElement* e = band->element(name))
            return e;
    for (ReportGroup& g : groups) {
        if (ReportElement* e = g.header.element(name))
            return e;
        if (ReportElement* e = g.footer.element(name))
            return e;
    }
    return nullptr;
}

bool ReportDefinition::setCaption(const QString& name, const QString& caption)
{
    ReportElement* e = element(name);
    if (!e)
        return false;
    e->text = caption;
    return true;
}

double ReportDefinition::contentWidth(double fallbackPageWidth) const
{
    const double width = page.width > 0 ? page.width : fallbackPageWidth;
    // Example: page width 0 with fallback 210 and margins 10 and 15 gives 185; margins wider than
    // the page give 0, never a negative width.
    return qMax(0.0, width - page.leftMargin - page.rightMargin);
}

void AddReportFooter(ReportDefinition& report, const QString& identifier, double points)
{
    // Bands of the reports on the printer's own paper are drawn for a receipt roll.
    const double width = report.page.width > 0 ? report.contentWidth() : 70.0;
    const double row = points * 0.5;  // one line of the small type, with a little air
    const ReportFont courier{QStringLiteral("Courier New"), points};
    ReportBand& band = report.summary;
    const double top = band.height;
    const double half = width / 2;
    band.addStamp(QStringLiteral("qrFooterStamp"), QRectF(0, top, half, row)).setFont(courier);
    band.addLabel(QStringLiteral("qrFooterId"), QRectF(half, top, width - half, row), identifier).setFont(courier).alignRight();
    band.addLabel(QStringLiteral("qrFooterVersion"), QRectF(0, top + row, half, row), QString::fromLatin1(kVersionBanner))
        .setFont(courier);
    band.addLabel(QStringLiteral("qrFooterMaker"), QRectF(half, top + row, width - half, row), MakerAddress())
        .setFont(courier)
        .alignRight();
    // Worked example: points 5 with no page width set gives width 70, half 35 and rows 2.5 mm; a
    // summary 20 mm high gets its rows at 20 and 22.5 and ends 25 mm high.
    band.height = top + 2 * row;
}
