#include "focus_watch.hpp"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

FocusWatch::FocusWatch(QWidget* watched, std::function<void()> entered, std::function<void()> left)
    : QObject(watched), entered_(std::move(entered)), left_(std::move(left)) {
    watched->installEventFilter(this);
}

bool FocusWatch::IsEntry(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            return true;
        default:
            return false;
    }
}

bool FocusWatch::IsLeave(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool FocusWatch::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::FocusIn && entered_ && IsEntry(static_cast<QFocusEvent*>(event)->reason())) {
        entered_();
    } else if (event->type() == QEvent::FocusOut && left_ && IsLeave(static_cast<QFocusEvent*>(event)->reason())) {
        left_();
    }
    return QObject::eventFilter(object, event);
}

ArrowKeyWatch::ArrowKeyWatch(QWidget* watched, std::function<void()> before, std::function<void()> after)
    : QObject(watched), before_(std::move(before)), after_(std::move(after)) {
    watched->installEventFilter(this);
}

static bool IsArrowPress(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// The event is delivered again from here, past this filter, so that `after`
// runs once the widget (and any parent it passes the key on to) is done.
bool ArrowKeyWatch::eventFilter(QObject* object, QEvent* event) {
    if (handling_ || !IsArrowPress(event)) return QObject::eventFilter(object, event);
    handling_ = true;
    if (before_) before_();
    QCoreApplication::sendEvent(object, event);
    handling_ = false;
    if (after_) after_();
    event->accept();  // delivered in full: not to be passed on a second time
    return true;
}

}  // namespace ui
