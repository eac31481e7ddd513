#pragma once

#include <QPointF>
#include <QString>

class QFont;
class QPainter;

// `draw_rotated_text`: `text` with its top-left corner at `at` (in the painter's current
// units), turned counter-clockwise by `angle` degrees, `size` points high, in the painter's
// font face and style and its pen colour. The painter is left as it was.
void draw_rotated_text(QPainter& painter, QPointF at, const QString& text, double angle = 0,
                       double size = 12);

// The font `draw_rotated_text` uses for `size` points on the painter's device.
QFont rotated_text_font(const QPainter& painter, double size);
