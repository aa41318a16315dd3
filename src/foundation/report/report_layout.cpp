/*
 * Lays a report definition out into pages of positioned items measured in millimetres, without
 * painting anything. LayoutReport builds a Runner that first copies the source rows into its own
 * table, with calculated columns appended and filled by the calculate hook. It then compiles every
 * band element's expression and every group key, stopping at the first unknown field or parse
 * error. Next it walks the rows, printing group footers and headers where keys change, adding each
 * row to the aggregates and printing the detail band. RowView routes expression lookups back to
 * Runner::lookup, and any failure leaves the document with no pages and the first error message.
 */
#include "foundation/report/report_layout.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>
#include <map>

#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/report/report_expression.h"

namespace {

// Text is measured on a fine grid so that the result hardly depends on the printer.
constexpr double kMeasureDpi = 1200;
// Text inside a frame keeps this far from its sides (mm).
constexpr double kFramePadding = 0.6;

// A 4x4 image with its dots per metre set from kMeasureDpi (1200 / 0.0254 ≈ 47244) is the paint
// device for every font metric here. Measurements therefore come from the same grid whatever
// device finally prints. The static is built once, on first use.
const QPaintDevice* MeasureDevice()
{
    static const QImage device = [] {
        QImage image(4, 4, QImage::Format_RGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return &device;
}

double PxToMm(double px)
{
    // For example, 1200 px is 25.4 mm, and 47.24 px is about 1 mm.
    return px * 25.4 / kMeasureDpi;
}

// Only trailing whitespace goes; leading spaces stay, so "  ab  " becomes "  ab".
QString ChopTrailingSpace(QString s)
{
    int n = int(s.size());
    while (n > 0 && s[n - 1].isSpace())
        --n;
    s.truncate(n);
    return s;
}

// Each newline-separated paragraph is broken separately after CRLF is normalised. An empty
// paragraph yields one empty line, so blank lines keep their height. Otherwise QTextLayout breaks
// at word boundaries, and inside a word only when the word alone is wider than the line. The width
// is kept at least 1 px so that zero or negative widths still produce lines; 50 mm gives 50 * 1200
// / 25.4 ≈ 2362 px.
QStringList WrapText(const ReportFont& rf, const QString& text, double widthMm)
{
    const QFont font = ToQFont(rf);
    const double widthPx = qMax(1.0, widthMm * kMeasureDpi / 25.4);
    QStringList out;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& para : normalised.split(QLatin1Char('\n'))) {
        if (para.isEmpty()) {
            out << QString();
            continue;
        }
        // Laid out on the measuring device, so the breaks agree with TextWidthMm and LineHeightMm.
        QTextLayout layout(para, font, MeasureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(widthPx);
            // The space a line broke at is dropped from the printed text, so right- or
            // centre-aligned lines are not offset by it.
            out << ChopTrailingSpace(para.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return out;
}

// Only these four meta types count as integers; shorts, chars and bools fall through to toString
// in FieldDisplayText.
bool IsIntegerType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Splits "Tbl.col" into dataset and column.
ExpressionRef SplitColumn(const QString& text)
{
    // The split is at the first dot, so "a.b.c" gives dataset "a" and column "b.c". Text without a
    // dot gives an empty dataset, which lookup treats as the main one.
    const int dot = int(text.indexOf(QLatin1Char('.')));
    if (dot < 0)
        return {QString(), text.trimmed()};
    return {text.left(dot).trimmed(), text.mid(dot + 1).trimmed()};
}

// Names compare without regard to case and the first match wins, so duplicate names resolve to the
// earliest; -1 when absent.
int IndexOf(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

class Runner;

// Binds an expression to one row of a Runner. With row -1, main-dataset columns read as invalid
// values while still being found.
class RowView : public ExpressionRow {
public:
    RowView(const Runner& runner, int row) : m_runner(runner), m_row(row) {}
    bool lookup(const QString& dataset, const QString& column, QVariant* value) const override;

private:
    const Runner& m_runner;
    int m_row;
};

// Expressions of one band by element index; they keep their sums between rows.
struct CompiledBand {
    // One entry per element of the band, in element order; elements that are not expressions keep
    // a default-constructed entry.
    std::vector<ReportExpression> expressions;
};

class Runner {
public:
    // The definition's page size wins only when both its width and length are positive. The
    // printable width is clamped at zero. For example, 210 mm wide with 20 and 15 mm side margins
    // gives m_width 175, and a length of 297 with a 10 mm bottom margin puts m_bottom at 287.
    Runner(const ReportDefinition& def, const QSizeF& paper) : m_def(def)
    {
        const QSizeF size = def.page.width > 0 && def.page.length > 0 ? QSizeF(def.page.width, def.page.length) : paper;
        m_doc.title = def.title;
        m_doc.copies = def.copies;
        m_doc.pageSize = size;
        m_left = def.page.leftMargin;
        m_width = qMax(0.0, size.width() - def.page.leftMargin - def.page.rightMargin);
        m_top = def.page.topMargin;
        m_bottom = size.height() - def.page.bottomMargin;
    }

    // The clock is read once, so every Stamp element in the report shows the same moment. If
    // prepare or body fails, all pages are dropped, so a partial document never comes back
    // together with an error.
    ReportDocument run()
    {
        m_now = Clock::Now();
        if (!prepare() || !body()) {
            m_doc.pages.clear();
            m_doc.error = m_error;
        }
        return m_doc;
    }

    // An empty or main dataset name resolves against m_names. An out-of-range row, such as -1,
    // still returns true with an invalid value, which lets a -1 row test only that the column
    // exists. Other datasets go to the first lookup source of that name that is not null, and that
    // source is always read at row 0 whatever row is asked. False means the column or the dataset
    // is unknown.
    bool lookup(const QString& dataset, const QString& column, int row, QVariant* value) const
    {
        if (dataset.isEmpty() || dataset.compare(ReportDefinition::kMainDataset, Qt::CaseInsensitive) == 0) {
            const int c = IndexOf(m_names, column);
            if (c < 0)
                return false;
            *value = row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)][size_t(c)] : QVariant();
            return true;
        }
        for (const auto& [name, source] : m_def.lookups) {
            if (name.compare(dataset, Qt::CaseInsensitive) != 0 || !source)
                continue;
            const int c = source->fieldIndex(column);
            if (c < 0)
                return false;
            *value = source->rowCount() > 0 ? source->value(0, c) : QVariant();
            return true;
        }
        return false;
    }

private:
    // Only the first message is kept; later failures still return false.
    bool fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    // Bands in printing order: page header, title, column header, group headers from outer to
    // inner, detail, group footers, summary.
    std::vector<const ReportBand*> allBands() const
    {
        std::vector<const ReportBand*> bands{&m_def.pageHeader, &m_def.titleBand, &m_def.columnHeader};
        for (const ReportGroup& g : m_def.groups)
            bands.push_back(&g.header);
        bands.push_back(&m_def.detail);
        for (const ReportGroup& g : m_def.groups)
            bands.push_back(&g.footer);
        bands.push_back(&m_def.summary);
        return bands;
    }

    // References are checked with row -1 and the check stops at the first unknown one, reporting
    // it as "dataset.column" or the bare column.
    bool checkRefs(const ReportExpression& e, const QString& owner)
    {
        QVariant unused;
        for (const ExpressionRef& ref : e.references())
            if (!lookup(ref.dataset, ref.column, -1, &unused)) {
                const QString name = ref.dataset.isEmpty() ? ref.column : ref.dataset + QLatin1Char('.') + ref.column;
                return fail(QStringLiteral("%1: ismeretlen mező: %2").arg(owner, name));
            }
        return true;
    }

    // A Field only has its name checked. An Expression is parsed into out and its references are
    // checked. Any other kind passes untouched.
    bool compile(const ReportElement& e, ReportExpression* out)
    {
        const QString owner = QStringLiteral("A(z) \"%1\" elem").arg(e.name);
        if (e.kind == ElementKind::Field) {
            const ExpressionRef ref = SplitColumn(e.text);
            QVariant unused;
            if (!lookup(ref.dataset, ref.column, -1, &unused))
                return fail(QStringLiteral("%1: ismeretlen mező: %2").arg(owner, e.text));
        }
        if (e.kind != ElementKind::Expression)
            return true;
        QString error;
        if (!out->parse(e.text, &error))
            return fail(QStringLiteral("%1: %2").arg(owner, error));
        return checkRefs(*out, owner);
    }

    bool prepare()
    {
        // The group count is checked before anything else, so an oversized definition fails
        // without reading any rows.
        if (int(m_def.groups.size()) > ReportDefinition::kMaxGroups)
            return fail(QStringLiteral("Egy jelentésben legfeljebb %1 csoport lehet.").arg(ReportDefinition::kMaxGroups));
        const ReportSource* source = m_def.source.get();
        if (source)
            m_names = source->fieldNames();
        // A calculated field is appended after the source columns unless a column of that name
        // already exists, without regard to case; in that case the existing column is reused.
        for (const QString& calc : m_def.calculatedFields)
            if (IndexOf(m_names, calc) < 0)
                m_names << calc;
        const int rows = source ? source->rowCount() : 0;
        // Only the source's own columns are copied, so calculated columns start as invalid values
        // until the hook sets them.
        const int columns = source ? int(source->fieldNames().size()) : 0;
        m_rows.resize(size_t(rows));
        for (int r = 0; r < rows; ++r) {
            std::vector<QVariant>& values = m_rows[size_t(r)];
            values.resize(size_t(m_names.size()));
            for (int c = 0; c < columns; ++c)
                values[size_t(c)] = source->value(r, c);
        }
        // The hook runs once per row, in row order, before any expression is compiled or
        // evaluated.
        if (m_def.calculate)
            for (int r = 0; r < rows; ++r) {
                ReportRow row(m_names, m_rows[size_t(r)], r);
                m_def.calculate(row);
            }

        // Every band gets an entry in m_compiled, even a disabled one, so printBand and accumulate
        // can find it by address.
        for (const ReportBand* band : allBands()) {
            CompiledBand& cb = m_compiled[band];
            cb.expressions.resize(band->elements.size());
            for (size_t i = 0; i < band->elements.size(); ++i)
                if (!compile(band->elements[i], &cb.expressions[i]))
                    return false;
        }
        // Keys are parsed in group order, so m_keys[g] belongs to groups[g]; the message numbers
        // groups from 1.
        for (size_t g = 0; g < m_def.groups.size(); ++g) {
            ReportExpression key;
            QString error;
            const QString owner = QStringLiteral("A(z) %1. csoport kulcsa").arg(g + 1);
            if (!key.parse(m_def.groups[g].expression, &error))
                return fail(QStringLiteral("%1: %2").arg(owner, error));
            if (!checkRefs(key, owner))
                return false;
            m_keys.push_back(std::move(key));
        }
        return true;
    }

    bool groupKey(size_t level, int row, QVariant* key)
    {
        QString error;
        if (!m_keys[level].evaluate(RowView(*this, row), key, &error))
            return fail(error);
        return true;
    }

    // Every aggregate expression in every band sees each row, whether or not its band prints for
    // that row. New group headers print before the row is added; the detail prints after.
    bool accumulate(int row)
    {
        const RowView view(*this, row);
        for (auto& [band, cb] : m_compiled)
            for (ReportExpression& e : cb.expressions) {
                QString error;
                if (e.hasAggregates() && !e.accumulate(view, &error))
                    return fail(error);
            }
        return true;
    }

    void resetAggregates(const ReportBand& band)
    {
        for (ReportExpression& e : m_compiled[&band].expressions)
            e.resetAggregates();
    }

    // With no rows, the first page's headers and the summary get row -1, and no group header or
    // footer prints.
    bool body()
    {
        const int rows = int(m_rows.size());
        if (!newPage(rows > 0 ? 0 : -1, true))
            return false;
        const size_t levels = m_def.groups.size();
        std::vector<QVariant> keys(levels);
        for (int r = 0; r < rows; ++r) {
            std::vector<QVariant> next(levels);
            for (size_t g = 0; g < levels; ++g)
                if (!groupKey(g, r, &next[g]))
                    return false;
            // The outermost level that changed; every level inside it starts anew too.
            size_t from = levels;
            // The first row opens every group level.
            if (r == 0) {
                from = 0;
            } else {
                for (size_t g = 0; g < levels; ++g)
                    if (next[g] != keys[g]) {
                        from = g;
                        break;
                    }
            }
            // Footers print with the previous row, the last one of the group that is ending. For
            // example, with two levels, going from keys (A,1) to (A,2) gives from = 1, closing and
            // reopening only the inner level. Going from (A,2) to (B,1) closes both levels, inner
            // first, then opens both.
            if (r > 0 && !footers(from, r - 1))
                return false;
            for (size_t g = from; g < levels; ++g)
                if (!printBand(m_def.groups[g].header, r))
                    return false;
            keys = next;
            if (!accumulate(r) || !detail(r))
                return false;
        }
        if (rows > 0 && !footers(0, rows - 1))
            return false;
        // The summary prints with the last row, or -1 when there are none.
        return printBand(m_def.summary, rows - 1);
    }

    bool footers(size_t from, int row)
    {
        // The loop runs from the innermost group outward without size_t underflow. For example, 3
        // groups with from 1 visits g = 2, then 1. Each footer's sums are reset after it prints,
        // so the next group starts from zero.
        for (size_t g = m_def.groups.size(); g-- > from;) {
            const ReportBand& footer = m_def.groups[g].footer;
            if (!printBand(footer, row))
                return false;
            resetAggregates(footer);
        }
        return true;
    }

    bool detail(int row)
    {
        // With a hook, the hook receives a copy of the detail band and the current row, so its
        // changes affect only this row.
        if (!m_def.beforeDetail)
            return printBand(m_def.detail, row);
        ReportBand copy = m_def.detail;
        ReportRow view(m_names, m_rows[size_t(row)], row);
        m_def.beforeDetail(copy, view);
        // The detail's compiled entry is passed explicitly because the copy's address is not a key
        // of m_compiled. Without it, printBand would create an empty entry, and the accumulated
        // sums would be lost.
        return printBand(copy, row, &m_compiled[&m_def.detail]);
    }

    // Headers print with mayBreak false, so they can never start another page themselves. The
    // title band prints only on the first page.
    bool newPage(int row, bool first)
    {
        m_doc.pages.emplace_back();
        m_y = m_top;
        m_pageHasBody = false;
        if (!printBand(m_def.pageHeader, row, nullptr, false))
            return false;
        if (first) {
            if (!printBand(m_def.titleBand, row, nullptr, false))
                return false;
        }
        return printBand(m_def.columnHeader, row, nullptr, false);
    }

    // growth is the extra height an auto-stretching element needs; shift is how far an element
    // moves down because something above it stretched.
    struct Placed {
        const ReportElement* element = nullptr;
        ReportFont font;
        QString text;
        QStringList lines;
        double lineHeight = 0;
        double growth = 0;
        double shift = 0;
    };

    bool elementText(const ReportElement& e, const ReportExpression* compiled, int row, QString* text)
    {
        switch (e.kind) {
        case ElementKind::Label:
            *text = e.text;
            return true;
        case ElementKind::Field: {
            const ExpressionRef ref = SplitColumn(e.text);
            QVariant value;
            if (!lookup(ref.dataset, ref.column, row, &value))
                return fail(QStringLiteral("A(z) \"%1\" elem: ismeretlen mező: %2").arg(e.name, e.text));
            *text = FieldDisplayText(value, e.format);
            return true;
        }
        case ElementKind::Expression: {
            // A hook may have put another text into this row's copy.
            ReportExpression fresh;
            // An element whose text differs from its compiled text, or that has no compiled entry,
            // is compiled afresh. That fresh expression carries no accumulated sums.
            if (!compiled || compiled->text() != e.text) {
                if (!compile(e, &fresh))
                    return false;
                compiled = &fresh;
            }
            QVariant value;
            QString error;
            if (!compiled->evaluate(RowView(*this, row), &value, &error))
                return fail(QStringLiteral("A(z) \"%1\" elem: %2").arg(e.name, error));
            // Any valid value that is not a string goes through the element's number mask when it
            // has one.
            const bool number = value.isValid() && value.typeId() != QMetaType::QString;
            *text = number && !e.format.isEmpty() ? FormatFloat(e.format, value.toDouble()) : ExpressionValueText(value);
            return true;
        }
        // Stamps show the moment captured at the start of run.
        case ElementKind::Stamp:
            *text = e.format.isEmpty() ? ShortDateText(m_now.date()) + QLatin1Char(' ') + LongTimeText(m_now.time())
                                       : FormatDateTimeMask(e.format, m_now);
            return true;
        default:
            return true;
        }
    }

    static bool IsText(ElementKind k)
    {
        return k == ElementKind::Label || k == ElementKind::Field || k == ElementKind::Expression || k == ElementKind::Stamp;
    }

    // Prints a band at the current position, on a new page when it does not fit.
    bool printBand(const ReportBand& band, int row, CompiledBand* compiled = nullptr, bool mayBreak = true)
    {
        // A disabled or empty band takes no space and does not count as body content on the page.
        if (!band.enabled || band.isEmpty())
            return true;
        if (!compiled)
            compiled = &m_compiled[&band];

        std::vector<Placed> placed;
        for (size_t i = 0; i < band.elements.size(); ++i) {
            const ReportElement& e = band.elements[i];
            if (!e.visible)
                continue;
            Placed p;
            p.element = &e;
            p.font = e.font.value_or(m_def.font);
            if (IsText(e.kind)) {
                // The index is guarded because a hook's copy may hold more elements than the
                // compiled band.
                const ReportExpression* expr = i < compiled->expressions.size() ? &compiled->expressions[i] : nullptr;
                if (!elementText(e, expr, row, &p.text))
                    return false;
                p.lineHeight = LineHeightMm(p.font);
                if (e.wordWrap) {
                    // A framed element wraps inside its padding on both sides; for example, a 40
                    // mm rect wraps at 38.8 mm.
                    p.lines = WrapText(p.font, p.text, e.rect.width() - (e.framed ? 2 * kFramePadding : 0));
                } else {
                    // Without word wrap, lines break only at explicit newlines and are never cut
                    // to the rect's height.
                    QString one = p.text;
                    one.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                    p.lines = one.split(QLatin1Char('\n'));
                }
                const double need = p.lines.size() * p.lineHeight;
                // For example, 3 lines at 4.5 mm need 13.5 mm; in a 10 mm rect that gives a growth
                // of 3.5.
                if (e.autoStretch && need > e.rect.height())
                    p.growth = need - e.rect.height();
                else if (e.wordWrap && !e.autoStretch) {
                    // Wrapped text that may not stretch keeps as many lines as fit, and at least
                    // one: 10 / 4.5 keeps 2 lines. The 1e-6 lets an exact fit count.
                    const int fit = qMax(1, int(std::floor(e.rect.height() / p.lineHeight + 1e-6)));
                    p.lines = p.lines.mid(0, fit);
                }
            }
            placed.push_back(std::move(p));
        }
        // What lies under a stretched element moves down with it.
        double extra = 0;
        for (Placed& p : placed) {
            // An element is shifted by the largest growth among elements whose bottom lies at or
            // above its top, within 0.01 mm. The band's extra height is the largest shift plus
            // growth of any element.
            for (const Placed& s : placed)
                if (&s != &p && s.growth > 0 && s.element->rect.bottom() <= p.element->rect.top() + 0.01)
                    p.shift = qMax(p.shift, s.growth);
            extra = qMax(extra, p.shift + p.growth);
        }
        const double height = band.height + extra;

        // The band moves to a new page only if it would cross m_bottom on a page that already
        // holds body content. It then prints below the new page's headers.
        if (mayBreak && m_pageHasBody && m_y + height > m_bottom + 1e-6) {
            if (!newPage(row, false))
                return false;
        }

        ReportPage& page = m_doc.pages.back();
        const auto base = [&](ReportItem::Kind kind, const QString& name) {
            ReportItem item;
            item.kind = kind;
            item.name = name;
            item.band = band.kind;
            item.row = row;
            return item;
        };
        // A band frame spans the full printable width and the stretched height.
        if (band.framed) {
            ReportItem frame = base(ReportItem::Kind::Frame, band.name);
            frame.rect = QRectF(m_left, m_y, m_width, height);
            page.items.push_back(frame);
        }
        for (const Placed& p : placed) {
            const ReportElement& e = *p.element;
            // Element rects are relative to the band's origin at the left margin and the current
            // y, moved down by the element's shift.
            const QPointF offset(m_left, m_y + p.shift);
            QRectF rect = e.rect.translated(offset);
            rect.setHeight(rect.height() + p.growth);
            switch (e.kind) {
            case ElementKind::Line: {
                ReportItem item = base(ReportItem::Kind::Line, e.name);
                // Line ends come from the rect's corners moved by the same offset; growth does not
                // lengthen a line.
                item.line = QLineF(e.rect.topLeft() + offset, e.rect.bottomRight() + offset);
                item.rect = rect;
                item.penWidth = e.penWidth;
                page.items.push_back(item);
                break;
            }
            case ElementKind::Frame: {
                ReportItem item = base(ReportItem::Kind::Frame, e.name);
                item.rect = rect;
                item.penWidth = e.penWidth;
                page.items.push_back(item);
                break;
            }
            case ElementKind::Image: {
                ReportItem item = base(ReportItem::Kind::Image, e.name);
                item.rect = rect;
                item.image = e.image;
                page.items.push_back(item);
                break;
            }
            default: {
                if (e.framed) {
                    ReportItem frame = base(ReportItem::Kind::Frame, e.name);
                    frame.rect = rect;
                    frame.penWidth = e.penWidth;
                    page.items.push_back(frame);
                }
                ReportItem item = base(ReportItem::Kind::Text, e.name);
                // The frame is emitted before the text, and the text is inset only horizontally,
                // by the padding used for wrapping.
                item.rect = e.framed ? rect.adjusted(kFramePadding, 0, -kFramePadding, 0) : rect;
                item.text = p.text;
                item.lines = p.lines;
                item.lineHeight = p.lineHeight;
                item.font = p.font;
                item.alignment = e.alignment;
                page.items.push_back(item);
            }
            }
        }
        // The next band starts below this one's stretched height.
        m_y += height;
        // A page that holds only its headers never breaks again, however tall the band.
        if (band.kind != BandKind::PageHeader && band.kind != BandKind::ColumnHeader)
            m_pageHasBody = true;
        return true;
    }

    const ReportDefinition& m_def;
    ReportDocument m_doc;
    QString m_error;
    QDateTime m_now;
    QStringList m_names;
    std::vector<std::vector<QVariant>> m_rows;
    std::map<const ReportBand*, CompiledBand> m_compiled;
    std::vector<ReportExpression> m_keys;
    double m_left = 0, m_width = 0, m_top = 0, m_bottom = 0, m_y = 0;
    bool m_pageHasBody = false;
};

bool RowView::lookup(const QString& dataset, const QString& column, QVariant* value) const
{
    // Reads the bound row through the runner.
    return m_runner.lookup(dataset, column, m_row, value);
}

}  // namespace

QString FieldDisplayText(const QVariant& value, const QString& format)
{
    // Invalid and null values both show as empty, before any type is looked at.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return format.isEmpty() ? ShortDateText(value.toDate()) : FormatDateMask(format, value.toDate());
    case QMetaType::QTime:
        return format.isEmpty() ? LongTimeText(value.toTime()) : FormatTimeMask(format, value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return format.isEmpty() ? ShortDateText(dt.date()) + QLatin1Char(' ') + LongTimeText(dt.time())
                                : FormatDateTimeMask(format, dt);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return format.isEmpty() ? ExpressionValueText(value) : FormatFloat(format, value.toDouble());
    default:
        if (IsIntegerType(value))
            return format.isEmpty() ? QString::number(value.toLongLong()) : FormatFloat(format, value.toDouble());
        return value.toString();
    }
}

double TextWidthMm(const ReportFont& font, const QString& text)
{
    // Measured on the same device as WrapText, so widths agree with where lines break.
    return PxToMm(QFontMetricsF(ToQFont(font), MeasureDevice()).horizontalAdvance(text));
}

double LineHeightMm(const ReportFont& font)
{
    return PxToMm(QFontMetricsF(ToQFont(font), MeasureDevice()).lineSpacing());
}

ReportDocument LayoutReport(const ReportDefinition& report, const QSizeF& paper)
{
    return Runner(report, paper).run();
}

// pageOf, when given, is appended in step with the result and never cleared. Items of every kind
// match, so a framed element yields both its frame and its text.
std::vector<const ReportItem*> ReportDocument::items(const QString& name, std::vector<int>* pageOf) const
{
    std::vector<const ReportItem*> found;
    for (size_t p = 0; p < pages.size(); ++p)
        for (const ReportItem& item : pages[p].items)
            if (item.name == name) {
                found.push_back(&item);
                if (pageOf)
                    pageOf->push_back(int(p));
            }
    return found;
}

// Only Text items are counted, so the frame of a framed element takes no occurrence. The
// occurrence is zero-based, and a negative one never matches.
QString ReportDocument::text(const QString& name, int occurrence) const
{
    int seen = 0;
    for (const ReportPage& page : pages)
        for (const ReportItem& item : page.items)
            if (item.name == name && item.kind == ReportItem::Kind::Text && seen++ == occurrence)
                return item.text;
    return QString();
}
