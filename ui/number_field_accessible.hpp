// What a screen reader is given of a NumberField: Qt's own line edit
// accessible in all but the text attributes, which cover the whole text as one
// run.
//
// Qt 6.4 tells AT-SPI that every character of a line edit is an attribute run
// of its own, empty (from an offset to the same offset); Orca 43 joins those
// runs and reads the field without its last character ("47194" for 471949,
// nothing for a single digit). Needed while Qt's own line edit accessible
// (that of a plain QLineEdit) answers attributes(offset, ...) with the range
// offset to offset: ask it, or turn NumberField's factory off and listen to
// Orca read a field in the e2e a11y test.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace ui {

class NumberFieldAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
 public:
    explicit NumberFieldAccessible(QLineEdit* field);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
    QLineEdit* field() const;
};

}  // namespace ui
