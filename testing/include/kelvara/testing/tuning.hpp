// The word layer's thresholds for tests: ScopedTuning changes them for a
// scope, low_thresholds and with make the values to change them to.
#pragma once

#include <cstddef>
#include <type_traits>

#include "kelvara/nat/nat.hpp"
#include "kelvara/testing/scoped_tuning.hpp"

namespace kelvara::testing {

using ScopedTuning = ScopedThresholds<bits::nat::Tuning, bits::nat::tuning>;

inline constexpr std::size_t kNever = ~std::size_t(0);

// Karatsuba (all three) and recursive division from `words` on, Newton's
// division never; Toom-3 and the unbalanced Toom-32 and Toom-42, Toom-4 and
// the transforms from their own sizes (never, unless given).
inline bits::nat::Tuning low_thresholds(std::size_t words, std::size_t transform_words = kNever,
                                        std::size_t toom_words = kNever, std::size_t toom4_words = kNever) {
    // Stops compiling when Tuning gains a field: give the new one its value below.
    [[maybe_unused]] auto [k_mul, k_sqr, k_mul_low, div, newton, newton_long, reciprocal, wrapped, toom3, toom3_sqr,
                           toom4, toom4_sqr, toom32, toom42, transform, vector_transform, prepared] =
        bits::nat::Tuning{};
    return {
        .karatsuba_mul = words,
        .karatsuba_sqr = words,
        .karatsuba_mul_low = words,
        .recursive_div = words,
        .newton_div = kNever,  // tests switch it on with `with`
        .newton_div_long = kNever,
        .newton_reciprocal = bits::nat::Tuning{}.newton_reciprocal,
        .newton_wrapped = bits::nat::Tuning{}.newton_wrapped,
        .toom3_mul = toom_words,
        .toom3_sqr = toom_words,
        .toom4_mul = toom4_words,
        .toom4_sqr = toom4_words,
        .toom32_mul = toom_words,
        .toom42_mul = toom_words,
        .transform_mul = transform_words,
        .vector_transform_mul = transform_words,
        // The kept factor's transforms have tests of their own.
        .prepared_transform_mul = bits::nat::Tuning{}.prepared_transform_mul,
    };
}

// The thresholds in force, with one of them changed.
template <class Field>
bits::nat::Tuning with(Field bits::nat::Tuning::*field, std::type_identity_t<Field> value) {
    bits::nat::Tuning t = bits::nat::tuning();
    t.*field = value;
    return t;
}

}  // namespace kelvara::testing
