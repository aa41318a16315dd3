#pragma once
#include <QDateTime>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/report/report_definition.h"

// What a laid-out page holds, in millimetres from the paper's top left corner.
struct ReportItem {
    enum class Kind { Text, Line, Frame, Image };
    Kind kind = Kind::Text;
    QString name;  // the element's name, or the band's for a band frame
    BandKind band = BandKind::Detail;
    int row = -1;  // source row the band printed for, -1 when none
    QRectF rect;
    QLineF line;  // Line
    QString text;  // Text: the whole text
    QStringList lines;  // Text: the text broken into the lines that are printed
    double lineHeight = 0;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    double penWidth = 0.2;
    QImage image;
};

struct ReportPage {
    std::vector<ReportItem> items;
};

struct ReportDocument {
    QString title;
    QSizeF pageSize;  // millimetres
    int copies = 1;
    std::vector<ReportPage> pages;
    QString error;  // set when the definition could not be run; there are no pages then

    bool ok() const { return error.isEmpty(); }
    int pageCount() const { return int(pages.size()); }
    // Every item of that name, page after page, in printing order (page in *pages).
    std::vector<const ReportItem*> items(const QString& name, std::vector<int>* pages = nullptr) const;
    // The text of the n-th printed item of that name; empty when there are fewer.
    QString text(const QString& name, int occurrence = 0) const;
};

// A4 portrait, for definitions without their own paper when no printer tells better.
inline const QSizeF kDefaultPaperMm(210, 297);

// Runs the definition over its rows. `paper` is used when the definition gives no page
// width and length. The printing time is Clock::Now() at the start.
ReportDocument LayoutReport(const ReportDefinition& report, const QSizeF& paper = kDefaultPaperMm);

// A value as a data field shows it: numbers through a number mask ("### ### ##0",
// "00000"), dates and times through a date mask ("yyyy.mm.dd", "hh:mm"); without a mask
// integers plainly, other numbers with the decimal comma, dates and times in the
// Hungarian short date and long time forms. NULL is empty.
QString FieldDisplayText(const QVariant& value, const QString& format = QString());

// Width of a text in millimetres and its line height, as the layout measures them.
double TextWidthMm(const ReportFont& font, const QString& text);
double LineHeightMm(const ReportFont& font);
