/*
 * Filters one widget's events and runs a callback when a focus event's reason passes isEntry or
 * isLeave. The events are only observed: the callback runs first, then the widget handles the
 * event as usual.
 */
#include "focus_watch.hpp"

#include <QFocusEvent>
#include <QWidget>

namespace ui {

// Being a child of the watched widget, the filter is deleted with it. Either callback may be
// empty.
FocusWatch::FocusWatch(QWidget* watched, std::function<void()> entered, std::function<void()> left)
    : QObject(watched), entered_(std::move(entered)), left_(std::move(left)) {
    watched->installEventFilter(this);
}

bool FocusWatch::isEntry(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            return true;
        // Focus set by code with Qt::OtherFocusReason ends here, though isLeave does count that
        // reason.
        default:
            return false;
    }
}

bool FocusWatch::isLeave(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool FocusWatch::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::FocusIn && entered_ && isEntry(static_cast<QFocusEvent*>(event)->reason())) {
        entered_();
    } else if (event->type() == QEvent::FocusOut && left_ && isLeave(static_cast<QFocusEvent*>(event)->reason())) {
        left_();
    }
    return QObject::eventFilter(object, event);
}

}  // namespace ui
