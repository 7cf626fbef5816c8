// The window's layout is given in 1/1440 inch; Qt places widgets in
// device-independent pixels of 1/96 inch, so one pixel is 15 units and the
// window scales with the screen's density.
#pragma once

#include <QRect>

#include "form1_controls.hpp"

namespace ui {

constexpr int Px(int units) { return (units + 7) / 15; }

constexpr QRect PlaceOf(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

constexpr QRect PlaceOf(const Twips& place) { return PlaceOf(place.left, place.top, place.width, place.height); }

}  // namespace ui
