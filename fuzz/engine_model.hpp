// What the calculator must do, step by step, modelled on GMP values: the four
// number fields read in the alphabet in force, every command's value and
// indicator, the final reduction, the base buttons and the typed alphabet.
// The engine target runs the same user steps on the engine and compares.
#pragma once

#include <gmpxx.h>

#include <array>
#include <string>
#include <vector>

#include "kelvara/calc/commands.hpp"
#include "radix_judges.hpp"

namespace fuzz {

using calc::Command;
enum Slot { kAcc, kX, kY, kM, kAlphabet };

struct ModelMessage {
    bool yesNo = false;
    Text prompt;
};

struct CalculatorModel {
    CalculatorModel();

    // The user's steps.
    void TypeField(Slot slot, const Text& text);
    void EnterAlphabetField() {
        showedResult = false;
        Read();
    }
    void ClickBase(int index);
    // The focus leaves a field; slot kAlphabet is the alphabet field.
    void LeaveField(Slot slot);
    // yes answers the power's question, if it asks one.
    void Run(Command command, bool yes);

    // What the window shows.
    std::array<Text, 5> fields;
    bool opAcc = true, modMath = false, autoClr = false;
    bool overflow = false;
    bool showedResult = false;  // the last step ended with the result shown
    bool focusedX = false;      // the last step gave X the focus with its text selected
    std::vector<ModelMessage> messages;

    // The engine's registers, by value.
    Text digs;
    int base = 0;
    mpz_class acc, saved, operand, x, y, m;

 private:
    bool Read();
    void ShowResult();
    void RewriteAll();
    void Power(bool yes);
    void ClearX();
    Text Written(const mpz_class& v) const;
};

// Whether an alphabet can write every value and read it back: two or more
// characters, none repeated.
bool UsableAlphabet(const Text& digs);

const Text& ButtonAlphabet(int index);

}  // namespace fuzz
