// The conversions' thresholds for tests: ScopedRadixTuning changes them for
// a scope, products_low sets the word layer's low for the conversions.
#pragma once

#include <cstddef>

#include "kelvara/radix/tuning.hpp"
#include "kelvara/testing/scoped_tuning.hpp"
#include "kelvara/testing/tuning.hpp"

namespace kelvara::testing {

using ScopedRadixTuning = ScopedThresholds<radix::detail::Tuning, radix::detail::tuning>;

// The word layer's thresholds low for the conversions' products: Karatsuba
// from 4 words, Toom-3 from 8, transforms from 16, and a kept factor's
// transforms from `words`.
inline bits::nat::Tuning products_low(std::size_t words = 8) {
    bits::nat::Tuning t = low_thresholds(4, 16, 8);
    t.prepared_transform_mul = words;
    return t;
}

}  // namespace kelvara::testing
