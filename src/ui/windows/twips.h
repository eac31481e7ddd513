#pragma once

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRect>
#include <algorithm>

// The windows are laid out in twips as designed; 15 twips make one pixel at 96 dpi.
namespace twips {

constexpr int per_pixel = 15;

// The design's font is 13 pixels high. A larger font stretches the whole layout with it, so
// every caption keeps its room and no box hides the text beside it.
inline double font_scale() {
    static const double scale =
        std::max(1.0, QFontMetricsF(QGuiApplication::font()).height() / 13.0);
    return scale;
}

inline int px(int value) {
    return int(value * font_scale() / per_pixel + 0.5);
}

inline QRect rect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace twips
