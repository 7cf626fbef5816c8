// A window without a screen for driving the engine in tests, fuzz targets and
// benchmarks. It keeps the nested handling of the real one: setting the text of
// Acc or ABase runs the engine's change handling (only when the text really
// changes, as a line edit does), and selecting a base button runs Option3_Click.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "kelvara/calc/engine.hpp"
#include "kelvara/calc/window.hpp"

namespace calc::fake {

struct MessageBox {
    bool yesNo = false;
    Text prompt;
    Text title;  // empty for an OK box: the window adds the application's title
    Text helpFile;
    int helpTopic = 0;
};

class FakeWindow : public Window {
 public:
    void Attach(Engine& engine) { engine_ = &engine; }

    // Window operations.
    Text GetText(Field field) override;
    void SetText(Field field, const Text& text) override;
    bool IsChecked(Check box) override;
    void SetOverflowVisible(bool visible) override;
    void SetAccLenCaption(const Text& caption) override;
    void FocusX(std::size_t selStart, std::size_t selLength) override;
    void SelectBase(int index) override;
    // ASCII letters only: the real window's test covers the toolkit's table.
    Text UpperCased(const Text& text) override;
    void MessageOk(const Text& prompt) override;
    Answer MessageYesNo(const Text& prompt, const Text& title, const Text& helpFile, int helpTopic) override;

    // What a user does.
    void Type(Field field, const Text& text) { SetText(field, text); }
    void SetChecked(Check box, bool checked) { checks_[static_cast<std::size_t>(box)] = checked; }
    void ClickBase(int index) { SelectBase(index); }
    void EnterAlphabetField();
    // The focus leaves a field for another control of the window.
    void Leave(Field field);

    // What the user sees.
    bool overflowVisible = false;
    Text accLenCaption;
    int selectedBase = 0;
    std::optional<Field> focus = Field::Acc;
    std::size_t selStart = 0;
    std::size_t selLength = 0;
    std::vector<MessageBox> messages;
    // SetText calls per field, in the order of Field, whether or not the text changed.
    std::array<int, 5> writes{};

    // Answers to the Yes/No boxes, first to last; once used up, defaultAnswer.
    std::deque<Answer> answers;
    Answer defaultAnswer = Answer::No;

 private:
    Engine* engine_ = nullptr;
    std::array<Text, 5> texts_{Text(), Text(), Text(), Text(), u"Base Alphabet"};
    std::array<bool, 3> checks_{true, false, false};  // OpAcc, ModMath, AutoClrX
};

// A fake window with its engine attached and started.
struct FakeCalculator {
    FakeCalculator() {
        window.Attach(engine);
        engine.Form_Load();
    }
    FakeWindow window;
    Engine engine{window};
};

}  // namespace calc::fake
