#include "kelvara/ui/form1.hpp"

#include <QLineEdit>

#include "accessibility_announcer.hpp"
#include "app_icon.hpp"
#include "fit_caption.hpp"
#include "fonts.hpp"
#include "focus_watch.hpp"
#include "geometry.hpp"
#include "text_convert.hpp"

namespace ui {

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle(ui::ToQString(calc::kAppTitle));
    setWindowIcon(ui::AppIcon());
    setFont(ui::SansFont(8.25));
    // The controls have fixed places: the window neither resizes nor maximizes.
    setFixedSize(ui::PlaceOf(ui::kClientArea).size());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    CreateControls();
    announcer_ = new ui::Announcer({this, Acc, Xval, OverFlowed, AccLen});
    ui::FitCaptions(this);
    ui::KeepApart(Label3, OverFlowed);
    SetTabOrder();
    ConnectEngine();
    WatchFocus();
    OpAcc_Click();
    ModMath_Click();

    engine_.Form_Load();
    Acc->setFocus();
}

// The controls must not call into the engine while they are torn down.
Form1::~Form1() {
    delete announcer_;
    for (ui::FocusWatch* watch : findChildren<ui::FocusWatch*>()) delete watch;
    for (QWidget* control : findChildren<QWidget*>()) control->blockSignals(true);
}

}  // namespace ui
