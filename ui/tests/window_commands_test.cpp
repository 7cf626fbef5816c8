// Typing and clicking: the commands read what was typed, after the lost-focus
// rule of the field that was left.
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <set>
#include <utility>

#include "kelvara/calc/commands.hpp"
#include "kelvara/calc/testing/fake_window.hpp"
#include "window_harness.hpp"

// Types into the form's fields, clicks its buttons and reads back the accumulator, X, the length
// label, the overflow indicator and the focus. A click first takes the focus from the field being
// edited, which may rewrite its text, and only then runs the command, so the order of typing and
// clicking is part of what is tested. The expected values are written out in the tests, except in
// the walk over the command table, where a fake window driven by the same engine handlers supplies
// them. Each test opens a fresh form, and that walk opens one per row.
class WindowCommandsTest : public QObject {
    Q_OBJECT

 private slots:
    // The button column holds the object name of the control to click, and overflow tells whether
    // the indicator must be showing afterwards.
    void commandReadsTypedFields_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("acc");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("overflow");
        QTest::newRow("+ x") << "Plus_X"
                             << "100"
                             << "7"
                             << "107" << false;
        QTest::newRow("- x") << "Minus_X"
                             << "100"
                             << "7"
                             << "93" << false;
        // Numbers have no sign here: 7 - 100 stops at 0, and the indicator stays hidden.
        QTest::newRow("- x below zero") << "Minus_X"
                                        << "7"
                                        << "100"
                                        << "0" << false;
        QTest::newRow("* x") << "Times_X"
                             << "12"
                             << "10"
                             << "120" << false;
        QTest::newRow("/ x") << "Divid_byX"
                             << "100"
                             << "7"
                             << "14" << false;
        // 100 = 14 * 7 + 2. Mod_X is the one row of this table that leaves the indicator showing.
        QTest::newRow("mod x") << "Mod_X"
                               << "100"
                               << "7"
                               << "2" << true;
        QTest::newRow("^ x") << "Power_x"
                             << "3"
                             << "4"
                             << "81" << false;
        // The three rows from here combine 1100 and 1010 bit by bit: AND gives 1000 (8), OR gives
        // 1110 (14) and XOR gives 0110 (6).
        QTest::newRow("AND") << "And_X"
                             << "12"
                             << "10"
                             << "8" << false;
        QTest::newRow("OR") << "OR_X"
                            << "12"
                            << "10"
                            << "14" << false;
        QTest::newRow("XOR") << "XOR_X"
                             << "12"
                             << "10"
                             << "6" << false;
        // NOT works on the accumulator and ignores X. It flips only the bits up to the highest one
        // set: 1100 becomes 0011, which is 3, while flipping X (1010) would give 5.
        QTest::newRow("NOT") << "Not_X"
                             << "12"
                             << "10"
                             << "3" << false;
    }

    void commandReadsTypedFields() {
        QFETCH(QString, button);
        QFETCH(QString, acc);
        QFETCH(QString, x);
        QFETCH(QString, result);
        QFETCH(bool, overflow);
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.typeInto("Acc", acc);
        // The length label follows the typing itself; no command has run yet.
        QCOMPARE(w.get<QLabel>("AccLen")->text(), QString::number(acc.size()));
        w.typeInto("Xval", x);
        w.click(qPrintable(button));
        QCOMPARE(w.text("Acc"), result);
        QCOMPARE(w.get<QLabel>("AccLen")->text(), QString::number(result.size()));
        QCOMPARE(w.get("OverFlowed")->isVisible(), overflow);
        QCOMPARE(w.focused(), w.get("Xval"));
        // After a command the whole of X is selected, so the next number typed replaces the old
        // one.
        QCOMPARE(w.field("Xval")->selectedText(), x);
        QVERIFY(answerer.seen.isEmpty());
    }

    // Each row of the engine's command table has its button, and the button
    // runs that row's handler: the window ends as a fake window does after
    // the same typing and the handler. These operands leave a different
    // window after each command, so a button wired to another row shows.
    void everyCommandOfTheTableHasItsButton() {
        // Collects the pair of accumulator and X that each command leaves. A set drops duplicates,
        // so its final size shows whether two commands ended alike.
        std::set<std::pair<QString, QString>> outcomes;
        for (const calc::CommandRow& row : calc::kCommands) {
            // The name is copied with its explicit length because the harness calls below take a
            // null-terminated string, which constData() of the copy provides.
            const QByteArray control(row.control.data(), qsizetype(row.control.size()));
            calc::fake::FakeCalculator fake;
            fake.window.Type(calc::Field::Acc, u"27");
            fake.window.Type(calc::Field::Xval, u"5");
            (fake.engine.*row.handler)();
            harness::BoxAnswerer answerer;
            OPEN_FORM(w);
            QVERIFY2(w.get<QPushButton>(control.constData()), control.constData());
            w.typeInto("Acc", "27");
            w.typeInto("Xval", "5");
            w.click(control.constData());
            QCOMPARE(w.text("Acc"), QString::fromStdU16String(fake.window.GetText(calc::Field::Acc)));
            QCOMPARE(w.text("Xval"), QString::fromStdU16String(fake.window.GetText(calc::Field::Xval)));
            QCOMPARE(w.get("OverFlowed")->isVisible(), fake.window.overflowVisible);
            QCOMPARE(answerer.seen.size(), qsizetype(fake.window.messages.size()));
            outcomes.insert({w.text("Acc"), w.text("Xval")});
        }
        // Fails when two rows leave the same pair, since a swapped wiring between them would then
        // go unseen. With 27 and 5, for example, the sum is 32, OR gives 31 and XOR gives 30. A
        // command added to the table must also differ from the others with these operands, or they
        // have to be changed.
        QCOMPARE(outcomes.size(), std::size(calc::kCommands));
    }

    void yIsTheLeftOperandWhenNotOnTheAccumulator() {
        OPEN_FORM(w);
        w.click("OpAcc");
        w.typeInto("Yval", "10");
        w.typeInto("Xval", "3");
        w.click("Minus_X");
        // 10 - 3 = 7 shows that Y was the left operand. The result still goes to the accumulator,
        // and recall then brings back the number that stood there before.
        QCOMPARE(w.text("Acc"), QString("7"));
        w.click("AccRecall");
        QCOMPARE(w.text("Acc"), QString("471949"));
    }

    // The button takes the focus on press: X is upper-cased before the click reads it.
    void hexDigitsAreUpperCasedBeforeTheClick() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.click("Option3_1");
        QCOMPARE(w.text("Acc"), QString("7338D"));
        w.typeInto("Xval", "ff");
        QCOMPARE(w.text("Xval"), QString("ff"));
        w.click("Plus_X");
        QCOMPARE(w.text("Xval"), QString("FF"));
        // 7338D + FF = 7348C, in decimal 471949 + 255 = 472204.
        QCOMPARE(w.text("Acc"), QString("7348C"));
        QVERIFY(answerer.seen.isEmpty());
    }

    void rad40LettersAreUpperCasedOnLeaving() {
        OPEN_FORM(w);
        w.click("Option3_3");
        w.typeInto("Acc", "kel");
        QTest::keyClick(w.field("Acc"), Qt::Key_Tab);
        QCOMPARE(w.text("Acc"), QString("KEL"));
        QCOMPARE(w.focused(), w.get("Xval"));
    }

    // The toolkit's case table, not ASCII alone: the dotless i becomes I, a Rad40 digit.
    void lettersBeyondAsciiAreUpperCasedToo() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.click("Option3_3");
        w.typeInto("Xval", "");
        w.field("Xval")->insert(QString::fromUtf8("\u0131\u00e9"));  // as an input method enters it
        w.click("Plus_X");
        QCOMPARE(w.text("Xval"), QString::fromUtf8("I\u00c9"));
        // The dotless i alone would be accepted once it is I. The accented letter is no digit even
        // in upper case, so X is refused, but the rewritten text stays in the field.
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, QString("X string is invalid"));
    }

    // An empty message means that the command must succeed. In Base64 the lower-case letters are
    // digits with values of their own, so upper-casing them would change the number; in the other
    // two bases "ab" or "ff" is refused just as typed.
    void otherBasesKeepTheTypedText_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("Decimal") << "Option3_0"
                                 << "ff"
                                 << "X string is invalid";
        QTest::newRow("Base64") << "Option3_4"
                                << "ab"
                                << "";
        QTest::newRow("Binary") << "Option3_2"
                                << "ab"
                                << "X string is invalid";
    }

    void otherBasesKeepTheTypedText() {
        QFETCH(QString, base);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.click(qPrintable(base));
        const QString accBefore = w.text("Acc");
        w.typeInto("Xval", typed);
        w.click("Plus_X");
        QCOMPARE(w.text("Xval"), typed);
        if (message.isEmpty()) {
            QVERIFY(answerer.seen.isEmpty());
            // Only a change is checked here, which is enough to show that "ab" was read as a
            // number other than zero.
            QVERIFY(w.text("Acc") != accBefore);
        } else {
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen[0].title, QString("Kelvara_Calc"));
            QCOMPARE(answerer.seen[0].text, message);
            QCOMPARE(answerer.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(w.text("Acc"), accBefore);
        }
    }

    // Once the user has typed an alphabet of their own, its lower-case digits
    // are digits: leaving the field does not change them.
    void typedAlphabetKeepsItsLowerCaseDigits() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.click("Option3_1");
        w.typeInto("ABase", "0123456789abcdef");
        // Typing the alphabet rewrites the accumulator at once: the same value now ends in d
        // instead of D.
        QCOMPARE(w.text("Acc"), QString("7338d"));
        w.typeInto("Xval", "ff");
        w.click("Plus_X");
        QCOMPARE(w.text("Xval"), QString("ff"));
        QCOMPARE(w.text("Acc"), QString("7348c"));
        QVERIFY(answerer.seen.isEmpty());
    }

    // "Clear X" writes the zero digit of the alphabet in force, not the character "0".
    void clearXWritesTheZeroDigit_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("zero");
        QTest::newRow("Decimal") << "Option3_0"
                                 << "0";
        QTest::newRow("Rad40") << "Option3_3"
                               << " ";
        QTest::newRow("Base64") << "Option3_4"
                                << "A";
    }

    void clearXWritesTheZeroDigit() {
        QFETCH(QString, base);
        QFETCH(QString, zero);
        OPEN_FORM(w);
        w.click(qPrintable(base));
        const QString accBefore = w.text("Acc");
        // Moves the focus off X first, so that the focus check below shows that Command2 itself
        // puts it back.
        w.click("Acc");
        w.click("Command2");
        QCOMPARE(w.text("Xval"), zero);
        QCOMPARE(w.focused(), w.get("Xval"));
        QCOMPARE(w.field("Xval")->selectedText(), zero);
        w.click("Plus_X");
        QCOMPARE(w.text("Acc"), accBefore);  // X was read as zero
    }

    // Like "Clear X", AutoClr writes the zero digit of the alphabet in force.
    void autoClrLeavesZeroInXAfterEveryResult_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("acc");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("zero");
        QTest::newRow("Decimal") << "Option3_0"
                                 << "100"
                                 << "5"
                                 << "105"
                                 << "0";
        QTest::newRow("Rad40") << "Option3_3"
                               << "B"
                               << "C"
                               << "E"
                               << " ";  // 2 + 3, zero is the space
    }

    void autoClrLeavesZeroInXAfterEveryResult() {
        QFETCH(QString, base);
        QFETCH(QString, acc);
        QFETCH(QString, x);
        QFETCH(QString, sum);
        QFETCH(QString, zero);
        OPEN_FORM(w);
        w.click(qPrintable(base));
        w.click("AutoClrX");
        QVERIFY(w.get<QCheckBox>("AutoClrX")->isChecked());
        w.typeInto("Acc", acc);
        w.typeInto("Xval", x);
        w.click("Plus_X");
        QCOMPARE(w.text("Acc"), sum);
        QCOMPARE(w.text("Xval"), zero);
        // X now holds the zero digit, so adding again must leave the sum as it is. In Rad40 this
        // also shows that a single space is read as zero and not refused as an empty field.
        w.click("Plus_X");
        QCOMPARE(w.text("Acc"), sum);
    }

    // A Qt line edit cuts its text at 32767 characters unless its maximum length is raised, so
    // 100000 digits would lose their end if the field kept that default.
    void pastedLongNumberStaysWhole() {
        OPEN_FORM(w);
        const QString digits = QString(100000, QChar('7'));
        QGuiApplication::clipboard()->setText(digits);
        w.click("Acc");
        // Selecting everything first makes the paste replace the starting number instead of being
        // inserted into it.
        QTest::keyClick(w.field("Acc"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.field("Acc"), Qt::Key_V, Qt::ControlModifier);
        // The size is compared before the text, so a cut paste fails with two short numbers rather
        // than two huge strings.
        QCOMPARE(w.text("Acc").size(), 100000);
        QCOMPARE(w.text("Acc"), digits);
        QCOMPARE(w.get<QLabel>("AccLen")->text(), QString("100000"));
    }
};

QTEST_MAIN(WindowCommandsTest)
#include "window_commands_test.moc"
