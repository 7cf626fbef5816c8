// Kelvara's icon, drawn in code so that one source serves the window icon and
// the PNG files a desktop shows: a dark calculator face with a binary display
// and an orange K.
#pragma once
#ifndef KELVARA_UI_INTERNAL
#error "ui/icons/icon_painting.hpp is internal to ui"
#endif

#include <QImage>

namespace ui {

QImage drawIcon(int size);

}  // namespace ui
