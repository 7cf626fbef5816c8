// The two modal boxes of the calculator. Prompts join their lines with "\r\n",
// which Qt's labels break like "\n".
#pragma once

#include <QString>

class QLabel;
class QMessageBox;
class QWidget;

namespace ui {

void showOkBox(QWidget* parent, const QString& title, const QString& prompt);

// Yes is the default button; Escape and closing the box answer No.
bool askYesNo(QWidget* parent, const QString& title, const QString& prompt);

// The label that shows the box's text: QMessageBox names no public way to it,
// so it is the one of its labels whose text is the prompt.
QLabel* promptLabel(const QMessageBox& box);

}  // namespace ui
