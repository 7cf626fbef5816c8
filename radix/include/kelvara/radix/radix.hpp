// Digit alphabets and the conversion between digit text and BitString.
#pragma once

#include <optional>
#include <string>

#include "kelvara/bits/bitstring.hpp"

namespace radix {

using Text = std::u16string;  // 16-bit code units, compared exactly
using bits::BitString;

// The built-in alphabets. Which base button shows which is the engine's
// (calc::Base).
extern const Text DecimalDigs;  // "0123456789"
extern const Text HexDigs;      // "0123456789ABCDEF"
extern const Text BinaryDigs;   // "01"
extern const Text Rad40Digs;    // " ABCDEFGHIJKLMNOPQRSTUVWXYZ$.-0123456789"
extern const Text Base64Digs;   // "A-Za-z0-9+/" as positional digits
// All of them, for code that tries every built-in alphabet.
inline constexpr const Text* kBuiltInAlphabets[] = {&DecimalDigs, &HexDigs, &BinaryDigs, &Rad40Digs, &Base64Digs};

// Reads digit text a in alphabet aDigs into a normalized BitString ("0" for
// zero). One leading space is dropped unless the space is a digit of aDigs
// other than its zero digit (where dropping it would change the value). A
// character outside the alphabet sets BadInput (never cleared here) and gives
// the empty text. A repeated alphabet character reads as its first occurrence;
// alphabets of any length read exactly. Under the empty alphabet only "" and
// " " are valid (zero); under a one-character alphabet every valid text is zero.
BitString RV2BS(const Text& a, const Text& aDigs, bool& BadInput);

// Writes bsv (normalized or not; empty counts as zero) in alphabet rDigs, with
// no leading zero digit. Nothing when the alphabet has fewer than two characters
// and the value is not zero (such an alphabet cannot write it); zero is then the
// alphabet's first character, or the empty text for an empty alphabet.
std::optional<Text> BS2RV(const BitString& bsv, const Text& rDigs);

}  // namespace radix
