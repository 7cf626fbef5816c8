// Kelvara: a calculator for integers of up to 2048 bits. One window; closing
// it ends the program.
#include <QApplication>

#include "ui/app_icon.hpp"
#include "ui/form1.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kelvara");
  QGuiApplication::setDesktopFileName("kelvara");
  QApplication::setWindowIcon(ui::AppIcon());
  ui::Form1 window;
  window.show();
  return app.exec();
}
