#include "accessibility_announcer.hpp"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "accessibility_field.hpp"
#include "accessibility_roles.hpp"

namespace ui {

namespace {

QString Digits(qsizetype count) { return QString::number(count) + (count == 1 ? " digit" : " digits"); }

// Each change sends an event to the screen reader: only real changes are sent.
void SetDescription(QWidget* widget, const QString& description) {
    if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

}  // namespace

Announcer::Announcer(const Controls& controls) : QObject(controls.window), c_(controls) {
    SetAccessibleRole(c_.window, QAccessible::Window);
    SetAccessibleRole(c_.overflowed, QAccessible::AlertMessage);
    for (QLineEdit* field : c_.window->findChildren<QLineEdit*>()) ExposeWholeText(field);
    // Show and hide reach the label even while the window itself is hidden.
    c_.overflowed->installEventFilter(this);
    connect(c_.acc, &QLineEdit::textChanged, this, &Announcer::DescribeLater);
    Describe();
    LengthShown();
}

bool Announcer::DescribesResultInX() { return QT_VERSION < QT_VERSION_CHECK(6, 8, 0); }

QString Announcer::SpokenAccumulator(const QString& accText, bool overflowed) {
    const qsizetype n = accText.size();
    QString spoken;
    if (n == 0) {
        spoken = "Accumulator empty";
    } else if (n <= kSpokenWhole) {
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

QString Announcer::SpokenResult() const { return SpokenAccumulator(c_.acc->text(), !c_.overflowed->isHidden()); }

void Announcer::LengthShown() {
    const QString name = SpokenLength(c_.accLen->text());
    if (c_.accLen->accessibleName() != name) c_.accLen->setAccessibleName(name);
}

bool Announcer::eventFilter(QObject* object, QEvent* event) {
    if (object == c_.overflowed && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        DescribeLater();
    }
    return QObject::eventFilter(object, event);
}

void Announcer::FocusingX() { Describe(); }

// Queued, so that a focus the window moves on again within the same key (a
// base button chosen by an arrow) is announced once, after its last move.
void Announcer::FocusedX() {
    if (DescribesResultInX() || announcePending_) return;
    announcePending_ = true;
    QTimer::singleShot(0, this, &Announcer::Announce);
}

void Announcer::Announce() {
    announcePending_ = false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Read now, not when queued: what is told is what the window shows.
    QAccessibleAnnouncementEvent event(c_.x, SpokenResult());
    QAccessible::updateAccessibility(&event);
#endif
}

void Announcer::DescribeLater() {
    if (describePending_) return;
    describePending_ = true;
    QTimer::singleShot(0, this, &Announcer::Describe);
}

void Announcer::Describe() {
    describePending_ = false;
    const bool overflowed = !c_.overflowed->isHidden();
    if (DescribesResultInX()) SetDescription(c_.x, SpokenResult());
    SetDescription(c_.acc, overflowed ? QString("The last result overflowed") : QString());
}

}  // namespace ui
