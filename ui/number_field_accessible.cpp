/*
 * Answers an accessibility client's questions about a line edit, and carries out its edits, by
 * passing each one to the field itself. Nothing is cached here, so every answer reflects the field
 * at the moment of asking. interface_cast hands out the text and editing interfaces; what a plain
 * widget can answer stays with QAccessibleWidget. Ranges arrive as start and end offsets, end
 * excluded, and are turned into the start and length that Qt's calls take.
 */
#include "number_field_accessible.hpp"

#include <QLineEdit>
#include <QVariant>

namespace ui {

NumberFieldAccessible::NumberFieldAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

// The cast holds because the constructor accepts nothing but a QLineEdit.
QLineEdit* NumberFieldAccessible::field() const { return static_cast<QLineEdit*>(widget()); }

QAccessible::State NumberFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (field()->isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    state.selectableText = true;
    return state;
}

QString NumberFieldAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return field()->text();
    return QAccessibleWidget::text(t);
}

void NumberFieldAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value) {
        field()->setText(text);
    } else {
        QAccessibleWidget::setText(t, text);
    }
}

void* NumberFieldAccessible::interface_cast(QAccessible::InterfaceType t) {
    // Each cast moves the pointer to that base's own part of the object. Through void* the caller
    // cannot make this adjustment, so returning plain this would give it the wrong address.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void NumberFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !field()->hasSelectedText()) return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int NumberFieldAccessible::selectionCount() const { return field()->hasSelectedText() ? 1 : 0; }

// A line edit has one selection, index 0, so adding one replaces what was selected.
void NumberFieldAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void NumberFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) field()->deselect();
}

void NumberFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // Offsets 2 and 5 select 3 characters from position 2.
    if (selectionIndex == 0) field()->setSelection(startOffset, endOffset - startOffset);
}

int NumberFieldAccessible::cursorPosition() const { return field()->cursorPosition(); }

void NumberFieldAccessible::setCursorPosition(int position) { field()->setCursorPosition(position); }

QString NumberFieldAccessible::text(int startOffset, int endOffset) const {
    // Without this check, offsets 3 and 2 would ask mid for length -1, which means the rest of the
    // text.
    if (startOffset > endOffset) return QString();
    return field()->text().mid(startOffset, endOffset - startOffset);
}

int NumberFieldAccessible::characterCount() const { return static_cast<int>(field()->text().size()); }

// The field's own cursor rectangle for the cursor's place; other places have
// no public measure and give an empty rectangle.
QRect NumberFieldAccessible::characterRect(int offset) const {
    if (offset != field()->cursorPosition()) return QRect();
    const QRect local = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QRect(field()->mapToGlobal(local.topLeft()), local.size());
}

int NumberFieldAccessible::offsetAtPoint(const QPoint& point) const {
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void NumberFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The start is set last, so the cursor, which the field keeps in view, ends there.
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

// No attributes, over the whole text.
QString NumberFieldAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void NumberFieldAccessible::deleteText(int startOffset, int endOffset) {
    // Offsets 1 and 3 turn "47194" into "494". As setText replaces everything, the cursor goes to
    // the end and the undo history is cleared, here and in the two edits below.
    field()->setText(field()->text().remove(startOffset, endOffset - startOffset));
}

void NumberFieldAccessible::insertText(int offset, const QString& text) {
    field()->setText(field()->text().insert(offset, text));
}

void NumberFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    field()->setText(field()->text().replace(startOffset, endOffset - startOffset, text));
}

}  // namespace ui
