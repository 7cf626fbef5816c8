#include "ui/alert_label.hpp"

#include "ui/accessibility_roles.hpp"

namespace ui {

AlertLabel::AlertLabel(QWidget* parent) : QLabel(parent) {
    installAccessibleRole<AlertLabel, QAccessible::AlertMessage>(this);
}

}  // namespace ui
