// The window's number and alphabet fields: a LongTextField that a screen
// reader is shown through a NumberFieldAccessible (registered for this class),
// so that it reads the whole text.
#pragma once

#include "long_text_field.hpp"

class QAccessibleInterface;

namespace ui {

class NumberField : public LongTextField {
    Q_OBJECT

 public:
    explicit NumberField(QWidget* parent = nullptr);

    // The accessible factory: a NumberFieldAccessible for this class alone.
    static QAccessibleInterface* accessibleFor(const QString& className, QObject* object);
};

}  // namespace ui
