// "^ x": a power modulo M under "Modulo Math", else cut to 2048 bits, asked
// about first when it would take long.
#include "kelvara/calc/engine.hpp"
#include "is_zero.hpp"
#include "kelvara/calc/power_limits.hpp"

namespace calc {

void Engine::Power_x_Click() {
    if (!ReadSucceeded()) return;
    // The box cannot change before the command ends: one reading serves throughout.
    const bool modOn = w_.IsChecked(Check::ModMath);
    if (!modOn) ModulusBS = LimitBS;
    if (!ExactPowerAllowed(modOn) || !CostAccepted()) return;
    bool raised = false;
    AccBS = bits::PwrMBS(OperandBS, XBS, ModulusBS, modOn, raised);
    ShowOverflowIf(raised);
    ShowResult();
}

// M = 0 reduces nothing, so the power is exact and could outgrow memory.
bool Engine::ExactPowerAllowed(bool modOn) {
    if (!modOn || !IsZero(ModulusBS)) return true;
    if (bits::exact_power_fits(OperandBS, XBS, kMaxExactPowerBits)) return true;
    w_.MessageOk(u"The exact power is too large. Enter a modulus above zero.");
    return false;
}

bool Engine::CostAccepted() {
    const double e = PowerCostEstimate(XBS.size(), OperandBS.size());
    if (e <= kCostToAskAbout) return true;
    return w_.MessageYesNo(PowerWarningPrompt(e), u"Warning ! ! !", u"HelpFile", 1) == Answer::Yes;
}

}  // namespace calc
