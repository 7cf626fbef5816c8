// Turns the focus events of one widget into two callbacks: "entered" when the
// user moves the focus into it, "left" when the focus moves away to another
// control of the window. Focus that goes to or comes back from another window
// (a message box closing, the window being activated again) is neither, so a
// handler that opens a box does not run again when the box closes.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace ui {

class FocusWatch : public QObject {
    Q_OBJECT

 public:
    FocusWatch(QWidget* watched, std::function<void()> entered, std::function<void()> left);

    static bool IsEntry(Qt::FocusReason reason);
    static bool IsLeave(Qt::FocusReason reason);

 protected:
    bool eventFilter(QObject* object, QEvent* event) override;

 private:
    std::function<void()> entered_;
    std::function<void()> left_;
};

// Runs `before`, lets the watched widget handle an arrow key to its end (with
// everything that handling sets off), then runs `after`. A radio button moved
// to by an arrow key is clicked before it takes the focus, so only `after` has
// the last word on where the focus goes.
class ArrowKeyWatch : public QObject {
    Q_OBJECT

 public:
    ArrowKeyWatch(QWidget* watched, std::function<void()> before, std::function<void()> after);

 protected:
    bool eventFilter(QObject* object, QEvent* event) override;

 private:
    std::function<void()> before_;
    std::function<void()> after_;
    bool handling_ = false;
};

}  // namespace ui
