// Independent expectations for the arithmetic target, computed with GMP: the
// Number that a value converts to, and the power procedure pass by pass.
#pragma once

#include <gmpxx.h>

#include <string>

namespace fuzz {

// got must be the Number of exact, as a text of textLength characters converts:
// +infinity from 1024 characters on, exact below 2^53, otherwise within two
// units in the last place.
void ExpectNumberOf(const char* what, double got, const mpz_class& exact, std::size_t textLength);

struct PowerOutcome {
    std::string text;
    bool raised = false;
};

// What PwrMBS(a, b, m, modOn, raised) must give, modelled on values: one pass
// per character of b, the base reduced at the start of each pass, the result
// text cut to 2048 characters in the plain mode, and the indicator of every
// reduction in the modulo mode (or of an exact power of 2^2048 or more in the
// plain mode).
PowerOutcome SimulatePower(const std::string& a, const std::string& b, const std::string& m, bool modOn,
                           bool raisedBefore);

// A zero modulus leaves every square unreduced: affordable only while the base
// stays within a few hundred thousand bits.
bool ZeroModulusPowerAffordable(const std::string& a, const std::string& b);

// Whether the character-level model finishes this power within budget
// character steps (the default: a few milliseconds).
bool ReferencePowerAffordable(const std::string& a, const std::string& b, const std::string& m, bool modOn,
                              double budget = 1e6);

}  // namespace fuzz
