// The layout has fixed sizes made for narrow bitmap faces; the faces that
// stand in for them are often wider. A caption that would be cut off is drawn
// in a narrower version of its own font instead.
#pragma once
#ifndef KELVARA_UI_INTERNAL
#error "ui/fit_caption.hpp is internal to ui"
#endif

class QWidget;

namespace ui {

void FitCaptions(QWidget* window);

}  // namespace ui
