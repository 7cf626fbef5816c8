// One of the window's base buttons. An arrow key moves to the neighbouring
// base button the way Qt's radio buttons move (the nearest one in the key's
// direction, and none past the last), and clicks it when it leaves the
// selected one, so that the click handler runs as for a mouse click. The focus
// follows only if the click left it here and the new base was taken: a
// handler that gave the focus elsewhere (X, after a change) keeps it, and a
// refused change keeps it on the base still in force. A base taken is the
// group's Tab stop from then on, as if it had had the focus.
#pragma once

#include <QRadioButton>

namespace ui {

class BaseButton : public QRadioButton {
    Q_OBJECT

 public:
    explicit BaseButton(QWidget* parent = nullptr) : QRadioButton(parent) {}

 protected:
    void keyPressEvent(QKeyEvent* event) override;

 private:
    void becomeTabStop();
    // The base button an arrow key moves to, or none.
    BaseButton* neighbour(int key) const;
};

}  // namespace ui
