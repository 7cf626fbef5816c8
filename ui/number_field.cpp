#include "number_field.hpp"

#include <QAccessible>

#include "accessibility_roles.hpp"
#include "number_field_accessible.hpp"

namespace ui {

NumberField::NumberField(QWidget* parent) : LongTextField(parent) {
    QAccessible::installFactory(&NumberField::accessibleFor);  // Qt keeps one copy
    rebuildAccessible(this);                                   // one built while QLineEdit was being made is Qt's own
}

QAccessibleInterface* NumberField::accessibleFor(const QString& className, QObject* object) {
    if (className != QLatin1String(staticMetaObject.className())) return nullptr;
    return new NumberFieldAccessible(static_cast<NumberField*>(object));
}

}  // namespace ui
