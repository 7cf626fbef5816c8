#include "accessibility_roles.hpp"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

constexpr char kRoleProperty[] = "kelvaraAccessibleRole";

QAccessibleInterface* RoleFactory(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid()) return nullptr;
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    QAccessible::installFactory(RoleFactory);  // once: Qt ignores a factory it has
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    RebuildAccessible(widget);
}

void RebuildAccessible(QWidget* widget) {
    if (QAccessibleInterface* built = QAccessible::queryAccessibleInterface(widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
    }
}

}  // namespace ui
