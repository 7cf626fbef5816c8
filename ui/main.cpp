// Kelvara: a calculator for integers of up to 2048 bits. One window; closing
// it ends the program.
#include <QApplication>
#include <cstdio>

#include "app_icon.hpp"
#include "kelvara/ui/form1.hpp"

namespace {

// Without a display Qt aborts with a message about its plugins; say plainly
// what is missing instead. A platform chosen by hand (QT_QPA_PLATFORM) is
// left to Qt.
bool hasDisplay() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fputs(
            "kelvara: no display. Kelvara is a desktop program: start it in a graphical session "
            "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n",
            stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kelvara");
    QGuiApplication::setDesktopFileName("kelvara");
    QApplication::setWindowIcon(ui::appIcon());
    ui::Form1 window;
    window.show();
    return app.exec();
}
