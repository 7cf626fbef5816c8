// What a screen reader is told of the results, so that a user who cannot see
// the window learns what a sighted user sees in it.
//
// Qt 6.4 has no announcement event, and its AT-SPI bridge drops alert events,
// so the result goes where a screen reader looks anyway: every command ends
// with the focus in X, and a screen reader speaks the description of the
// object that takes the focus. X's description therefore always tells the
// accumulator in a short spoken form, overflow included. The overflow
// indicator has the alert role as well (AT-SPI clients are told when it shows
// and hides), the accumulator's description says that the result overflowed
// while the indicator shows, and the length label carries its number in its
// accessible name.
#pragma once
#ifndef KELVARA_UI_INTERNAL
#error "ui/accessibility_announcer.hpp is internal to ui"
#endif

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace ui {

class Announcer : public QObject {
    Q_OBJECT

 public:
    struct Controls {
        QWidget* window;
        QLineEdit* acc;
        QLineEdit* x;
        QLabel* overflowed;
        QLabel* accLen;
    };
    explicit Announcer(const Controls& controls);

    // To be called after the length label's caption has changed.
    void LengthShown();

    // "Accumulator 107, 3 digits"; a long number is told by its length and its
    // last digits, since nobody listens to 617 digits.
    static QString SpokenAccumulator(const QString& accText, bool overflowed);
    static QString SpokenLength(const QString& caption);

    static constexpr int kSpokenWhole = 20;
    static constexpr int kSpokenTail = 8;

 protected:
    bool eventFilter(QObject* object, QEvent* event) override;

 private:
    void Describe();

    Controls c_;
};

}  // namespace ui
