// Decimal digit text to chunk values four code units at a time: the digits
// are consecutive code units, so one subtraction, one comparison and two
// multiplications of a 64-bit word handle four of them (little-endian only).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "word_base.hpp"

namespace radix::detail {

inline constexpr bool kWordDecimalDigits = std::endian::native == std::endian::little;

// The value of the four decimal digits at p, the first one the most
// significant; invalid is set when any is no decimal digit. A unit below '0'
// borrows from the next, but is itself out of range, so it is caught.
inline Word four_decimal_digits(const char16_t* p, bool& invalid) {
    constexpr std::uint64_t kZeros = 0x0030003000300030, kTopBits = 0x8000800080008000;
    constexpr std::uint64_t kAboveNine = 0x7ff67ff67ff67ff6;  // a lane of 10 or more reaches its top bit
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    v -= kZeros;
    invalid |= ((v | (v + kAboveNine)) & kTopBits) != 0;
    v = (v * 10 + (v >> 16)) & 0x0000ffff0000ffff;  // lanes 0 and 2: two-digit values
    return ((v * 100 + (v >> 32)) & 0xffff);
}

// The value of count decimal digits at p, or nothing (invalid set).
inline Word decimal_chunk_value(const char16_t* p, std::size_t count, bool& invalid) {
    Word chunk = 0;
    for (; count >= 8; count -= 8, p += 8)
        chunk = chunk * 100000000 + four_decimal_digits(p, invalid) * 10000 + four_decimal_digits(p + 4, invalid);
    for (; count >= 4; count -= 4, p += 4) chunk = chunk * 10000 + four_decimal_digits(p, invalid);
    for (; count > 0; --count, ++p) {
        const Word d = static_cast<Word>(*p) - u'0';
        invalid |= d > 9;
        chunk = chunk * 10 + d;
    }
    return chunk;
}

}  // namespace radix::detail
