/*
 * Paints the icon and the splash picture with QPainter, in code alone. Both share one quill
 * routine that works in fixed units, so each caller sets the painter's scale before calling it.
 * The splash is built from back to front, each layer covering the last, with positions given as
 * fractions of the picture's size.
 */
#include "app/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace quillmark::app {
namespace {

const QColor kSand(0xD9, 0xB8, 0x72);
const QColor kDeepSand(0x8A, 0x62, 0x2A);
const QColor kInk(0x2B, 0x1B, 0x10);

// A quill feather, drawn in a 100 x 100 box: the vane, its shaft and the nib.
void drawQuill(QPainter& painter) {
    QPainterPath vane;
    vane.moveTo(22, 84);
    vane.cubicTo(30, 50, 55, 22, 86, 10);
    // The second curve ends where the first began, so the outline is closed without
    // closeSubpath().
    vane.cubicTo(80, 40, 60, 68, 22, 84);
    painter.setPen(QPen(kInk, 2.5));
    painter.setBrush(QColor(0xF4, 0xEC, 0xD8));
    painter.drawPath(vane);
    painter.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(14, 94), QPointF(74, 26));
}

} // namespace

QPixmap iconPicture(int side) {
    // packaging/quillmark.svg draws the same shapes with the same numbers.
    QPixmap pixmap(side, side);
    // A new pixmap's content is undefined; clearing it keeps the corners outside the rounded
    // square transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 100.0, side / 100.0);
    painter.setPen(QPen(kDeepSand, 4));
    painter.setBrush(kSand);
    // Half the 4-unit pen falls outside the rectangle, so the border reaches from 2 to 98 and is
    // not cut off.
    painter.drawRoundedRect(QRectF(4, 4, 92, 92), 16, 16);
    drawQuill(painter);
    painter.end();
    return pixmap;
}

QIcon programIcon() {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(iconPicture(side));
    return icon;
}

QPixmap splashPicture(const QSize& size) {
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();

    // A dusk sky over the desert.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(0x1B, 0x14, 0x2E));
    sky.setColorAt(0.55, QColor(0x8C, 0x3B, 0x2A));
    sky.setColorAt(0.75, QColor(0xE0, 0x9A, 0x48));
    painter.fillRect(QRectF(0, 0, w, h), sky);

    // Past its radius the gradient keeps its last colour, whose alpha is 0, so filling the whole
    // picture leaves the rest of the sky unchanged.
    QRadialGradient sun(w * 0.72, h * 0.68, h * 0.2);
    sun.setColorAt(0.0, QColor(255, 230, 160, 230));
    sun.setColorAt(1.0, QColor(255, 200, 120, 0));
    painter.fillRect(QRectF(0, 0, w, h), sun);

    // Two pyramids and the dunes in front of them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4A, 0x2A, 0x1C));
    painter.drawPolygon(QPolygonF(
        {QPointF(w * 0.50, h * 0.78), QPointF(w * 0.68, h * 0.42), QPointF(w * 0.86, h * 0.78)}));
    painter.setBrush(QColor(0x3A, 0x20, 0x16));
    painter.drawPolygon(QPolygonF(
        {QPointF(w * 0.78, h * 0.78), QPointF(w * 0.89, h * 0.56), QPointF(w * 1.00, h * 0.78)}));
    QPainterPath dunes;
    dunes.moveTo(0, h * 0.80);
    dunes.cubicTo(w * 0.3, h * 0.70, w * 0.6, h * 0.86, w, h * 0.76);
    dunes.lineTo(w, h);
    dunes.lineTo(0, h);
    dunes.closeSubpath();
    painter.setBrush(kDeepSand);
    painter.drawPath(dunes);

    // The quill and the name.
    painter.save();
    painter.translate(w * 0.08, h * 0.12);
    // At a height of 454 the scale is about 1.45, making the quill's box some 145 pixels wide.
    // Without the save and restore around it, the text below would be moved and enlarged too.
    painter.scale(h * 0.0032, h * 0.0032);
    drawQuill(painter);
    painter.restore();

    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(static_cast<int>(h * 0.13));
    title.setBold(true);
    painter.setFont(title);
    // Text is drawn with the pen, and restore() has just brought back the NoPen used for the
    // shapes.
    painter.setPen(QColor(0xF4, 0xEC, 0xD8));
    painter.drawText(QRectF(w * 0.28, h * 0.14, w * 0.7, h * 0.2), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Quillmark"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(static_cast<int>(h * 0.04));
    painter.setFont(subtitle);
    painter.drawText(QRectF(w * 0.28, h * 0.32, w * 0.7, h * 0.08), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Editor di script per Tomb Raider IV"));
    painter.end();
    return pixmap;
}

} // namespace quillmark::app
