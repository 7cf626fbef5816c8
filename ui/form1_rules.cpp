// The window's own rules: they change only what the controls show and never
// the engine's registers.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "radix/radix.hpp"
#include "ui/about_text.hpp"
#include "ui/form1.hpp"
#include "ui/text_convert.hpp"

namespace ui {

void Form1::OpAcc_Click() {
  const bool onAcc = OpAcc->isChecked();
  Label_Y->setVisible(!onAcc);
  Yval->setVisible(!onAcc);
  Label5->setVisible(onAcc);
}

void Form1::ModMath_Click() {
  Label4->setEnabled(ModMath->isChecked());
  Mval->setEnabled(ModMath->isChecked());
}

// X becomes the zero digit of the alphabet in force, which is "0" only in the
// alphabets that start with it.
void Form1::Command2_Click() {
  const calc::Text& digits = engine_.CurDigs;
  Xval->setText(digits.empty() ? QStringLiteral("0") : QString(QChar(digits.front())));
  FocusX(0, static_cast<std::size_t>(Xval->text().size()));
}

void Form1::AboutPB_Click() { MessageOk(ui::AboutText()); }

// Hex and Rad40 have only upper-case letters, so letters typed in lower case
// are taken as meant. An alphabet the user typed has its own letters, which
// stay as typed.
void Form1::NumberField_LostFocus(QLineEdit* field) {
  const int base = engine_.BaseIndex;
  if ((base != 1 && base != 3) || engine_.CurDigs != radix::BuiltInDigs(base)) return;
  QString text = field->text();
  for (QChar& unit : text) unit = unit.toUpper();
  if (text != field->text()) field->setText(text);
}

// An alphabet the engine refused (too short, or with a repeated character)
// gives way to the one still in force when the user leaves the field.
void Form1::ABase_LostFocus() {
  const QString inForce = ui::ToQString(engine_.CurDigs);
  if (ABase->text() != inForce) ABase->setText(inForce);
}

}  // namespace ui
