/*
 * Draws text in device pixels at a point given in the painter's current units, so an uneven
 * stretch neither distorts nor rescales the glyphs.
 */
#include "ui/main/step_chart_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

QFont rotated_text_font(const QPainter& painter, double size) {
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    QFont font = painter.font();
    // Points to pixels: 12 pt at 96 dpi gives 16 px, and 96 dpi is assumed when the painter has no
    // device.
    font.setPixelSize(std::max(1, qRound(size * dpi / 72.0)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void draw_rotated_text(QPainter& painter, QPointF at, const QString& text, double angle,
                       double size) {
    const QPointF device = painter.transform().map(at);
    const QFont font = rotated_text_font(painter, size);
    painter.save();
    painter.resetTransform();
    painter.setFont(font);
    painter.translate(device);
    painter.rotate(-angle);
    painter.drawText(QPointF(0, QFontMetricsF(font).ascent()), text);
    painter.restore();
}
