#pragma once

#include <QRect>

// The windows are laid out in twips as designed; 15 twips make one pixel at 96 dpi.
namespace twips {

constexpr int per_pixel = 15;

constexpr int px(int value) {
    return value / per_pixel;
}

inline QRect rect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace twips
