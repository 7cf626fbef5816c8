// Kelvara's icon, drawn in code so that one source serves the window icon and
// the PNG files a desktop shows: a dark calculator face with a binary display
// and an orange K.
#pragma once

#include <QImage>

namespace ui {

QImage drawIcon(int size);

}  // namespace ui
