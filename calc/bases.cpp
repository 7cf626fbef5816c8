// Base buttons and the alphabet field: a change of alphabet never changes a
// value, it writes the registers out again in the new digits.
#include <algorithm>

#include "kelvara/calc/engine.hpp"
#include "kelvara/radix/radix.hpp"

namespace calc {

namespace {

// Two or more distinct characters: every value can be written, and reads back
// as itself. With a repeated character a written number reads as another value.
bool CanWriteEveryValue(Text digs) {
    if (digs.size() < 2) return false;
    std::sort(digs.begin(), digs.end());
    return std::adjacent_find(digs.begin(), digs.end()) == digs.end();
}

}  // namespace

void Engine::Option3_Click(int Index) {
    if (Index == BaseIndex || Index < 0 || Index >= kBaseCount) return;
    // Read in the old alphabet, so what was typed since the last command is kept.
    if (!ReadSucceeded()) return w_.SelectBase(BaseIndex);
    BaseIndex = Index;
    CurDigs = ButtonDigs(Base(Index));
    // Reduced first, so that each field is written once, in its final text:
    // a 250,000-digit field costs as much to write again as to write.
    ReduceAcc();
    if (w_.GetText(Field::ABase) != CurDigs) {
        w_.SetText(Field::ABase, CurDigs);  // ABase_Change writes the four fields
    } else {
        RewriteFields();
    }
    PrepareX();
}

void Engine::ABase_GotFocus() { ReadOperands(); }

// While the user types, the field passes through texts that cannot serve as an
// alphabet; the one in force stays until the field holds a usable one again.
void Engine::ABase_Change() {
    Text digs = w_.GetText(Field::ABase);
    if (!CanWriteEveryValue(digs)) return;
    CurDigs = std::move(digs);
    RewriteFields();
}

// An alphabet refused above gives way, when the user leaves the field, to the
// one still in force.
void Engine::ABase_LostFocus() {
    if (w_.GetText(Field::ABase) != CurDigs) w_.SetText(Field::ABase, CurDigs);
}

void Engine::RewriteFields() {
    w_.SetText(Field::Xval, Written(XBS));
    w_.SetText(Field::Yval, Written(YBS));
    w_.SetText(Field::Mval, Written(ModulusBS));
    w_.SetText(Field::Acc, Written(AccBS));
    ShowAccLength();
}

void Engine::Acc_LostFocus() { UpperCaseOnLeaving(Field::Acc); }
void Engine::Xval_LostFocus() { UpperCaseOnLeaving(Field::Xval); }
void Engine::Yval_LostFocus() { UpperCaseOnLeaving(Field::Yval); }
void Engine::Mval_LostFocus() { UpperCaseOnLeaving(Field::Mval); }

// Hex and Rad40 have only upper-case letters, so letters typed in lower case
// are taken as meant. An alphabet the user typed has its own letters, which
// stay as typed.
void Engine::UpperCaseOnLeaving(Field field) {
    const Base base = Base(BaseIndex);
    if ((base != Base::Hex && base != Base::Rad40) || CurDigs != ButtonDigs(base)) return;
    const Text text = w_.GetText(field);
    Text upper = w_.UpperCased(text);
    if (upper != text) w_.SetText(field, upper);
}

const Text& Engine::ButtonDigs(Base base) const {
    switch (base) {
        case Base::Hex:
            return radix::HexDigs;
        case Base::Binary:
            return radix::BinaryDigs;
        case Base::Rad40:
            return Rad40Digs;
        case Base::Base64:
            return Base64Digs;
        case Base::Decimal:
            break;
    }
    return radix::DecimalDigs;
}

}  // namespace calc
