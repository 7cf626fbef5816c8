// Small texts the engine writes itself, in 16-bit characters.
#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>

#include "kelvara/calc/window.hpp"

namespace calc {

// An ASCII text widened character by character.
inline Text Widened(std::string_view ascii) { return Text(ascii.begin(), ascii.end()); }

// n in decimal digits, no sign, no space, no leading zeros.
inline Text DecimalText(std::size_t n) {
    char digits[24];  // 2^64 has 20
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return Widened(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace calc
