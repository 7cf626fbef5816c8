#pragma once

#include <algorithm>

#include "kelvara/bits/bitstring.hpp"

namespace calc {

// The empty text and any run of '0' are zero.
inline bool IsZero(const bits::BitString& bsv) {
    return std::none_of(bsv.begin(), bsv.end(), [](char c) { return c == '1'; });
}

}  // namespace calc
