/*
 * Paints the icon on a fixed 256 by 256 grid, which drawIcon scales to the pixel size asked for.
 * The three drawing steps share only the painter, and each sets the pen it needs. They run back to
 * front: the opaque face would cover anything drawn before it.
 */
#include "icon_painting.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

constexpr QColor kFaceTop{52, 70, 104};
constexpr QColor kFaceBottom{24, 32, 50};
constexpr QColor kEdge{12, 17, 28};
constexpr QColor kDisplay{214, 238, 206};
constexpr QColor kDigit{32, 64, 40};
constexpr QColor kOrange{255, 128, 0};

void drawFace(QPainter& p) {
    QLinearGradient shade(0, 8, 0, 248);
    shade.setColorAt(0, kFaceTop);
    shade.setColorAt(1, kFaceBottom);
    p.setPen(QPen(kEdge, 6));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(10, 10, 236, 236), 40, 40);
}

// The display shows the bits 1011 as strokes and rings, so no font is needed.
void drawDisplay(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kDisplay);
    p.drawRoundedRect(QRectF(36, 34, 184, 66), 12, 12);
    p.setPen(QPen(kDigit, 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const bool bits[] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) {
        // Centres fall at 74, 110, 146 and 182, even about 128, the middle of the display (36 +
        // 184 / 2).
        const double x = 74 + i * 36;
        if (bits[i]) {
            p.drawLine(QPointF(x, 48), QPointF(x, 86));
        } else {
            // 67 ± 19 spans 48 to 86, the strokes' height.
            p.drawEllipse(QPointF(x, 67), 11, 19);
        }
    }
}

void drawK(QPainter& p) {
    p.setPen(QPen(kOrange, 26, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(86, 128), QPointF(86, 216));
    p.drawLine(QPointF(172, 128), QPointF(98, 176));
    p.drawLine(QPointF(118, 164), QPointF(176, 216));
}

}  // namespace

QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show outside the rounded corners.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    drawFace(p);
    drawDisplay(p);
    drawK(p);
    return image;
}

}  // namespace ui
