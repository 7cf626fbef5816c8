#pragma once
#ifndef KELVARA_UI_INTERNAL
#error "ui/app_icon.hpp is internal to ui"
#endif

#include <QIcon>

namespace ui {

// The window icon, at the sizes title bars and task lists ask for.
QIcon appIcon();

}  // namespace ui
