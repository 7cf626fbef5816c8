// The guards of the power command: the cost estimate shown before a long power,
// and the bound on an exact power, which "Modulo Math" with M = 0 asks for.
#pragma once

#include <cstddef>

#include "kelvara/bits/bitstring.hpp"
#include "kelvara/calc/window.hpp"

namespace calc {

// Longest exact power the command will compute: 2^20 bits, about 316,000 decimal digits.
inline constexpr std::size_t kMaxExactPowerBits = std::size_t{1} << 20;
// Estimates above this many GHz*seconds ask before computing.
inline constexpr double kCostToAskAbout = 20;

// The cost of a power, from the bit lengths of the exponent and the base.
double PowerCostEstimate(std::size_t lx, std::size_t lo);

// A space, then e in decimal with at most 15 significant digits and no
// trailing zeros: " 39", " 20.5", " 31.2".
Text EstimateText(double e);

Text PowerWarningPrompt(double e);

}  // namespace calc
