// Division by a Newton reciprocal, for long divisors with long quotients: the
// reciprocal of the divisor's top m words comes from Newton's iteration, each
// step doubling its precision with products of the present size; each block
// of up to m quotient words is then the high part of a product with it, and
// the remainder one product and a correction of a few steps. A fixed number
// of products beats Burnikel-Ziegler's recursion, whose cost grows with the
// logarithm of the divisor's length.
#include <algorithm>
#include <optional>
#include <vector>

#include "nat_div_wrapped.hpp"
#include "nat_words.hpp"

namespace bits::nat::detail {

namespace {

// Whether a product whose smaller factor has `words` words is taken modulo
// B^w - 1 by a cyclic transform, with about two thirds of the points of the
// whole product's: it pays from well below the size where whole products go
// by transforms.
bool wraps(std::size_t words) { return words >= tuning().newton_wrapped; }

// (B^j - x) mod (B^w - 1), j < w, x below the modulus: w words.
Nat minus_mod_wrap(std::size_t j, Nat x, std::size_t w) {
    x.resize(w, 0);
    Nat z(w, 0);
    z[j] = 1;
    if (sub_vv(z.data(), z.data(), x.data(), w)) sub_vw(z.data(), z.data(), 1, w);
    return z;
}

// e = B^(k+h) - d yh for yh within 2 of B^(2h) over d's top h words: |e| < 5
// B^k. Its magnitude (k+2 words or more, zeros above word k) goes to e, and
// whether it is negative is returned.
bool newton_residual(const Word* d, std::size_t k, const Nat& yh, std::size_t h, Nat& e) {
    bool negative;
    if (wraps(h)) {
        // Modulo B^w - 1, w >= k+2, e shows as itself or, when negative, as
        // the modulus less its magnitude, the complement of its words.
        const WrapShape s = wrap_shape(k + 2);
        const std::size_t j = k + h < s.words ? k + h : k + h - s.words;
        e = minus_mod_wrap(j, mul_mod_wrap(Nat(d, d + k), yh, s), s.words);
        negative = e.back() >> (kWordBits - 1);
        if (negative) std::transform(e.begin(), e.end(), e.begin(), [](Word w) { return ~w; });
    } else {
        e.assign(k + h + 1, 0);
        mul_words(e.data(), d, k, yh.data(), h + 1);
        negative = e[k + h] != 0;
        if (negative) {
            e[k + h] = 0;
        } else {
            Nat zero(k + h, 0);
            sub_vv(e.data(), zero.data(), e.data(), k + h);
        }
    }
    KELVARA_ASSERT(std::all_of(e.begin() + std::ptrdiff_t(k) + 1, e.end(), [](Word w) { return w == 0; }));
    return negative;
}

// y (k+1 words) within 2 of B^(2k)/d, for d of k words with its top bit set
// (B = 2^64).
void reciprocal(const Word* d, std::size_t k, Word* y) {
    if (k < std::max<std::size_t>(tuning().newton_reciprocal, 4)) {
        Nat u(2 * k + 1, 0);
        u[2 * k] = 1;
        divide_words(u.data(), 2 * k + 1, d, k, y);  // exact: the floor
        return;
    }
    // From h words, enough above k/2 that the squared error stays far below a
    // unit: then y is off by the truncations alone.
    const std::size_t h = (k + 1) / 2 + 1;
    Nat yh(h + 1), e;
    reciprocal(d + k - h, h, yh.data());
    const bool negative = newton_residual(d, k, yh, h, e);
    // y = yh B^(k-h) + yh e / B^(2h), e cut below its word h-1.
    const std::size_t en = k + 2 - h;
    Nat c(h + 1 + en);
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

// The divisor, and its spectra for the remainders modulo B^w - 1, w > n,
// when they go by transforms.
struct Divisor {
    Nat value;
    std::optional<WrapFactor> wrapped;
};

// The low n+1 words, two's complement, of u (n+k words) - v estimate, where
// that difference is within 9 v of zero.
Nat near_remainder(const Word* u, std::size_t k, const Divisor& v, const Nat& estimate) {
    const std::size_t n = v.value.size();
    Nat r(n + 1);
    if (!v.wrapped || !wraps(k)) {
        // The estimate keeps its k+1 words, high zeros too: a product of words.
        Nat product(n + estimate.size());
        mul_words(product.data(), v.value.data(), n, estimate.data(), estimate.size());
        sub_vv(r.data(), u, product.data(), n + 1);
        return r;
    }
    // Modulo B^w - 1, w > n, the difference shows as itself or, when
    // negative, as the modulus less its magnitude: then one more is its two's
    // complement in w words.
    const std::size_t w = v.wrapped->words();
    Nat diff = wrap_words(Nat(u, u + n + k), w), product = v.wrapped->times(estimate);
    diff.resize(w, 0);
    product.resize(w, 0);
    if (sub_vv(diff.data(), diff.data(), product.data(), w)) sub_vw(diff.data(), diff.data(), 1, w);
    if (diff.back() >> (kWordBits - 1)) add_vw(diff.data(), diff.data(), 1, w);
    std::copy_n(diff.data(), n + 1, r.data());
    return r;
}

// u (n+k words, top n below v) by v (n words), with y (m+1 words, k <= m)
// the reciprocal of v's top m words: k quotient words into q, the remainder
// into u[0..n), zeros above. Both are kept, so that the blocks after the
// first reuse their transforms.
void divide_block(Word* u, const Divisor& divisor, std::size_t k, PreparedFactor& y, std::size_t m, Word* q) {
    const Nat& v = divisor.value;
    const std::size_t n = v.size();
    // The estimate u_top * y / B^m is within 9 of the quotient.
    Nat top(u + n, u + n + k);
    normalize(top);
    Nat estimate = y.times(top);
    estimate.resize(k + m + 1, 0);
    estimate.erase(estimate.begin(), estimate.begin() + std::ptrdiff_t(m));  // k+1 words
    Nat r = near_remainder(u, k, divisor, estimate);
    // A fault in the reciprocal would show here as steps without end.
    [[maybe_unused]] int steps = 0;
    for (; r[n] >> (kWordBits - 1); ++steps) {
        KELVARA_ASSERT(steps < 9);
        r[n] += add_vv(r.data(), r.data(), v.data(), n);
        sub_vw(estimate.data(), estimate.data(), 1, k + 1);
    }
    for (; r[n] != 0 || compare_words(r.data(), v.data(), n) >= 0; ++steps) {
        KELVARA_ASSERT(steps < 9);
        r[n] -= sub_vv(r.data(), r.data(), v.data(), n);
        add_vw(estimate.data(), estimate.data(), 1, k + 1);
    }
    KELVARA_ASSERT(estimate[k] == 0);
    std::copy_n(estimate.data(), k, q);
    std::copy_n(r.data(), n, u);
    std::fill(u + n, u + n + k, 0);
}

}  // namespace

void divide_newton(Word* u, std::size_t len, const Word* v, std::size_t n, Word* q) {
    KELVARA_ASSERT(n >= 2 && len > n && (v[n - 1] >> (kWordBits - 1)) != 0);
    KELVARA_ASSERT(compare_words(u + len - n, v, n) < 0);
    KELVARA_ASSERT(division_apart(u, len, v, n, q));
    // Two blocks for a quotient up to twice the divisor's length, as a
    // reciprocal of half the length costs less than half as much; longer
    // quotients go in blocks of the divisor's length.
    const std::size_t m = std::min(n, (len - n + 1) / 2);
    Nat y(m + 1);
    reciprocal(v + n - m, m, y.data());
    Divisor divisor{Nat(v, v + n), std::nullopt};
    if (wraps(std::min(n, m))) divisor.wrapped.emplace(divisor.value, wrap_shape(n + 1));
    PreparedFactor reciprocal_factor(std::move(y));
    // Blocks of m quotient words from the top, the odd-sized one first.
    for (std::size_t left = len - n; left > 0;) {
        std::size_t k = (left - 1) % m + 1;
        left -= k;
        divide_block(u + left, divisor, k, reciprocal_factor, m, q + left);
    }
}

}  // namespace bits::nat::detail
