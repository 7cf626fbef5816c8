// What a screen reader is told of the results, so that a user who cannot see
// the window learns what a sighted user sees in it.
//
// Every command ends with the focus in X. From Qt 6.8 on, the result is sent
// as an announcement once the focus has landed there (Orca 45 and later speak
// AT-SPI announcements); X then carries no description of its own, so nothing
// a screen reader reads at the focus can lag behind the result.
//
// Qt 6.4 has no announcement event, and its AT-SPI bridge drops alert events,
// so there the result goes where a screen reader looks anyway: the
// description of the object that takes the focus. X's description tells the
// accumulator in a short spoken form, overflow included. A screen reader also
// speaks a description change of the object it thinks has the focus, so the
// description is set once per command, to the final result, just before the
// focus moves: never to a half-done state such as the old number with the new
// overflow.
//
// The descriptions are needed by every Qt before 6.8 (Debian 12 has 6.4): they
// can go once the oldest Qt built against is 6.8, where describesResultInX()
// is false and the e2e a11y test hears Orca tell each result.
//
// On both, the overflow indicator is an AlertLabel, the accumulator's
// description says that the result overflowed while the indicator shows, and
// the length label carries its number in its accessible name.
#pragma once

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
    void lengthShown();

    // To be called when Acc's text has changed, before the engine's change
    // rule runs (which may end in a command's focusingX()).
    void accChanged();

    // A command's result is in place and the focus goes to X: the first is
    // called just before the focus moves, the second once it has.
    void focusingX();
    void focusedX();

    // "Accumulator 107, 3 digits"; a long number is told by its length and its
    // last digits, since nobody listens to 617 digits.
    static QString spokenAccumulator(const QString& accText, bool overflowed);
    static QString spokenLength(const QString& caption);

    // Whether X's description tells the result (Qt before 6.8).
    static bool describesResultInX();

    static constexpr int kSpokenWhole = 20;
    static constexpr int kSpokenTail = 8;

 protected:
    bool eventFilter(QObject* object, QEvent* event) override;

 private:
    // Changes while a command runs are gathered and described once it is done.
    void describeLater();
    void describe();
    void announce();
    QString spokenResult() const;

    Controls c_;
    bool describePending_ = false;
    bool announcePending_ = false;
};

}  // namespace ui
