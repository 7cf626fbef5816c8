// The calculator's number form: a text of '0' and '1', most significant first,
// and the procedures on it. Results are exact; the work inside runs on
// machine words (see nat.hpp), the texts are only the interface.
#pragma once

#include <cstddef>
#include <string>

namespace bits {

using BitString = std::string;
using Number = double;  // exact below 2^53; +infinity from 2^1024 on

// The calculator's width: outside Modulo Math results are kept modulo 2^kCut
// (the power cuts to it, the engine's LimitBS is 2^kCut).
constexpr std::size_t kCut = 2048;

// a + b. The shorter of the caller's a and b is padded with leading '0's up to
// the other's length. The result is not normalized: as long as the longer
// operand, or one longer when the top position carries.
BitString Add_BS(BitString& a, BitString& b);

// av - bv, or "0" when bv > av. Normalized; the caller's texts stay as they are.
BitString SubBS(const BitString& av, const BitString& bv);

// floor(bsv / dvr), normalized; r receives bsv mod dvr as a Number.
// Normalizes the caller's bsv and dvr. A zero divisor gives "0" and r = 0.
BitString DivBS(BitString& bsv, BitString& dvr, Number& r);

// bsv mod m, normalized; a zero modulus gives bsv itself ("0" for ""). Normalizes
// the caller's bsv and m. Sets raised (never clears it) when the long division
// subtracts: for m > 0 exactly when bsv >= m; for m = "0" unless bsv is empty;
// for an empty m always.
BitString ModBS(BitString& bsv, BitString& m, bool& raised);

// The normalized text of a non-negative whole Number (a fraction is floored).
// Infinity, NaN and values below 1 give "0".
BitString V2BS(Number a);

// The value of a; +infinity for a text of 1024 characters or more.
Number BS2V(const BitString& a);

// a * b, normalized.
BitString MultBS(const BitString& a, const BitString& b);

// a to the power b, one pass per character of b from its last; an exponent
// without a '1' gives "1".
// modOn: reduced modulo m along the way, with the effects of those ModBS calls
// on m and raised (none when b is empty). A zero modulus gives the exact power;
// its size must be bounded by the caller (one beyond any memory throws
// std::length_error).
// Otherwise: cut to the low 2048 characters along the way, so the result is
// a^b mod 2^2048, normalized unless the last product was cut; raised is set
// exactly when the exact power is 2^2048 or more; m is not used.
BitString PwrMBS(const BitString& a, const BitString& b, BitString& m, bool modOn, bool& raised);

// Whether the exact a^b has at most max_bits bits. Cheap far from the bound;
// near it the power is tried, and never computed past max_bits.
bool exact_power_fits(const BitString& a, const BitString& b, std::size_t max_bits);

// Bitwise families: the shorter caller text is padded with leading '0's; the
// result is as long as the longer operand and not normalized.
BitString And_BS(BitString& a, BitString& b);
BitString Or_BS(BitString& a, BitString& b);
BitString Xor_BS(BitString& a, BitString& b);

// Every character inverted ('0' -> '1', anything else -> '0'), as long as a.
BitString NOT_BS(const BitString& a);

}  // namespace bits
