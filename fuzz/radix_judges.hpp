// An independent model of digit text, on GMP: reading and writing in any
// alphabet, by the plain digit-by-digit method on short texts and by halving
// on long ones, so that texts of tens of thousands of digits stay cheap.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <string>

namespace fuzz {

using Text = std::u16string;

// The value of digit text a in alphabet digs: one leading space dropped unless
// the space is a digit other than the zero digit; each character worth its
// first position. Nothing when a character is no digit.
std::optional<mpz_class> ReadDigits(const Text& a, const Text& digs);

// x >= 1 written in digs (two or more characters), with no leading zero digit.
Text WriteDigits(const mpz_class& x, const Text& digs);

// Whether every character of digs occurs once.
bool AllDistinct(const Text& digs);

std::string ShownText(const Text& text);

}  // namespace fuzz
