// Which handler each event runs. Signals are connected directly, so the change
// handling of a text set from code has run when the setting returns.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <memory>

#include "focus_watch.hpp"
#include "kelvara/calc/commands.hpp"
#include "kelvara/ui/form1.hpp"

namespace ui {

void Form1::ConnectEngine() {
    for (const calc::CommandRow& row : calc::kCommands) {
        const QString name = QString::fromLatin1(row.control.data(), qsizetype(row.control.size()));
        auto* button = findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
        connect(button, &QPushButton::clicked, this, [this, handler = row.handler] { (engine_.*handler)(); });
    }
    for (int i = 0; i < static_cast<int>(Option3.size()); ++i) {
        connect(Option3[i], &QRadioButton::clicked, this, [this, i] {
            ++baseClicks_;
            engine_.Option3_Click(i);
            if (focusWidget() == Option3[i] && !Option3[i]->isChecked()) FocusSelectedBase();
        });
    }
    connect(
        Acc, &QLineEdit::textChanged, this, [this] { engine_.Acc_Change(); }, Qt::DirectConnection);
    connect(
        ABase, &QLineEdit::textChanged, this, [this] { engine_.ABase_Change(); }, Qt::DirectConnection);

    connect(OpAcc, &QCheckBox::toggled, this, [this] { OpAcc_Click(); });
    connect(ModMath, &QCheckBox::toggled, this, [this] { ModMath_Click(); });
    connect(AboutPB, &QPushButton::clicked, this, [this] { AboutPB_Click(); });
}

// Buttons take the focus when pressed, so a field's lost-focus rule has run
// before the click that follows reads the field.
void Form1::WatchFocus() {
    using Handler = void (calc::Engine::*)();
    const std::pair<QLineEdit*, Handler> leaving[] = {
        {Acc, &calc::Engine::Acc_LostFocus},
        {Xval, &calc::Engine::Xval_LostFocus},
        {Yval, &calc::Engine::Yval_LostFocus},
        {Mval, &calc::Engine::Mval_LostFocus},
    };
    for (auto [field, handler] : leaving) {
        new ui::FocusWatch(field, nullptr, [this, handler] { (engine_.*handler)(); });
    }
    new ui::FocusWatch(
        ABase, [this] { engine_.ABase_GotFocus(); }, [this] { engine_.ABase_LostFocus(); });
    for (QRadioButton* base : Option3) {
        auto before = std::make_shared<std::pair<std::size_t, std::size_t>>();
        new ui::ArrowKeyWatch(
            base,
            [this, before] {
                *before = {xFocuses_, baseClicks_};
            },
            [this, before] { BaseKey_After(before->first, before->second); });
    }
}

// An arrow key clicks the next base button and then gives it the focus, which
// would undo the focus that the engine gave X. The engine's last word stands:
// X with the selection it set after a change, the selected base button after
// a refusal. A key that chose nothing leaves the focus alone.
void Form1::BaseKey_After(std::size_t xFocusesBefore, std::size_t baseClicksBefore) {
    if (xFocuses_ != xFocusesBefore) {
        if (focusWidget() != Xval) FocusX(lastXSelection_.first, lastXSelection_.second);
    } else if (baseClicks_ != baseClicksBefore) {
        auto* focused = qobject_cast<QRadioButton*>(focusWidget());
        if (focused && !focused->isChecked() && std::find(Option3.begin(), Option3.end(), focused) != Option3.end()) {
            FocusSelectedBase();
        }
    }
}

// After a refused change the previous base is selected again; the focus goes
// with it, not to the button the user tried.
void Form1::FocusSelectedBase() {
    for (QRadioButton* base : Option3) {
        if (base->isChecked()) return base->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace ui
