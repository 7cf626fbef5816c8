/*
 * Sizes digit chunks to a machine word and spots power-of-two bases.
 */
#include "word_base.hpp"

#include <bit>
#include <limits>

#include "kelvara/nat/assert.hpp"

namespace radix::detail {

WordBase word_base(Word base) {
    KELVARA_ASSERT(base >= 2);
    WordBase wb{base, 1, base};
    // Testing by division avoids overflow: base 10 stops at 10^19, with 19 digits.
    while (wb.power <= std::numeric_limits<Word>::max() / base) {
        wb.power *= base;
        ++wb.digits;
    }
    return wb;
}

unsigned pow2_exponent(Word base) {
    return std::has_single_bit(base) ? static_cast<unsigned>(std::countr_zero(base)) : 0;
}

}  // namespace radix::detail
