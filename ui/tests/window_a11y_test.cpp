// What a screen reader is given: roles, the spoken result in X's description
// before the focus lands there, the overflow alert and the length's name.
#include <QAccessible>
#include <QLabel>

#include "ui/accessibility_announcer.hpp"
#include "window_harness.hpp"

namespace {

QAccessible::Role RoleOf(QObject* object) { return QAccessible::queryAccessibleInterface(object)->role(); }

// The description a widget bore each time it took the focus: what a screen
// reader reads when the focus lands. (The offscreen platform has no
// accessibility bridge, so Qt sends no accessibility events here; the Xvfb
// end-to-end test checks those through AT-SPI.)
class FocusDescriptions : public QObject {
 public:
    explicit FocusDescriptions(QWidget* watched) : watched_(watched) { watched->installEventFilter(this); }
    QStringList seen;

 protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == watched_ && event->type() == QEvent::FocusIn) seen << watched_->accessibleDescription();
        return false;
    }

 private:
    QWidget* watched_;
};

}  // namespace

class WindowA11yTest : public QObject {
    Q_OBJECT

 private slots:
    void spokenAccumulator_data() {
        QTest::addColumn<QString>("acc");
        QTest::addColumn<bool>("overflowed");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("empty") << "" << false << "Accumulator empty";
        QTest::newRow("one digit") << "0" << false << "Accumulator 0, 1 digit";
        QTest::newRow("overflowed") << "2" << true << "Accumulator 2, 1 digit, overflowed";
        QTest::newRow("longest told whole")
            << QString(20, '9') << false << "Accumulator 99999999999999999999, 20 digits";
        QTest::newRow("first told by its end")
            << "1" + QString(12, '0') + "87654321" << false << "Accumulator 21 digits, ending in 87654321";
        QTest::newRow("617 digits, overflowed")
            << QString(609, '5') + "12345678" << true << "Accumulator 617 digits, ending in 12345678, overflowed";
        QTest::newRow("any alphabet") << "+/Az" << false << "Accumulator +/Az, 4 digits";
    }

    void spokenAccumulator() {
        QFETCH(QString, acc);
        QFETCH(bool, overflowed);
        QFETCH(QString, spoken);
        QCOMPARE(ui::Announcer::SpokenAccumulator(acc, overflowed), spoken);
    }

    // A top-level window is a frame; the indicator and the boxes are alerts.
    void rolesAreWhatTheControlsAre() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        QCOMPARE(RoleOf(&w.form()), QAccessible::Window);
        QCOMPARE(RoleOf(w.get("OverFlowed")), QAccessible::AlertMessage);
        QCOMPARE(QAccessible::queryAccessibleInterface(w.get("OverFlowed"))->text(QAccessible::Name),
                 QString("Over Flowed"));
        QCOMPARE(RoleOf(w.get("Label2")), QAccessible::StaticText);
        QCOMPARE(RoleOf(w.get("Xval")), QAccessible::EditableText);
        QList<QAccessible::Role> boxRoles;
        answerer.beforeAnswer = [&](QMessageBox* box) { boxRoles << RoleOf(box); };
        w.click("AboutPB");
        w.typeInto("Xval", "q");
        w.click("Plus_X");
        QCOMPARE(boxRoles, (QList<QAccessible::Role>{QAccessible::AlertMessage, QAccessible::AlertMessage}));
    }

    // Orca reads a field by its attribute runs: one run must cover the whole
    // text, or the field is read without its last character.
    void fieldsExposeTheirWholeText() {
        OPEN_FORM(w);
        w.typeInto("Acc", "100");
        w.typeInto("Xval", "7");
        w.click("Mod_X");
        for (const char* name : {"Acc", "Xval", "Yval", "Mval", "ABase"}) {
            QAccessibleInterface* field = QAccessible::queryAccessibleInterface(w.get(name));
            QAccessibleTextInterface* text = field->textInterface();
            QVERIFY2(text && field->editableTextInterface(), name);
            const QString whole = w.text(name);
            QCOMPARE(text->characterCount(), whole.size());
            QCOMPARE(text->text(0, text->characterCount()), whole);
            QCOMPARE(field->text(QAccessible::Value), whole);
            for (int offset = 0; offset < whole.size(); ++offset) {
                int start = -1, end = -1;
                text->attributes(offset, &start, &end);
                QCOMPARE(start, 0);
                QCOMPARE(end, static_cast<int>(whole.size()));
            }
        }
        // X holds the operand, wholly selected after the command.
        QAccessibleTextInterface* x = QAccessible::queryAccessibleInterface(w.get("Xval"))->textInterface();
        QCOMPARE(x->selectionCount(), 1);
        int start = -1, end = -1;
        x->selection(0, &start, &end);
        QCOMPARE(x->text(start, end), QString("7"));
        QVERIFY(QAccessible::queryAccessibleInterface(w.get("Xval"))->state().editable);
        QVERIFY(QAccessible::queryAccessibleInterface(w.get("Xval"))->state().focused);
        // What a screen reader types goes where typing goes.
        QAccessible::queryAccessibleInterface(w.get("Acc"))->editableTextInterface()->insertText(1, "5");
        QCOMPARE(w.text("Acc"), QString("25"));
        QCOMPARE(w.get("AccLen")->accessibleName(), QString("Accumulator Length: 2"));
    }

    void startTellsTheStartValues() {
        OPEN_FORM(w);
        QCOMPARE(w.field("Xval")->accessibleDescription(), QString("Accumulator 471949, 6 digits"));
        QCOMPARE(w.field("Acc")->accessibleDescription(), QString());
        QCOMPARE(w.get("AccLen")->accessibleName(), QString("Accumulator Length: 6"));
    }

    // 100 mod 7 overflows: X is described with the result before it takes
    // the focus, since a screen reader reads the description then.
    void commandIsToldBeforeTheFocusLands() {
        OPEN_FORM(w);
        w.typeInto("Acc", "100");
        w.typeInto("Xval", "7");
        FocusDescriptions x(w.get("Xval"));
        w.click("Mod_X");
        QCOMPARE(w.focused(), w.get("Xval"));
        QCOMPARE(x.seen, QStringList{"Accumulator 2, 1 digit, overflowed"});
        QCOMPARE(w.field("Acc")->accessibleDescription(), QString("The last result overflowed"));
        QCOMPARE(w.get("AccLen")->accessibleName(), QString("Accumulator Length: 1"));

        // The next command hides the indicator, and nothing tells of it any more.
        w.click("Plus_X");
        QCOMPARE(x.seen.last(), QString("Accumulator 9, 1 digit"));
        QCOMPARE(w.field("Acc")->accessibleDescription(), QString());

        // "Acc. Recall" reads no field and leaves the indicator as it is.
        w.click("Mod_X");
        w.click("AccRecall");
        QCOMPARE(x.seen.last(), QString("Accumulator 9, 1 digit, overflowed"));
    }

    // Typing follows too: the length's name counts every keystroke, and a long
    // number is told by its length and its last digits.
    void typingIsToldAsItGoes() {
        OPEN_FORM(w);
        const QString typed = "1234567890123456789012345";
        w.typeInto("Acc", typed.left(1));
        QStringList names, expected;
        for (qsizetype i = 1; i < typed.size(); ++i) {
            QTest::keyClick(w.field("Acc"), typed[i].toLatin1());
            names << w.get("AccLen")->accessibleName();
            expected << "Accumulator Length: " + QString::number(i + 1);
        }
        QCOMPARE(names, expected);
        QCOMPARE(w.field("Xval")->accessibleDescription(), QString("Accumulator 25 digits, ending in 89012345"));
    }
};

QTEST_MAIN(WindowA11yTest)
#include "window_a11y_test.moc"
