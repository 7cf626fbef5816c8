// Building the window: every control at its place, with its caption, font,
// colour and state, in the focus order the Tab key follows.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>
#include <type_traits>

#include "ui/fonts.hpp"
#include "ui/form1.hpp"
#include "ui/geometry.hpp"
#include "ui/long_text_field.hpp"

using ui::PlaceOf;

namespace {

template <typename Control>
Control* Place(QWidget* parent, const char* name, const QString& caption, QRect place) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  control->setText(caption);
  control->setAccessibleName(caption);
  control->setGeometry(place);
  // Buttons and boxes take the focus when pressed, on every platform: the
  // field that loses it runs its lost-focus rule before the click is handled.
  if constexpr (std::is_base_of_v<QAbstractButton, Control>) control->setFocusPolicy(Qt::StrongFocus);
  return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect place) {
  auto* label = Place<QLabel>(parent, name, caption, place);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect place) {
  auto* button = Place<QPushButton>(parent, name, caption, place);
  button->setAutoDefault(false);  // Enter runs no button
  return button;
}

// Number and alphabet fields hold one line of any length: a pasted number of
// 100,000 digits stays whole, and a million of them still paint quickly.
QLineEdit* MakeField(QWidget* parent, const char* name, const QString& role, QRect place, Qt::Alignment align) {
  auto* field = new ui::LongTextField(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setAccessibleName(role);
  field->setGeometry(place);
  field->setMaxLength(std::numeric_limits<int>::max());
  field->setAlignment(align | Qt::AlignVCenter);
  return field;
}

void Colour(QLabel* label, QColor colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

void Form1::CreateControls() {
  CreateLabels();
  CreateFields();
  CreateButtons();
  CreateChoices();
}

void Form1::CreateLabels() {
  Label6 = MakeLabel(this, "Label6", "Kelvara Calculator", PlaceOf(150, 0, 3795, 435));
  Label6->setFont(ui::SerifFont(18, true));
  Colour(Label6, QColor(255, 128, 0));
  Label3 = MakeLabel(this, "Label3", "Running Accumulator :", PlaceOf(120, 480, 2652, 252));
  Label3->setFont(ui::SansFont(9.6));
  OverFlowed = MakeLabel(this, "OverFlowed", "Over Flowed", PlaceOf(2220, 480, 1212, 252));
  OverFlowed->setFont(ui::SansFont(9.6));
  Colour(OverFlowed, QColor(255, 0, 0));
  // It overlaps the end of Label3's place: drawn opaque and right-aligned it
  // covers that label's colon cleanly instead of running into its text.
  OverFlowed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  OverFlowed->setAutoFillBackground(true);
  OverFlowed->hide();
  Label2 = MakeLabel(this, "Label2", "Accumulator Length :", PlaceOf(5040, 480, 1572, 252));
  AccLen = MakeLabel(this, "AccLen", QString(), PlaceOf(6600, 480, 732, 252));
  AccLen->setAccessibleName("Accumulator Length");
  Label_Y = MakeLabel(this, "Label_Y", "Y:", PlaceOf(60, 1320, 372, 372));
  Label_Y->setFont(ui::SansFont(12));
  Label1 = MakeLabel(this, "Label1", "X:", PlaceOf(3540, 1320, 252, 372));
  Label1->setFont(ui::SansFont(12));
  Label5 = MakeLabel(this, "Label5", "Operating on the Accumulator", PlaceOf(3840, 1800, 2892, 252));
  Label4 = MakeLabel(this, "Label4", "Modulo = ", PlaceOf(2160, 3840, 972, 252));
  Label4->setFont(ui::SansFont(9.6));
  Label7 = MakeLabel(this, "Label7", "Number base's digits 0 - base-1 :", PlaceOf(270, 4470, 2805, 255));
}

void Form1::CreateFields() {
  const Qt::Alignment right = Qt::AlignRight;
  Acc = MakeField(this, "Acc", "Accumulator", PlaceOf(120, 780, 7212, 330), right);
  Yval = MakeField(this, "Yval", "Y", PlaceOf(360, 1320, 3012, 330), right);
  Xval = MakeField(this, "Xval", "X", PlaceOf(3840, 1320, 3492, 330), right);
  Mval = MakeField(this, "Mval", "Modulus", PlaceOf(3300, 3840, 4092, 300), right);
  ABase = MakeField(this, "ABase", "Base alphabet", PlaceOf(180, 4830, 7185, 375), Qt::AlignLeft);
  ABase->setText("Base Alphabet");
}

void Form1::CreateButtons() {
  AccRecall = MakeButton(this, "AccRecall", "Acc. Recall", PlaceOf(5040, 120, 1092, 252));
  AboutPB = MakeButton(this, "AboutPB", "About Kelvara", PlaceOf(6360, 120, 972, 252));
  Plus_X = MakeButton(this, "Plus_X", "+ x", PlaceOf(360, 2160, 492, 492));
  Minus_X = MakeButton(this, "Minus_X", "- x", PlaceOf(1200, 2160, 492, 492));
  Times_X = MakeButton(this, "Times_X", "* x", PlaceOf(2040, 2160, 492, 492));
  Divid_byX = MakeButton(this, "Divid_byX", "/ x", PlaceOf(2880, 2160, 492, 492));
  Mod_X = MakeButton(this, "Mod_X", "mod x", PlaceOf(3720, 2160, 732, 492));
  Power_x = MakeButton(this, "Power_x", "^ x", PlaceOf(4800, 2160, 492, 492));
  for (QPushButton* big : {Plus_X, Minus_X, Times_X, Divid_byX, Power_x}) big->setFont(ui::SansFont(12));
  Mod_X->setFont(ui::SansFont(9.6));
  Command2 = MakeButton(this, "Command2", "Clear X", PlaceOf(6600, 2160, 732, 372));
  And_X = MakeButton(this, "And_X", "AND", PlaceOf(360, 2880, 732, 372));
  OR_X = MakeButton(this, "OR_X", "OR", PlaceOf(1440, 2880, 612, 372));
  XOR_X = MakeButton(this, "XOR_X", "XOR", PlaceOf(2400, 2880, 612, 372));
  Not_X = MakeButton(this, "Not_X", "NOT", PlaceOf(3360, 2880, 732, 372));
}

void Form1::CreateChoices() {
  OpAcc = Place<QCheckBox>(this, "OpAcc", "Operate on the Accumulator", PlaceOf(480, 1800, 2772, 252));
  OpAcc->setChecked(true);
  AutoClrX = Place<QCheckBox>(this, "AutoClrX", "AutoClr", PlaceOf(6600, 1800, 852, 252));
  ModMath = Place<QCheckBox>(this, "ModMath", "Modulo Math", PlaceOf(240, 3840, 1572, 252));
  ModMath->setFont(ui::SansFont(9.6));
  const QRect places[] = {PlaceOf(240, 3480, 972, 252), PlaceOf(1440, 3480, 732, 252), PlaceOf(2280, 3480, 852, 252),
                          PlaceOf(3360, 3480, 852, 252), PlaceOf(4410, 3480, 912, 252)};
  const char* names[] = {"Option3_0", "Option3_1", "Option3_2", "Option3_3", "Option3_4"};
  const char* captions[] = {"Decimal", "Hex", "Binary", "Rad40", "Base64"};
  for (int i = 0; i < 5; ++i) Option3[i] = Place<QRadioButton>(this, names[i], captions[i], places[i]);
  Option3[0]->setChecked(true);
}

// The Tab key visits the controls in this order; Qt makes only the selected
// button of the exclusive base group a stop.
void Form1::SetTabOrder() {
  QWidget* const order[] = {Acc,       Xval,     Yval,       Mval,       Power_x,  ModMath,  Option3[0],
                            Option3[1], Option3[2], Plus_X,   Minus_X,    Times_X,  Divid_byX, Mod_X,
                            And_X,     OR_X,     XOR_X,      Not_X,      OpAcc,    Command2, AutoClrX,
                            AccRecall, AboutPB,  Option3[3], Option3[4], ABase};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}
