// Qt (6.4) gives every plain QWidget and QLabel a fixed accessible role: the
// window comes out as a "filler" and a warning label as static text. A class
// that has another role installs a factory for itself (installAccessibleRole),
// and a screen reader, which goes by the role, is told what the widget really
// is. Without the factory, window_a11y_test's rolesAreWhatTheControlsAre shows
// whether a Qt still gives the wrong roles.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1String>

class QWidget;

namespace ui {

// Drops the interface Qt already built for the widget (setting a name or a
// title builds one), so that the next query goes through the factories again.
void rebuildAccessible(QWidget* widget);

// Qt's widget accessible with `role`, for objects of exactly the class Widget.
template <typename Widget, QAccessible::Role role>
QAccessibleInterface* accessibleWithRole(const QString& className, QObject* object) {
    if (className != QLatin1String(Widget::staticMetaObject.className())) return nullptr;
    return new QAccessibleWidget(static_cast<Widget*>(object), role);
}

// To be called from Widget's constructor: an interface built before (while a
// base class was being made) is dropped.
template <typename Widget, QAccessible::Role role>
void installAccessibleRole(Widget* widget) {
    QAccessible::installFactory(&accessibleWithRole<Widget, role>);  // Qt keeps one copy
    rebuildAccessible(widget);
}

}  // namespace ui
