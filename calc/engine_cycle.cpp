// Start-up and the steps every command shares: read the four fields, show the result.
#include <string>

#include "decimal_text.hpp"
#include "kelvara/calc/engine.hpp"
#include "kelvara/radix/radix.hpp"

namespace calc {

void Engine::Form_Load() {
    Rad40Digs = radix::Rad40Digs;
    Base64Digs = radix::Base64Digs;
    CurDigs = radix::DecimalDigs;
    // Runs ABase_Change while the registers are still empty: every field shows "0".
    w_.SetText(Field::ABase, CurDigs);
    BaseIndex = static_cast<int>(Base::Decimal);
    LimitBS = "1" + std::string(bits::kCut, '0');
    w_.SetText(Field::Xval, u"28");
    w_.SetText(Field::Yval, u"1");
    w_.SetText(Field::Acc, u"471949");
    ReadOperands();
}

void Engine::ReadOperands() {
    w_.SetOverflowVisible(false);
    BadInput = false;
    AccBS = radix::RV2BS(w_.GetText(Field::Acc), CurDigs, BadInput);
    if (BadInput) return w_.MessageOk(u"Accumulator string is invalid");
    SavedAccBS = AccBS;
    XBS = radix::RV2BS(w_.GetText(Field::Xval), CurDigs, BadInput);
    if (BadInput) return w_.MessageOk(u"X string is invalid");
    YBS = radix::RV2BS(w_.GetText(Field::Yval), CurDigs, BadInput);
    if (BadInput) return w_.MessageOk(u"Y string is invalid");
    ModulusBS = radix::RV2BS(w_.GetText(Field::Mval), CurDigs, BadInput);
    if (BadInput) return w_.MessageOk(u"Modulo string is invalid");
    OperandBS = w_.IsChecked(Check::OpAcc) ? AccBS : YBS;
}

bool Engine::ReadSucceeded() {
    ReadOperands();
    return !BadInput;
}

void Engine::ShowResult() {
    ReduceAcc();
    w_.SetText(Field::Acc, Written(AccBS));
    ShowAccLength();
    PrepareX();
}

void Engine::ReduceAcc() {
    bool raised = false;
    AccBS = bits::ModBS(AccBS, w_.IsChecked(Check::ModMath) ? ModulusBS : LimitBS, raised);
    ShowOverflowIf(raised);
}

void Engine::PrepareX() {
    // The zero digit, so that X really is cleared whatever the alphabet.
    if (w_.IsChecked(Check::AutoClrX)) w_.SetText(Field::Xval, ZeroDigit());
    FocusWholeX();
}

void Engine::Command2_Click() {
    w_.SetText(Field::Xval, ZeroDigit());
    FocusWholeX();
}

void Engine::FocusWholeX() { w_.FocusX(0, w_.GetText(Field::Xval).size()); }

Text Engine::ZeroDigit() const { return CurDigs.empty() ? Text(u"0") : Text(1, CurDigs.front()); }

void Engine::AccRecall_Click() {
    AccBS = SavedAccBS;
    ShowResult();
}

void Engine::Acc_Change() { ShowAccLength(); }

void Engine::ShowAccLength() { w_.SetAccLenCaption(DecimalText(w_.GetText(Field::Acc).size())); }

void Engine::ShowOverflowIf(bool raised) {
    if (raised) w_.SetOverflowVisible(true);
}

Text Engine::Written(const BitString& bsv) const {
    // CurDigs only ever takes alphabets that can write every value (bases.cpp).
    return radix::BS2RV(bsv, CurDigs).value_or(Text(CurDigs.substr(0, 1)));
}

}  // namespace calc
