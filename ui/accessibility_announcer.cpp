#include "accessibility_announcer.hpp"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace ui {

namespace {

QString digits(qsizetype count) { return QString::number(count) + (count == 1 ? " digit" : " digits"); }

// Each change sends an event to the screen reader: only real changes are sent.
void setDescription(QWidget* widget, const QString& description) {
    if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

}  // namespace

Announcer::Announcer(const Controls& controls) : QObject(controls.window), c_(controls) {
    // Show and hide reach the label even while the window itself is hidden.
    c_.overflowed->installEventFilter(this);
    describe();
    lengthShown();
}

bool Announcer::describesResultInX() { return QT_VERSION < QT_VERSION_CHECK(6, 8, 0); }

QString Announcer::spokenAccumulator(const QString& accText, bool overflowed) {
    const qsizetype n = accText.size();
    QString spoken;
    if (n == 0) {
        spoken = "Accumulator empty";
    } else if (n <= kSpokenWhole) {
        spoken = "Accumulator " + accText + ", " + digits(n);
    } else {
        spoken = "Accumulator " + digits(n) + ", ending in " + accText.right(kSpokenTail);
    }
    if (overflowed) spoken += ", overflowed";
    return spoken;
}

QString Announcer::spokenLength(const QString& caption) {
    return caption.isEmpty() ? QString("Accumulator Length") : "Accumulator Length: " + caption;
}

QString Announcer::spokenResult() const { return spokenAccumulator(c_.acc->text(), !c_.overflowed->isHidden()); }

void Announcer::lengthShown() {
    const QString name = spokenLength(c_.accLen->text());
    if (c_.accLen->accessibleName() != name) c_.accLen->setAccessibleName(name);
}

void Announcer::accChanged() { describeLater(); }

bool Announcer::eventFilter(QObject* object, QEvent* event) {
    if (object == c_.overflowed && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        describeLater();
    }
    return QObject::eventFilter(object, event);
}

void Announcer::focusingX() { describe(); }

// Queued, so that a focus the window moves on again within the same key is
// announced once, after its last move.
void Announcer::focusedX() {
    if (describesResultInX() || announcePending_) return;
    announcePending_ = true;
    QTimer::singleShot(0, this, &Announcer::announce);
}

void Announcer::announce() {
    announcePending_ = false;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Read now, not when queued: what is told is what the window shows.
    QAccessibleAnnouncementEvent event(c_.x, spokenResult());
    QAccessible::updateAccessibility(&event);
#endif
}

void Announcer::describeLater() {
    if (describePending_) return;
    describePending_ = true;
    QTimer::singleShot(0, this, &Announcer::describe);
}

void Announcer::describe() {
    describePending_ = false;
    const bool overflowed = !c_.overflowed->isHidden();
    if (describesResultInX()) setDescription(c_.x, spokenResult());
    setDescription(c_.acc, overflowed ? QString("The last result overflowed") : QString());
}

}  // namespace ui
