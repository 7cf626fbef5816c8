// Schoolbook products, squares and low halves, and the Nat-level entry points
// that choose between them, the Toom-Cook and Karatsuba recursions and the
// transforms.
#include <algorithm>
#include <bit>
#include <memory>
#include <utility>

#include "nat_ntt_vector.hpp"
#include "nat_words.hpp"

namespace bits::nat {

namespace detail {

void mul_basecase(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn) {
    KELVARA_ASSERT(xn >= yn && yn >= 1);
    KELVARA_ASSERT(disjoint(z, xn + yn, x, xn) && disjoint(z, xn + yn, y, yn));
    if (xn == yn && xn <= kSmallWords) return mul_small(z, x, y, xn);  // at eight words still 7% ahead of the rows
    z[xn] = mul_add_vww(z, x, y[0], 0, xn);
    if (use_mulx_adx) return addmul_rows_adx(z + 1, x, xn, y + 1, yn - 1);
    for (std::size_t j = 1; j < yn; ++j) z[j + xn] = addmul_vvw(z + j, x, y[j], xn);
}

// Adds x[i]^2 at word 2i for every i with 2i < n, within z's n words.
static void add_diagonal(Word* z, const Word* x, std::size_t n) {
    Word carry = 0;
    for (std::size_t i = 0; 2 * i < n; ++i) {
        Wide sq = Wide(x[i]) * x[i];
        Wide s = Wide(z[2 * i]) + Word(sq) + carry;
        z[2 * i] = Word(s);
        if (2 * i + 1 == n) return;
        s = Wide(z[2 * i + 1]) + Word(sq >> 64) + Word(s >> 64);
        z[2 * i + 1] = Word(s);
        carry = Word(s >> 64);
    }
}

// z's n words (n = 2 * x's words for a whole square) = 2z + the squares.
static void double_add_diagonal(Word* z, const Word* x, std::size_t n) {
    if (!use_mulx_adx) {
        shl_vu(z, z, 1, n);
        return add_diagonal(z, x, n);
    }
    Word carry = double_add_squares_adx(z, x, n / 2);
    if (n % 2) z[n - 1] = (z[n - 1] << 1) + carry + x[n / 2] * x[n / 2];
}

// Each cross product x[i]*x[j], i < j, once; then doubled, plus the squares.
void sqr_basecase(Word* z, const Word* x, std::size_t n) {
    KELVARA_ASSERT(n >= 1);
    KELVARA_ASSERT(disjoint(z, 2 * n, x, n));
    if (n <= kSmallSquareWords) return sqr_small(z, x, n);
    z[0] = 0;
    z[2 * n - 1] = 0;
    if (n > 1) z[n] = mul_add_vww(z + 1, x + 1, x[0], 0, n - 1);
    if (use_mulx_adx && n > 2)
        addmul_shrinking_rows_adx(z + n + 1, x + n, n - 2, x + 1, n - 2);
    else
        for (std::size_t i = 1; i + 1 < n; ++i) z[i + n] = addmul_vvw(z + 2 * i + 1, x + i + 1, x[i], n - 1 - i);
    double_add_diagonal(z, x, 2 * n);
}

void mul_low_basecase(Word* z, const Word* x, const Word* y, std::size_t n) {
    KELVARA_ASSERT(n >= 1);
    KELVARA_ASSERT(disjoint(z, n, x, n) && disjoint(z, n, y, n));
    if (n <= kSmallWords) return mul_low_small(z, x, y, n);
    mul_add_vww(z, x, y[0], 0, n);
    if (use_mulx_adx) return addmul_low_rows_adx(z + 1, x, y + 1, n - 1, n - 1, {0, 1, 1});
    for (std::size_t j = 1; j < n; ++j) addmul_vvw(z + j, x, y[j], n - j);
}

void sqr_low_basecase(Word* z, const Word* x, std::size_t n) {
    KELVARA_ASSERT(n >= 1);
    KELVARA_ASSERT(disjoint(z, n, x, n));
    if (n <= kSmallWords) return mul_low_small(z, x, x, n);
    z[0] = 0;
    if (n > 1) mul_add_vww(z + 1, x + 1, x[0], 0, n - 1);
    if (use_mulx_adx && n > 3)
        addmul_low_rows_adx(z + 3, x + 2, x + 1, n - 3, (n - 2) / 2, {1, 2, 2});
    else
        for (std::size_t i = 1; 2 * i + 1 < n; ++i) addmul_vvw(z + 2 * i + 1, x + i + 1, x[i], n - 2 * i - 1);
    double_add_diagonal(z, x, n);
}

// Transforms take lengths of 2^k or 3*2^k points and pack up to 92 bits into
// each, so their padding stays small; from the threshold on they are as
// fast as Toom-Cook or faster (at 4,200 words they take 4 % more time than
// Toom-Cook, at 4,950 a sixth less). The vector transform's products overtake
// Toom-Cook from about 250 words, its squares from about 350.
static bool transform_pays(std::size_t yn) {
    const Tuning& t = tuning();
    return yn >= (detail::vector_transform_in_force() ? t.vector_transform_mul : t.transform_mul);
}

// The vector transform where it is in force and has a shape for the product,
// else the scalar one.
static void transform_mul(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn) {
#if defined(KELVARA_VECTOR_NTT)
    if (detail::vector_transform_in_force() && detail::mul_ntt_ifma(z, x, xn, y, yn)) return;
#endif
    mul_ntt(z, x, xn, y, yn);
}

// Enough for every recursion below on operands of at most n words (and for
// any longer one against one of n/2 words): each level takes a fixed multiple
// of its size and hands the rest, for operands of at most half to a third of
// its own, to the level below; the logarithm covers the rounding at small sizes.
std::size_t mul_itch(std::size_t n) { return 12 * n + 64 * std::size_t(std::bit_width(n - 1)); }

namespace {

// Runs step(scratch) with the recursion's temporaries, made once at its top:
// on the stack for small operands, else on the heap, and in neither case
// cleared. Never inlined, so the frames of the recursion stay small.
template <class Step>
[[gnu::noinline]] void with_scratch(std::size_t n, const Step& step) {
    constexpr std::size_t kLocal = 2048;
    std::size_t words = mul_itch(n);
    if (words > kLocal) return step(Scratch(std::make_unique_for_overwrite<Word[]>(words).get(), words));
    Word local[kLocal];
    step(Scratch(local, words));
}

bool fits(std::size_t yn, std::size_t threshold, std::size_t pieces, std::size_t xn) {
    std::size_t k = (xn + pieces - 1) / pieces;
    return yn >= std::max(threshold, pieces) && yn > (pieces - 1) * k;
}

}  // namespace

void mul_words(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn, Scratch scratch) {
    if (xn < yn) {
        std::swap(x, y);
        std::swap(xn, yn);
    }
    KELVARA_ASSERT(disjoint(z, xn + yn, x, xn) && disjoint(z, xn + yn, y, yn));
    const Tuning& t = tuning();
    if (yn < std::max<std::size_t>(t.karatsuba_mul, 2)) return mul_basecase(z, x, xn, y, yn);
    if (transform_pays(yn)) return transform_mul(z, x, xn, y, yn);
    // Beyond twice y's length, every product below is of y's length or less.
    if (scratch.empty()) return with_scratch(std::min(xn, 2 * yn), [&](Scratch s) { mul_words(z, x, xn, y, yn, s); });
    KELVARA_ASSERT(scratch.size() >= mul_itch(std::min(xn, 2 * yn)));
    std::size_t third = (xn + 2) / 3, quarter = (xn + 3) / 4;
    if (fits(yn, t.toom4_mul, 4, xn))
        mul_toom4(z, x, xn, y, yn, scratch);
    else if (fits(yn, t.toom3_mul, 3, xn))
        mul_toom3(z, x, xn, y, yn, scratch);
    else if (yn > (xn + 1) / 2)  // up to twice as long
        if (yn >= t.toom32_mul && yn <= 2 * third && xn > 2 * third)
            mul_toom32(z, x, xn, y, yn, scratch);
        else
            mul_karatsuba(z, x, xn, y, yn, scratch);
    else if (yn >= t.toom42_mul && 5 * yn >= 2 * xn && yn > quarter && xn > 3 * quarter)  // up to 2.5 times
        mul_toom42(z, x, xn, y, yn, scratch);
    else
        mul_unbalanced(z, x, xn, y, yn, scratch);
}

void sqr_words(Word* z, const Word* x, std::size_t n, Scratch scratch) {
    KELVARA_ASSERT(disjoint(z, 2 * n, x, n));
    const Tuning& t = tuning();
    if (n < std::max<std::size_t>(t.karatsuba_sqr, 2)) return sqr_basecase(z, x, n);
    if (transform_pays(n)) return transform_mul(z, x, n, x, n);
    if (scratch.empty()) return with_scratch(n, [&](Scratch s) { sqr_words(z, x, n, s); });
    KELVARA_ASSERT(scratch.size() >= mul_itch(n));
    if (fits(n, t.toom4_sqr, 4, n))
        sqr_toom4(z, x, n, scratch);
    else if (fits(n, t.toom3_sqr, 3, n))
        sqr_toom3(z, x, n, scratch);
    else
        sqr_karatsuba(z, x, n, scratch);
}

void mul_low_words(Word* z, const Word* x, const Word* y, std::size_t n) {
    KELVARA_ASSERT(disjoint(z, n, x, n) && disjoint(z, n, y, n));
    if (n < std::max<std::size_t>(tuning().karatsuba_mul_low, 2))
        mul_low_basecase(z, x, y, n);
    else
        mul_low_karatsuba(z, x, y, n);
}

void sqr_low_words(Word* z, const Word* x, std::size_t n) {
    KELVARA_ASSERT(disjoint(z, n, x, n));
    if (n < std::max<std::size_t>(tuning().karatsuba_mul_low, 2))
        sqr_low_basecase(z, x, n);
    else
        mul_low_karatsuba(z, x, x, n);
}

}  // namespace detail

namespace {

// A product of at most kSmallWords words a side, below the Karatsuba
// threshold that the tests may lower, goes straight to the basecase: these
// take a few nanoseconds, so the walk through the dispatch would show. A
// result that is one of the factors takes such a product through a buffer
// on the stack, a longer one through a fresh vector.
bool tiny(std::size_t xn, std::size_t yn, bool square) {
    const Tuning& t = tuning();
    return std::max(xn, yn) <= detail::kSmallWords && std::min(xn, yn) < (square ? t.karatsuba_sqr : t.karatsuba_mul);
}

void basecase(Word* z, const Nat& x, const Nat& y) {
    if (&x == &y)
        detail::sqr_small(z, x.data(), x.size());
    else if (x.size() == y.size())
        detail::mul_small(z, x.data(), y.data(), x.size());
    else if (x.size() >= y.size())
        detail::mul_basecase(z, x.data(), x.size(), y.data(), y.size());
    else
        detail::mul_basecase(z, y.data(), y.size(), x.data(), x.size());
}

// z (xn+yn words) = x*y.
void product(Word* z, const Nat& x, const Nat& y) {
    bool square = &x == &y;
    if (tiny(x.size(), y.size(), square)) return basecase(z, x, y);
    if (square)
        detail::sqr_words(z, x.data(), x.size());
    else
        detail::mul_words(z, x.data(), x.size(), y.data(), y.size());
}

// Normalized factors of xn and yn words make a product of xn+yn-1 words or more.
void drop_top_zero(Nat& z) {
    if (z.back() == 0) z.pop_back();
}

}  // namespace

Nat mul(const Nat& x, const Nat& y) {
    KELVARA_ASSERT(detail::normalized(x) && detail::normalized(y));
    if (x.empty() || y.empty()) return {};
    Nat z(x.size() + y.size());
    product(z.data(), x, y);
    drop_top_zero(z);
    return z;
}

Nat sqr(const Nat& x) { return mul(x, x); }

void mul(const Nat& x, const Nat& y, Nat& z) {
    KELVARA_ASSERT(detail::normalized(x) && detail::normalized(y));
    if (x.empty() || y.empty()) return z.clear();
    if (&z != &x && &z != &y) {
        z.resize(x.size() + y.size());
        product(z.data(), x, y);
        return drop_top_zero(z);
    }
    if (!tiny(x.size(), y.size(), &x == &y)) {
        z = mul(x, y);
        return;
    }
    Word words[2 * detail::kSmallWords];
    basecase(words, x, y);
    z.assign(words, words + x.size() + y.size());
    drop_top_zero(z);
}

void sqr(const Nat& x, Nat& z) { mul(x, x, z); }

Nat mul_low(const Nat& x, const Nat& y, std::size_t n) {
    std::size_t words = detail::words_for_bits(n);
    if (x.empty() || y.empty() || words == 0) return {};
    Nat xs(words, 0), ys(words, 0), z(words);
    std::copy_n(x.begin(), std::min(words, x.size()), xs.begin());
    std::copy_n(y.begin(), std::min(words, y.size()), ys.begin());
    if (&x == &y)
        detail::sqr_low_words(z.data(), xs.data(), words);
    else
        detail::mul_low_words(z.data(), xs.data(), ys.data(), words);
    return low_bits(z, n);
}

}  // namespace bits::nat
