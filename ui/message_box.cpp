#include "message_box.hpp"

#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace ui {

QLabel* promptLabel(const QMessageBox& box) {
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (!box.text().isEmpty() && label->text() == box.text()) return label;
    }
    return nullptr;
}

namespace {

// QMessageBox (Qt 6.4) narrows its text to about half the screen and wraps
// it, which broke a line in the middle of the power estimate, so every line
// of the prompt is kept on one line of the box: the text is at least as wide
// as its widest line. To see whether a Qt still needs this, leave it out and
// run window_boxes_test (boxKeepsEachLineOfItsPromptWhole, on a small screen).
void keepLinesWhole(QMessageBox& box) {
    QLabel* label = promptLabel(box);
    if (!label) return;
    box.ensurePolished();
    label->ensurePolished();
    const QFontMetricsF metrics(label->font(), label);
    double widest = 0;
    for (QString line : box.text().split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const QMargins margins = label->contentsMargins();
    label->setMinimumWidth(static_cast<int>(std::ceil(widest)) + 1 + margins.left() + margins.right());
}

}  // namespace

void showOkBox(QWidget* parent, const QString& title, const QString& prompt) {
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    keepLinesWhole(box);
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& title, const QString& prompt) {
    QMessageBox box(QMessageBox::Warning, title, prompt, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    keepLinesWhole(box);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

}  // namespace ui
