// Which handler each event runs. Signals are connected directly, so the change
// handling of a text set from code has run when the setting returns.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/focus_watch.hpp"
#include "ui/form1.hpp"

void Form1::ConnectEngine() {
  using Command = void (calc::Engine::*)();
  const std::pair<QPushButton*, Command> commands[] = {
      {Plus_X, &calc::Engine::Plus_X_Click},       {Minus_X, &calc::Engine::Minus_X_Click},
      {Times_X, &calc::Engine::Times_X_Click},     {Divid_byX, &calc::Engine::Divid_byX_Click},
      {Mod_X, &calc::Engine::Mod_X_Click},         {Power_x, &calc::Engine::Power_x_Click},
      {And_X, &calc::Engine::And_X_Click},         {OR_X, &calc::Engine::OR_X_Click},
      {XOR_X, &calc::Engine::XOR_X_Click},         {Not_X, &calc::Engine::Not_X_Click},
      {AccRecall, &calc::Engine::AccRecall_Click}, {Command2, &calc::Engine::Command2_Click},
  };
  for (auto [button, command] : commands) {
    connect(button, &QPushButton::clicked, this, [this, command] { (engine_.*command)(); });
  }
  for (int i = 0; i < static_cast<int>(Option3.size()); ++i) {
    connect(Option3[i], &QRadioButton::clicked, this, [this, i] { engine_.Option3_Click(i); });
  }
  connect(Acc, &QLineEdit::textChanged, this, [this] { engine_.Acc_Change(); }, Qt::DirectConnection);
  connect(ABase, &QLineEdit::textChanged, this, [this] { engine_.ABase_Change(); }, Qt::DirectConnection);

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
  new ui::FocusWatch(ABase, [this] { engine_.ABase_GotFocus(); }, [this] { engine_.ABase_LostFocus(); });
}
