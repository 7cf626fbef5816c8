// The two modal boxes of the calculator. Prompts join their lines with "\r\n",
// which Qt's labels break like "\n".
#pragma once

#include <QString>

class QWidget;

namespace ui {

void ShowOkBox(QWidget* parent, const QString& title, const QString& prompt);

// Yes is the default button; Escape and closing the box answer No.
bool AskYesNo(QWidget* parent, const QString& title, const QString& prompt);

}  // namespace ui
