// The window's layout is given in 1/1440 inch; Qt places widgets in
// device-independent pixels of 1/96 inch, so one pixel is 15 units and the
// window scales with the screen's density.
#pragma once

#include <QRect>

#include "form1_controls.hpp"

namespace ui {

constexpr int px(int units) { return (units + 7) / 15; }

constexpr QRect placeOf(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

constexpr QRect placeOf(const Twips& place) { return placeOf(place.left, place.top, place.width, place.height); }

}  // namespace ui
