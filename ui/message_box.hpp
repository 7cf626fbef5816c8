// The two modal boxes of the calculator.
#pragma once

#include <QString>

class QWidget;

namespace ui {

// Prompts join their lines with "\r\n", which Qt would draw as a stray
// character; the boxes break the line there instead.
QString DisplayLines(const QString& prompt);

void ShowOkBox(QWidget* parent, const QString& title, const QString& prompt);

// Yes is the default button; Escape and closing the box answer No.
bool AskYesNo(QWidget* parent, const QString& title, const QString& prompt);

}  // namespace ui
