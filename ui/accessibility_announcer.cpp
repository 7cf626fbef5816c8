/*
 * Turns the state of the result controls into accessible descriptions and names. A change of the
 * accumulator's text or of the overflow label's visibility leads to Describe, which reads both
 * afresh, so the order in which they change does not matter. The length label has no such trigger
 * and relies on calls to LengthShown.
 */
#include "ui/accessibility_announcer.hpp"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "ui/accessibility_field.hpp"
#include "ui/accessibility_roles.hpp"

namespace ui {

namespace {

QString Digits(qsizetype count) { return QString::number(count) + (count == 1 ? " digit" : " digits"); }

// Each change sends an event to the screen reader: only real changes are sent.
void SetDescription(QWidget* widget, const QString& description) {
    if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

}  // namespace

// The window is the parent and deletes the announcer. Only line edits that exist by now are
// exposed, so it must be built after them.
Announcer::Announcer(const Controls& controls) : QObject(controls.window), c_(controls) {
    SetAccessibleRole(c_.window, QAccessible::Window);
    SetAccessibleRole(c_.overflowed, QAccessible::AlertMessage);
    for (QLineEdit* field : c_.window->findChildren<QLineEdit*>()) ExposeWholeText(field);
    // Show and hide reach the label even while the window itself is hidden.
    c_.overflowed->installEventFilter(this);
    connect(c_.acc, &QLineEdit::textChanged, this, &Announcer::Describe);
    // Nothing has changed yet, so the first texts are set by hand.
    Describe();
    LengthShown();
}

QString Announcer::SpokenAccumulator(const QString& accText, bool overflowed) {
    const qsizetype n = accText.size();
    QString spoken;
    if (n == 0) {
        spoken = "Accumulator empty";
    } else if (n <= kSpokenWhole) {
        // Twenty digits are still read whole; 21 become "Accumulator 21 digits, ending in" and the
        // last 8.
        spoken = "Accumulator " + accText + ", " + Digits(n);
    } else {
        spoken = "Accumulator " + Digits(n) + ", ending in " + accText.right(kSpokenTail);
    }
    if (overflowed) spoken += ", overflowed";
    return spoken;
}

QString Announcer::SpokenLength(const QString& caption) {
    return caption.isEmpty() ? QString("Accumulator Length") : "Accumulator Length: " + caption;
}

// QLabel has no signal for a changed text, so the caller has to report it.
void Announcer::LengthShown() {
    const QString name = SpokenLength(c_.accLen->text());
    if (c_.accLen->accessibleName() != name) c_.accLen->setAccessibleName(name);
}

bool Announcer::eventFilter(QObject* object, QEvent* event) {
    if (object == c_.overflowed && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        Describe();
    }
    return QObject::eventFilter(object, event);
}

void Announcer::Describe() {
    // isHidden() tells whether the label itself was hidden; isVisible() would also be false while
    // only the window is hidden.
    const bool overflowed = !c_.overflowed->isHidden();
    SetDescription(c_.x, SpokenAccumulator(c_.acc->text(), overflowed));
    SetDescription(c_.acc, overflowed ? QString("The last result overflowed") : QString());
}

}  // namespace ui
