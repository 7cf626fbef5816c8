// The transform product on AVX-512 IFMA: eight residues modulo a prime below
// 2^50 in each register, constant products in Shoup's form (three 52-bit
// multiply-adds with a precomputed quotient), the pointwise products in
// Montgomery's with R = 2^52. Values stay below 2p between the stages, as in
// nat_ntt.cpp, whose structure this follows: lengths of 2^k or 3 * 2^k
// points (Good and Thomas' index map for the factor 3), decimation in
// frequency forward and in time back, so that the spectrum's order is never
// undone. The blocks' six innermost stages run on 64 points in registers, the
// last three after a transposition; the spectrum keeps that order, which only
// the pointwise products see. This file alone is compiled for AVX-512, and
// runs only where cpu_features found it.

// GCC 12 takes the intrinsics' deliberately undefined pass-through operands
// (_mm512_undefined_epi32) for uninitialized values once they are inlined
// (fixed in GCC 13).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <tuple>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "kelvara/nat/assert.hpp"
#include "nat_ntt_vector.hpp"
#include "nat_words.hpp"

namespace bits::nat::detail {

namespace {

using V = __m512i;

constexpr Word kMask52 = (Word(1) << 52) - 1;
constexpr const Word (&kPrimes)[kTransformPrimes] = kVectorPrimes;

// ---- scalar arithmetic, for the constants ----

Word mul_mod(Word a, Word b, Word p) { return Word(Wide(a) * b % p); }

Word pow_mod(Word a, Word e, Word p) {
    Word r = 1;
    for (; e; e >>= 1, a = mul_mod(a, a, p))
        if (e & 1) r = mul_mod(r, a, p);
    return r;
}

// floor(w 2^52 / p) for w < p, from a double's estimate and an exact fix-up,
// which is several times faster than a 128-bit division.
Word shoup52(Word w, Word p) {
    Word s = Word(double(w) * (4503599627370496.0 / double(p)));
    auto rest = std::int64_t((w << 52) - s * p);  // exact: |rest| < 2^63
    for (; rest < 0; rest += std::int64_t(p)) --s;
    for (; rest >= std::int64_t(p); rest -= std::int64_t(p)) ++s;
    return s;
}

// ---- the lanes ----

inline V splat(Word w) { return _mm512_set1_epi64(std::int64_t(w)); }
inline V load(const Word* a) { return _mm512_loadu_si512(a); }
inline void store(Word* a, V v) { _mm512_storeu_si512(a, v); }

// One prime's constants in every lane.
struct Lanes {
    V p, two_p, neg_p, neg_inv, mask, one, zero;  // neg_p = 2^52 - p, neg_inv = -1/p mod 2^52
    explicit Lanes(Word prime)
        : p(splat(prime)),
          two_p(splat(2 * prime)),
          neg_p(splat((Word(1) << 52) - prime)),
          neg_inv(splat(-inverse_word(prime) & kMask52)),
          mask(splat(kMask52)),
          one(splat(1)),
          zero(_mm512_setzero_si512()) {}

    V below_2p(V a) const { return _mm512_min_epu64(a, _mm512_sub_epi64(a, two_p)); }  // a < 4p
    V lazy_sub(V a, V b) const {  // a - b + 2p below 2p, for a, b below 2p
        const V d = _mm512_sub_epi64(a, b);
        return _mm512_min_epu64(d, _mm512_add_epi64(d, two_p));
    }
    // a w mod p below 2p, for a < 2^52, w < p and s = floor(w 2^52 / p).
    V mul(V a, V w, V s) const {
        const V q = _mm512_madd52hi_epu64(zero, a, s);
        const V r = _mm512_madd52lo_epu64(_mm512_madd52lo_epu64(zero, a, w), q, neg_p);
        return _mm512_and_si512(r, mask);
    }
    // (hi 2^52 + lo) / 2^52 mod p, below hi + p + 1: lo + (m p mod 2^52) is
    // 0 or 2^52, so the carry out of the low half is whether lo is nonzero.
    V reduce(V lo, V hi) const {
        const V m = _mm512_madd52lo_epu64(zero, lo, neg_inv);
        const V r = _mm512_madd52hi_epu64(hi, m, p);
        return _mm512_mask_add_epi64(r, _mm512_test_epi64_mask(lo, lo), r, one);
    }
    // a b / 2^52 mod p below 2p, for a, b below 2p (a b < 4p^2 < 2^52 p).
    V mont_mul(V a, V b) const { return reduce(_mm512_madd52lo_epu64(zero, a, b), _mm512_madd52hi_epu64(zero, a, b)); }
};

struct Twiddles {
    V w, s;
};

// A root's power with Shoup's companion, broadcast.
struct Constant {
    Word w, s;
    Twiddles lanes() const { return {splat(w), splat(s)}; }
};

// ---- memory and the root tables ----

// Memory for a spectrum or a table, on a cache line's boundary. A long one is mapped on
// its own and unmapped when freed: from the allocator, once a freed block had
// raised its threshold past such sizes, it would stay on the heap and be kept
// there, up to half as much again as the conversions need. It is asked for in
// huge pages, on a huge page's boundary: their first touch then faults once
// per 2 MB instead of once per 4 KB, which took a seventh of the longest
// products.
// Under AddressSanitizer every buffer comes from the allocator, so that its
// bounds are checked.
#if defined(__linux__)
#define KELVARA_NTT_MAPS_BUFFERS 1
#else
#define KELVARA_NTT_MAPS_BUFFERS 0
#endif
#if defined(__SANITIZE_ADDRESS__)
#undef KELVARA_NTT_MAPS_BUFFERS
#define KELVARA_NTT_MAPS_BUFFERS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef KELVARA_NTT_MAPS_BUFFERS
#define KELVARA_NTT_MAPS_BUFFERS 0
#endif
#endif

class Buffer {
 public:
    explicit Buffer(std::size_t n) : bytes_(n * sizeof(Word)) {
#if KELVARA_NTT_MAPS_BUFFERS
        if (bytes_ >= kMapped) {
            map();
            return;
        }
#endif
        words_ = static_cast<Word*>(::operator new[](bytes_, std::align_val_t(64)));
    }
    ~Buffer() {
#if KELVARA_NTT_MAPS_BUFFERS
        if (bytes_ >= kMapped) {
            munmap(words_, bytes_);
            return;
        }
#endif
        ::operator delete[](words_, std::align_val_t(64));
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    Word* get() const { return words_; }

 private:
    static constexpr std::size_t kHuge = std::size_t(1) << 21, kMapped = std::size_t(1) << 18;

#if KELVARA_NTT_MAPS_BUFFERS
    // bytes_, rounded to whole pages, from a huge page's boundary on: the
    // mapping's head and tail beyond them go back at once.
    void map() {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        bytes_ = (bytes_ + page - 1) / page * page;
        void* p = mmap(nullptr, bytes_ + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        const auto at = reinterpret_cast<std::uintptr_t>(p), start = (at + kHuge - 1) / kHuge * kHuge;
        if (start > at) munmap(p, start - at);
        if (at + kHuge > start) munmap(reinterpret_cast<void*>(start + bytes_), at + kHuge - start);
        words_ = reinterpret_cast<Word*>(start);
        if (bytes_ >= kHuge) madvise(words_, bytes_, MADV_HUGEPAGE);  // a hint: failure leaves small pages
    }
#endif

    std::size_t bytes_;
    Word* words_;
};

// Transforms of at most this many points run stage by stage; longer ones
// split into quarters after (or before) their two outermost stages.
constexpr std::size_t kCacheBlock = 8192;

}  // namespace

// For blocks of N points: level len (butterflies len apart) holds w^j, j <
// len, for the primitive 2len-th root w, at [len, 2 len), every level whole,
// so that eight twiddles are one load: reading the longest level at a stride
// instead, as the scalar transform does, made the long products' outer
// stages wait on gathers.
//
// Levels of kWholePoints or more, which only the outermost stages of the
// blocks past the cache block use, are split: w^j = lo[j mod 64] hi[j / 64],
// one product more in each butterfly there for a sixteenth of the memory, so
// that the tables of the longest products stay small. The inverse keeps
// -w^-l in lo and w^-(64 q) in hi.
constexpr std::size_t kWholePoints = kCacheBlock, kSplit = 64;

struct SplitLevel {
    std::vector<Word> lo_w, lo_s, hi_w, hi_s;      // forward
    std::vector<Word> ilo_w, ilo_s, ihi_w, ihi_s;  // inverse
};

struct VectorRootTables {
    std::size_t points;
    // Whole levels of up to min(N, kWholePoints) points, and one entry more:
    // it keeps a reversed load at the end inside.
    std::unique_ptr<Buffer> w, s;
    std::vector<SplitLevel> split;        // levels kWholePoints, 2 kWholePoints, ... N / 2
    Constant half, third, third_inverse;  // -1/2, c and -c of the radix-3 pass
    Constant minus_one;
};

namespace {

Constant constant(Word w, Word p) { return {w, shoup52(w, p)}; }

// shoup52 in every lane: the double's estimate is within a few units, which
// the exact remainder w 2^52 - s p (mod 2^64) corrects.
V shoup52(const Lanes& f, V w, __m512d p_over) {
    V s = _mm512_cvttpd_epu64(_mm512_mul_pd(_mm512_cvtepu64_pd(w), p_over));
    for (int round = 0; round < 2; ++round) {
        const V rest = _mm512_sub_epi64(_mm512_slli_epi64(w, 52), _mm512_mullo_epi64(s, f.p));
        s = _mm512_mask_sub_epi64(s, _mm512_cmplt_epi64_mask(rest, f.zero), s, f.one);
        s = _mm512_mask_add_epi64(s, _mm512_cmpge_epi64_mask(rest, f.p), s, f.one);
    }
    return s;
}

// root^j and companions for j < count (a multiple of 8), eight chains at once.
void longest_level(const Lanes& f, Word root, Word p, std::size_t count, Word* w_out, Word* s_out) {
    Word first[8] = {1};
    for (int l = 1; l < 8; ++l) first[l] = mul_mod(first[l - 1], root, p);
    const Twiddles step = constant(mul_mod(first[7], root, p), p).lanes();
    const __m512d p_over = _mm512_set1_pd(4503599627370496.0 / double(p));
    V x = load(first);
    for (std::size_t j = 0; j < count; j += 8) {
        store(w_out + j, x);
        store(s_out + j, shoup52(f, x, p_over));
        x = f.mul(x, step.w, step.s);
        x = _mm512_min_epu64(x, _mm512_sub_epi64(x, f.p));
    }
}

// root^j and companions for j < count, one at a time.
void powers(Word root, Word p, std::size_t count, std::vector<Word>& w, std::vector<Word>& s) {
    w.resize(count), s.resize(count);
    for (std::size_t j = 0; j < count; ++j) w[j] = j == 0 ? 1 : mul_mod(w[j - 1], root, p), s[j] = shoup52(w[j], p);
}

// Level len, for the primitive 2len-th root w.
SplitLevel split_level(const Lanes& f, Word w, Word p, std::size_t len) {
    SplitLevel l;
    const Word w_inverse = pow_mod(w, 2 * len - 1, p);
    powers(w, p, kSplit, l.lo_w, l.lo_s);
    powers(w_inverse, p, kSplit, l.ilo_w, l.ilo_s);
    for (std::size_t j = 0; j < kSplit; ++j) l.ilo_w[j] = p - l.ilo_w[j], l.ilo_s[j] = shoup52(l.ilo_w[j], p);
    for (auto [root, hw, hs] : {std::tuple{w, &l.hi_w, &l.hi_s}, std::tuple{w_inverse, &l.ihi_w, &l.ihi_s}}) {
        hw->resize(len / kSplit), hs->resize(len / kSplit);
        longest_level(f, pow_mod(root, kSplit, p), p, len / kSplit, hw->data(), hs->data());
    }
    return l;
}

std::shared_ptr<const VectorRootTables> make_tables(Word p, std::size_t n) {
    auto t = std::make_shared<VectorRootTables>();
    t->points = n;
    Word g = 3;
    while (pow_mod(g, (p - 1) / 2, p) == 1) ++g;  // a non-residue
    const Word root = pow_mod(g, (p - 1) / n, p);
    const Lanes f(p);
    for (std::size_t len = kWholePoints; len < n; len *= 2)
        t->split.push_back(split_level(f, pow_mod(root, n / (2 * len), p), p, len));
    const std::size_t whole = std::min(n, kWholePoints);
    t->w = std::make_unique<Buffer>(whole + 1);
    t->s = std::make_unique<Buffer>(whole + 1);
    Word *const w = t->w->get(), *const s = t->s->get();
    longest_level(f, pow_mod(root, n / whole, p), p, whole / 2, w + whole / 2, s + whole / 2);
    // Each shorter level is every other entry of the one above.
    for (std::size_t len = whole / 4; len >= 1; len /= 2)
        for (std::size_t j = 0; j < len; ++j) {
            w[len + j] = w[2 * len + 2 * j];
            s[len + j] = s[2 * len + 2 * j];
        }
    // The radix-3 pass: a cube root of unity w, c = (w - w^2) / 2.
    const Word w3 = pow_mod(g, (p - 1) / 3, p), w3sq = mul_mod(w3, w3, p);
    const Word c = mul_mod((w3 + p - w3sq) % p, (p + 1) / 2, p);
    t->half = constant((p - 1) / 2, p);
    t->third = constant(c, p);
    t->third_inverse = constant(p - c, p);
    t->minus_one = constant(p - 1, p);
    return t;
}

// Tables up to kKeptPoints stay for the thread's later products; a longer
// one serves one prime of one product and goes.
std::shared_ptr<const VectorRootTables> tables_for(std::size_t prime, std::size_t n) {
    constexpr std::size_t kKeptPoints = std::size_t(1) << 18;
    thread_local std::shared_ptr<const VectorRootTables> kept[kTransformPrimes];
    auto& t = kept[prime];
    if (t && t->points >= n) return t;
    auto made = make_tables(kPrimes[prime], n);
    if (n <= kKeptPoints) t = made;
    return made;
}

// The lanes' twiddles of one level.
class Level {
 public:
    Level(const VectorRootTables& t, std::size_t len)
        : len_(len), w_(t.w->get() + len), s_(t.s->get() + len), minus_one_(t.minus_one.lanes()) {}
    // w^j for j = j0 .. j0 + 7.
    Twiddles forward(std::size_t j0) const { return {load(w_ + j0), load(s_ + j0)}; }
    // -w^-j = w^(len - j) for j = j0 .. j0 + 7; at j = 0 that is -1, which
    // the table does not hold.
    Twiddles inverse(std::size_t j0) const {
        const V reverse = _mm512_set_epi64(0, 1, 2, 3, 4, 5, 6, 7);
        const std::size_t at = len_ - j0 - 7;
        Twiddles t{_mm512_permutexvar_epi64(reverse, load(w_ + at)), _mm512_permutexvar_epi64(reverse, load(s_ + at))};
        if (j0 == 0) {
            t.w = _mm512_mask_mov_epi64(t.w, 1, minus_one_.w);
            t.s = _mm512_mask_mov_epi64(t.s, 1, minus_one_.s);
        }
        return t;
    }
    Constant at(std::size_t j) const { return {w_[j], s_[j]}; }  // 0 < j < len

 private:
    std::size_t len_;
    const Word *w_, *s_;
    Twiddles minus_one_;
};

// The lanes' twiddles of a split level: two factors each.
struct Twiddles2 {
    Twiddles lo, hi;
};

class SplitView {
 public:
    SplitView(const VectorRootTables& t, std::size_t len)
        : l_(t.split[std::countr_zero(len) - std::countr_zero(kWholePoints)]) {}
    Twiddles2 forward(std::size_t j0) const { return pick(l_.lo_w, l_.lo_s, l_.hi_w, l_.hi_s, j0); }
    Twiddles2 inverse(std::size_t j0) const { return pick(l_.ilo_w, l_.ilo_s, l_.ihi_w, l_.ihi_s, j0); }

 private:
    static Twiddles2 pick(const std::vector<Word>& lw, const std::vector<Word>& ls, const std::vector<Word>& hw,
                          const std::vector<Word>& hs, std::size_t j0) {
        const std::size_t l = j0 % kSplit, q = j0 / kSplit;
        return {{load(lw.data() + l), load(ls.data() + l)}, {splat(hw[q]), splat(hs[q])}};
    }
    const SplitLevel& l_;
};

// ---- the butterflies ----

// Forward: (u, v) -> (u + v, (u - v) w).
inline void forward_bf(const Lanes& f, V& u, V& v, Twiddles w) {
    const V d = _mm512_add_epi64(_mm512_sub_epi64(u, v), f.two_p);
    u = f.below_2p(_mm512_add_epi64(u, v));
    v = f.mul(d, w.w, w.s);
}
inline void forward_bf(const Lanes& f, V& u, V& v, Twiddles2 w) {
    const V d = _mm512_add_epi64(_mm512_sub_epi64(u, v), f.two_p);
    u = f.below_2p(_mm512_add_epi64(u, v));
    v = f.mul(f.mul(d, w.lo.w, w.lo.s), w.hi.w, w.hi.s);
}
inline void forward_bf1(const Lanes& f, V& u, V& v) {  // root 1
    const V d = f.lazy_sub(u, v);
    u = f.below_2p(_mm512_add_epi64(u, v));
    v = d;
}
// Inverse, with t = -w^-j: (u, v) -> (u + v w^-j, u - v w^-j).
inline void inverse_bf(const Lanes& f, V& u, V& v, Twiddles t) {
    const V m = f.mul(v, t.w, t.s);  // minus the wanted product
    v = f.below_2p(_mm512_add_epi64(u, m));
    u = f.lazy_sub(u, m);
}
inline void inverse_bf(const Lanes& f, V& u, V& v, Twiddles2 t) {
    const V m = f.mul(f.mul(v, t.lo.w, t.lo.s), t.hi.w, t.hi.s);
    v = f.below_2p(_mm512_add_epi64(u, m));
    u = f.lazy_sub(u, m);
}
inline void inverse_bf1(const Lanes& f, V& u, V& v) { forward_bf1(f, u, v); }

// An 8 by 8 transposition of 64-bit lanes; its own inverse.
inline void transpose(V (&v)[8]) {
    V t[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm512_unpacklo_epi64(v[i], v[i + 1]);
        t[i + 1] = _mm512_unpackhi_epi64(v[i], v[i + 1]);
    }
    const V even = _mm512_set_epi64(13, 12, 5, 4, 9, 8, 1, 0), odd = _mm512_set_epi64(15, 14, 7, 6, 11, 10, 3, 2);
    V u[8];
    for (int i = 0; i < 8; i += 4)
        for (int h = 0; h < 2; ++h) {
            u[i + h] = _mm512_permutex2var_epi64(t[i + h], even, t[i + h + 2]);
            u[i + h + 2] = _mm512_permutex2var_epi64(t[i + h], odd, t[i + h + 2]);
        }
    for (int c = 0; c < 4; ++c) {
        v[c] = _mm512_shuffle_i64x2(u[c], u[c + 4], 0x44);
        v[c + 4] = _mm512_shuffle_i64x2(u[c], u[c + 4], 0xee);
    }
}

// The twiddles of a block's six innermost stages, the same for every block.
struct Inner {
    Twiddles l32[4], l16[2], l8;
    Twiddles l4[4], l2[2];  // broadcast, for after the transposition
};

Inner forward_inner(const VectorRootTables& t) {
    Inner in;
    const Level l32(t, 32), l16(t, 16), l8(t, 8), l4(t, 4), l2(t, 2);
    for (int k = 0; k < 4; ++k) in.l32[k] = l32.forward(8 * k), in.l4[k] = l4.at(k).lanes();
    for (int k = 0; k < 2; ++k) in.l16[k] = l16.forward(8 * k), in.l2[k] = l2.at(k).lanes();
    in.l8 = l8.forward(0);
    return in;
}

Inner inverse_inner(const VectorRootTables& t) {
    Inner in;
    const Level l32(t, 32), l16(t, 16), l8(t, 8), l4(t, 4), l2(t, 2);
    for (int k = 0; k < 4; ++k) in.l32[k] = l32.inverse(8 * k), in.l4[k] = l4.at(4 - k).lanes();
    for (int k = 0; k < 2; ++k) in.l16[k] = l16.inverse(8 * k), in.l2[k] = l2.at(2 - k).lanes();
    in.l8 = l8.inverse(0);
    return in;
}

// Stages 32 down to 1 of 64 points: first across registers (register k holds
// points 8k..8k+7), then, transposed, register c holds point c of each row of
// eight, whose stages 4, 2, 1 pair registers again. Stored transposed.
void forward_64(const Lanes& f, const Inner& in, Word* a) {
    V v[8];
    for (int k = 0; k < 8; ++k) v[k] = load(a + 8 * k);
    for (int k = 0; k < 4; ++k) forward_bf(f, v[k], v[k + 4], in.l32[k]);
    for (int k : {0, 1, 4, 5}) forward_bf(f, v[k], v[k + 2], in.l16[k % 4]);
    for (int k = 0; k < 8; k += 2) forward_bf(f, v[k], v[k + 1], in.l8);
    transpose(v);
    forward_bf1(f, v[0], v[4]);
    for (int c = 1; c < 4; ++c) forward_bf(f, v[c], v[c + 4], in.l4[c]);
    forward_bf1(f, v[0], v[2]);
    forward_bf1(f, v[4], v[6]);
    forward_bf(f, v[1], v[3], in.l2[1]);
    forward_bf(f, v[5], v[7], in.l2[1]);
    for (int c = 0; c < 8; c += 2) forward_bf1(f, v[c], v[c + 1]);
    for (int k = 0; k < 8; ++k) store(a + 8 * k, v[k]);
}

void inverse_64(const Lanes& f, const Inner& in, Word* a) {
    V v[8];
    for (int k = 0; k < 8; ++k) v[k] = load(a + 8 * k);
    for (int c = 0; c < 8; c += 2) inverse_bf1(f, v[c], v[c + 1]);
    inverse_bf1(f, v[0], v[2]);
    inverse_bf1(f, v[4], v[6]);
    inverse_bf(f, v[1], v[3], in.l2[1]);
    inverse_bf(f, v[5], v[7], in.l2[1]);
    inverse_bf1(f, v[0], v[4]);
    for (int c = 1; c < 4; ++c) inverse_bf(f, v[c], v[c + 4], in.l4[c]);
    transpose(v);
    for (int k = 0; k < 8; k += 2) inverse_bf(f, v[k], v[k + 1], in.l8);
    for (int k : {0, 1, 4, 5}) inverse_bf(f, v[k], v[k + 2], in.l16[k % 4]);
    for (int k = 0; k < 4; ++k) inverse_bf(f, v[k], v[k + 4], in.l32[k]);
    for (int k = 0; k < 8; ++k) store(a + 8 * k, v[k]);
}

// One stage, butterflies len apart (len >= 8).
void forward_stage(const Lanes& f, const VectorRootTables& t, Word* a, std::size_t m, std::size_t len) {
    const Level w(t, len);
    for (std::size_t i = 0; i < m; i += 2 * len)
        for (std::size_t j = 0; j < len; j += 8) {
            V u = load(a + i + j), v = load(a + i + j + len);
            forward_bf(f, u, v, w.forward(j));
            store(a + i + j, u);
            store(a + i + j + len, v);
        }
}

void inverse_stage(const Lanes& f, const VectorRootTables& t, Word* a, std::size_t m, std::size_t len) {
    const Level w(t, len);
    for (std::size_t i = 0; i < m; i += 2 * len)
        for (std::size_t j = 0; j < len; j += 8) {
            V u = load(a + i + j), v = load(a + i + j + len);
            inverse_bf(f, u, v, w.inverse(j));
            store(a + i + j, u);
            store(a + i + j + len, v);
        }
}

// The stages 2L and L at once, over groups of 4L (L >= 8).
template <class Outer = Level, class Inner = Level>
void forward_pair(const Lanes& f, const VectorRootTables& t, Word* a, std::size_t m, std::size_t L) {
    const Outer w2(t, 2 * L);
    const Inner w1(t, L);
    for (std::size_t i = 0; i < m; i += 4 * L)
        for (std::size_t j = 0; j < L; j += 8) {
            Word* q = a + i + j;
            V x0 = load(q), x1 = load(q + L), x2 = load(q + 2 * L), x3 = load(q + 3 * L);
            forward_bf(f, x0, x2, w2.forward(j));
            forward_bf(f, x1, x3, w2.forward(j + L));
            const auto r = w1.forward(j);
            forward_bf(f, x0, x1, r);
            forward_bf(f, x2, x3, r);
            store(q, x0), store(q + L, x1), store(q + 2 * L, x2), store(q + 3 * L, x3);
        }
}

template <class Outer = Level, class Inner = Level>
void inverse_pair(const Lanes& f, const VectorRootTables& t, Word* a, std::size_t m, std::size_t L) {
    const Outer w2(t, 2 * L);
    const Inner w1(t, L);
    for (std::size_t i = 0; i < m; i += 4 * L)
        for (std::size_t j = 0; j < L; j += 8) {
            Word* q = a + i + j;
            V x0 = load(q), x1 = load(q + L), x2 = load(q + 2 * L), x3 = load(q + 3 * L);
            const auto r = w1.inverse(j);
            inverse_bf(f, x0, x1, r);
            inverse_bf(f, x2, x3, r);
            inverse_bf(f, x0, x2, w2.inverse(j));
            inverse_bf(f, x1, x3, w2.inverse(j + L));
            store(q, x0), store(q + L, x1), store(q + 2 * L, x2), store(q + 3 * L, x3);
        }
}

// A block of m = 2^k >= 64 points. Above the cache block the two outermost
// stages run over the whole block and the quarters go on alone.
void forward(const Lanes& f, const VectorRootTables& t, const Inner& in, Word* a, std::size_t m) {
    if (m > kCacheBlock) {
        if (m / 4 >= kWholePoints)
            forward_pair<SplitView, SplitView>(f, t, a, m, m / 4);
        else
            forward_pair<SplitView, Level>(f, t, a, m, m / 4);
        for (std::size_t q = 0; q < 4; ++q) forward(f, t, in, a + q * (m / 4), m / 4);
        return;
    }
    std::size_t len = m / 2;
    if ((std::countr_zero(m) - 6) % 2 == 1) forward_stage(f, t, a, m, len), len /= 2;
    for (; len >= 64; len /= 4) forward_pair(f, t, a, m, len / 2);
    for (std::size_t i = 0; i < m; i += 64) forward_64(f, in, a + i);
}

void inverse(const Lanes& f, const VectorRootTables& t, const Inner& in, Word* a, std::size_t m) {
    if (m > kCacheBlock) {
        for (std::size_t q = 0; q < 4; ++q) inverse(f, t, in, a + q * (m / 4), m / 4);
        if (m / 4 >= kWholePoints)
            inverse_pair<SplitView, SplitView>(f, t, a, m, m / 4);
        else
            inverse_pair<SplitView, Level>(f, t, a, m, m / 4);
        return;
    }
    for (std::size_t i = 0; i < m; i += 64) inverse_64(f, in, a + i);
    std::size_t len = 64;
    for (; 4 * len <= m; len *= 4) inverse_pair(f, t, a, m, len);
    if (len < m) inverse_stage(f, t, a, m, len);
}

// The three-point transforms across the blocks of m, as radix3_pass in
// nat_ntt.cpp: a0 + (a1 + a2) h + (a1 - a2) c, h = -1/2, and -c for w^2.
inline void radix3(const Lanes& f, V& a0, V& a1, V& a2, Twiddles h, Twiddles k) {
    const V s = _mm512_add_epi64(a1, a2), d = _mm512_add_epi64(_mm512_sub_epi64(a1, a2), f.two_p);
    const V u = f.below_2p(_mm512_add_epi64(a0, f.mul(s, h.w, h.s))), v = f.mul(d, k.w, k.s);
    a0 = f.below_2p(_mm512_add_epi64(a0, f.below_2p(s)));
    a1 = f.below_2p(_mm512_add_epi64(u, v));
    a2 = f.lazy_sub(u, v);
}

void radix3_pass(const Lanes& f, Word* a, std::size_t m, Constant half, Constant c) {
    const Twiddles h = half.lanes(), k = c.lanes();
    for (std::size_t j = 0; j < m; j += 8) {
        V a0 = load(a + j), a1 = load(a + j + m), a2 = load(a + j + 2 * m);
        radix3(f, a0, a1, a2, h, k);
        store(a + j, a0), store(a + j + m, a1), store(a + j + 2 * m, a2);
    }
}

std::size_t block_length(std::size_t n) { return n % 3 == 0 ? n / 3 : n; }

// ---- coefficients in, products out ----

// A number's coefficients of `bits` bits (64 to 68), read eight at a time as
// their low 52 bits and the rest.
class Coefficients {
 public:
    Coefficients(const Word* x, std::size_t xn, unsigned bits)
        : x_(x), xn_(xn), count_(coefficient_count(xn, bits)), bits_(bits) {}
    std::size_t count() const { return count_; }
    // Coefficients k0 .. k0 + 7 (k0 a multiple of 8), zero from count on.
    void read(std::size_t k0, V& lo, V& hi) const {
        const __mmask8 live = k0 >= count_ ? 0 : count_ - k0 >= 8 ? 0xff : __mmask8((1u << (count_ - k0)) - 1);
        if (bits_ == 64) {
            const V x = _mm512_maskz_loadu_epi64(live, x_ + std::min(k0, xn_));
            lo = _mm512_and_si512(x, splat(kMask52));
            hi = _mm512_srli_epi64(x, 52);
            return;
        }
        // Eight coefficients span at most 8 * 68 + 63 bits: sixteen words
        // from the first one's hold them with the word after each field.
        const std::size_t at = k0 * bits_, w0 = std::min(at / 64, xn_);
        const V a = _mm512_maskz_loadu_epi64(words_from(w0), x_ + w0);
        const V b = _mm512_maskz_loadu_epi64(words_from(w0 + 8), x_ + std::min(w0 + 8, xn_));
        const V offset = _mm512_add_epi64(_mm512_mullo_epi64(_mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0), splat(bits_)),
                                          splat(at % 64));
        lo = _mm512_maskz_and_epi64(live, field(a, b, offset), splat(kMask52));
        hi = _mm512_maskz_and_epi64(live, field(a, b, _mm512_add_epi64(offset, splat(52))),
                                    splat((Word(1) << (bits_ - 52)) - 1));
    }

 private:
    __mmask8 words_from(std::size_t w) const {
        return w >= xn_ ? 0 : xn_ - w >= 8 ? 0xff : __mmask8((1u << (xn_ - w)) - 1);
    }
    // The 64 bits from each lane's bit offset in the sixteen words a, b.
    static V field(V a, V b, V offset) {
        const V word = _mm512_srli_epi64(offset, 6), s = _mm512_and_si512(offset, splat(63));
        const V low = _mm512_permutex2var_epi64(a, word, b);
        const V high = _mm512_permutex2var_epi64(a, _mm512_add_epi64(word, splat(1)), b);
        return _mm512_or_si512(_mm512_srlv_epi64(low, s), _mm512_sllv_epi64(high, _mm512_sub_epi64(splat(64), s)));
    }

    const Word* x_;
    std::size_t xn_, count_;
    unsigned bits_;
};

// Lanes 0 3 6, 1 4 7 and 2 5: those of coefficients k0 + l with the same
// k mod 3, for k0 a multiple of 3.
constexpr __mmask8 kThirds[3] = {0x49, 0x92, 0x24};

// Good and Thomas' map puts coefficient k at k mod m of block k mod 3. Block
// b's places j0 .. j0 + 7 hold the coefficients j0 + l + s m with s = (b - j0
// - l) / m mod 3, so they are picked from the coefficients at j0, j0 + m and
// j0 + 2m, and the radix-3 pass follows on them at once.
template <class Read>
void place_and_radix3(const Lanes& f, const VectorRootTables& t, const Read& read, std::size_t m, Word* out) {
    const std::size_t m_inverse = m % 3;  // its own inverse mod 3
    __mmask8 pick[3][3] = {};             // pick[(b - j0) mod 3][s]: the lanes taken from the s-th
    for (std::size_t q = 0; q < 3; ++q)
        for (std::size_t l = 0; l < 8; ++l) pick[q][(q + 3 * 8 - l) * m_inverse % 3] |= __mmask8(1u << l);
    const Twiddles h = t.half.lanes(), k = t.third.lanes();
    for (std::size_t j0 = 0; j0 < m; j0 += 8) {
        const V c[3] = {read(j0), read(j0 + m), read(j0 + 2 * m)};
        V b[3];
        for (std::size_t i = 0; i < 3; ++i) {
            const __mmask8* p = pick[(i + 3 - j0 % 3) % 3];
            b[i] = _mm512_mask_mov_epi64(_mm512_mask_mov_epi64(c[0], p[1], c[1]), p[2], c[2]);
        }
        radix3(f, b[0], b[1], b[2], h, k);
        store(out + j0, b[0]), store(out + m + j0, b[1]), store(out + 2 * m + j0, b[2]);
    }
}

// The coefficients enter divided by 2^52 (one Montgomery reduction each,
// below 2^16 + p), which the pointwise products' scale makes good.
void forward_spectrum(const Lanes& f, const VectorRootTables& t, const Coefficients& c, std::size_t n, Word* out) {
    const std::size_t m = block_length(n);
    auto coefficients = [&](std::size_t k0) {
        V lo, hi;
        c.read(k0, lo, hi);
        return f.reduce(lo, hi);
    };
    if (m == n) {
        for (std::size_t k0 = 0; k0 < n; k0 += 8) store(out + k0, coefficients(k0));
    } else {
        place_and_radix3(f, t, coefficients, m, out);
    }
    const Inner in = forward_inner(t);
    for (std::size_t i = 0; i < n; i += m) forward(f, t, in, out + i, m);
}

// a becomes the cyclic convolution of a and b (their spectra; b may be a),
// residues below 2p. The inputs carry 2^-52 each, the pointwise products
// another and the inverse a factor n: each product is scaled by 2^156 / n.
void convolve(const Lanes& f, const VectorRootTables& t, Word p, Word* a, const Word* b, std::size_t n) {
    const Word r52 = (Word(1) << 52) % p, r156 = mul_mod(mul_mod(r52, r52, p), r52, p);
    const Twiddles scale = constant(mul_mod(r156, pow_mod(n % p, p - 2, p), p), p).lanes();
    for (std::size_t i = 0; i < n; i += 8) store(a + i, f.mul(f.mont_mul(load(a + i), load(b + i)), scale.w, scale.s));
    const std::size_t m = block_length(n);
    const Inner in = inverse_inner(t);
    for (std::size_t i = 0; i < n; i += m) inverse(f, t, in, a + i, m);
    if (m != n) radix3_pass(f, a, m, t.half, t.third_inverse);
}

// Garner's form of the Chinese remainder theorem for the three primes, on
// eight coefficients at once: x = r1 + p1 t2 + p1 p2 t3, built in limbs of
// 52 bits and handed out as three words (x < p1 p2 p3 < 2^150).
class Crt {
 public:
    Crt() : f1_(kPrimes[0]), f2_(kPrimes[1]), f3_(kPrimes[2]) {
        const Word p1 = kPrimes[0], p2 = kPrimes[1], p3 = kPrimes[2];
        inv1_ = constant(pow_mod(p1 % p2, p2 - 2, p2), p2).lanes();
        p1_mod3_ = constant(p1 % p3, p3).lanes();
        inv12_ = constant(pow_mod(mul_mod(p1 % p3, p2 % p3, p3), p3 - 2, p3), p3).lanes();
        const Wide p12 = Wide(p1) * p2;
        p12_lo_ = splat(Word(p12) & kMask52);
        p12_hi_ = splat(Word(p12 >> 52));
    }
    // From residues below 2p each.
    void combine(V r1, V r2, V r3, V& w0, V& w1, V& w2) const {
        r1 = below(r1, f1_.p), r2 = below(r2, f2_.p), r3 = below(r3, f3_.p);
        // r1 < p1 < 2 p2, 2 p3: one subtraction reduces it by either.
        const V d2 = _mm512_add_epi64(_mm512_sub_epi64(r2, below(r1, f2_.p)), f2_.p);
        const V t2 = below(f2_.mul(d2, inv1_.w, inv1_.s), f2_.p);
        V u = _mm512_add_epi64(f3_.mul(t2, p1_mod3_.w, p1_mod3_.s), below(r1, f3_.p));  // x12 mod p3, below 3 p3
        u = below(f3_.below_2p(u), f3_.p);
        const V d3 = _mm512_add_epi64(_mm512_sub_epi64(r3, u), f3_.p);
        const V t3 = below(f3_.mul(d3, inv12_.w, inv12_.s), f3_.p);
        const V zero = f1_.zero, mask = f1_.mask;
        V l0 = _mm512_madd52lo_epu64(r1, f1_.p, t2), l1 = _mm512_madd52hi_epu64(zero, f1_.p, t2);
        l0 = _mm512_madd52lo_epu64(l0, p12_lo_, t3);
        l1 = _mm512_madd52lo_epu64(_mm512_madd52hi_epu64(l1, p12_lo_, t3), p12_hi_, t3);
        V l2 = _mm512_madd52hi_epu64(zero, p12_hi_, t3);
        l1 = _mm512_add_epi64(l1, _mm512_srli_epi64(l0, 52));
        l0 = _mm512_and_si512(l0, mask);
        l2 = _mm512_add_epi64(l2, _mm512_srli_epi64(l1, 52));
        l1 = _mm512_and_si512(l1, mask);
        w0 = _mm512_or_si512(l0, _mm512_slli_epi64(l1, 52));
        w1 = _mm512_or_si512(_mm512_srli_epi64(l1, 12), _mm512_slli_epi64(l2, 40));
        w2 = _mm512_srli_epi64(l2, 24);
    }

 private:
    static V below(V r, V p) { return _mm512_min_epu64(r, _mm512_sub_epi64(r, p)); }  // r < 2p
    Lanes f1_, f2_, f3_;
    Twiddles inv1_, p1_mod3_, inv12_;
    V p12_lo_, p12_hi_;  // p1 p2 in limbs of 52 bits
};

// The pending sum from one word of z on: four words come in (a coefficient
// already shifted to its place in them), the low word goes out.
class Window {
 public:
    void add(Word d0, Word d1, Word d2, Word d3) {
        const Word in[4] = {d0, d1, d2, d3};
        Word carry = 0;
        for (int i = 0; i < 4; ++i) {
            const Wide t = Wide(w_[i]) + in[i] + carry;
            w_[i] = Word(t);
            carry = Word(t >> 64);
        }
    }
    Word take() {
        const Word w = w_[0];
        w_[0] = w_[1], w_[1] = w_[2], w_[2] = w_[3], w_[3] = 0;
        return w;
    }

 private:
    Word w_[4] = {};
};

// Residues of coefficients k0 .. k0 + 7 of one prime: at k mod m of block k
// mod 3 when there are three blocks (picked from each), else at k.
V residues_at(const Word* r, std::size_t n, std::size_t m, std::size_t k0) {
    if (m == n) return load(r + k0);
    const std::size_t q = k0 % 3, j = k0 % m;
    const V b0 = load(r + j), b1 = load(r + m + j), b2 = load(r + 2 * m + j);
    return _mm512_mask_mov_epi64(_mm512_mask_mov_epi64(b0, kThirds[(4 - q) % 3], b1), kThirds[(5 - q) % 3], b2);
}

// z's words when the coefficients are words: word k is c0[k] + c1[k-1] +
// c2[k-2] and the carry, at most 2.
class WordSum {
 public:
    Word next(Word c0, Word c1, Word c2) {
        const Wide t = Wide(c0) + c1_ + c2_[0] + carry_;
        c1_ = c1, c2_[0] = c2_[1], c2_[1] = c2;
        carry_ = Word(t >> 64);
        return Word(t);
    }

 private:
    Word c1_ = 0, c2_[2] = {}, carry_ = 0;
};

// Coefficients k0 .. k0 + 7 (three words each) shifted by k bits mod 64
// into four words, the fourth stored at d3; a shift by 64 gives 0.
void shift_to_place(std::size_t k0, unsigned bits, V& w0, V& w1, V& w2, Word* d3) {
    const V k = _mm512_add_epi64(splat(k0), _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0));
    const V s = _mm512_and_si512(_mm512_mullo_epi64(k, splat(bits)), splat(63));
    const V r = _mm512_sub_epi64(splat(64), s);
    store(d3, _mm512_srlv_epi64(w2, r));
    w2 = _mm512_or_si512(_mm512_sllv_epi64(w2, s), _mm512_srlv_epi64(w1, r));
    w1 = _mm512_or_si512(_mm512_sllv_epi64(w1, s), _mm512_srlv_epi64(w0, r));
    w0 = _mm512_sllv_epi64(w0, s);
}

// Coefficients k0 .. k0 + 7 of residues in natural order, zero from count on.
V residues_natural(const Word* r, std::size_t count, std::size_t k0) {
    const __mmask8 live = count - k0 >= 8 ? 0xff : __mmask8((1u << (count - k0)) - 1);
    return _mm512_maskz_loadu_epi64(live, r + k0);
}

// The coefficients rebuilt a chunk at a time, eight at once, then added in
// at their places: directly when they are words, else through a Window,
// whose pending sum stays below 2^(150 + 64 + 1) in four words. The first
// prime's residues come from `parked`, the top count words of z: a chunk's
// residues are all read before its words are written, and (count - 1) bits
// < 64 zn keeps the words written behind those still to be read.
void recombine(const Word* parked, Word* const r[kTransformPrimes], TransformShape shape, std::size_t count, Word* z,
               std::size_t zn) {
    constexpr std::size_t kChunk = 256;
    alignas(64) Word c[4][kChunk];
    const Crt crt;
    const std::size_t n = shape.n, m = block_length(n);
    WordSum sum;
    Window acc;
    std::size_t w = 0;  // the next word of z
    for (std::size_t k0 = 0; k0 < count && w < zn; k0 += kChunk) {
        const std::size_t len = std::min(kChunk, count - k0);
        for (std::size_t i = 0; i < len; i += 8) {
            V w0, w1, w2;
            crt.combine(residues_natural(parked, count, k0 + i), residues_at(r[1], n, m, k0 + i),
                        residues_at(r[2], n, m, k0 + i), w0, w1, w2);
            if (shape.bits != 64) shift_to_place(k0 + i, shape.bits, w0, w1, w2, c[3] + i);
            store(c[0] + i, w0), store(c[1] + i, w1), store(c[2] + i, w2);
        }
        if (shape.bits == 64) {
            for (std::size_t i = 0; i < len && w < zn; ++i) z[w++] = sum.next(c[0][i], c[1][i], c[2][i]);
            continue;
        }
        for (std::size_t i = 0, k = k0; i < len && w < zn; ++i, ++k) {
            acc.add(c[0][i], c[1][i], c[2][i], c[3][i]);
            for (const std::size_t next = (k + 1) * shape.bits; 64 * (w + 1) <= next && w < zn; ++w) z[w] = acc.take();
        }
    }
    for (int j = 0; j < 4 && w < zn; ++j) z[w++] = shape.bits == 64 ? sum.next(0, 0, 0) : acc.take();
    std::fill(z + w, z + zn, Word(0));
}

// The residues' coefficients k < count moved from block order into `to`, in
// natural order.
void park(const Word* r, std::size_t n, std::size_t count, Word* to) {
    const std::size_t m = block_length(n);
    for (std::size_t k0 = 0; k0 < count; k0 += 8) {
        const __mmask8 live = count - k0 >= 8 ? 0xff : __mmask8((1u << (count - k0)) - 1);
        _mm512_mask_storeu_epi64(to + k0, live, residues_at(r, n, m, k0));
    }
}

// z (zn words) = the sum of the cyclic convolution's coefficients k < count
// (count <= zn) times 2^(bits k), what reaches past zn lost. Three spectra
// at most: x's, which the pointwise product overwrites, y's, and the last
// prime's, while the first prime's residues wait in z.
void convolve_into(Word* z, std::size_t zn, const Coefficients& cx, const Coefficients& cy, bool square,
                   TransformShape shape, std::size_t count) {
    KELVARA_ASSERT(count <= zn && (count - 1) * shape.bits < 64 * zn);
    const std::size_t n = shape.n;
    Word* const parked = z + zn - count;
    std::unique_ptr<Buffer> a = std::make_unique<Buffer>(n), b, c;
    Word* r[kTransformPrimes] = {};
    for (std::size_t i = 0; i < kTransformPrimes; ++i) {
        const Lanes f(kPrimes[i]);
        const auto tables = tables_for(i, block_length(n));
        if (i == 2) c = std::make_unique<Buffer>(n);
        r[i] = (i == 2 ? c : a)->get();
        forward_spectrum(f, *tables, cx, n, r[i]);
        if (!square) {
            if (!b) b = std::make_unique<Buffer>(n);
            forward_spectrum(f, *tables, cy, n, b->get());
        }
        convolve(f, *tables, kPrimes[i], r[i], square ? r[i] : b->get(), n);
        if (i == 0) park(r[0], n, count, parked);
    }
    b.reset();
    recombine(parked, r, shape, count, z, zn);
}

}  // namespace

bool mul_ntt_ifma(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn) {
    const TransformShape shape = vector_product_shape(xn, yn);
    if (shape.n == 0) return false;
    const bool square = x == y && xn == yn;
    const Coefficients cx(x, xn, shape.bits);
    const Coefficients cy(square ? x : y, square ? xn : yn, shape.bits);
    convolve_into(z, xn + yn, cx, cy, square, shape, cx.count() + cy.count() - 1);
    return true;
}

// Each cyclic coefficient is below n 2^128: n <= 2^21 keeps it below 2^149.
bool mul_wrapped_ntt_ifma(Word* z, std::size_t n, const Word* x, std::size_t xn, const Word* y, std::size_t yn) {
    if (transform_length(n) != n || block_length(n) < kVectorMinBlock || n > (std::size_t(1) << 21)) return false;
    KELVARA_ASSERT(xn <= n && yn <= n);
    const bool square = x == y && xn == yn;
    const Coefficients cx(x, xn, 64), cy(square ? x : y, square ? xn : yn, 64);
    convolve_into(z, n + 3, cx, cy, square, {n, 64}, n);
    return true;
}

}  // namespace bits::nat::detail
