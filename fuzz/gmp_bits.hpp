// GMP as the independent judge of values: conversion between '0'/'1' texts
// and mpz_class.
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>

namespace fuzz {

// out := the value of a '0'/'1' text; the empty text is zero, leading '0's
// are allowed.
inline void SetFromBits(mpz_class& out, std::string_view text) {
    std::size_t first = text.find('1');
    if (first == std::string_view::npos) {
        out = 0;
        return;
    }
    // GMP reads a terminated text; one buffer for the run, not a copy a value.
    static thread_local std::string terminated;
    terminated.assign(text.substr(first));
    mpz_set_str(out.get_mpz_t(), terminated.c_str(), 2);
}

inline mpz_class FromBits(std::string_view text) {
    mpz_class x;
    SetFromBits(x, text);
    return x;
}

// The normalized text of x >= 0: no leading '0', zero is "0".
inline std::string ToBits(const mpz_class& x) { return x.get_str(2); }

inline std::string Normalized(std::string_view text) {
    std::size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos) return text.empty() ? std::string() : std::string("0");
    return std::string(text.substr(first));
}

// Whether every character is '0' or '1' (find_first_not_of would call memchr
// per character, which the sanitizers intercept).
inline bool IsBitText(std::string_view text) {
    for (char c : text)
        if (c != '0' && c != '1') return false;
    return true;
}

inline std::size_t BitLength(const mpz_class& x) { return x == 0 ? 0 : mpz_sizeinbase(x.get_mpz_t(), 2); }

inline mpz_class Pow2(unsigned long n) {
    mpz_class x;
    mpz_ui_pow_ui(x.get_mpz_t(), 2, n);
    return x;
}

}  // namespace fuzz
