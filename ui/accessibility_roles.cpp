/*
 * Looks up a widget's accessible interface and deletes it by its id, doing nothing when the lookup
 * yields null.
 */
#include "accessibility_roles.hpp"

#include <QWidget>

namespace ui {

void rebuildAccessible(QWidget* widget) {
    if (QAccessibleInterface* built = QAccessible::queryAccessibleInterface(widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
    }
}

}  // namespace ui
