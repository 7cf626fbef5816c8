// The operations the engine performs on the window.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "accessibility_announcer.hpp"
#include "kelvara/ui/form1.hpp"
#include "message_box.hpp"
#include "text_convert.hpp"

namespace ui {

QLineEdit* Form1::FieldOf(calc::Field field) const {
    switch (field) {
        case calc::Field::Acc:
            return Acc;
        case calc::Field::Xval:
            return Xval;
        case calc::Field::Yval:
            return Yval;
        case calc::Field::Mval:
            return Mval;
        case calc::Field::ABase:
            return ABase;
    }
    return Acc;
}

calc::Text Form1::GetText(calc::Field field) { return ui::ToText(FieldOf(field)->text()); }

// textChanged is connected directly, so Acc_Change or ABase_Change has run
// when this returns (and does not run when the text stays the same).
void Form1::SetText(calc::Field field, const calc::Text& text) { FieldOf(field)->setText(ui::ToQString(text)); }

bool Form1::IsChecked(calc::Check box) {
    switch (box) {
        case calc::Check::OpAcc:
            return OpAcc->isChecked();
        case calc::Check::ModMath:
            return ModMath->isChecked();
        case calc::Check::AutoClrX:
            return AutoClrX->isChecked();
    }
    return false;
}

void Form1::SetOverflowVisible(bool visible) { OverFlowed->setVisible(visible); }

void Form1::SetAccLenCaption(const calc::Text& caption) {
    AccLen->setText(ui::ToQString(caption));
    announcer_->LengthShown();
}

// Every command ends here, the result (if any) shown.
void Form1::FocusX(std::size_t selStart, std::size_t selLength) {
    ++xFocuses_;
    lastXSelection_ = {selStart, selLength};
    announcer_->FocusingX();
    Xval->setFocus(Qt::OtherFocusReason);
    Xval->setSelection(static_cast<int>(selStart), static_cast<int>(selLength));
    announcer_->FocusedX();
}

// setChecked does not emit clicked, so the click handling is run here, as a
// click by the user would run it.
void Form1::SelectBase(int index) {
    if (index < 0 || index >= static_cast<int>(Option3.size())) return;
    Option3[static_cast<std::size_t>(index)]->setChecked(true);
    engine_.Option3_Click(index);
}

calc::Text Form1::UpperCased(const calc::Text& text) {
    QString upper = ui::ToQString(text);
    for (QChar& unit : upper) unit = unit.toUpper();
    return ui::ToText(upper);
}

void Form1::MessageOk(const calc::Text& prompt) {
    ui::ShowOkBox(this, ui::ToQString(calc::kAppTitle), ui::ToQString(prompt));
}

// There is no help file: the box offers no Help button and ignores F1.
calc::Answer Form1::MessageYesNo(const calc::Text& prompt, const calc::Text& title, const calc::Text& /*helpFile*/,
                                 int /*helpTopic*/) {
    const bool yes = ui::AskYesNo(this, ui::ToQString(title), ui::ToQString(prompt));
    return yes ? calc::Answer::Yes : calc::Answer::No;
}

}  // namespace ui
