// Division by a Newton reciprocal, for long divisors with long quotients: the
// reciprocal of the divisor's top m words comes from Newton's iteration, each
// step doubling its precision with products of the present size; each block
// of up to m quotient words is then the high part of a product with it, and
// the remainder one product and a correction of a few steps. Two or three
// products per block beat Burnikel-Ziegler's recursion, whose cost grows with
// the logarithm of the divisor's length.
#include <algorithm>
#include <vector>

#include "bits/nat_words.hpp"

namespace bits::nat::detail {

namespace {

// y (k+1 words) within 2 of B^(2k)/d, for d of k words with its top bit set
// (B = 2^64).
void reciprocal(const Word* d, std::size_t k, Word* y) {
    if (k < newton_div_words()) {
        std::vector<Word> u(2 * k + 1, 0);
        u[2 * k] = 1;
        divide_words(u.data(), 2 * k + 1, d, k, y);  // exact: the floor
        return;
    }
    // From h words, enough above k/2 that the squared error stays far below a
    // unit: then y is off by the truncations alone.
    const std::size_t h = (k + 1) / 2 + 1;
    std::vector<Word> yh(h + 1);
    reciprocal(d + k - h, h, yh.data());
    // e = B^(k+h) - d yh, |e| < 5 B^k, held as its magnitude and sign.
    std::vector<Word> e(k + h + 1);
    mul_words(e.data(), d, k, yh.data(), h + 1);
    const bool negative = e[k + h] != 0;
    if (!negative) {
        std::vector<Word> zero(k + h, 0);
        sub_vv(e.data(), zero.data(), e.data(), k + h);
    }
    KELVARA_ASSERT(e[k + h] <= 1 &&
                   std::all_of(e.begin() + std::ptrdiff_t(k) + 1, e.end() - 1, [](Word w) { return w == 0; }));
    // y = yh B^(k-h) + yh e / B^(2h), e cut below its word h-1.
    const std::size_t en = k + 2 - h;
    std::vector<Word> c(h + 1 + en);
    mul_words(c.data(), yh.data(), h + 1, e.data() + h - 1, en);
    KELVARA_ASSERT(c.back() == 0);
    std::fill(y, y + k - h, 0);
    std::copy_n(yh.data(), h + 1, y + k - h);
    const Word* correction = c.data() + h + 1;
    if (negative) {
        Word borrow = sub_vv(y, y, correction, k - h + 1);
        sub_vw(y + k - h + 1, y + k - h + 1, borrow, h);
    } else {
        add_into(y, k + 1, correction, k - h + 1);
    }
}

// u (n+k words, top n below v) by v (n words), with y (m+1 words, k <= m)
// the reciprocal of v's top m words: k quotient words into q, the remainder
// into u[0..n), zeros above. Both factors are kept, so that the blocks after
// the first reuse their transforms.
void divide_block(Word* u, std::size_t n, std::size_t k, PreparedFactor& v, PreparedFactor& y, std::size_t m,
                  Word* q) {
    // The estimate u_top * y / B^m is within 9 of the quotient.
    Nat top(u + n, u + n + k);
    normalize(top);
    Nat estimate = y.times(top);
    estimate.resize(k + m + 1, 0);
    estimate.erase(estimate.begin(), estimate.begin() + std::ptrdiff_t(m));  // k+1 words
    // The remainder is within 9 v of zero, so its low n+1 words, two's
    // complement, hold it.
    Nat product = v.times(estimate), r(n + 1);
    product.resize(std::max(product.size(), n + 1), 0);
    sub_vv(r.data(), u, product.data(), n + 1);
    const Word* d = v.value().data();
    [[maybe_unused]] int steps = 0;
    for (; r[n] >> (kWordBits - 1); ++steps) {
        r[n] += add_vv(r.data(), r.data(), d, n);
        sub_vw(estimate.data(), estimate.data(), 1, k + 1);
    }
    for (; r[n] != 0 || compare_words(r.data(), d, n) >= 0; ++steps) {
        r[n] -= sub_vv(r.data(), r.data(), d, n);
        add_vw(estimate.data(), estimate.data(), 1, k + 1);
    }
    KELVARA_ASSERT(steps <= 9 && estimate[k] == 0);
    std::copy_n(estimate.data(), k, q);
    std::copy_n(r.data(), n, u);
    std::fill(u + n, u + n + k, 0);
}

}  // namespace

std::size_t newton_div_words() { return std::max<std::size_t>(tuning().newton_div, 4); }

void divide_newton(Word* u, std::size_t len, const Word* v, std::size_t n, Word* q) {
    KELVARA_ASSERT(n >= 2 && len > n && (v[n - 1] >> (kWordBits - 1)) != 0);
    KELVARA_ASSERT(compare_words(u + len - n, v, n) < 0);
    // Two blocks for a quotient up to the divisor's length: a reciprocal of
    // half the length costs less than half as much, and its products too.
    const std::size_t m = std::min(n, (len - n + 1) / 2);
    Nat y(m + 1);
    reciprocal(v + n - m, m, y.data());
    PreparedFactor divisor(Nat(v, v + n)), reciprocal_factor(std::move(y));
    // Blocks of m quotient words from the top, the odd-sized one first.
    for (std::size_t left = len - n; left > 0;) {
        std::size_t k = (left - 1) % m + 1;
        left -= k;
        divide_block(u + left, n, k, divisor, reciprocal_factor, m, q + left);
    }
}

}  // namespace bits::nat::detail
