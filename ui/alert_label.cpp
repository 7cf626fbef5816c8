/*
 * Makes a label that registers the alert role for its class while being constructed.
 */
#include "alert_label.hpp"

#include "accessibility_roles.hpp"

namespace ui {

AlertLabel::AlertLabel(QWidget* parent) : QLabel(parent) {
    installAccessibleRole<AlertLabel, QAccessible::AlertMessage>(this);
}

}  // namespace ui
