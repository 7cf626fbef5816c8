#pragma once

#include <QIcon>

namespace ui {

// The window icon, at the sizes title bars and task lists ask for.
QIcon appIcon();

}  // namespace ui
