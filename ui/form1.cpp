// The window: its making and tearing down, its own rules, and the operations
// the engine performs on it.
#include "kelvara/ui/form1.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "about_text.hpp"
#include "accessibility_announcer.hpp"
#include "accessibility_roles.hpp"
#include "app_icon.hpp"
#include "fit_caption.hpp"
#include "focus_watch.hpp"
#include "fonts.hpp"
#include "geometry.hpp"
#include "message_box.hpp"
#include "text_convert.hpp"

namespace ui {

Form1::Form1(QWidget* parent) : QWidget(parent), captionFitter_(std::make_unique<CaptionFitter>(this)) {
    installAccessibleRole<Form1, QAccessible::Window>(this);
    setObjectName("Form1");
    setWindowTitle(toQString(calc::kAppTitle));
    setWindowIcon(appIcon());
    setFont(sansFont(8.25));
    // The controls have fixed places: the window neither resizes nor maximizes.
    setFixedSize(placeOf(kClientArea).size());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    createControls();
    announcer_ = new Announcer({this, Acc, Xval, OverFlowed, AccLen});
    captionFitter_->fitControls();
    captionFitter_->keepApart(Label3, OverFlowed);
    orderTabs();
    connectEngine();
    watchFocus();
    OpAcc_Click();
    ModMath_Click();

    engine_.Form_Load();
    Acc->setFocus();
}

// The controls must not call into the engine while they are torn down.
Form1::~Form1() {
    delete announcer_;
    for (FocusWatch* watch : findChildren<FocusWatch*>()) delete watch;
    for (QWidget* control : findChildren<QWidget*>()) control->blockSignals(true);
}

// The window's own rules: they change only what the controls show and never
// read or write the engine's registers.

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

void Form1::AboutPB_Click() { MessageOk(aboutText()); }

// The operations the engine performs on the window.

QLineEdit* Form1::fieldOf(calc::Field field) const {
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

calc::Text Form1::GetText(calc::Field field) { return toText(fieldOf(field)->text()); }

// textChanged is connected directly, so Acc_Change or ABase_Change has run
// when this returns (and does not run when the text stays the same).
void Form1::SetText(calc::Field field, const calc::Text& text) { fieldOf(field)->setText(toQString(text)); }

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
    AccLen->setText(toQString(caption));
    announcer_->lengthShown();
}

// Every command ends here, the result (if any) shown.
void Form1::FocusX(std::size_t selStart, std::size_t selLength) {
    announcer_->focusingX();
    Xval->setFocus(Qt::OtherFocusReason);
    Xval->setSelection(static_cast<int>(selStart), static_cast<int>(selLength));
    announcer_->focusedX();
}

// setChecked does not emit clicked, so the click handling is run here, as a
// click by the user would run it.
void Form1::SelectBase(int index) {
    if (index < 0 || index >= static_cast<int>(Option3.size())) return;
    Option3[static_cast<std::size_t>(index)]->setChecked(true);
    engine_.Option3_Click(index);
}

calc::Text Form1::UpperCased(const calc::Text& text) {
    QString upper = toQString(text);
    for (QChar& unit : upper) unit = unit.toUpper();
    return toText(upper);
}

void Form1::MessageOk(const calc::Text& prompt) { showOkBox(this, toQString(calc::kAppTitle), toQString(prompt)); }

// There is no help file: the box offers no Help button and ignores F1.
calc::Answer Form1::MessageYesNo(const calc::Text& prompt, const calc::Text& title, const calc::Text& /*helpFile*/,
                                 int /*helpTopic*/) {
    const bool yes = askYesNo(this, toQString(title), toQString(prompt));
    return yes ? calc::Answer::Yes : calc::Answer::No;
}

}  // namespace ui
