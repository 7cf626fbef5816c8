// What the engine needs of a window. The real one is the Qt window; tests use a
// fake. Three orderings are part of the contract: SetText of Acc or ABase runs
// Engine::Acc_Change / Engine::ABase_Change before it returns, and SelectBase(k)
// runs Engine::Option3_Click(k) before it returns.
#pragma once

#include <cstddef>
#include <string>

namespace calc {

using Text = std::u16string;

enum class Field { Acc, Xval, Yval, Mval, ABase };
enum class Check { OpAcc, ModMath, AutoClrX };
enum class Answer { Yes, No };
// The base buttons, in the window's order: SelectBase, Engine::Option3_Click
// and Engine's BaseIndex count in it.
enum class Base { Decimal, Hex, Binary, Rad40, Base64 };
inline constexpr int kBaseCount = static_cast<int>(Base::Base64) + 1;

class Window {
 public:
    virtual ~Window() = default;

    virtual Text GetText(Field field) = 0;
    virtual void SetText(Field field, const Text& text) = 0;
    virtual bool IsChecked(Check box) = 0;
    virtual void SetOverflowVisible(bool visible) = 0;
    virtual void SetAccLenCaption(const Text& caption) = 0;
    // Give Xval the focus and select selLength characters from selStart.
    virtual void FocusX(std::size_t selStart, std::size_t selLength) = 0;
    virtual void SelectBase(int index) = 0;
    // text with each lower-case letter in upper case, unit by unit, by the
    // toolkit's own case table: the engine keeps none.
    virtual Text UpperCased(const Text& text) = 0;
    // Modal box with an OK button, titled with the application's title.
    virtual void MessageOk(const Text& prompt) = 0;
    // Modal Yes/No box; Yes is the default button.
    virtual Answer MessageYesNo(const Text& prompt, const Text& title, const Text& helpFile, int helpTopic) = 0;
};

}  // namespace calc
