/*
 * Gives marked line edits an accessible object that answers text queries straight from the widget.
 * ExposeWholeText registers FieldFactory and sets a property on the field; when Qt asks for an
 * accessible, the factory checks that property and either builds a FieldAccessible or returns
 * null. The object keeps no copy of the text, cursor or selection, so its answers follow the field
 * as it is at that moment, and edits are written back with setText.
 */
#include "accessibility_field.hpp"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QVariant>

#include "accessibility_roles.hpp"

namespace ui {

namespace {

constexpr char kFieldProperty[] = "kelvaraWholeTextField";

class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
    explicit FieldAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (Field()->isReadOnly()) {
            state.readOnly = true;
        } else {
            state.editable = true;
        }
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Field()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) {
            Field()->setText(text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }

    // The casts come before the conversion to void*: with several bases each interface lies at its
    // own address, and a plain `this` would point the caller at the wrong one.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // The offsets are already 0 and 0 here, so a caller asking for a selection that does not
        // exist gets an empty range.
        if (selectionIndex != 0 || !Field()->hasSelectedText()) return;
        *startOffset = Field()->selectionStart();
        *endOffset = Field()->selectionEnd();
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    // A line edit holds one selection at most, so adding one replaces what was selected.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) Field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        // QLineEdit takes a start and a length: offsets 2 and 5 select 3 characters from 2.
        if (selectionIndex == 0) Field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        // Offsets 3 and 2 would give mid a length of -1, which means everything up to the end.
        if (startOffset > endOffset) return QString();
        return Field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }
    // The field's own cursor rectangle for the cursor's place; other places
    // have no public measure and give an empty rectangle.
    QRect characterRect(int offset) const override {
        if (offset != Field()->cursorPosition()) return QRect();
        const QRect local = Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The query answers in the field's coordinates, while accessibles report screen positions.
        return QRect(Field()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        Field()->setCursorPosition(endIndex);
        Field()->setCursorPosition(startIndex);
    }
    // No attributes, over the whole text.
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override {
        // The end offset is exclusive: 1 and 3 take two characters out. setText replaces the whole
        // content, which also puts the cursor at the end and clears the undo history.
        Field()->setText(Field()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        Field()->setText(Field()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        Field()->setText(Field()->text().replace(startOffset, endOffset - startOffset, text));
    }
};

QAccessibleInterface* FieldFactory(const QString& /*className*/, QObject* object) {
    auto* field = qobject_cast<QLineEdit*>(object);
    // A line edit without the property yields an invalid QVariant, which reads as false; null then
    // leaves the object to Qt's other factories.
    if (!field || !field->property(kFieldProperty).toBool()) return nullptr;
    return new FieldAccessible(field);
}

}  // namespace

void ExposeWholeText(QLineEdit* field) {
    QAccessible::installFactory(FieldFactory);
    field->setProperty(kFieldProperty, true);
    RebuildAccessible(field);
}

}  // namespace ui
