// What a screen reader is given: roles, the spoken result (in X's description
// before the focus lands there with Qt 6.4, announced after it with Qt 6.8),
// the overflow alert and the length's name.
#include <QAccessible>
#include <QLabel>

#include "accessibility_announcer.hpp"
#include "window_harness.hpp"

namespace {

QAccessible::Role roleOf(QObject* object) { return QAccessible::queryAccessibleInterface(object)->role(); }

// What the window tells a screen reader about X, in order: the focus landing
// in X with the description X then bears, X's description changes and
// announcements. The last two reach the installed update handler where Qt
// hands it events without a platform bridge (Qt 6.8; Qt 6.4 offscreen sends
// none), so there the focus alone is seen; the Xvfb end-to-end test checks
// what reaches AT-SPI and Orca on both.
class Told : public QObject {
 public:
    explicit Told(QWidget* x) : x_(x) {
        current_ = this;
        previous_ = QAccessible::installUpdateHandler(&Told::record);
        x->installEventFilter(this);
    }
    ~Told() override {
        QAccessible::installUpdateHandler(previous_);
        current_ = nullptr;
    }
    QStringList seen;

 protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == x_ && event->type() == QEvent::FocusIn) seen << "focus, described " + x_->accessibleDescription();
        return false;
    }

 private:
    static void record(QAccessibleEvent* event) {
        Told* t = current_;
        if (!t) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            t->seen << "announced " + static_cast<QAccessibleAnnouncementEvent*>(event)->message();
            return;
        }
#endif
        if (event->object() == t->x_ && event->type() == QAccessible::DescriptionChanged) {
            t->seen << "described " + t->x_->accessibleDescription();
        }
    }

    static inline Told* current_ = nullptr;
    QWidget* x_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

// What a result must come to, X taking the focus `focuses` times: with Qt
// 6.4 X is described with it when the focus lands; later, X bears no
// description and one announcement follows the last focus.
QStringList toldResult(const QString& spoken, int focuses = 1) {
    const bool described = ui::Announcer::describesResultInX();
    QStringList told;
    for (int i = 0; i < focuses; ++i) told << "focus, described " + (described ? spoken : QString());
    if (!described) told << "announced " + spoken;
    return told;
}

// The queued parts of the telling are done once the events so far have run.
void settle() { QCoreApplication::processEvents(); }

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
        QCOMPARE(ui::Announcer::spokenAccumulator(acc, overflowed), spoken);
    }

    // A top-level window is a frame; the indicator and the boxes are alerts.
    void rolesAreWhatTheControlsAre() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        QCOMPARE(roleOf(&w.form()), QAccessible::Window);
        QCOMPARE(roleOf(w.get("OverFlowed")), QAccessible::AlertMessage);
        QCOMPARE(QAccessible::queryAccessibleInterface(w.get("OverFlowed"))->text(QAccessible::Name),
                 QString("Over Flowed"));
        QCOMPARE(roleOf(w.get("Label2")), QAccessible::StaticText);
        QCOMPARE(roleOf(w.get("Xval")), QAccessible::EditableText);
        QList<QAccessible::Role> boxRoles;
        answerer.beforeAnswer = [&](QMessageBox* box) { boxRoles << roleOf(box); };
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
        const QString described = ui::Announcer::describesResultInX() ? "Accumulator 471949, 6 digits" : "";
        QCOMPARE(w.field("Xval")->accessibleDescription(), described);
        QCOMPARE(w.field("Acc")->accessibleDescription(), QString());
        QCOMPARE(w.get("AccLen")->accessibleName(), QString("Accumulator Length: 6"));
    }

    // Each command tells its own result, once, and nothing on the way to it:
    // mod x shows the overflow before it writes the result, and the old number
    // with the new overflow must never be told.
    void commandTellsItsResultOnce_data() {
        QTest::addColumn<QString>("acc");
        QTest::addColumn<QStringList>("steps");  // buttons clicked, or "Right" on a base button
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<int>("focuses");
        QTest::newRow("+ x") << "100" << QStringList{"Plus_X"} << "Accumulator 107, 3 digits" << 1;
        QTest::newRow("mod x overflows") << "100" << QStringList{"Mod_X"} << "Accumulator 2, 1 digit, overflowed" << 1;
        QTest::newRow("the next command clears the overflow")
            << "100" << QStringList{"Mod_X", "Plus_X"} << "Accumulator 9, 1 digit" << 1;
        // "Acc. Recall" reads no field and leaves the indicator as it is.
        QTest::newRow("Acc. Recall after an overflow")
            << "100" << QStringList{"Plus_X", "Mod_X", "AccRecall"} << "Accumulator 107, 3 digits, overflowed" << 1;
        QTest::newRow("base button clicked") << "255" << QStringList{"Option3_1"} << "Accumulator FF, 2 digits" << 1;
        // The arrow clicks the next button, and the focus the engine gives X
        // stays there: told once.
        QTest::newRow("base chosen by an arrow") << "255" << QStringList{"Right"} << "Accumulator FF, 2 digits" << 1;
        QTest::newRow("long result") << "1234567890123456789012345" << QStringList{"Plus_X"}
                                     << "Accumulator 25 digits, ending in 89012352" << 1;
    }

    void commandTellsItsResultOnce() {
        QFETCH(QString, acc);
        QFETCH(QStringList, steps);
        QFETCH(QString, spoken);
        QFETCH(int, focuses);
        OPEN_FORM(w);
        w.typeInto("Acc", acc);
        w.typeInto("Xval", "7");
        const QString last = steps.takeLast();
        for (const QString& step : steps) w.click(step.toLatin1().constData());
        if (last == "Right") w.get("Option3_0")->setFocus(Qt::TabFocusReason);
        settle();
        Told told(w.get("Xval"));
        if (last == "Right") {
            w.key(Qt::Key_Right);
        } else {
            w.click(last.toLatin1().constData());
        }
        settle();
        QCOMPARE(w.focused(), w.get("Xval"));
        QCOMPARE(told.seen, toldResult(spoken, focuses));
    }

    // The accumulator's own description tells of an overflow while it shows.
    void accumulatorToldOfTheOverflow() {
        OPEN_FORM(w);
        w.typeInto("Acc", "100");
        w.typeInto("Xval", "7");
        w.click("Mod_X");
        QCOMPARE(w.field("Acc")->accessibleDescription(), QString("The last result overflowed"));
        QCOMPARE(w.get("AccLen")->accessibleName(), QString("Accumulator Length: 1"));
        w.click("Plus_X");
        QCOMPARE(w.field("Acc")->accessibleDescription(), QString());
    }

    // A refused command moves no focus to X and tells no result.
    void refusedCommandTellsNothing() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.typeInto("Xval", "q");
        settle();
        Told told(w.get("Xval"));
        w.click("Plus_X");
        settle();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(told.seen, QStringList{});
    }

    // Typing follows too: the length's name counts every keystroke, X's
    // description (Qt 6.4) follows once the keys are handled, and typing
    // announces nothing.
    void typingIsToldAsItGoes() {
        OPEN_FORM(w);
        const QString typed = "1234567890123456789012345";
        w.typeInto("Acc", typed.left(1));
        Told told(w.get("Xval"));
        QStringList names, expected;
        for (qsizetype i = 1; i < typed.size(); ++i) {
            QTest::keyClick(w.field("Acc"), typed[i].toLatin1());
            names << w.get("AccLen")->accessibleName();
            expected << "Accumulator Length: " + QString::number(i + 1);
        }
        QCOMPARE(names, expected);
        settle();
        const QString described =
            ui::Announcer::describesResultInX() ? "Accumulator 25 digits, ending in 89012345" : "";
        QCOMPARE(w.field("Xval")->accessibleDescription(), described);
        QVERIFY(told.seen.filter("announced").isEmpty());
    }
};

QTEST_MAIN(WindowA11yTest)
#include "window_a11y_test.moc"
