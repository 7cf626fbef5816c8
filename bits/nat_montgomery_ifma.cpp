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
#include "bits/nat_montgomery.hpp"
#include "bits/nat_window.hpp"
#include "bits/nat_words.hpp"

#include <array>
#include <cstring>

#include "bits/cpu_features.hpp"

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

// The reduction half of a row and the move down one lane. t holds the sum so
// far with this row's a*b_i low halves, h their high halves; lane 0 of sum0 is
// the row's low limb T (t's own lane 0 is never read: the shorter way below
// gives it). q = T mod 2^52, and since M's low limb is 2^52 - 1, T + q*M_0 =
// (T >> 52 + q) 2^52: that carry goes to the next limb by hand and mv's lane
// 0 is zero. The high halves belong one limb up, so they land where they are
// after the move. Returns the next row's T by a shorter way than the whole
// move, `next` (that row's own product at its low limb) already added:
// everything waits on it.
template <int K>
KV_IFMA __m512i reduce_row(__m512i (&acc)[K], __m512i (&t)[K], __m512i (&h)[K], const __m512i* mv, __m512i sum0,
                           __m512i next) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(kMask52));
    // lane 0 in every lane (vpbroadcastq, far quicker than a permute); madd52
    // reads its low 52 bits
    const __m512i q = __builtin_shufflevector(sum0, sum0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m512i carry = _mm512_add_epi64(_mm512_maskz_srli_epi64(0xff, sum0, 52), _mm512_and_si512(sum0, mask));
    // lane 0 of h and so of acc[0] takes `next` too; nothing reads it but the
    // shorter way, and after the last row `next` is zero
    h[0] = _mm512_mask_add_epi64(h[0], 1, h[0], _mm512_add_epi64(carry, next));
    // first what the next row's T waits on
    t[0] = _mm512_madd52lo_epu64(t[0], mv[0], q);
    h[0] = _mm512_madd52hi_epu64(h[0], mv[0], q);
    const __m512i next0 = _mm512_add_epi64(_mm512_maskz_shuffle_epi32(0xffff, t[0], _MM_PERM_DCDC), h[0]);
#pragma GCC unroll 8
    for (int k = 1; k < K; ++k) {
        t[k] = _mm512_madd52lo_epu64(t[k], mv[k], q);
        h[k] = _mm512_madd52hi_epu64(h[k], mv[k], q);
    }
#pragma GCC unroll 8
    for (int k = 0; k + 1 < K; ++k) acc[k] = _mm512_add_epi64(_mm512_maskz_alignr_epi64(0xff, t[k + 1], t[k], 1), h[k]);
    acc[K - 1] = _mm512_add_epi64(_mm512_maskz_alignr_epi64(0xff, zero, t[K - 1], 1), h[K - 1]);
    return next0;
}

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

// Lane 0: lo(a_0 b_i), zero past the last row.
KV_IFMA __m512i low_product(__m512i a0, const Word* b, std::size_t i, std::size_t rows) {
    const __m512i zero = _mm512_setzero_si512();
    return i < rows ? _mm512_madd52lo_epu64(zero, a0, _mm512_set1_epi64(static_cast<long long>(b[i]))) : zero;
}

// r = a*b/R mod (M or 2M) in K registers, for a and b below 2M of `rows`
// limbs (lanes above them zero); r may equal a or b.
template <int K>
KV_IFMA void amm(Word* r, const Word* a, const Word* b, const __m512i* mv, std::size_t rows) {
    const __m512i zero = _mm512_setzero_si512();
    __m512i av[K], acc[K];
#pragma GCC unroll 8
    for (int k = 0; k < K; ++k) {
        av[k] = _mm512_loadu_si512(a + 8 * k);
        acc[k] = zero;
    }
    __m512i low = low_product(av[0], b, 0, rows);  // the row's T, as soon as it is known
    for (std::size_t i = 0; i < rows; ++i) {
        const __m512i bi = _mm512_set1_epi64(static_cast<long long>(b[i]));
        __m512i t[K], h[K];
        // a*b_i waits for no earlier row, so it fills the gaps of the rows
        // before while their T is found
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) {
            t[k] = _mm512_madd52lo_epu64(acc[k], av[k], bi);
            h[k] = _mm512_madd52hi_epu64(zero, av[k], bi);
        }
        low = reduce_row<K>(acc, t, h, mv, low, low_product(av[0], b, i + 1, rows));
    }
    normalize_store<K>(r, acc);
}

// The rows of one block of eight of a square: row i = 8S + j adds a_i*a_i in
// lane i of its frame and 2 a_i*a_l in lane l for l > i, nothing below, so
// the registers below block S are left out. 2 a_l is taken as d_l = 2 a_l mod
// 2^52 (in dv) plus 2^52 where cv says, which adds a_i one limb up: with the
// high halves.
template <int K, int S>
KV_IFMA void sqr_block(__m512i (&acc)[K], __m512i& low, const Word* a, const __m512i (&av)[K], const __m512i (&dv)[K],
                       const __mmask8 (&cv)[K], const __m512i* mv, std::size_t rows) {
    const __m512i zero = _mm512_setzero_si512();
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
        if (8 * S + j >= int(rows)) break;
        const std::size_t i = 8 * S + j;
        const __m512i bi = _mm512_set1_epi64(static_cast<long long>(a[i]));
        const __mmask8 above = __mmask8(0xfe << j);
        __m512i t[K], h[K];
#pragma GCC unroll 8
        for (int k = 0; k < S; ++k) {
            t[k] = acc[k];
            h[k] = zero;
        }
        const __m512i own = _mm512_mask_mov_epi64(_mm512_maskz_mov_epi64(above, dv[S]), __mmask8(1 << j), av[S]);
        t[S] = _mm512_madd52lo_epu64(acc[S], own, bi);
        h[S] = _mm512_madd52hi_epu64(_mm512_maskz_mov_epi64(cv[S] & above, bi), own, bi);
#pragma GCC unroll 8
        for (int k = S + 1; k < K; ++k) {
            t[k] = _mm512_madd52lo_epu64(acc[k], dv[k], bi);
            h[k] = _mm512_madd52hi_epu64(_mm512_maskz_mov_epi64(cv[k], bi), dv[k], bi);
        }
        // only row 0 puts a product into lane 0, and `low` starts with it
        low = reduce_row<K>(acc, t, h, mv, low, zero);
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
        acc[k] = zero;
    }
    __m512i low = _mm512_madd52lo_epu64(zero, av[0], _mm512_set1_epi64(static_cast<long long>(a[0])));
    sqr_block<K, 0>(acc, low, a, av, dv, cv, mv, rows);
    normalize_store<K>(r, acc);
}

#undef KV_IFMA

// M in K registers, its low limb (2^52 - 1, see reduce_row) left out.
template <int K>
__attribute__((target("avx512f,avx512ifma"))) void load_modulus(__m512i (&mv)[K], const Word* limbs) {
    mv[0] = _mm512_maskz_loadu_epi64(0xfe, limbs);
#pragma GCC unroll 8
    for (int k = 1; k < K; ++k) mv[k] = _mm512_loadu_si512(limbs + 8 * k);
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
    Value x = window_power(b, exp, one, square, multiply);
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

void mul_or_sqr(Word* r, const Word* a, const Word* b, const Word* M, std::size_t rows) {
    KELVARA_ASSERT(rows >= 1 && rows <= kIfmaMaxLimbs && M[0] == kMask52);
    switch ((rows + 7) / 8) {
        case 1:
            return mul_at<1>(r, a, b, M, rows);
        case 2:
            return mul_at<2>(r, a, b, M, rows);
        case 3:
            return mul_at<3>(r, a, b, M, rows);
        case 4:
            return mul_at<4>(r, a, b, M, rows);
        case 5:
            return mul_at<5>(r, a, b, M, rows);
        case 6:
            return mul_at<6>(r, a, b, M, rows);
        case 7:
            return mul_at<7>(r, a, b, M, rows);
        default:
            return mul_at<8>(r, a, b, M, rows);
    }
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
    switch ((rows + 7) / 8) {
        case 1:
            return power<1>(base, exp, m, M, rows);
        case 2:
            return power<2>(base, exp, m, M, rows);
        case 3:
            return power<3>(base, exp, m, M, rows);
        case 4:
            return power<4>(base, exp, m, M, rows);
        case 5:
            return power<5>(base, exp, m, M, rows);
        case 6:
            return power<6>(base, exp, m, M, rows);
        case 7:
            return power<7>(base, exp, m, M, rows);
        default:
            return power<8>(base, exp, m, M, rows);
    }
}

#else

// Never chosen without the processor's vector units.
bool use_avx512ifma = false;
void mont_mul_ifma(Word*, const Word*, const Word*, const Word*, std::size_t) { KELVARA_ASSERT(false); }
void mont_sqr_ifma(Word*, const Word*, const Word*, std::size_t) { KELVARA_ASSERT(false); }
Nat pow_mod_odd_ifma(const Nat& base, const Nat& exp, const Nat& m) { return pow_mod_odd_scalar(base, exp, m); }

#endif

}  // namespace bits::nat::detail
