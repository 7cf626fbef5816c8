// Recursive division (Burnikel and Ziegler, "Fast Recursive Division", 1998):
// a quotient block of k words comes from dividing the top 2k words by the top
// k words of the divisor, then a k-by-(n-k) product corrects the remainder.
// With Karatsuba products this beats Algorithm D for large divisors.
#include <algorithm>
#include <vector>

#include "nat_words.hpp"

namespace bits::nat::detail {

namespace {

void divide_two_by_one(Word* u, const Word* v, std::size_t n, Word* q);

// u (n+k words, k <= n, top n words below v) by v (n words): k quotient words
// into q, the remainder into u[0..n), zeros above.
void divide_block(Word* u, const Word* v, std::size_t n, std::size_t k, Word* q) {
    KELVARA_ASSERT(k >= 1 && k <= n);
    const Word* v_top = v + n - k;
    long top = 0;  // the remainder's word above u[n-1], as a signed count
    if (compare_words(u + n, v_top, k) < 0) {
        divide_two_by_one(u + n - k, v_top, k, q);
    } else {
        // The top words equal the divisor's: the estimate is B^k - 1, and
        // (u_top - (B^k - 1)*v_top) = u[n-k..n) + v_top.
        std::fill(q, q + k, ~Word(0));
        std::fill(u + n, u + n + k, 0);
        top = long(add_vv(u + n - k, u + n - k, v_top, k));
    }
    if (k < n) {
        std::vector<Word> correction(n);
        mul_words(correction.data(), q, k, v, n - k);
        top -= long(sub_vv(u, u, correction.data(), n));
    }
    while (top < 0) {  // at most twice, for a normalized divisor
        sub_vw(q, q, 1, k);
        top += long(add_vv(u, u, v, n));
    }
}

// u (2n words, top n words below v) by v (n words).
void divide_two_by_one(Word* u, const Word* v, std::size_t n, Word* q) {
    if (n < std::max<std::size_t>(tuning().recursive_div, 2)) {
        if (n == 1) {
            NormalizedDivisor d(v[0]);
            q[0] = d.divide(u[1], u[0], u[0]);
            u[1] = 0;
            return;
        }
        divide_schoolbook(u, v, n, n - 1, q);
        std::fill(u + n, u + 2 * n, 0);
        return;
    }
    std::size_t low = n / 2, high = n - low;
    divide_block(u + low, v, n, high, q + low);
    divide_block(u, v, n, low, q);
}

}  // namespace

// Newton's blocks each take a product of the divisor's length, where
// Burnikel-Ziegler's shrink with the quotient, so they pay from a quotient of
// half the divisor's length on; with one reciprocal for many blocks, from
// shorter divisors too.
static bool takes_newton(std::size_t n, std::size_t qn) {
    const Tuning& t = tuning();
    const std::size_t least = 4;  // so that a reciprocal has two words or more
    return (std::min(n, qn) >= std::max(t.newton_div, least) && 2 * qn >= n) ||
           (n >= std::max(t.newton_div_long, least) && qn >= 4 * n);
}

void divide_words(Word* u, std::size_t len, const Word* v, std::size_t n, Word* q) {
    KELVARA_ASSERT(n >= 2 && len > n && (v[n - 1] >> (kWordBits - 1)) != 0);
    KELVARA_ASSERT(compare_words(u + len - n, v, n) < 0);
    KELVARA_ASSERT(division_apart(u, len, v, n, q));
    if (takes_newton(n, len - n)) return divide_newton(u, len, v, n, q);
    if (n < std::max<std::size_t>(tuning().recursive_div, 2)) return divide_schoolbook(u, v, n, len - n - 1, q);
    // Blocks of n quotient words from the top, the odd-sized one first.
    for (std::size_t left = len - n; left > 0;) {
        std::size_t k = (left - 1) % n + 1;
        left -= k;
        divide_block(u + left, v, n, k, q + left);
    }
}

}  // namespace bits::nat::detail
