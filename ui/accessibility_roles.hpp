// Qt gives every plain QWidget and QLabel a fixed accessible role: the window
// comes out as a "filler" and a warning label as static text. A widget marked
// here is given the role it really has, which is what a screen reader goes by.
#pragma once

#include <QAccessible>

class QWidget;

namespace ui {

// Must be called before an assistive tool has seen the widget; an interface
// that Qt already built with another role is rebuilt.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// Drops the interface Qt already built for the widget (setting a name or a
// title builds one), so that the next query goes through the factories again.
void RebuildAccessible(QWidget* widget);

}  // namespace ui
