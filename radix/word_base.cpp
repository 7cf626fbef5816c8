#include "radix/word_base.hpp"

#include <bit>
#include <limits>

namespace radix::detail {

using u128 = unsigned __int128;

WordBase word_base(Word base) {
    WordBase wb{base, 1, base};
    while (wb.power <= std::numeric_limits<Word>::max() / base) {
        wb.power *= base;
        ++wb.digits;
    }
    return wb;
}

unsigned pow2_exponent(Word base) {
    return std::has_single_bit(base) ? static_cast<unsigned>(std::countr_zero(base)) : 0;
}

WordDivisor::WordDivisor(Word d)
    : norm_(d << std::countl_zero(d)),
      shift_(static_cast<unsigned>(std::countl_zero(d))),
      reciprocal_(static_cast<Word>(((static_cast<u128>(~norm_) << 64) | ~Word{0}) / norm_)) {}

Word WordDivisor::div_2by1(Word& hi, Word lo) const {
    u128 q = static_cast<u128>(reciprocal_) * hi;
    q += (static_cast<u128>(hi + 1) << 64) | lo;
    Word q1 = static_cast<Word>(q >> 64);
    Word q0 = static_cast<Word>(q);
    Word r = lo - q1 * norm_;
    if (r > q0) {
        --q1;
        r += norm_;
    }
    if (r >= norm_) {
        ++q1;
        r -= norm_;
    }
    hi = r;
    return q1;
}

Word WordDivisor::divide(Nat& x) const {
    if (x.empty()) return 0;
    // Divide x * 2^shift_ by norm_: the same quotient, the remainder shifted.
    const std::size_t n = x.size();
    const unsigned s = shift_;
    Word r = s ? x[n - 1] >> (64 - s) : 0;
    for (std::size_t i = n; i-- > 0;) {
        Word lo = x[i] << s;
        if (s && i > 0) lo |= x[i - 1] >> (64 - s);
        x[i] = div_2by1(r, lo);
    }
    if (x.back() == 0) x.pop_back();
    return r >> s;
}

}  // namespace radix::detail
