// The conversions' thresholds changed for a scope, so that short numbers go
// down the recursive paths; the thresholds before come back at its end.
#pragma once

#include <cstddef>

#include "kelvara/radix/tuning.hpp"
#include "kelvara/testing/tuning.hpp"

namespace kelvara::testing {

class ScopedRadixTuning {
 public:
    explicit ScopedRadixTuning(const radix::detail::Tuning& in_force) : saved_(radix::detail::tuning()) {
        radix::detail::tuning() = in_force;
    }
    ~ScopedRadixTuning() { radix::detail::tuning() = saved_; }
    ScopedRadixTuning(const ScopedRadixTuning&) = delete;
    ScopedRadixTuning& operator=(const ScopedRadixTuning&) = delete;

 private:
    radix::detail::Tuning saved_;
};

// The word layer's thresholds low for the conversions' products: Karatsuba
// from 4 words, Toom-3 from 8, transforms from 16, and a kept factor's
// transforms from `words`.
inline bits::nat::Tuning products_low(std::size_t words = 8) {
    bits::nat::Tuning t = low_thresholds(4, 16, 8);
    t.prepared_transform_mul = words;
    return t;
}

}  // namespace kelvara::testing
