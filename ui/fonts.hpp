// The window's faces. The classic bitmap faces are rarely installed on Linux:
// they are asked for by name, and the style hint lets the platform's own sans
// and serif faces stand in at the same size.
#pragma once

#include <QFont>

namespace ui {

QFont SansFont(double points);
QFont SerifFont(double points, bool bold);

}  // namespace ui
