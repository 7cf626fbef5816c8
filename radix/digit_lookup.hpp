// The value of each character of a digit alphabet: its first position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kelvara/radix/radix.hpp"

namespace radix::detail {

class DigitLookup {
 public:
    static constexpr std::size_t kNoDigit = static_cast<std::size_t>(-1);

    explicit DigitLookup(const Text& digs);

    // Position of the first occurrence of c in the alphabet, or kNoDigit.
    std::size_t value(char16_t c) const { return pages_[page_of_[c >> 8]][c & 0xFF]; }

 private:
    using Page = std::array<std::size_t, 256>;

    // Two levels: the high byte of a code unit picks a page of 256 values.
    // Page 0 holds no digits; only the high bytes that occur get their own,
    // so a Latin alphabet costs two pages however many characters it has.
    std::array<std::uint16_t, 256> page_of_{};
    std::vector<Page> pages_;
};

// The lookup of digs, kept from the previous call on this thread when the
// alphabet is the same: the calculator converts many fields in one alphabet.
const DigitLookup& lookup_for(const Text& digs);

}  // namespace radix::detail
