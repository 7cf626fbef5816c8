// The window as it first shows: controls, captions, states, focus order.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <climits>

#include "window_harness.hpp"

class WindowStartupTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheStartValues() {
    harness::BoxAnswerer answerer;
    OPEN_FORM(w);
    QCOMPARE(w.form().windowTitle(), QString("Kelvara_Calc"));
    QCOMPARE(w.text("Acc"), QString("471949"));
    QCOMPARE(w.text("Xval"), QString("28"));
    QCOMPARE(w.text("Yval"), QString("1"));
    QCOMPARE(w.text("Mval"), QString("0"));
    QCOMPARE(w.text("ABase"), QString("0123456789"));
    QCOMPARE(w.get<QLabel>("AccLen")->text(), QString("6"));
    QCOMPARE(w.focused(), w.get("Acc"));
    QVERIFY(answerer.seen.isEmpty());
  }

  void showsAndHidesTheStartControls() {
    OPEN_FORM(w);
    QVERIFY(!w.get("OverFlowed")->isVisible());
    QVERIFY(!w.get("Yval")->isVisible());
    QVERIFY(!w.get("Label_Y")->isVisible());
    QVERIFY(w.get("Label5")->isVisible());
    QVERIFY(!w.get("Mval")->isEnabled());
    QVERIFY(!w.get("Label4")->isEnabled());
    QVERIFY(w.get<QCheckBox>("OpAcc")->isChecked());
    QVERIFY(!w.get<QCheckBox>("ModMath")->isChecked());
    QVERIFY(!w.get<QCheckBox>("AutoClrX")->isChecked());
    QVERIFY(w.get<QRadioButton>("Option3_0")->isChecked());
    for (const char* other : {"Option3_1", "Option3_2", "Option3_3", "Option3_4"}) {
      QVERIFY(!w.get<QRadioButton>(other)->isChecked());
    }
  }

  void hasFixedSizeAndIcon() {
    OPEN_FORM(w);
    QCOMPARE(w.form().size(), QSize(498, 354));
    QCOMPARE(w.form().minimumSize(), w.form().maximumSize());
    QVERIFY(!w.form().windowIcon().isNull());
    QCOMPARE(w.get("Acc")->geometry(), QRect(8, 52, 481, 22));
    QCOMPARE(w.get("ABase")->geometry(), QRect(12, 322, 479, 25));
  }

  void captionsAreExact() {
    OPEN_FORM(w);
    const std::pair<const char*, const char*> captions[] = {
        {"Label6", "Kelvara Calculator"}, {"AccRecall", "Acc. Recall"}, {"AboutPB", "About Kelvara"},
        {"Label3", "Running Accumulator :"}, {"OverFlowed", "Over Flowed"}, {"Label2", "Accumulator Length :"},
        {"Label_Y", "Y:"}, {"Label1", "X:"}, {"OpAcc", "Operate on the Accumulator"},
        {"Label5", "Operating on the Accumulator"}, {"AutoClrX", "AutoClr"}, {"Plus_X", "+ x"},
        {"Minus_X", "- x"}, {"Times_X", "* x"}, {"Divid_byX", "/ x"}, {"Mod_X", "mod x"}, {"Power_x", "^ x"},
        {"Command2", "Clear X"}, {"And_X", "AND"}, {"OR_X", "OR"}, {"XOR_X", "XOR"}, {"Not_X", "NOT"},
        {"Option3_0", "Decimal"}, {"Option3_1", "Hex"}, {"Option3_2", "Binary"}, {"Option3_3", "Rad40"},
        {"Option3_4", "Base64"}, {"ModMath", "Modulo Math"}, {"Label4", "Modulo = "},
        {"Label7", "Number base's digits 0 - base-1 :"},
    };
    for (auto [name, caption] : captions) {
      QWidget* control = w.get(name);
      QVERIFY2(control, name);
      const auto* label = qobject_cast<QLabel*>(control);
      const QString shown = label ? label->text() : qobject_cast<QAbstractButton*>(control)->text();
      QCOMPARE(shown, QString(caption));
      QCOMPARE(control->accessibleName(), QString(caption));
    }
  }

  void fieldsHaveRolesAndNoLengthLimit() {
    OPEN_FORM(w);
    const std::pair<const char*, const char*> roles[] = {
        {"Acc", "Accumulator"}, {"Xval", "X"}, {"Yval", "Y"}, {"Mval", "Modulus"}, {"ABase", "Base alphabet"}};
    for (auto [name, role] : roles) {
      QCOMPARE(w.field(name)->accessibleName(), QString(role));
      QCOMPARE(w.field(name)->maxLength(), INT_MAX);
    }
    QCOMPARE(w.get("AccLen")->accessibleName(), QString("Accumulator Length: 6"));
  }

  void noButtonAnswersEnter() {
    OPEN_FORM(w);
    for (QPushButton* button : w.form().findChildren<QPushButton*>()) {
      QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
    }
  }

  // Hidden Y and disabled M are skipped; of the base buttons only the selected
  // one is a stop. Tabbing into the alphabet field reads the (valid) fields.
  void tabVisitsTheControlsInOrder() {
    harness::BoxAnswerer answerer;
    OPEN_FORM(w);
    const QStringList expected = {"Xval",   "Power_x", "ModMath",  "Option3_0", "Plus_X",  "Minus_X",
                                  "Times_X", "Divid_byX", "Mod_X", "And_X",     "OR_X",    "XOR_X",
                                  "Not_X",  "OpAcc",   "Command2", "AutoClrX",  "AccRecall", "AboutPB",
                                  "ABase",  "Acc"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
      w.key(Qt::Key_Tab);
      visited << w.focused()->objectName();
    }
    QCOMPARE(visited, expected);
    QVERIFY(answerer.seen.isEmpty());
  }

  void tabStopFollowsTheSelectedBase() {
    OPEN_FORM(w);
    w.click("Option3_3");
    QVERIFY(w.get<QRadioButton>("Option3_3")->isChecked());
    w.get("AboutPB")->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focused()->objectName(), QString("Option3_3"));
    w.get("ModMath")->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focused()->objectName(), QString("Plus_X"));
  }
};

QTEST_MAIN(WindowStartupTest)
#include "window_startup_test.moc"
