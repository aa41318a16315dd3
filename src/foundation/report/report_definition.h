#pragma once
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/report/report_source.h"

// A banded page report: page in millimetres, bands printed in a fixed order, elements
// placed in millimetres from the band's top left corner.

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The families the reports name, mapped to the fonts this system has:
// Arial -> Liberation Sans, Courier New -> Liberation Mono, Tahoma -> DejaVu Sans.
QString MapFontFamily(const QString& family);
QFont ToQFont(const ReportFont& font);

enum class ElementKind {
    Label,  // fixed caption, settable before running
    Field,  // a column of the data, with a display format
    Expression,  // an expression text (report_expression.h)
    Stamp,  // date and time of printing
    Line,  // from the element's top left to its bottom right corner
    Frame,  // framed rectangle
    Image
};

struct ReportElement {
    ElementKind kind = ElementKind::Label;
    QString name;  // found by this name for captions and the per-detail hook
    QRectF rect;  // millimetres inside the band
    // Label: caption. Field: column ("kassza" or "TblTulaj.tulajdonos"). Expression: text.
    QString text;
    // Field/Expression/Stamp: display format ("yyyy.mm.dd", "hh:mm", "00000", "### ### ##0").
    QString format;
    std::optional<ReportFont> font;  // the report's font when unset
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;  // breaks into lines at the element's width
    bool autoStretch = false;  // grows (and its band) to show every line
    bool framed = false;  // a frame around a text element
    bool visible = true;
    double penWidth = 0.2;  // lines and frames, millimetres
    QImage image;

    ReportElement& setFont(const ReportFont& f)
    {
        font = f;
        return *this;
    }
    ReportElement& setFormat(const QString& f)
    {
        format = f;
        return *this;
    }
    ReportElement& setAlignment(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
    ReportElement& alignRight()
    {
        alignment = Qt::AlignRight;
        return *this;
    }
    ReportElement& alignCenter()
    {
        alignment = Qt::AlignHCenter;
        return *this;
    }
    // Word wrap with automatic stretching, the usual pair.
    ReportElement& setWrap(bool on = true)
    {
        wordWrap = on;
        autoStretch = on;
        return *this;
    }
    ReportElement& setFramed(bool on = true)
    {
        framed = on;
        return *this;
    }
    ReportElement& setVisible(bool on)
    {
        visible = on;
        return *this;
    }
};

enum class BandKind { PageHeader, Title, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary };

// Returned references stay valid until the next element is added to the same band.
struct ReportBand {
    ReportBand() = default;
    ReportBand(BandKind k, const QString& n) : kind(k), name(n) {}

    BandKind kind = BandKind::Detail;
    QString name;
    double height = 0;  // millimetres; the band grows with stretching elements
    bool enabled = true;
    bool framed = false;  // a frame around the whole band
    // A deque, so that the element an add…() returned stays valid when more are added.
    std::deque<ReportElement> elements;

    ReportElement& addLabel(const QString& name, const QRectF& mm, const QString& caption);
    ReportElement& addField(const QString& name, const QRectF& mm, const QString& column, const QString& format = QString());
    ReportElement& addExpression(const QString& name, const QRectF& mm, const QString& expression);
    ReportElement& addStamp(const QString& name, const QRectF& mm, const QString& format = QString());
    ReportElement& addLine(const QString& name, const QPointF& from, const QPointF& to);
    ReportElement& addFrame(const QString& name, const QRectF& mm);
    ReportElement& addImage(const QString& name, const QRectF& mm, const QImage& image);

    ReportElement* element(const QString& name);  // nullptr when missing
    const ReportElement* element(const QString& name) const;
    bool isEmpty() const { return elements.empty() && height <= 0; }
};

// A group: a new one starts when the key expression ("Qry.futar") changes value.
struct ReportGroup {
    QString expression;
    ReportBand header;
    ReportBand footer;
};

struct ReportPageSetup {
    double width = 0;  // millimetres; 0 (either) takes the printer's paper
    double length = 0;
    double leftMargin = 0;
    double topMargin = 0;
    double rightMargin = 0;
    double bottomMargin = 0;
};

class ReportDefinition {
public:
    static constexpr int kMaxGroups = 3;
    inline static const QString kMainDataset = QStringLiteral("Qry");

    QString title;  // also the print job's name
    ReportPageSetup page;
    int copies = 1;
    ReportFont font;  // for elements without their own

    ReportBand pageHeader{BandKind::PageHeader, QStringLiteral("PageHeader")};
    ReportBand titleBand{BandKind::Title, QStringLiteral("Title")};
    ReportBand columnHeader{BandKind::ColumnHeader, QStringLiteral("ColumnHeader")};
    // Outermost first, at most kMaxGroups. A deque, so that the reference addGroup gave
    // stays valid when further groups are added.
    std::deque<ReportGroup> groups;
    ReportBand detail{BandKind::Detail, QStringLiteral("Detail")};
    ReportBand summary{BandKind::Summary, QStringLiteral("Summary")};

    // The rows: "Qry.col" and bare column names refer to the main source.
    std::shared_ptr<const ReportSource> source;
    // Further sources by name, read at their first row ("TblTulaj.telefon").
    std::vector<std::pair<QString, std::shared_ptr<const ReportSource>>> lookups;

    // Calculated columns: named here, filled per row before the detail prints.
    QStringList calculatedFields;
    std::function<void(ReportRow& row)> calculate;
    // Per detail: the band is this row's copy; the hook may change its height or hide
    // an element. `row` is the row's number in the source.
    std::function<void(ReportBand& band, const ReportRow& row)> beforeDetail;

    ReportGroup& addGroup(const QString& keyExpression);  // no more than kMaxGroups
    // Searches every band; nullptr when missing.
    ReportElement* element(const QString& name);
    // Sets a label's caption before running; false when there is no such element.
    bool setCaption(const QString& name, const QString& caption);
    double contentWidth(double fallbackPageWidth = 0) const;
};

// Adds the closing lines of a report to the end of its summary band, in small Courier:
// the printing time at the left and the report's identifier at the right, below them the
// version banner and the maker's web address.
void AddReportFooter(ReportDefinition& report, const QString& identifier, double points = 5);
