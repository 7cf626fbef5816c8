// Shared pieces of the window tests: a shown, active Form1, its controls by
// object name, and a stand-in user who answers the modal boxes the window opens.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "kelvara/ui/form1.hpp"

namespace harness {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// While alive, answers every modal message box with `answer`, recording what
// each box showed. `beforeAnswer` runs with the open box, before the answer.
class BoxAnswerer {
 public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }

    QList<SeenBox> seen;
    std::function<void(QMessageBox*)> beforeAnswer;

 private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        SeenBox s{box->windowTitle(), box->text(), box->standardButtons(), QMessageBox::NoButton};
        if (box->defaultButton()) s.defaultButton = box->standardButton(box->defaultButton());
        seen.append(s);
        if (beforeAnswer) beforeAnswer(box);
        QAbstractButton* button = box->button(answer_);
        if (button) {
            button->click();
        } else {
            box->reject();  // keeps a wrong expectation from hanging the test
        }
    }

    QMessageBox::StandardButton answer_;
    QTimer timer_;
};

class ShownForm {
 public:
    ShownForm() : form_(std::make_unique<ui::Form1>()) {
        form_->show();
        form_->activateWindow();
        active_ = QTest::qWaitForWindowActive(form_.get());
    }

    ui::Form1& form() { return *form_; }
    bool active() const { return active_; }

    template <typename Control = QWidget>
    Control* get(const char* name) {
        auto* control = form_->findChild<Control*>(QString::fromLatin1(name));
        if (!control) qWarning("no control named %s", name);
        return control;
    }
    QLineEdit* field(const char* name) { return get<QLineEdit>(name); }
    QString text(const char* name) { return field(name)->text(); }

    // Real user actions: a mouse click at the control's centre, keys to the
    // focused control.
    void click(const char* name) {
        reactivate();
        QTest::mouseClick(get(name), Qt::LeftButton);
    }
    // Clicks into a field and replaces its whole text by typing.
    void typeInto(const char* name, const QString& text) {
        click(name);
        QTest::keyClick(field(name), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field(name), text);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        reactivate();
        QTest::keyClick(focused(), key, modifiers);
    }
    QWidget* focused() { return form_->focusWidget(); }

    // A desktop gives the window back its activation when a box closes; the
    // offscreen platform does not, so the tests do it in its place.
    void reactivate() {
        if (QApplication::activeWindow() == form_.get()) return;
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

 private:
    std::unique_ptr<ui::Form1> form_;
    bool active_ = false;
};

}  // namespace harness

// Opens a fresh window for one test and fails the test when it cannot be shown.
#define OPEN_FORM(var)      \
    harness::ShownForm var; \
    QVERIFY(var.active())
