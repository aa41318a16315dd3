/*
 * Draws the program's picture as a square pixmap on a transparent background. Every coordinate is
 * a fraction of size, so one drawing serves any size. The painter draws a shaded plate, then a
 * crumb path filled with a radial gradient, then translucent pores, and finally a name line, but
 * only when the picture is large enough.
 */
#include "foundation/ui/morzsa_picture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QPixmap MorzsaPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is a fraction of s; for example, at size 64 the plate's rim pen is
    // 64/64 = 1 pixel wide.
    const qreal s = size;

    // Plate.
    QRadialGradient plate(s * 0.5, s * 0.5, s * 0.48);
    plate.setColorAt(0.0, QColor(255, 255, 255));
    plate.setColorAt(0.8, QColor(236, 236, 230));
    plate.setColorAt(1.0, QColor(200, 200, 190));
    p.setPen(QPen(QColor(170, 170, 160), s / 64));
    p.setBrush(plate);
    // The plate is inset by 3% on each side, so its outline stays inside the pixmap.
    p.drawEllipse(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94));

    // Crumb.
    QPainterPath crumb;
    crumb.moveTo(s * 0.30, s * 0.58);
    crumb.cubicTo(s * 0.22, s * 0.40, s * 0.42, s * 0.24, s * 0.58, s * 0.30);
    crumb.cubicTo(s * 0.76, s * 0.34, s * 0.80, s * 0.56, s * 0.66, s * 0.68);
    crumb.cubicTo(s * 0.54, s * 0.78, s * 0.36, s * 0.74, s * 0.30, s * 0.58);
    QRadialGradient bread(s * 0.45, s * 0.42, s * 0.35);
    bread.setColorAt(0.0, QColor(246, 205, 140));
    bread.setColorAt(1.0, QColor(190, 120, 50));
    p.setPen(QPen(QColor(140, 80, 30), s / 80));
    p.setBrush(bread);
    p.drawPath(crumb);

    // Pores of the crumb.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 105, 45, 160));
    // Pore centres are fractions of the side and land inside the crumb path.
    const QPointF pores[] = {{0.42, 0.45}, {0.55, 0.40}, {0.60, 0.55}, {0.47, 0.60}, {0.66, 0.46}};
    for (const QPointF& pore : pores)
        p.drawEllipse(QPointF(pore.x() * s, pore.y() * s), s * 0.025, s * 0.018);

    // Initial.
    if (size >= 48) {
        // The text is drawn only from 48 pixels up; at exactly 48 its pixel size is int(48*0.16) =
        // 7.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(int(s * 0.16));
        p.setFont(font);
        p.setPen(QColor(120, 60, 20));
        p.drawText(QRectF(0, s * 0.76, s, s * 0.2), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Morzsa"));
    }
    return pixmap;
}
