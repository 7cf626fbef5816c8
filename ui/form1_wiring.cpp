// Which handler each event runs. Signals are connected directly, so the change
// handling of a text set from code has run when the setting returns.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "accessibility_announcer.hpp"
#include "focus_watch.hpp"
#include "kelvara/calc/commands.hpp"
#include "kelvara/ui/form1.hpp"

namespace ui {

void Form1::connectEngine() {
    for (const calc::CommandRow& row : calc::kCommands) {
        const QString name = QString::fromLatin1(row.control.data(), qsizetype(row.control.size()));
        auto* button = findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
        connect(button, &QPushButton::clicked, this, [this, handler = row.handler] { (engine_.*handler)(); });
    }
    // A click the engine refuses selects the old base again; the focus, which
    // a click by mouse gave the new one, goes back with it.
    for (int i = 0; i < static_cast<int>(Option3.size()); ++i) {
        connect(Option3[i], &QRadioButton::clicked, this, [this, i] {
            engine_.Option3_Click(i);
            if (focusWidget() == Option3[i] && !Option3[i]->isChecked()) focusSelectedBase();
        });
    }
    // One slot, so that the order is this one: the announcer only queues its
    // description, and the engine's change rule runs after it.
    connect(
        Acc, &QLineEdit::textChanged, this,
        [this] {
            announcer_->accChanged();
            engine_.Acc_Change();
        },
        Qt::DirectConnection);
    connect(
        ABase, &QLineEdit::textChanged, this, [this] { engine_.ABase_Change(); }, Qt::DirectConnection);

    connect(OpAcc, &QCheckBox::toggled, this, [this] { OpAcc_Click(); });
    connect(ModMath, &QCheckBox::toggled, this, [this] { ModMath_Click(); });
    connect(AboutPB, &QPushButton::clicked, this, [this] { AboutPB_Click(); });
}

// Buttons take the focus when pressed, so a field's lost-focus rule has run
// before the click that follows reads the field.
void Form1::watchFocus() {
    using Handler = void (calc::Engine::*)();
    const std::pair<QLineEdit*, Handler> leaving[] = {
        {Acc, &calc::Engine::Acc_LostFocus},
        {Xval, &calc::Engine::Xval_LostFocus},
        {Yval, &calc::Engine::Yval_LostFocus},
        {Mval, &calc::Engine::Mval_LostFocus},
    };
    for (auto [field, handler] : leaving) {
        new FocusWatch(field, nullptr, [this, handler] { (engine_.*handler)(); });
    }
    new FocusWatch(
        ABase, [this] { engine_.ABase_GotFocus(); }, [this] { engine_.ABase_LostFocus(); });
}

void Form1::focusSelectedBase() {
    for (QRadioButton* base : Option3) {
        if (base->isChecked()) return base->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace ui
