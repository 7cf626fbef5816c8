#include "base_button.hpp"

#include <QKeyEvent>
#include <cstdlib>
#include <limits>

namespace ui {

namespace {

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool isVertical(int key) { return key == Qt::Key_Up || key == Qt::Key_Down; }

// How far `to` lies from `from` for an arrow key, or -1 if not in its
// direction: one beside it in the key's row or column comes before one
// diagonally away, and along the axis the nearest first.
long long distance(const QRect& from, const QRect& to, int key) {
    const QPoint a = from.center();
    const QPoint b = to.center();
    const int along = isVertical(key) ? b.y() - a.y() : b.x() - a.x();
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    if (along == 0 || (along > 0) != forward) return -1;
    const bool besides = isVertical(key) ? to.x() < from.right() && from.x() < to.right()
                                         : to.y() < from.bottom() && from.y() < to.bottom();
    const long long dx = b.x() - a.x();
    const long long dy = b.y() - a.y();
    if (besides) {
        const long long across = isVertical(key) ? std::llabs(dx) : std::llabs(dy);
        return (std::llabs(along) << 16) + across;
    }
    return (1LL << 30) + dx * dx + dy * dy;
}

}  // namespace

BaseButton* BaseButton::neighbour(int key) const {
    BaseButton* best = nullptr;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (BaseButton* other : parentWidget()->findChildren<BaseButton*>(Qt::FindDirectChildrenOnly)) {
        if (other == this || !other->isEnabled() || other->isHidden()) continue;
        const long long d = distance(geometry(), other->geometry(), key);
        if (d >= 0 && d < bestDistance) {
            best = other;
            bestDistance = d;
        }
    }
    return best;
}

// What Qt does for a radio button that takes the focus: it becomes its
// group's one Tab stop.
void BaseButton::becomeTabStop() {
    for (BaseButton* other : parentWidget()->findChildren<BaseButton*>(Qt::FindDirectChildrenOnly)) {
        const Qt::FocusPolicy policy = other->focusPolicy();
        other->setFocusPolicy(other == this ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                            : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

void BaseButton::keyPressEvent(QKeyEvent* event) {
    if (!isArrow(event->key())) return QRadioButton::keyPressEvent(event);
    BaseButton* next = neighbour(event->key());
    if (!next) return event->ignore();  // no base that way: passed on, as Qt does
    if (isChecked()) next->click();
    if (!next->isChecked() && isChecked()) return event->ignore();  // refused: the focus stays, as Qt's
    if (hasFocus()) {
        const bool back = event->key() == Qt::Key_Up || event->key() == Qt::Key_Left;
        next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    } else {
        next->becomeTabStop();
    }
}

}  // namespace ui
