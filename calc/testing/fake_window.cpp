/*
 * Stands in for the screen by holding texts, checks, focus and messages in plain members and
 * passing user events on to the attached engine. Handlers run inside the call that caused them, so
 * an engine handler may call back into the window before that call returns. Until Attach has run,
 * events change only the window's own state.
 */
#include "kelvara/calc/testing/fake_window.hpp"

#include <utility>

namespace calc::fake {

Text FakeWindow::GetText(Field field) { return texts_[static_cast<std::size_t>(field)]; }

void FakeWindow::SetText(Field field, const Text& text) {
    // Counted before the comparison below, so rewriting the same text still shows up as a write.
    ++writes[static_cast<std::size_t>(field)];
    Text& held = texts_[static_cast<std::size_t>(field)];
    if (held == text) return;
    // Stored before the handler runs, so a GetText made from inside it already sees the new text.
    held = text;
    if (engine_ == nullptr) return;
    if (field == Field::Acc) engine_->Acc_Change();
    if (field == Field::ABase) engine_->ABase_Change();
}

bool FakeWindow::IsChecked(Check box) { return checks_[static_cast<std::size_t>(box)]; }

void FakeWindow::SetOverflowVisible(bool visible) { overflowVisible = visible; }

void FakeWindow::SetAccLenCaption(const Text& caption) { accLenCaption = caption; }

void FakeWindow::FocusX(std::size_t start, std::size_t length) {
    focus = Field::Xval;
    selStart = start;
    selLength = length;
}

void FakeWindow::SelectBase(int index) {
    // Set before the engine is told, so that a nested SelectBase from the handler has the last
    // word.
    selectedBase = index;
    if (engine_ != nullptr) engine_->Option3_Click(index);
}

Text FakeWindow::UpperCased(const Text& text) {
    Text upper = text;
    for (char16_t& unit : upper)
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
    return upper;
}

void FakeWindow::MessageOk(const Text& prompt) { messages.push_back({false, prompt, Text(), Text(), 0}); }

Answer FakeWindow::MessageYesNo(const Text& prompt, const Text& title, const Text& helpFile, int helpTopic) {
    messages.push_back({true, prompt, title, helpFile, helpTopic});
    if (answers.empty()) return defaultAnswer;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakeWindow::EnterAlphabetField() {
    focus = Field::ABase;
    if (engine_ != nullptr) engine_->ABase_GotFocus();
}

void FakeWindow::Leave(Field field) {
    // Only the field that holds the focus gives it up; the engine's handler runs either way.
    if (focus == field) focus.reset();
    if (engine_ == nullptr) return;
    switch (field) {
        case Field::Acc:
            return engine_->Acc_LostFocus();
        case Field::Xval:
            return engine_->Xval_LostFocus();
        case Field::Yval:
            return engine_->Yval_LostFocus();
        case Field::Mval:
            return engine_->Mval_LostFocus();
        case Field::ABase:
            return engine_->ABase_LostFocus();
    }
}

}  // namespace calc::fake
