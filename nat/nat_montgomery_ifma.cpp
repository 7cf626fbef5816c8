// The modular power for odd moduli on AVX-512 IFMA: vpmadd52luq/vpmadd52huq
// add the low and the high 52 bits of eight 52x52-bit products at once.
//
// The power runs modulo M = m*k, k = -1/m mod 2^52, whose lowest 52-bit limb
// is all ones: a row's multiplier q is then the low limb of its sum itself,
// with no product to wait for, and the carry of q*M out of that limb has a
// closed form. Reducing modulo M keeps every residue modulo m; the result is
// brought below m once at the end.
//
// Values are held in L = ceil((bits(M) + 2) / 52) limbs of 52 bits, one limb
// per 64-bit lane, in K = ceil(L / 8) registers, with R = 2^(52 L) >= 4M. The
// product is the almost-Montgomery one: a*b/R mod M for a, b below 2M, left
// below 2M without the final subtraction, since (ab + qM)/R < 4M^2/R + M.
// Row i adds a*b_i and q*M and drops the vanished low limb by moving every
// lane down one; the lanes gather the high halves and carries unnormalized
// (below 2^61 after 64 rows) and are brought back to 52 bits once per
// product. The base enters the 52-bit form once per power and the result
// leaves it once.
#include "nat_montgomery.hpp"
#include "nat_sliding_power.hpp"
#include "nat_words.hpp"

#include <array>
#include <cstring>
#include <type_traits>

#include "cpu_features.hpp"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(KELVARA_PORTABLE)
#define KV_IFMA_KERNELS 1
#include <immintrin.h>
#endif

namespace bits::nat::detail {

namespace {

constexpr Word kMask52 = (Word(1) << 52) - 1;

}  // namespace

std::size_t ifma_limbs(std::size_t modulus_bits) { return (modulus_bits + 2 + 51) / 52; }

bool ifma_fits(std::size_t modulus_bits) { return ifma_limbs(modulus_bits + 52) <= kIfmaMaxLimbs; }

Word ifma_scale(const Nat& m) {
    Word inv = 1;  // 1/m mod 2^64 by Newton's iteration, each step doubling the good bits
    for (int i = 0; i < 6; ++i) inv *= 2 - m[0] * inv;
    return -inv & kMask52;
}

void to_limbs52(Word* out, std::size_t lanes, const Nat& x) {
    std::memset(out, 0, lanes * sizeof(Word));
    for (std::size_t bit = 0, i = 0; bit < 64 * x.size() && i < lanes; bit += 52, ++i) {
        std::size_t w = bit / 64, s = bit % 64;
        Word v = x[w] >> s;
        if (s > 12 && w + 1 < x.size()) v |= x[w + 1] << (64 - s);
        out[i] = v & kMask52;
    }
}

Nat from_limbs52(const Word* limbs, std::size_t lanes) {
    Nat x(words_for_bits(52 * lanes), 0);
    for (std::size_t i = 0; i < lanes; ++i) {
        std::size_t bit = 52 * i, w = bit / 64, s = bit % 64;
        x[w] |= limbs[i] << s;
        if (s > 12) x[w + 1] |= limbs[i] >> (64 - s);
    }
    normalize(x);
    return x;
}

#if defined(KV_IFMA_KERNELS)

bool use_avx512ifma = chosen_kernels() >= Kernels::Avx512Ifma;

namespace {

#define KV_IFMA __attribute__((target("avx512f,avx512ifma"), always_inline)) inline

// Back to 52-bit limbs: each lane's carry moves one lane up, which leaves
// lanes of at most 2^52 + 2^9; what is still above 2^52 - 1 carries one,
// rippling through lanes of exactly 2^52 - 1 as in an addition: the carries
// in are ((g << 1) + p) ^ p for g the lanes that carry out and p those that
// pass a carry on. The value is below R, so nothing leaves the top lane.
template <int K>
KV_IFMA void normalize_store(Word* r, __m512i (&acc)[K]) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(kMask52));
    __m512i prev = zero;
    std::uint64_t g = 0, p = 0;
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) {
        __m512i c = _mm512_maskz_srli_epi64(0xff, acc[k], 52);
        __m512i low = _mm512_and_si512(acc[k], mask);
        acc[k] = _mm512_add_epi64(low, _mm512_maskz_alignr_epi64(0xff, c, prev, 7));
        prev = c;
        g |= std::uint64_t(_mm512_cmpgt_epu64_mask(acc[k], mask)) << (8 * k);
        p |= std::uint64_t(_mm512_cmpeq_epu64_mask(acc[k], mask)) << (8 * k);
    }
    const std::uint64_t in = ((g << 1) + p) ^ p;
    const __m512i one = _mm512_set1_epi64(1);
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) {
        __m512i v = _mm512_mask_add_epi64(acc[k], __mmask8(in >> (8 * k)), acc[k], one);
        _mm512_storeu_si512(r + 8 * k, _mm512_and_si512(v, mask));
    }
}

// One row: q = T mod 2^52 for the row's low limb T (lane 0 of `low`), and
// since M = -1 mod 2^52, T + qM = (T >> 52) 2^52 + q(M + 1): mv holds M + 1,
// whose lane 0 is zero, and T >> 52 is carried by hand. The sum takes q(M +
// 1) and moves down one lane (row_move); w brings, already in the next row's
// lanes, this row's high halves of the product and of q(M + 1) and the next
// row's low halves of the product, so that w waits on no sum. What waits on
// the row before is then one madd52, one valignq and one add a register, and
// for the next T one madd52, a shuffle and an add. w[0] comes with the next
// row's low halves already, as lane 0 is the only one the next T needs.
template <int K>
KV_IFMA void row_reduce(__m512i (&acc)[K], __m512i& low, __m512i (&w)[K], const __m512i* mv) {
    const __m512i q = __builtin_shufflevector(low, low, 0, 0, 0, 0, 0, 0, 0, 0);  // madd52 reads its low 52 bits
    const __m512i carry = _mm512_maskz_srli_epi64(1, low, 52);
    // q adds nothing at lane 0 of w
    const __m512i early = _mm512_add_epi64(w[0], carry);
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) acc[k] = _mm512_madd52lo_epu64(acc[k], mv[k], q);
    low = _mm512_add_epi64(_mm512_maskz_shuffle_epi32(0xffff, acc[0], _MM_PERM_DCDC), early);
    w[0] = early;
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) w[k] = _mm512_madd52hi_epu64(w[k], mv[k], q);
}

// The end of a row, once w has the next row's low halves.
template <int K>
KV_IFMA void row_move(__m512i (&acc)[K], const __m512i (&w)[K]) {
    const __m512i zero = _mm512_setzero_si512();
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) {
        const __m512i above = k + 1 < K ? acc[k + 1 < K ? k + 1 : 0] : zero;
        acc[k] = _mm512_add_epi64(_mm512_maskz_alignr_epi64(0xff, above, acc[k], 1), w[k]);
    }
}

// r = a*b/R mod (M or 2M) in K registers, for a and b below 2M of `rows`
// limbs (lanes above them zero); r may equal a or b.
template <int K>
KV_IFMA void amm(Word* r, const Word* a, const Word* b, const __m512i* mv, std::size_t rows) {
    const __m512i zero = _mm512_setzero_si512();
    __m512i av[K], acc[K];
    const __m512i b0 = _mm512_set1_epi64(static_cast<long long>(b[0]));
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) {
        av[k] = _mm512_loadu_si512(a + 8 * k);
        acc[k] = _mm512_madd52lo_epu64(zero, av[k], b0);
    }
    __m512i low = acc[0];
    for (std::size_t i = 0; i < rows; ++i) {
        const __m512i bi = _mm512_set1_epi64(static_cast<long long>(b[i]));
        const __m512i bn = i + 1 < rows ? _mm512_set1_epi64(static_cast<long long>(b[i + 1])) : zero;
        __m512i w[K];
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) w[k] = _mm512_madd52hi_epu64(zero, av[k], bi);
        w[0] = _mm512_madd52lo_epu64(w[0], av[0], bn);
        row_reduce<K>(acc, low, w, mv);
#pragma GCC unroll 8
        for (int k = 1; k < K; ++k) w[k] = _mm512_madd52lo_epu64(w[k], av[k], bn);
        row_move<K>(acc, w);
    }
    normalize_store<K>(r, acc);
}

// Register k of row 8S + j of a square: a_i*a_i in lane i and 2 a_i*a_l in
// lane l > i, nothing below, so the registers below block S are left out.
// 2 a_l is taken as d_l = 2 a_l mod 2^52 (in dv) plus 2^52 where cv says,
// which adds a_i one limb up: to the high halves.
struct SquareRow {
    __m512i operand;   // zero where nothing is added
    __mmask8 doubled;  // lanes whose 2^52 goes to the high halves
};

template <int K>
KV_IFMA SquareRow square_row(const __m512i (&av)[K], const __m512i (&dv)[K], const __mmask8 (&cv)[K], int k, int S,
                             int j) {
    if (k < S) return {_mm512_setzero_si512(), 0};
    if (k > S) return {dv[k], cv[k]};
    const __mmask8 above = __mmask8(0xfe << j);
    return {_mm512_mask_mov_epi64(_mm512_maskz_mov_epi64(above, dv[S]), __mmask8(1 << j), av[S]),
            __mmask8(cv[S] & above)};
}

template <int K, int S>
KV_IFMA void sqr_block(__m512i (&acc)[K], __m512i& low, const Word* a, const __m512i (&av)[K], const __m512i (&dv)[K],
                       const __mmask8 (&cv)[K], const __m512i* mv, std::size_t rows) {
    const __m512i zero = _mm512_setzero_si512();
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
        const std::size_t i = 8 * S + j;
        if (i >= rows) break;
        const __m512i bi = _mm512_set1_epi64(static_cast<long long>(a[i]));
        const __m512i bn = i + 1 < rows ? _mm512_set1_epi64(static_cast<long long>(a[i + 1])) : zero;
        __m512i w[K];
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) {
            const SquareRow op = square_row<K>(av, dv, cv, k, S, j);
            w[k] = k < S ? zero : _mm512_madd52hi_epu64(_mm512_maskz_mov_epi64(op.doubled, bi), op.operand, bi);
        }
        const int next_block = S + (j == 7), next_j = (j + 1) & 7;
        // the next row adds nothing at lane 0: its low halves may come after
        row_reduce<K>(acc, low, w, mv);
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k)
            if (k >= next_block)
                w[k] = _mm512_madd52lo_epu64(w[k], square_row<K>(av, dv, cv, k, next_block, next_j).operand, bn);
        row_move<K>(acc, w);
    }
    if constexpr (S + 1 < K) sqr_block<K, S + 1>(acc, low, a, av, dv, cv, mv, rows);
}

// r = a*a/R mod (M or 2M), the products below the diagonal left out.
template <int K>
KV_IFMA void amm_sqr(Word* r, const Word* a, const __m512i* mv, std::size_t rows) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(kMask52));
    const __m512i top = _mm512_set1_epi64(static_cast<long long>(Word(1) << 51));
    __m512i av[K], dv[K], acc[K];
    __mmask8 cv[K];
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) {
        av[k] = _mm512_loadu_si512(a + 8 * k);
        dv[k] = _mm512_and_si512(_mm512_add_epi64(av[k], av[k]), mask);
        cv[k] = _mm512_test_epi64_mask(av[k], top);
    }
    const __m512i b0 = _mm512_set1_epi64(static_cast<long long>(a[0]));
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) acc[k] = _mm512_madd52lo_epu64(zero, square_row<K>(av, dv, cv, k, 0, 0).operand, b0);
    __m512i low = acc[0];
    sqr_block<K, 0>(acc, low, a, av, dv, cv, mv, rows);
    normalize_store<K>(r, acc);
}

#undef KV_IFMA

// M + 1 in K registers (see row), from M's limbs.
template <int K>
__attribute__((target("avx512f,avx512ifma"))) void load_modulus(__m512i (&mv)[K], const Word* limbs) {
    Word up[8 * K];
    Word carry = 1;
    for (int i = 0; i < 8 * K; ++i) {
        up[i] = (limbs[i] + carry) & kMask52;
        carry = up[i] < carry;  // limbs[i] = 2^52 - 1 with a carry in
    }
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) mv[k] = _mm512_loadu_si512(up + 8 * k);
}

// One power at K registers a value; the modulus stays in registers.
template <int K>
struct IfmaForm {
    using Value = std::array<Word, 8 * K>;

    __attribute__((target("avx512f,avx512ifma"))) void mul(Value& x, const Value& y) const {
        amm<K>(x.data(), x.data(), y.data(), mv, rows);
    }
    __attribute__((target("avx512f,avx512ifma"))) void sqr(Value& x) const { amm_sqr<K>(x.data(), x.data(), mv, rows); }

    __m512i mv[K];
    std::size_t rows;
};

// base^exp mod m, the products modulo M = m*k of `rows` limbs.
template <int K>
__attribute__((target("avx512f,avx512ifma"))) Nat power(const Nat& base, const Nat& exp, const Nat& m, const Nat& M,
                                                        std::size_t rows) {
    using Form = IfmaForm<K>;
    using Value = typename Form::Value;
    Form form;
    form.rows = rows;
    Value mw{};
    to_limbs52(mw.data(), mw.size(), M);
    load_modulus<K>(form.mv, mw.data());

    // base*R and R modulo m are residues modulo M too, and below it
    const std::size_t shift = 52 * rows;
    Value b{}, one{};
    to_limbs52(b.data(), b.size(), mod(shl(base, shift), m));
    to_limbs52(one.data(), one.size(), mod(power_of_two(shift), m));
    auto square = [&form](Value& v) { form.sqr(v); };
    auto multiply = [&form](Value& v, const Value& w) { form.mul(v, w); };
    Value x = sliding_power(b, exp, one, square, multiply);
    Value unit{};  // x/R mod M, at most M
    unit[0] = 1;
    form.mul(x, unit);
    return mod(from_limbs52(x.data(), x.size()), m);
}

// The product (a != nullptr) or the square of b at K registers.
template <int K>
__attribute__((target("avx512f,avx512ifma"))) void mul_at(Word* r, const Word* a, const Word* b, const Word* M,
                                                          std::size_t rows) {
    __m512i mv[K];
    load_modulus<K>(mv, M);
    if (a)
        amm<K>(r, a, b, mv, rows);
    else
        amm_sqr<K>(r, b, mv, rows);
}

// Calls f with K, the registers a value of `rows` limbs takes, as a constant.
template <class F>
decltype(auto) at_registers(std::size_t rows, F&& f) {
    switch ((rows + 7) / 8) {
        case 1:
            return f(std::integral_constant<int, 1>{});
        case 2:
            return f(std::integral_constant<int, 2>{});
        case 3:
            return f(std::integral_constant<int, 3>{});
        case 4:
            return f(std::integral_constant<int, 4>{});
        case 5:
            return f(std::integral_constant<int, 5>{});
        case 6:
            return f(std::integral_constant<int, 6>{});
        case 7:
            return f(std::integral_constant<int, 7>{});
        default:
            return f(std::integral_constant<int, 8>{});
    }
}

void mul_or_sqr(Word* r, const Word* a, const Word* b, const Word* M, std::size_t rows) {
    KELVARA_ASSERT(rows >= 1 && rows <= kIfmaMaxLimbs && M[0] == kMask52);
    at_registers(rows, [&](auto k) { mul_at<decltype(k)::value>(r, a, b, M, rows); });
}

}  // namespace

void mont_mul_ifma(Word* r, const Word* a, const Word* b, const Word* M, std::size_t rows) {
    mul_or_sqr(r, a, b, M, rows);
}

void mont_sqr_ifma(Word* r, const Word* a, const Word* M, std::size_t rows) { mul_or_sqr(r, nullptr, a, M, rows); }

Nat pow_mod_odd_ifma(const Nat& base, const Nat& exp, const Nat& m) {
    KELVARA_ASSERT((m[0] & 1) && ifma_fits(bit_len(m)) && !(m.size() == 1 && m[0] == 1));
    const Nat M = mul(m, from_word(ifma_scale(m)));
    const std::size_t rows = ifma_limbs(bit_len(M));
    return at_registers(rows, [&](auto k) { return power<decltype(k)::value>(base, exp, m, M, rows); });
}

#else

// Never chosen without the processor's vector units.
bool use_avx512ifma = false;
void mont_mul_ifma(Word*, const Word*, const Word*, const Word*, std::size_t) { KELVARA_ASSERT(false); }
void mont_sqr_ifma(Word*, const Word*, const Word*, std::size_t) { KELVARA_ASSERT(false); }
Nat pow_mod_odd_ifma(const Nat& base, const Nat& exp, const Nat& m) { return pow_mod_odd_scalar(base, exp, m); }

#endif

}  // namespace bits::nat::detail
