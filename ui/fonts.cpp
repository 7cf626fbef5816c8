#include "fonts.hpp"

namespace ui {

static QFont FaceOf(const char* family, QFont::StyleHint hint, double points) {
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    return font;
}

QFont SansFont(double points) { return FaceOf("MS Sans Serif", QFont::SansSerif, points); }

QFont SerifFont(double points, bool bold) {
    QFont font = FaceOf("MS Serif", QFont::Serif, points);
    font.setBold(bold);
    return font;
}

}  // namespace ui
