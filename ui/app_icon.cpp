/*
 * Draws the icon anew at each listed size instead of scaling one image.
 */
#include "app_icon.hpp"

#include <QPixmap>

#include "icons/icon_painting.hpp"

namespace ui {

QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(drawIcon(size)));
    return icon;
}

}  // namespace ui
