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

    static bool isEntry(Qt::FocusReason reason);
    static bool isLeave(Qt::FocusReason reason);

 protected:
    bool eventFilter(QObject* object, QEvent* event) override;

 private:
    std::function<void()> entered_;
    std::function<void()> left_;
};

}  // namespace ui
