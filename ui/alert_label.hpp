// A label that tells of something gone wrong (the overflow indicator): a
// screen reader is given it as an alert, and AT-SPI clients are told when it
// shows and hides.
#pragma once

#include <QLabel>

namespace ui {

class AlertLabel : public QLabel {
    Q_OBJECT

 public:
    explicit AlertLabel(QWidget* parent = nullptr);
};

}  // namespace ui
