// A slow, character-by-character model of the BitString procedures: every
// step is taken literally, one character at a time, so it is easy to check by
// reading. The fast procedures of bitstring.hpp must agree with it exactly:
// result text, the caller's texts afterwards and the overflow indicator.
//
// Where the literal steps have no sound outcome the model takes the same
// decisions as the product: a zero divisor gives the quotient "0" and r = 0;
// a text of 1024 characters or more converts to +infinity; V2BS of a value
// that is not a finite number of at least 1 gives "0" (fractions are floored);
// the plain-mode power raises the indicator when the exact power is 2^2048 or
// more.
#pragma once

#include "kelvara/bits/bitstring.hpp"

namespace bits::reference {

BitString Add_BS(BitString& a, BitString& b);
BitString SubBS(const BitString& av, const BitString& bv);
BitString DivBS(BitString& bsv, BitString& dvr, Number& r);
BitString ModBS(BitString& bsv, BitString& m, bool& raised);
BitString V2BS(Number a);
Number BS2V(const BitString& a);
BitString MultBS(const BitString& a, const BitString& b);
BitString PwrMBS(const BitString& a, const BitString& b, BitString& m, bool modOn, bool& raised);
BitString And_BS(BitString& a, BitString& b);
BitString Or_BS(BitString& a, BitString& b);
BitString Xor_BS(BitString& a, BitString& b);
BitString NOT_BS(const BitString& a);

}  // namespace bits::reference
