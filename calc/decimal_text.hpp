// Small texts the engine writes itself, in 16-bit characters.
#pragma once
#ifndef KELVARA_CALC_INTERNAL
#error "calc/decimal_text.hpp is internal to calc"
#endif

#include <cstddef>
#include <string_view>

#include "calc/window.hpp"

namespace calc {

// n in decimal digits, no sign, no space, no leading zeros.
inline Text DecimalText(std::size_t n) {
  Text out;
  do {
    out.insert(out.begin(), static_cast<char16_t>(u'0' + n % 10));
    n /= 10;
  } while (n != 0);
  return out;
}

// An ASCII text widened character by character.
inline Text Widened(std::string_view ascii) { return Text(ascii.begin(), ascii.end()); }

}  // namespace calc
