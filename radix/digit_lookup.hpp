// The value of each character of a digit alphabet: its first position.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "radix/radix.hpp"

namespace radix::detail {

class DigitLookup {
public:
    static constexpr std::size_t kNoDigit = static_cast<std::size_t>(-1);

    explicit DigitLookup(const Text& digs);

    // Position of the first occurrence of c in the alphabet, or kNoDigit.
    std::size_t value(char16_t c) const {
        if (c < low_.size()) return low_[c];
        return high_value(c);
    }

private:
    std::size_t high_value(char16_t c) const;

    // Characters below 256 index a table; the rest, rare, are searched.
    std::array<std::size_t, 256> low_;
    std::vector<std::pair<char16_t, std::size_t>> high_;  // sorted by character
};

// The lookup of digs, kept from the previous call on this thread when the
// alphabet is the same: the calculator converts many fields in one alphabet.
const DigitLookup& lookup_for(const Text& digs);

}  // namespace radix::detail
