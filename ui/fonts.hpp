// The window's faces. The classic bitmap faces are rarely installed on Linux:
// they are asked for by name, and the style hint lets the platform's own sans
// and serif faces stand in at the same size. `fc-match "MS Sans Serif"` shows
// which face a machine gives in their place.
#pragma once

#include <QFont>

namespace ui {

QFont sansFont(double points);
QFont serifFont(double points, bool bold);

}  // namespace ui
