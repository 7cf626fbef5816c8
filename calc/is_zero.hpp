#pragma once
#ifndef KELVARA_CALC_INTERNAL
#error "calc/is_zero.hpp is internal to calc"
#endif

#include <algorithm>

#include "bits/bitstring.hpp"

namespace calc {

// The empty text and any run of '0' are zero.
inline bool IsZero(const bits::BitString& bsv) {
    return std::none_of(bsv.begin(), bsv.end(), [](char c) { return c == '1'; });
}

}  // namespace calc
