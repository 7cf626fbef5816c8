// The modal boxes (About, the power warning) and the view rules of the check boxes.
#include <QCheckBox>
#include <QLabel>
#include <cmath>

#include "kelvara/calc/power_limits.hpp"
#include "about_text.hpp"
#include "message_box.hpp"
#include "text_convert.hpp"
#include "version.hpp"
#include "window_harness.hpp"

// Drives the real form through its buttons and checks the message boxes that come up, then how two
// check boxes change the fields around them. Where a box is expected, a harness::BoxAnswerer is
// set up before the click. It presses the chosen button and records title, text and buttons in its
// seen list, which the test reads once the click has returned. A beforeAnswer hook runs while the
// box is still open, for checks that need the live widget. Each test opens its own form, so no
// typed text or check mark carries over.
class WindowBoxesTest : public QObject {
    Q_OBJECT

 private slots:
    void aboutBoxShowsFourLinesAndOk() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.click("AboutPB");
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].title, QString("Kelvara_Calc"));
        QCOMPARE(answerer.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        const QStringList lines = answerer.seen[0].text.split("\r\n");
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString("Kelvara is an experimental calculator which can handle very large numbers"));
        QCOMPARE(lines[1], QString("with up to > 600 decimal digits (2048 binary bits)."));
        QVERIFY(lines[2].contains("2026"));
        QVERIFY(lines[2].contains(QString::fromUtf16(ui::kVersion)));
        QVERIFY(lines[3].startsWith(QString(11, ' ')) && lines[3][11] != ' ');
        // The accumulator still holds the number the form starts with, so showing the box changed
        // nothing in the calculation.
        QCOMPARE(w.text("Acc"), QString("471949"));
    }

    // The answerer picks No although Yes is the default button. Both operands must then stand as
    // typed and the overflow indicator stay hidden, which shows that the question comes before any
    // result is written.
    void powerWarningAnsweredNoComputesNothing() {
        harness::BoxAnswerer answerer(QMessageBox::No);
        OPEN_FORM(w);
        w.typeInto("Acc", "2");
        w.typeInto("Xval", "2048");
        w.click("Power_x");
        QCOMPARE(answerer.seen.size(), 1);
        const harness::SeenBox& box = answerer.seen[0];
        QCOMPARE(box.title, QString("Warning ! ! !"));
        QCOMPARE(box.text, QString("This computation is very compute intense !\r\n"
                                   "This may tie up your processor for several minutes. (~ 31.2 GHz*Secs.)\r\n"
                                   "Do you want to continue ?"));
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.defaultButton, QMessageBox::Yes);
        QCOMPARE(w.text("Acc"), QString("2"));
        QCOMPARE(w.text("Xval"), QString("2048"));
        QVERIFY(!w.get("OverFlowed")->isVisible());
    }

    // There is no help file: F1 leaves the box open and opens nothing else.
    void powerWarningAnsweredYesComputes() {
        harness::BoxAnswerer answerer(QMessageBox::Yes);
        bool stillOpenAfterF1 = false;
        // The hook gets the box before it is answered. Visibility alone would not show that F1
        // opened nothing on top, so the box must also still be the active modal widget.
        answerer.beforeAnswer = [&](QMessageBox* box) {
            QTest::keyClick(box, Qt::Key_F1);
            stillOpenAfterF1 = box->isVisible() && QApplication::activeModalWidget() == box;
        };
        OPEN_FORM(w);
        w.click("ModMath");
        w.typeInto("Mval", "7");
        w.typeInto("Acc", "3");
        w.typeInto("Xval", "1000");
        w.click("Power_x");
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(answerer.seen[0].text.contains("(~ 22 GHz*Secs.)"));
        QVERIFY(stillOpenAfterF1);
        // Powers of 3 repeat modulo 7 every 6 steps, and 1000 = 6 * 166 + 4, so the result is that
        // of 3^4 = 81 = 77 + 4.
        QCOMPARE(w.text("Acc"), QString("4"));  // 3^1000 mod 7
        QCOMPARE(w.focused(), w.get("Xval"));
    }

    // Each line of a prompt stays one line of the box, also with an estimate of
    // 15 significant digits, on the small screen where a box wraps soonest.
    void boxKeepsEachLineOfItsPromptWhole_data() {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("yesNo");
        QTest::newRow("power, 15-digit estimate") << ui::toQString(calc::PowerWarningPrompt(987654321098765.0)) << true;
        QTest::newRow("power, 15 digits with a fraction")
            << ui::toQString(calc::PowerWarningPrompt(1234567.89012345)) << true;
        QTest::newRow("About") << ui::toQString(ui::aboutText()) << false;
    }

    void boxKeepsEachLineOfItsPromptWhole() {
        QFETCH(QString, prompt);
        QFETCH(bool, yesNo);
        // Makes sure the prompt really prints all 15 digits of the estimate. A rounded number
        // would give a shorter line, and the test would pass without trying the long one. The
        // About row has no estimate and passes through !yesNo.
        QVERIFY(prompt.contains("987654321098765") || prompt.contains("1234567.89012345") || !yesNo);
        harness::BoxAnswerer answerer(yesNo ? QMessageBox::No : QMessageBox::Ok);
        QStringList cut;
        answerer.beforeAnswer = [&](QMessageBox* box) {
            QLabel* label = ui::promptLabel(*box);
            // Inside the lambda QVERIFY returns from the lambda only. The failure is still
            // recorded, but the code after the box goes on running.
            QVERIFY(label);
            const QFontMetricsF metrics(label->font(), label);
            const QStringList lines = prompt.split("\r\n");
            for (const QString& line : lines) {
                if (metrics.horizontalAdvance(line) > label->contentsRect().width()) cut << line;
            }
            // Laid out in the label's width, the text takes one line per line.
            const int height = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            // Half a line of slack allows for rounding and small margins, yet still catches one
            // extra line. With three lines at a spacing of 20 the limit is 70: three lines take 60
            // and pass, a wrapped fourth makes 80 and is reported.
            if (height >= std::ceil(metrics.lineSpacing() * (lines.size() + 0.5)))
                cut << QString("%1 px high").arg(height);
            // Guards the setup: on a wider screen the box could have more room, and the check
            // would prove less.
            QVERIFY(box->screen()->availableGeometry().width() <= 1024);
        };
        OPEN_FORM(w);
        if (yesNo) {
            ui::askYesNo(&w.form(), "Warning ! ! !", prompt);
        } else {
            ui::showOkBox(&w.form(), "Kelvara_Calc", prompt);
        }
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
    }

    void operateOnTheAccumulatorShowsOrHidesY() {
        OPEN_FORM(w);
        // The box starts checked, so the first click clears it and brings up Y with its label in
        // place of Label5. The second click must restore the first view exactly.
        w.click("OpAcc");
        QVERIFY(!w.get<QCheckBox>("OpAcc")->isChecked());
        QVERIFY(w.get("Yval")->isVisible());
        QVERIFY(w.get("Label_Y")->isVisible());
        QVERIFY(!w.get("Label5")->isVisible());
        w.click("OpAcc");
        QVERIFY(!w.get("Yval")->isVisible());
        QVERIFY(!w.get("Label_Y")->isVisible());
        QVERIFY(w.get("Label5")->isVisible());
    }

    void hiddenYIsStillRead() {
        harness::BoxAnswerer answerer;
        OPEN_FORM(w);
        w.click("OpAcc");
        w.typeInto("Yval", "z");
        // Checking the box again hides Y but keeps the "z" in it. That is no decimal digit, so the
        // addition is refused with a message about Y, even though the accumulator is the left
        // operand.
        w.click("OpAcc");
        w.click("Plus_X");
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, QString("Y string is invalid"));
    }

    void moduloMathEnablesM() {
        OPEN_FORM(w);
        w.click("ModMath");
        QVERIFY(w.get("Mval")->isEnabled());
        QVERIFY(w.get("Label4")->isEnabled());
        w.typeInto("Mval", "7");
        w.typeInto("Acc", "100");
        w.typeInto("Xval", "7");
        w.click("Plus_X");
        // 100 + 7 = 107 = 15 * 7 + 2, so 2 is left and the indicator reports that the sum was
        // reduced.
        QCOMPARE(w.text("Acc"), QString("2"));
        QVERIFY(w.get("OverFlowed")->isVisible());
        w.click("ModMath");
        QVERIFY(!w.get("Mval")->isEnabled());
        QVERIFY(!w.get("Label4")->isEnabled());
        // Switching modulo math off disables M but does not clear it, so the modulus is there
        // again when the mode is switched back on.
        QCOMPARE(w.text("Mval"), QString("7"));
    }
};

QTEST_MAIN(WindowBoxesTest)
#include "window_boxes_test.moc"
