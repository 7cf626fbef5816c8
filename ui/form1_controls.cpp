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

#include "fonts.hpp"
#include "kelvara/ui/form1.hpp"
#include "form1_controls.hpp"
#include "geometry.hpp"
#include "long_text_field.hpp"

namespace ui {

namespace {

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

template <typename Control>
Control* Place(QWidget* parent, const ControlRow& row) {
    auto* control = new Control(parent);
    control->setObjectName(Latin1(row.name));
    control->setGeometry(PlaceOf(row.place));
    if (row.font.points > 0) {
        control->setFont(row.font.serif ? SerifFont(row.font.points, row.font.bold) : SansFont(row.font.points));
    }
    if (row.start & kHidden) control->hide();
    if (row.start & kDisabled) control->setEnabled(false);
    if constexpr (!std::is_base_of_v<QLineEdit, Control>) {
        control->setText(Latin1(row.caption));
        control->setAccessibleName(Latin1(row.caption));
    }
    // Buttons and boxes take the focus when pressed, on every platform: the
    // field that loses it runs its lost-focus rule before the click is handled.
    if constexpr (std::is_base_of_v<QAbstractButton, Control>) {
        control->setFocusPolicy(Qt::StrongFocus);
        if (row.start & kChecked) control->setChecked(true);
    }
    return control;
}

QLabel* MakeLabel(QWidget* parent, const ControlRow& row) {
    auto* label = Place<QLabel>(parent, row);
    label->setAlignment((row.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (row.colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(row.colour->red, row.colour->green, row.colour->blue));
        label->setPalette(palette);
    }
    return label;
}

QPushButton* MakeButton(QWidget* parent, const ControlRow& row) {
    auto* button = Place<QPushButton>(parent, row);
    button->setAutoDefault(false);  // Enter runs no button
    return button;
}

// Number and alphabet fields hold one line of any length: a pasted number of
// 100,000 digits stays whole, and a million of them still paint quickly.
QLineEdit* MakeField(QWidget* parent, const ControlRow& row, const QString& role) {
    auto* field = Place<LongTextField>(parent, row);
    field->setText(Latin1(row.caption));
    field->setAccessibleName(role);
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setAlignment((row.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return field;
}

}  // namespace

void Form1::CreateControls() {
    CreateLabels();
    CreateFields();
    CreateButtons();
    CreateChoices();
}

void Form1::CreateLabels() {
    Label6 = MakeLabel(this, SpecOf("Label6"));
    Label3 = MakeLabel(this, SpecOf("Label3"));
    // Its place overlaps the end of Label3's: right-aligned, it keeps to the end
    // of its place, and the window keeps it clear of Label3's text.
    OverFlowed = MakeLabel(this, SpecOf("OverFlowed"));
    Label2 = MakeLabel(this, SpecOf("Label2"));
    AccLen = MakeLabel(this, SpecOf("AccLen"));
    AccLen->setAccessibleName("Accumulator Length");
    Label_Y = MakeLabel(this, SpecOf("Label_Y"));
    Label1 = MakeLabel(this, SpecOf("Label1"));
    Label5 = MakeLabel(this, SpecOf("Label5"));
    Label4 = MakeLabel(this, SpecOf("Label4"));
    Label7 = MakeLabel(this, SpecOf("Label7"));
}

void Form1::CreateFields() {
    Acc = MakeField(this, SpecOf("Acc"), "Accumulator");
    Yval = MakeField(this, SpecOf("Yval"), "Y");
    Xval = MakeField(this, SpecOf("Xval"), "X");
    Mval = MakeField(this, SpecOf("Mval"), "Modulus");
    ABase = MakeField(this, SpecOf("ABase"), "Base alphabet");
}

void Form1::CreateButtons() {
    AccRecall = MakeButton(this, SpecOf("AccRecall"));
    AboutPB = MakeButton(this, SpecOf("AboutPB"));
    Plus_X = MakeButton(this, SpecOf("Plus_X"));
    Minus_X = MakeButton(this, SpecOf("Minus_X"));
    Times_X = MakeButton(this, SpecOf("Times_X"));
    Divid_byX = MakeButton(this, SpecOf("Divid_byX"));
    Mod_X = MakeButton(this, SpecOf("Mod_X"));
    Power_x = MakeButton(this, SpecOf("Power_x"));
    Command2 = MakeButton(this, SpecOf("Command2"));
    And_X = MakeButton(this, SpecOf("And_X"));
    OR_X = MakeButton(this, SpecOf("OR_X"));
    XOR_X = MakeButton(this, SpecOf("XOR_X"));
    Not_X = MakeButton(this, SpecOf("Not_X"));
}

void Form1::CreateChoices() {
    OpAcc = Place<QCheckBox>(this, SpecOf("OpAcc"));
    AutoClrX = Place<QCheckBox>(this, SpecOf("AutoClrX"));
    ModMath = Place<QCheckBox>(this, SpecOf("ModMath"));
    Option3 = {Place<QRadioButton>(this, SpecOf("Option3_0")), Place<QRadioButton>(this, SpecOf("Option3_1")),
               Place<QRadioButton>(this, SpecOf("Option3_2")), Place<QRadioButton>(this, SpecOf("Option3_3")),
               Place<QRadioButton>(this, SpecOf("Option3_4"))};
}

// The Tab key visits the controls in this order; Qt makes only the selected
// button of the exclusive base group a stop.
void Form1::SetTabOrder() {
    QWidget* const order[] = {Acc,        Xval,       Yval,       Mval,       Power_x, ModMath,   Option3[0],
                              Option3[1], Option3[2], Plus_X,     Minus_X,    Times_X, Divid_byX, Mod_X,
                              And_X,      OR_X,       XOR_X,      Not_X,      OpAcc,   Command2,  AutoClrX,
                              AccRecall,  AboutPB,    Option3[3], Option3[4], ABase};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

}  // namespace ui
