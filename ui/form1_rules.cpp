// The window's own rules: they change only what the controls show and never
// read or write the engine's registers.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "about_text.hpp"
#include "kelvara/ui/form1.hpp"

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

void Form1::AboutPB_Click() { MessageOk(ui::AboutText()); }

}  // namespace ui
