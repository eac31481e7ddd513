/*
 * Lamp is a fixed-size circle, green when lit and grey otherwise, that repaints only when its
 * state changes. Marker is a blue line one pixel wide; set_x places it horizontally in twips and
 * keeps its y.
 */
#include "ui/windows/indicators.h"

#include "ui/windows/twips.h"

#include <QPainter>

Lamp::Lamp(QWidget* parent) : QWidget(parent) {
    setFixedSize(twips::px(255), twips::px(195));
}

void Lamp::set_lit(bool lit) {
    if (lit == lit_)
        return;
    lit_ = lit;
    update();
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(lit_ ? QColor(0, 255, 0) : QColor(192, 192, 192));
    painter.setPen(Qt::black);
    // Subtracting 1 keeps the black outline inside the widget.
    const int d = qMin(width(), height()) - 1;
    painter.drawEllipse((width() - d) / 2, (height() - d) / 2, d, d);
}

Marker::Marker(QWidget* parent, int top_twips) : QWidget(parent) {
    setGeometry(0, twips::px(top_twips), 1, twips::px(90));
}

void Marker::set_x(int x_twips) {
    x_ = x_twips;
    move(twips::px(x_twips), y());
}

void Marker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::blue);
}
