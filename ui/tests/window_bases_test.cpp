// Base buttons and the alphabet field, as the user works them.
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>

#include "window_harness.hpp"

class WindowBasesTest : public QObject {
    Q_OBJECT

 private slots:
    void baseButtonRewritesTheNumbers_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("acc");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("m");
        QTest::newRow("Hex") << "Option3_1"
                             << "7338D"
                             << "1C"
                             << "1"
                             << "0";
        QTest::newRow("Rad40") << "Option3_3"
                               << "GN8-"
                               << "."
                               << "A"
                               << " ";
        QTest::newRow("Base64") << "Option3_4"
                                << "BzON"
                                << "c"
                                << "B"
                                << "A";
    }

    void baseButtonRewritesTheNumbers() {
        QFETCH(QString, base);
        QFETCH(QString, acc);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, m);
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.click(qPrintable(base));
        QVERIFY(w.get<QRadioButton>(qPrintable(base))->isChecked());
        QVERIFY(!w.get<QRadioButton>("Option3_0")->isChecked());
        QCOMPARE(w.text("Acc"), acc);
        QCOMPARE(w.text("Xval"), x);
        QCOMPARE(w.text("Yval"), y);
        QCOMPARE(w.text("Mval"), m);
        QCOMPARE(w.get<QLabel>("AccLen")->text(), QString::number(acc.size()));
        QCOMPARE(w.focused(), w.get("Xval"));
        QCOMPARE(w.field("Xval")->selectedText(), x);
        QVERIFY(answerer.seen.isEmpty());
    }

    // The read before the switch fails: the message, and the previous base is
    // selected again, with the focus, and everything as it was.
    void failedBaseClickSelectsThePreviousBaseAgain() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.typeInto("Xval", "q");
        w.click("Option3_1");
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, QString("X string is invalid"));
        QVERIFY(w.get<QRadioButton>("Option3_0")->isChecked());
        QVERIFY(!w.get<QRadioButton>("Option3_1")->isChecked());
        QCOMPARE(w.text("ABase"), QString("0123456789"));
        QCOMPARE(w.text("Xval"), QString("q"));
        QCOMPARE(w.text("Acc"), QString("471949"));
        w.reactivate();
        QCOMPARE(w.focused(), w.get("Option3_0"));  // not the button that was refused
        w.click("Option3_0");                       // the base in force: nothing is read, nothing asked
        QCOMPARE(answerer.seen.size(), 1);
    }

    // A base chosen from the keyboard ends as a click does: X has the focus
    // with its whole text selected, so the next typing replaces it.
    void keyboardBaseChangeEndsInX_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("x");
        QTest::newRow("Right from Decimal") << "Option3_0" << int(Qt::Key_Right) << "Option3_1"
                                            << "1C";
        QTest::newRow("Left from Binary") << "Option3_2" << int(Qt::Key_Left) << "Option3_1"
                                          << "1C";
        QTest::newRow("Right from Rad40") << "Option3_3" << int(Qt::Key_Right) << "Option3_4"
                                          << "c";
        QTest::newRow("Space on Binary") << "Option3_2" << int(Qt::Key_Space) << "Option3_2"
                                         << "11100";
    }

    void keyboardBaseChangeEndsInX() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, chosen);
        QFETCH(QString, x);
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        // Arrows move from the selected button; Space chooses the focused one.
        if (key != Qt::Key_Space && from != "Option3_0") w.click(qPrintable(from));
        w.get(qPrintable(from))->setFocus(Qt::TabFocusReason);
        w.key(Qt::Key(key));
        QVERIFY(w.get<QRadioButton>(qPrintable(chosen))->isChecked());
        QCOMPARE(w.text("Xval"), x);
        QCOMPARE(w.focused(), w.get("Xval"));
        QCOMPARE(w.field("Xval")->selectedText(), x);
        QVERIFY(answerer.seen.isEmpty());
    }

    // No base lies left of Decimal: nothing is read and the focus stays.
    void arrowPastTheLastBaseChoosesNothing() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.typeInto("Xval", "q");
        w.get("Option3_0")->setFocus(Qt::TabFocusReason);
        w.key(Qt::Key_Left);
        QCOMPARE(w.focused(), w.get("Option3_0"));
        QVERIFY(w.get<QRadioButton>("Option3_0")->isChecked());
        QVERIFY(answerer.seen.isEmpty());
    }

    void tabThenArrowChoosesTheNextBase() {
        OPEN_FORM(w);
        w.click("Xval");
        for (int i = 0; i < 3; ++i) w.key(Qt::Key_Tab);
        QCOMPARE(w.focused(), w.get("Option3_0"));
        w.key(Qt::Key_Right);
        QVERIFY(w.get<QRadioButton>("Option3_1")->isChecked());
        QCOMPARE(w.focused(), w.get("Xval"));
        QTest::keyClicks(w.focused(), "A");
        QCOMPARE(w.text("Xval"), QString("A"));
        // The base chosen is the group's Tab stop, as a clicked one is.
        for (int i = 0; i < 3; ++i) w.key(Qt::Key_Tab);
        QCOMPARE(w.focused(), w.get("Option3_1"));
    }

    // Refused by the read: the message, and the selected button is the old one
    // again, with the focus.
    void refusedKeyboardBaseChangeKeepsTheFocusOnTheOldBase_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("Right") << "Option3_0" << int(Qt::Key_Right);
        QTest::newRow("Space") << "Option3_3" << int(Qt::Key_Space);
    }

    void refusedKeyboardBaseChangeKeepsTheFocusOnTheOldBase() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.typeInto("Xval", "q");
        w.get(qPrintable(focus))->setFocus(Qt::TabFocusReason);
        w.key(Qt::Key(key));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, QString("X string is invalid"));
        w.reactivate();
        QVERIFY(w.get<QRadioButton>("Option3_0")->isChecked());
        QCOMPARE(w.focused(), w.get("Option3_0"));
        QCOMPARE(w.text("ABase"), QString("0123456789"));
        QCOMPARE(w.text("Xval"), QString("q"));
    }

    // One read, so one message, for each time the user enters the field; the
    // focus coming back when the box closes or the window is activated again is
    // no new entry.
    void enteringTheAlphabetFieldAsksOncePerEntry() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.typeInto("Xval", "q");
        w.click("ABase");
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, QString("X string is invalid"));
        w.reactivate();
        QCOMPARE(QApplication::focusWidget(), w.get("ABase"));

        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        w.reactivate();
        QCOMPARE(QApplication::focusWidget(), w.get("ABase"));
        QTest::qWait(50);
        QCOMPARE(answerer.seen.size(), 1);

        w.key(Qt::Key_Tab);  // on to Acc, and back
        w.key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(w.focused(), w.get("ABase"));
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(w.text("Xval"), QString("q"));
    }

    void enteringTheAlphabetFieldTakesTheTypedNumbers() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.typeInto("Acc", "100");
        w.click("ABase");
        w.typeInto("Acc", "5");
        w.click("AccRecall");
        QCOMPARE(w.text("Acc"), QString("100"));
        QVERIFY(answerer.seen.isEmpty());
    }

    void typedAlphabetRewritesTheNumbersAsTyped() {
        OPEN_FORM(w);
        w.click("ABase");
        QTest::keyClick(w.field("ABase"), Qt::Key_End);
        QTest::keyClicks(w.field("ABase"), "A");
        QCOMPARE(w.text("Xval"), QString("26"));  // 28 in base 11
        QTest::keyClicks(w.field("ABase"), "B");
        QCOMPARE(w.text("Xval"), QString("24"));  // 28 in base 12
        QVERIFY(w.get<QRadioButton>("Option3_0")->isChecked());
    }

    // Too short, or with a repeated digit: the engine keeps the alphabet in
    // force, and leaving the field puts it back there.
    void refusedAlphabetIsPutBackOnLeaving_data() {
        QTest::addColumn<QString>("alphabet");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("one digit typed") << "7" << false;
        QTest::newRow("repeated digit pasted") << "01210" << true;
    }

    void refusedAlphabetIsPutBackOnLeaving() {
        QFETCH(QString, alphabet);
        QFETCH(bool, pasted);
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        if (pasted) {
            QGuiApplication::clipboard()->setText(alphabet);
            w.click("ABase");
            w.key(Qt::Key_A, Qt::ControlModifier);
            w.key(Qt::Key_V, Qt::ControlModifier);
        } else {
            w.typeInto("ABase", alphabet);
        }
        QCOMPARE(w.text("ABase"), alphabet);
        QWidget elsewhere;  // going to another window and back is not leaving
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        w.reactivate();
        QCOMPARE(w.text("ABase"), alphabet);
        w.key(Qt::Key_Tab);
        QCOMPARE(w.focused(), w.get("Acc"));
        QCOMPARE(w.text("ABase"), QString("0123456789"));
        QCOMPARE(w.text("Acc"), QString("471949"));
        QCOMPARE(w.text("Xval"), QString("28"));
        w.click("Plus_X");
        QCOMPARE(w.text("Acc"), QString("471977"));
        QVERIFY(answerer.seen.isEmpty());
    }
};

QTEST_MAIN(WindowBasesTest)
#include "window_bases_test.moc"
