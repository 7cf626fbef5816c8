// The calculator's engine: its registers and every command. It knows the window
// only through calc::Window, so a fake window can drive it in tests.
#pragma once

#include "kelvara/bits/bitstring.hpp"
#include "kelvara/calc/window.hpp"

namespace calc {

using bits::BitString;

inline constexpr char16_t kAppTitle[] = u"Kelvara_Calc";

class Engine {
 public:
    explicit Engine(Window& window) : w_(window) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The registers, read-only, for tests, fuzz targets and benchmarks: a view
    // of what they hold now, not a copy. Only the handlers below write them.
    struct RegisterView {
        const BitString& AccBS;
        const BitString& SavedAccBS;
        const BitString& OperandBS;
        const BitString& XBS;
        const BitString& YBS;
        const BitString& ModulusBS;
        const BitString& LimitBS;
        const Text& CurDigs;
        const int& BaseIndex;
        const bool& BadInput;
    };
    RegisterView Registers() const {
        return {AccBS, SavedAccBS, OperandBS, XBS, YBS, ModulusBS, LimitBS, CurDigs, BaseIndex, BadInput};
    }

    // Start-up and the shared steps of every command.
    void Form_Load();
    void ReadOperands();
    void ShowResult();

    // Commands (button clicks).
    void Plus_X_Click();
    void Minus_X_Click();
    void Times_X_Click();
    void Divid_byX_Click();
    void Mod_X_Click();
    void Power_x_Click();
    void And_X_Click();
    void OR_X_Click();
    void XOR_X_Click();
    void Not_X_Click();
    void AccRecall_Click();

    // Bases and alphabets.
    void Option3_Click(int Index);
    void ABase_GotFocus();
    void ABase_Change();
    void Acc_Change();

    // Leaving a field, and "Clear X".
    void Acc_LostFocus();
    void Xval_LostFocus();
    void Yval_LostFocus();
    void Mval_LostFocus();
    void ABase_LostFocus();
    void Command2_Click();

 private:
    // Registers, empty until Form_Load.
    BitString AccBS, SavedAccBS, OperandBS, XBS, YBS, ModulusBS, LimitBS;
    Text CurDigs, Rad40Digs, Base64Digs;
    int BaseIndex = 0;
    bool BadInput = false;

    // True when the read succeeded; a failed read has already shown its message.
    bool ReadSucceeded();
    // The cycle of the plain commands: read, AccBS := step(), show the result.
    template <class Step>
    void RunCommand(Step step) {
        if (!ReadSucceeded()) return;
        AccBS = step();
        ShowResult();
    }
    // A register written in CurDigs, which always holds two or more distinct characters.
    Text Written(const BitString& bsv) const;
    void ShowAccLength();
    // The steps of ShowResult before and after the accumulator is written.
    void ReduceAcc();
    void PrepareX();
    // The four number fields written again from the registers in CurDigs.
    void RewriteFields();
    void UpperCaseOnLeaving(Field field);
    // The zero digit of the alphabet in force: "0" only in the alphabets that start with it.
    Text ZeroDigit() const;
    // X focused with its whole text selected, so the next typing replaces it.
    void FocusWholeX();
    void ShowOverflowIf(bool raised);
    const Text& ButtonDigs(Base base) const;
    // The power command's guards; each returns false when the command must stop.
    bool ExactPowerAllowed(bool modOn);
    bool CostAccepted();

    Window& w_;
};

}  // namespace calc
