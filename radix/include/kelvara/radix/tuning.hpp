// The sizes at which the conversions change method, measured by
// bench/kelvara_tune (see the README's Speed section). Tests and fuzzing
// lower them at run time so that short numbers take the deep paths
// (kelvara/testing/radix_tuning.hpp); the program never changes them.
#pragma once

#include <cstddef>

namespace radix::detail {

struct Tuning {
    // Reading: Horner's rule on runs of up to this many chunks.
    std::size_t horner_chunks = 137;
    // Reading: leaves of a power of two chunks from aligned_leaves_chunks up
    // to (not including) balanced_again_chunks. At 1,000,000 digits they take
    // 1.20 times GMP's time against 1.26; at 10,000,000 the balanced leaves
    // are faster (1.26 against 1.39) and hold 30 MB at their peak against 40.
    std::size_t aligned_leaves_chunks = 23170;
    std::size_t balanced_again_chunks = 262144;
    // Writing: repeated division by the chunk base up to this many words.
    std::size_t leaf_words = 17;
    // Writing: a power's reciprocal pays only when enough divisions share it.
    // Below reciprocal_words long division is always faster, and below
    // few_uses_words while fewer than many_uses divisions use the level (the
    // top levels of a conversion use theirs once, twice, four times).
    std::size_t reciprocal_words = 1000;
    std::size_t few_uses_words = 5000;
    std::size_t many_uses = 8;
    // Writing: reciprocals of powers up to this many words come from one long
    // division, longer ones by Newton's iteration.
    std::size_t direct_reciprocal_words = 81;

    // The least each threshold allows, so that numbers of a few words go
    // down every path (tests and fuzzing).
    static Tuning smallest() {
        return {.horner_chunks = 1,
                .aligned_leaves_chunks = 1,
                .balanced_again_chunks = ~std::size_t{0},
                .leaf_words = 1,
                .reciprocal_words = 2,
                .few_uses_words = 2,
                .many_uses = 1,
                .direct_reciprocal_words = 2};
    }
};
Tuning& tuning();

}  // namespace radix::detail
