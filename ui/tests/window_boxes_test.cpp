// The modal boxes (About, the power warning) and the view rules of the check boxes.
#include <QCheckBox>
#include <QLabel>

#include "ui/version.hpp"
#include "window_harness.hpp"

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
    QCOMPARE(w.text("Acc"), QString("471949"));
  }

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
    QCOMPARE(w.text("Acc"), QString("4"));  // 3^1000 mod 7
    QCOMPARE(w.focused(), w.get("Xval"));
  }

  void operateOnTheAccumulatorShowsOrHidesY() {
    OPEN_FORM(w);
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
    QCOMPARE(w.text("Acc"), QString("2"));
    QVERIFY(w.get("OverFlowed")->isVisible());
    w.click("ModMath");
    QVERIFY(!w.get("Mval")->isEnabled());
    QVERIFY(!w.get("Label4")->isEnabled());
    QCOMPARE(w.text("Mval"), QString("7"));
  }
};

QTEST_MAIN(WindowBoxesTest)
#include "window_boxes_test.moc"
