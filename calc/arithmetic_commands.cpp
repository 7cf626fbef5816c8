// The commands that follow the plain cycle: read, compute one step, show.
#include "kelvara/calc/engine.hpp"
#include "is_zero.hpp"

namespace calc {

void Engine::Plus_X_Click() {
    RunCommand([this] { return bits::Add_BS(OperandBS, XBS); });
}

void Engine::Minus_X_Click() {
    RunCommand([this] { return bits::SubBS(OperandBS, XBS); });
}

void Engine::Times_X_Click() {
    RunCommand([this] { return bits::MultBS(OperandBS, XBS); });
}

void Engine::Divid_byX_Click() {
    if (!ReadSucceeded()) return;
    if (IsZero(XBS)) return w_.MessageOk(u"Cannot divide by zero");
    // The remainder is not used; from 1024 bits on it is only an infinity.
    bits::Number remainder = 0;
    AccBS = bits::DivBS(OperandBS, XBS, remainder);
    ShowResult();
}

void Engine::Mod_X_Click() {
    RunCommand([this] {
        bool raised = false;
        BitString rest = bits::ModBS(OperandBS, XBS, raised);
        ShowOverflowIf(raised);
        return rest;
    });
}

void Engine::And_X_Click() {
    RunCommand([this] { return bits::And_BS(OperandBS, XBS); });
}

void Engine::OR_X_Click() {
    RunCommand([this] { return bits::Or_BS(OperandBS, XBS); });
}

void Engine::XOR_X_Click() {
    RunCommand([this] { return bits::Xor_BS(OperandBS, XBS); });
}

// X is read and checked like every command's, though NOT does not use it.
void Engine::Not_X_Click() {
    RunCommand([this] { return bits::NOT_BS(OperandBS); });
}

}  // namespace calc
