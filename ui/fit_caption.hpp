// The layout has fixed sizes made for narrow bitmap faces; the faces that
// stand in for them are often wider. A caption that would be cut off is drawn
// in a narrower version of its own font instead, narrowed no more than it must
// be to fit where its control's style draws it.
#pragma once

#include <QtGlobal>

class QFont;
class QLabel;
class QString;
class QWidget;

namespace ui {

// Width the caption takes when drawn in `font` at device pixel ratio `ratio`:
// the line as QPainter::drawText lays it out (which counts a last glyph's ink
// past its advance), widened by any ink beyond the line at either end. The
// fitter and the window's tests measure with this alone, so they agree.
double CaptionWidth(const QString& caption, const QFont& font, qreal ratio);

// Fits every caption of the window, and fits a control again whenever its font
// or style changes or the window moves to another screen.
void FitCaptions(QWidget* window);

// `indicator` (right-aligned) shares its place with the end of `caption`
// (left-aligned). Both are narrowed alike until the whole of both fits with a
// visible gap between them; the indicator's box then starts after the gap,
// within its own place. Call after FitCaptions.
void KeepApart(QLabel* caption, QLabel* indicator);

}  // namespace ui
