// The conversions' and products' thresholds for one input, picked by its last
// byte so that the choice changes nothing the other bytes draw: mostly the
// measured ones; a quarter of the inputs the lowest the conversions allow, so
// that short values split by reciprocals and read through deep product trees,
// half of those with the word layer's products by transforms. The thresholds
// before come back at the end of the input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kelvara/radix/tuning.hpp"
#include "kelvara/testing/radix_tuning.hpp"
#include "kelvara/testing/tuning.hpp"

namespace fuzz {

class Thresholds {
 public:
    Thresholds(const std::uint8_t* data, std::size_t size) : Thresholds(size == 0 ? 1 : data[size - 1]) {}

 private:
    explicit Thresholds(std::uint8_t pick)
        : radix_(pick % 4 == 0 ? radix::detail::Tuning::smallest() : radix::detail::Tuning{}),
          words_(pick % 8 == 0 ? kelvara::testing::products_low() : bits::nat::tuning()) {}

    kelvara::testing::ScopedRadixTuning radix_;
    kelvara::testing::ScopedTuning words_;
};

}  // namespace fuzz
