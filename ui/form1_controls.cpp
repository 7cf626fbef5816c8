// Building the window: every control of the table (form1_controls.hpp) at its
// place, with its caption, font, colour and state, in the focus order the Tab
// key follows.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>
#include <type_traits>

#include "alert_label.hpp"
#include "base_button.hpp"
#include "fonts.hpp"
#include "kelvara/ui/form1.hpp"
#include "form1_controls.hpp"
#include "geometry.hpp"
#include "number_field.hpp"

namespace ui {

namespace {

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

template <typename Control>
Control* place(QWidget* parent, const ControlRow& row) {
    auto* control = new Control(parent);
    control->setObjectName(latin1(row.name));
    control->setGeometry(placeOf(row.place));
    if (row.font.points > 0) {
        control->setFont(row.font.serif ? serifFont(row.font.points, row.font.bold) : sansFont(row.font.points));
    }
    if (row.start & kHidden) control->hide();
    if (row.start & kDisabled) control->setEnabled(false);
    if constexpr (!std::is_base_of_v<QLineEdit, Control>) {
        control->setText(latin1(row.caption));
        control->setAccessibleName(latin1(row.caption));
    }
    // Buttons and boxes take the focus when pressed, on every platform: the
    // field that loses it runs its lost-focus rule before the click is handled.
    if constexpr (std::is_base_of_v<QAbstractButton, Control>) {
        control->setFocusPolicy(Qt::StrongFocus);
        if (row.start & kChecked) control->setChecked(true);
    }
    return control;
}

template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const ControlRow& row) {
    auto* label = place<Label>(parent, row);
    label->setAlignment((row.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (row.colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(row.colour->red, row.colour->green, row.colour->blue));
        label->setPalette(palette);
    }
    return label;
}

QPushButton* makeButton(QWidget* parent, const ControlRow& row) {
    auto* button = place<QPushButton>(parent, row);
    button->setAutoDefault(false);  // Enter runs no button
    return button;
}

// Number and alphabet fields hold one line of any length: a pasted number of
// 100,000 digits stays whole, and a million of them still paint quickly.
QLineEdit* makeField(QWidget* parent, const ControlRow& row, const QString& role) {
    auto* field = place<NumberField>(parent, row);
    field->setText(latin1(row.caption));
    field->setAccessibleName(role);
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setAlignment((row.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return field;
}

}  // namespace

void Form1::createControls() {
    createLabels();
    createFields();
    createButtons();
    createChoices();
}

void Form1::createLabels() {
    Label6 = makeLabel(this, specOf("Label6"));
    Label3 = makeLabel(this, specOf("Label3"));
    // Its place overlaps the end of Label3's: right-aligned, it keeps to the end
    // of its place, and the window keeps it clear of Label3's text.
    OverFlowed = makeLabel<AlertLabel>(this, specOf("OverFlowed"));
    Label2 = makeLabel(this, specOf("Label2"));
    AccLen = makeLabel(this, specOf("AccLen"));
    AccLen->setAccessibleName("Accumulator Length");
    Label_Y = makeLabel(this, specOf("Label_Y"));
    Label1 = makeLabel(this, specOf("Label1"));
    Label5 = makeLabel(this, specOf("Label5"));
    Label4 = makeLabel(this, specOf("Label4"));
    Label7 = makeLabel(this, specOf("Label7"));
}

void Form1::createFields() {
    Acc = makeField(this, specOf("Acc"), "Accumulator");
    Yval = makeField(this, specOf("Yval"), "Y");
    Xval = makeField(this, specOf("Xval"), "X");
    Mval = makeField(this, specOf("Mval"), "Modulus");
    ABase = makeField(this, specOf("ABase"), "Base alphabet");
}

void Form1::createButtons() {
    AccRecall = makeButton(this, specOf("AccRecall"));
    AboutPB = makeButton(this, specOf("AboutPB"));
    Plus_X = makeButton(this, specOf("Plus_X"));
    Minus_X = makeButton(this, specOf("Minus_X"));
    Times_X = makeButton(this, specOf("Times_X"));
    Divid_byX = makeButton(this, specOf("Divid_byX"));
    Mod_X = makeButton(this, specOf("Mod_X"));
    Power_x = makeButton(this, specOf("Power_x"));
    Command2 = makeButton(this, specOf("Command2"));
    And_X = makeButton(this, specOf("And_X"));
    OR_X = makeButton(this, specOf("OR_X"));
    XOR_X = makeButton(this, specOf("XOR_X"));
    Not_X = makeButton(this, specOf("Not_X"));
}

void Form1::createChoices() {
    OpAcc = place<QCheckBox>(this, specOf("OpAcc"));
    AutoClrX = place<QCheckBox>(this, specOf("AutoClrX"));
    ModMath = place<QCheckBox>(this, specOf("ModMath"));
    Option3 = {place<BaseButton>(this, specOf("Option3_0")), place<BaseButton>(this, specOf("Option3_1")),
               place<BaseButton>(this, specOf("Option3_2")), place<BaseButton>(this, specOf("Option3_3")),
               place<BaseButton>(this, specOf("Option3_4"))};
}

// The Tab key visits the controls in this order; Qt makes only the selected
// button of the exclusive base group a stop.
void Form1::orderTabs() {
    QWidget* const order[] = {Acc,        Xval,       Yval,       Mval,       Power_x, ModMath,   Option3[0],
                              Option3[1], Option3[2], Plus_X,     Minus_X,    Times_X, Divid_byX, Mod_X,
                              And_X,      OR_X,       XOR_X,      Not_X,      OpAcc,   Command2,  AutoClrX,
                              AccRecall,  AboutPB,    Option3[3], Option3[4], ABase};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

}  // namespace ui
