/*
 * Builds fonts through one helper that sets family, style hint and size; the serif variant adds
 * the weight.
 */
#include "fonts.hpp"

namespace ui {

static QFont faceOf(const char* family, QFont::StyleHint hint, double points) {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(hint);
    // The floating-point setter keeps fractional sizes such as 8.25.
    font.setPointSizeF(points);
    return font;
}

QFont sansFont(double points) { return faceOf("MS Sans Serif", QFont::SansSerif, points); }

QFont serifFont(double points, bool bold) {
    QFont font = faceOf("MS Serif", QFont::Serif, points);
    font.setBold(bold);
    return font;
}

}  // namespace ui
