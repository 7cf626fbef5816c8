// Products of very large numbers by number-theoretic transforms: the numbers
// are cut into coefficients of 64 to 92 bits, the cyclic convolution is taken
// modulo three primes of 62 bits (each 3 * 2^32 | p-1), and the Chinese
// remainder theorem rebuilds every coefficient, which stays below the primes'
// product (about 2^186) as product_shape chooses the coefficients' size.
// Lengths are powers of two or three times one, so that a product pads its
// coefficients by at most a third instead of up to a half.
#include "nat_ntt.hpp"

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

#include "nat_words.hpp"

namespace KELVARA_NTT_NAMESPACE {

namespace {

// The butterflies' corrections, as unsigned minimums. Which way each goes
// depends on the data, so it must compile to a conditional move: a branch
// would be mispredicted half the time. Written as conditionals (`a - b + 2p
// >= 2p ? ...`, or sign tests), GCC's path splitting at -O3 (-fsplit-paths)
// duplicates the stores after them into both ways, leaving branches; that
// made every product with transforms up to 1.5 times slower at -O3. A minimum
// is one operation to the compiler, not a fork in the code, so no pass can
// split it; bench/transform_level_bench.cpp shows whether both levels agree.
// Both rely on 4p < 2^64: the wrong candidate is the one that wrapped around.
inline Word lazy_below_2p(Word a, Word two_p) {  // a < 4p, to below 2p
    return std::min(a, a - two_p);
}
inline Word lazy_sub(Word a, Word b, Word two_p) {  // a - b + 2p below 2p, for a, b below 2p
    const Word d = a - b;
    return std::min(d, d + two_p);
}

// Arithmetic modulo p < 2^62 in Montgomery's form with R = 2^64. The
// transforms keep their values below 2p and reduce fully only at the end:
// reduce_lazy is exact to within p for every t below p*R, which 4p*p is.
struct Field {
    Word p, neg_inv, r1, r2;  // -1/p mod 2^64, R mod p, R^2 mod p

    explicit Field(Word prime) : p(prime) {
        neg_inv = -inverse_word(p);
        r1 = Word((Wide(1) << 64) % p);
        r2 = Word(Wide(r1) * r1 % p);
    }
    Word reduce_lazy(Wide t) const {  // t/R mod p, below 2p
        Word m = Word(t) * neg_inv;
        return Word((t + Wide(m) * p) >> 64);
    }
    Word reduce(Wide t) const {
        Word r = reduce_lazy(t);
        return r >= p ? r - p : r;
    }
    Word mul_lazy(Word a, Word b) const { return reduce_lazy(Wide(a) * b); }
    Word mul(Word a, Word b) const { return reduce(Wide(a) * b); }
    Word add(Word a, Word b) const { return a + b >= p ? a + b - p : a + b; }
    Word sub(Word a, Word b) const { return a >= b ? a - b : a + p - b; }
    Word to_mont(Word a) const { return mul(a, r2); }
    Word pow(Word base_mont, Word e) const {
        Word r = r1;
        for (; e; e >>= 1, base_mont = mul(base_mont, base_mont))
            if (e & 1) r = mul(r, base_mont);
        return r;
    }
    Word inverse(Word a_mont) const { return pow(a_mont, p - 2); }
    // A primitive cube root of unity, in Montgomery form.
    Word cube_root() const {
        for (Word x = 2;; ++x)
            if (Word w = pow(to_mont(x), (p - 1) / 3); w != r1) return w;
    }
    // A primitive n-th root of unity (n a power of two up to 2^32), in Montgomery form.
    Word root(Word n) const {
        Word g = to_mont(3);
        while (pow(g, (p - 1) / 2) == r1) g = add(g, r1);  // a non-residue
        return pow(g, (p - 1) / n);
    }
};

constexpr Word kPrimes[3] = {0x3fffffb400000001ull, 0x3fffff5d00000001ull, 0x3fffff3000000001ull};
// Their product exceeds 2^185: a coefficient below that is rebuilt exactly.
constexpr unsigned kProductBits = 185;
constexpr unsigned kMaxBits = 92;

// A constant w < p with Shoup's companion floor(w*2^64/p), which turns a*w
// mod p into one high and two low products, with the result below 2p.
struct Twiddle {
    Word w, shoup;
};

Word mul_shoup(Word a, Twiddle t, Word p) {
    Word q = Word((Wide(a) * t.shoup) >> 64);
    return a * t.w - q * p;
}

Twiddle twiddle(Word w, Word p) { return {w, Word((Wide(w) << 64) / p)}; }

// A root power in Montgomery's form, r = w R mod p: a r / R = a w, below 2p
// for every a < 2^64. It takes as many products as Shoup's form (the
// butterflies run about 2% slower) in half the table memory.
using Root = Word;

// With m = t / p mod 2^64 the low words of t and m p agree, so their high
// words' difference, in (-p, p), is t / R mod p; adding p makes it positive.
Word mul_root(Word a, Root r, Word p, Word inv) {
    const Wide t = Wide(a) * r;
    const Word m = Word(t) * inv;
    return Word(t >> 64) - Word((Wide(m) * p) >> 64) + p;
}

// Transforms of at most this many words run stage by stage; larger ones split
// into quarters after (or before) their two outermost stages, so that the
// inner stages work on blocks that stay in the cache.
constexpr std::size_t kCacheBlock = 8192;

// The roots of a table for N points: the stages inside a cache block (butterflies
// at most kCacheBlock / 2 apart) read dense[len + j] = w^j for the primitive
// 2len-th root w, each level a power of two; the few longer stages read the
// longest level, top[k] = the N-th root to the k, at a stride, so the table
// takes N/2 + kCacheBlock entries instead of N.
struct RootView {
    const Root* dense;
    const Root* top;
    std::size_t top_len;  // N / 2, or 0 when every level is dense

    // t[j * stride] = w^j for the primitive 2len-th root w.
    const Root* level(std::size_t len, std::size_t& stride) const {
        if (len <= kCacheBlock / 2 || top_len == 0) {
            stride = 1;
            return dense + len;
        }
        stride = top_len / len;
        return top;
    }
};

// The powers run as kChains interleaved chains, which the processor overlaps.
std::vector<Root> root_powers(const Field& f, std::size_t count, Word root) {
    constexpr std::size_t kChains = 8;
    std::vector<Root> powers(count);
    if (count == 0) return powers;
    powers[0] = f.r1;
    for (std::size_t j = 1; j < count && j < kChains; ++j) powers[j] = f.mul(powers[j - 1], root);
    const Word step = f.pow(root, kChains);
    for (std::size_t j = kChains; j < count; ++j) powers[j] = f.mul(powers[j - kChains], step);
    return powers;
}

// The butterflies of one stage whose root is 1, as the innermost one's is:
// no product. Values below 2p stay so.
void unit_root_stage(const Field& f, Word* a, std::size_t n) {
    const Word two_p = 2 * f.p;  // a local, as the stores to a might otherwise alias f
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        Word u = a[i], v = a[i + 1];
        a[i] = lazy_below_2p(u + v, two_p);
        a[i + 1] = lazy_sub(u, v, two_p);
    }
}

// One stage of decimation in frequency: butterflies len apart in groups of
// 2 len, the difference times w^j for the primitive 2len-th root w.
void forward_stage(const Field& f, Word* a, std::size_t n, std::size_t len, const RootView& w) {
    const Word p = f.p, two_p = 2 * p, ni = -f.neg_inv;
    std::size_t stride;
    const Root* t = w.level(len, stride);
    for (std::size_t i = 0; i < n; i += 2 * len)
        for (std::size_t j = 0; j < len; ++j) {
            const Word u = a[i + j], v = a[i + j + len];
            a[i + j] = lazy_below_2p(u + v, two_p);
            a[i + j + len] = mul_root(u - v + two_p, t[j * stride], p, ni);
        }
}

// The stages 2L and L at once, over groups of 4L: the same butterflies as two
// forward_stage passes, with half the loads and stores.
void forward_pair(const Field& f, Word* a, std::size_t n, std::size_t L, const RootView& w) {
    const Word p = f.p, two_p = 2 * p, ni = -f.neg_inv;
    std::size_t s2, s1;
    const Root* t2 = w.level(2 * L, s2);
    const Root* t1 = w.level(L, s1);
    for (std::size_t i = 0; i < n; i += 4 * L)
        for (std::size_t j = 0; j < L; ++j) {
            Word* q = a + i + j;
            const Word x0 = q[0], x1 = q[L], x2 = q[2 * L], x3 = q[3 * L];
            const Word y0 = lazy_below_2p(x0 + x2, two_p), y2 = mul_root(x0 - x2 + two_p, t2[j * s2], p, ni);
            const Word y1 = lazy_below_2p(x1 + x3, two_p), y3 = mul_root(x1 - x3 + two_p, t2[(j + L) * s2], p, ni);
            const Root r = t1[j * s1];
            q[0] = lazy_below_2p(y0 + y1, two_p);
            q[L] = mul_root(y0 - y1 + two_p, r, p, ni);
            q[2 * L] = lazy_below_2p(y2 + y3, two_p);
            q[3 * L] = mul_root(y2 - y3 + two_p, r, p, ni);
        }
}

// The innermost stages 2 and 1 at once: their roots are 1 but for one w^1,
// the primitive fourth root.
void forward_last_pair(const Field& f, Word* a, std::size_t n, const RootView& w) {
    const Word p = f.p, two_p = 2 * p, ni = -f.neg_inv;
    std::size_t stride;
    const Root root4 = w.level(2, stride)[stride];
    for (std::size_t i = 0; i < n; i += 4) {
        Word* q = a + i;
        const Word y0 = lazy_below_2p(q[0] + q[2], two_p), y2 = lazy_sub(q[0], q[2], two_p);
        const Word y1 = lazy_below_2p(q[1] + q[3], two_p), y3 = mul_root(q[1] - q[3] + two_p, root4, p, ni);
        q[0] = lazy_below_2p(y0 + y1, two_p);
        q[1] = lazy_sub(y0, y1, two_p);
        q[2] = lazy_below_2p(y2 + y3, two_p);
        q[3] = lazy_sub(y2, y3, two_p);
    }
}

// Decimation in frequency: natural order in, bit-reversed order out. Above
// the cache block the two outermost stages run over the whole array and the
// quarters go on alone, so that the inner stages work on blocks that stay in
// the cache.
void forward(const Field& f, Word* a, std::size_t n, const RootView& w) {
    if (n > kCacheBlock) {
        forward_pair(f, a, n, n / 4, w);
        for (std::size_t q = 0; q < 4; ++q) forward(f, a + q * (n / 4), n / 4, w);
        return;
    }
    if (n < 4) {
        if (n == 2) unit_root_stage(f, a, n);
        return;
    }
    std::size_t len = n / 2;
    if (std::countr_zero(n) % 2 == 1) forward_stage(f, a, n, len, w), len /= 2;  // an odd number of stages
    for (; len >= 4; len /= 4) forward_pair(f, a, n, len / 2, w);
    forward_last_pair(f, a, n, w);
}

// Decimation in time with the inverse roots: undoes forward stage by stage,
// leaving a factor n. It reads the forward table: w^-j = -w^(len-j) for
// 0 < j < len, and the sign is taken by exchanging the butterfly's sum and
// difference, so no table of inverse roots takes memory.
void inverse_stage(const Field& f, Word* a, std::size_t n, std::size_t len, const RootView& w) {
    const Word p = f.p, two_p = 2 * p, ni = -f.neg_inv;
    std::size_t stride;
    const Root* t = w.level(len, stride);
    for (std::size_t i = 0; i < n; i += 2 * len) {
        Word u = a[i], v = a[i + len];  // root 1
        a[i] = lazy_below_2p(u + v, two_p);
        a[i + len] = lazy_sub(u, v, two_p);
        for (std::size_t j = 1; j < len; ++j) {
            u = a[i + j];
            v = mul_root(a[i + j + len], t[(len - j) * stride], p, ni);  // minus the wanted product
            a[i + j] = lazy_sub(u, v, two_p);
            a[i + j + len] = lazy_below_2p(u + v, two_p);
        }
    }
}

// The stages L and 2L of inverse at once, over groups of 4L; j = 0 meets the
// root 1 in both of the first stage's butterflies and in one of the second's.
void inverse_pair(const Field& f, Word* a, std::size_t n, std::size_t L, const RootView& w) {
    const Word p = f.p, two_p = 2 * p, ni = -f.neg_inv;
    std::size_t s2, s1;
    const Root* t2 = w.level(2 * L, s2);
    const Root* t1 = w.level(L, s1);
    for (std::size_t i = 0; i < n; i += 4 * L) {
        Word* q = a + i;
        Word y0 = lazy_below_2p(q[0] + q[L], two_p), y1 = lazy_sub(q[0], q[L], two_p);
        Word y2 = lazy_below_2p(q[2 * L] + q[3 * L], two_p), y3 = lazy_sub(q[2 * L], q[3 * L], two_p);
        Word v = mul_root(y3, t2[L * s2], p, ni);
        q[0] = lazy_below_2p(y0 + y2, two_p);
        q[2 * L] = lazy_sub(y0, y2, two_p);
        q[L] = lazy_sub(y1, v, two_p);
        q[3 * L] = lazy_below_2p(y1 + v, two_p);
        for (std::size_t j = 1; j < L; ++j) {
            q = a + i + j;
            const Root r = t1[(L - j) * s1];
            v = mul_root(q[L], r, p, ni);
            y0 = lazy_sub(q[0], v, two_p);
            y1 = lazy_below_2p(q[0] + v, two_p);
            v = mul_root(q[3 * L], r, p, ni);
            y2 = lazy_sub(q[2 * L], v, two_p);
            y3 = lazy_below_2p(q[2 * L] + v, two_p);
            v = mul_root(y2, t2[(2 * L - j) * s2], p, ni);
            q[0] = lazy_sub(y0, v, two_p);
            q[2 * L] = lazy_below_2p(y0 + v, two_p);
            v = mul_root(y3, t2[(L - j) * s2], p, ni);
            q[L] = lazy_sub(y1, v, two_p);
            q[3 * L] = lazy_below_2p(y1 + v, two_p);
        }
    }
}

// The stages 1 and 2 of inverse at once, as forward_last_pair's inverse.
void inverse_first_pair(const Field& f, Word* a, std::size_t n, const RootView& w) {
    const Word p = f.p, two_p = 2 * p, ni = -f.neg_inv;
    std::size_t stride;
    const Root root4 = w.level(2, stride)[stride];
    for (std::size_t i = 0; i < n; i += 4) {
        Word* q = a + i;
        const Word y0 = lazy_below_2p(q[0] + q[1], two_p), y1 = lazy_sub(q[0], q[1], two_p);
        const Word y2 = lazy_below_2p(q[2] + q[3], two_p), y3 = lazy_sub(q[2], q[3], two_p);
        const Word v = mul_root(y3, root4, p, ni);  // minus the wanted product
        q[0] = lazy_below_2p(y0 + y2, two_p);
        q[2] = lazy_sub(y0, y2, two_p);
        q[1] = lazy_sub(y1, v, two_p);
        q[3] = lazy_below_2p(y1 + v, two_p);
    }
}

void inverse(const Field& f, Word* a, std::size_t n, const RootView& w) {
    if (n > kCacheBlock) {
        for (std::size_t q = 0; q < 4; ++q) inverse(f, a + q * (n / 4), n / 4, w);
        inverse_pair(f, a, n, n / 4, w);
        return;
    }
    if (n < 4) {
        if (n == 2) unit_root_stage(f, a, n);
        return;
    }
    inverse_first_pair(f, a, n, w);
    std::size_t len = 4;
    for (; 4 * len <= n; len *= 4) inverse_pair(f, a, n, len, w);
    if (len < n) inverse_stage(f, a, n, len, w);  // an odd number of stages
}

// The three-point transforms across the blocks of m: a[j], a[j + m] and
// a[j + 2m] become their sum and their sums weighted by the powers of a cube
// root of unity w, as a0 + (a1 + a2) h + (a1 - a2) c with h = (w + w^2) / 2 =
// -1/2 and c = (w - w^2) / 2 for w and -c for w^2. The inverse is the same
// with w^2 for w, and so -c for c, leaving a factor 3. As 3 and m have no
// common factor, the index map of Good and Thomas places the coefficients so
// that no twiddle factors stand between these and the blocks' transforms.
void radix3_pass(Word* a, std::size_t m, Twiddle half, Twiddle c, Word p) {
    const Word two_p = 2 * p;
    for (std::size_t j = 0; j < m; ++j) {
        const Word a0 = a[j], a1 = a[j + m], a2 = a[j + 2 * m];
        const Word s = a1 + a2, d = a1 - a2 + two_p;
        const Word u = lazy_below_2p(a0 + mul_shoup(s, half, p), two_p), v = mul_shoup(d, c, p);
        a[j] = lazy_below_2p(a0 + lazy_below_2p(s, two_p), two_p);
        a[j + m] = lazy_below_2p(u + v, two_p);
        a[j + 2 * m] = lazy_sub(u, v, two_p);
    }
}

}  // namespace

// A table for N points serves every shorter length, as its roots are powers
// of the same generator.
struct RootTables {
    std::size_t points;  // N, the length of the blocks
    std::vector<Root> dense, top;
    Twiddle half, third, third_inverse;  // -1/2, c and -c of radix3_pass
    RootView view() const { return {dense.data(), top.data(), top.size()}; }
};

namespace {

// The power-of-two length of the blocks of an n-point transform.
std::size_t block_length(std::size_t n) { return n % 3 == 0 ? n / 3 : n; }

void set_radix3_constants(const Field& f, RootTables& t) {
    const Word w = f.cube_root(), w2 = f.mul(w, w);
    const Word c = f.reduce(f.mul(f.sub(w, w2), f.to_mont((f.p + 1) / 2)));
    t.half = twiddle((f.p - 1) / 2, f.p);
    t.third = twiddle(c, f.p);
    t.third_inverse = twiddle(f.p - c, f.p);
}

}  // namespace

// Tables up to kKeptPoints are kept for the thread's later products (those
// of one conversion share their lengths); longer ones, for rare huge numbers,
// are made for one product and do not hold their memory after it.
std::shared_ptr<const RootTables> root_tables(std::size_t prime, std::size_t n) {
    constexpr std::size_t kKeptPoints = std::size_t(1) << 17;
    thread_local std::shared_ptr<const RootTables> kept[kTransformPrimes];
    std::shared_ptr<const RootTables>& t = kept[prime];
    n = block_length(n);
    if (t && t->points >= n) return t;
    Field f(kPrimes[prime]);
    auto tables = std::make_shared<RootTables>();
    tables->points = n;
    set_radix3_constants(f, *tables);
    const std::size_t half = n / 2, dense_len = std::min(n, kCacheBlock);
    std::vector<Root> longest = root_powers(f, half, f.root(n));
    tables->dense.resize(dense_len);
    const std::size_t dense_half = dense_len / 2;  // the longest dense level
    for (std::size_t j = 0; j < dense_half; ++j) tables->dense[dense_half + j] = longest[j * (half / dense_half)];
    for (std::size_t len = dense_half / 2; len >= 1; len /= 2)
        for (std::size_t j = 0; j < len; ++j) tables->dense[len + j] = tables->dense[2 * len + 2 * j];
    if (n > kCacheBlock) tables->top = std::move(longest);
    if (n <= kKeptPoints) t = tables;
    return tables;
}

namespace {

// Garner's form of the Chinese remainder theorem for the three primes, with
// its constant factors applied as Shoup's products.
class Crt {
 public:
    Crt() {
        const Field f2(kPrimes[1]), f3(kPrimes[2]);
        inv1_ = twiddle(f2.reduce(f2.inverse(f2.to_mont(kPrimes[0] % kPrimes[1]))), kPrimes[1]);
        p12_ = Wide(kPrimes[0]) * kPrimes[1];
        p1_mod3_ = twiddle(kPrimes[0] % kPrimes[2], kPrimes[2]);
        inv12_ = twiddle(f3.reduce(f3.inverse(f3.to_mont(Word(p12_ % kPrimes[2])))), kPrimes[2]);
    }
    // The coefficient, below the primes' product, from its residues below 2p each.
    void combine(Word r1, Word r2, Word r3, Word out[3]) const {
        const Word p1 = kPrimes[0], p2 = kPrimes[1], p3 = kPrimes[2];
        r1 = below_p(r1, p1);
        r2 = below_p(r2, p2);
        r3 = below_p(r3, p3);
        // r1 < p1 < 2 p2 and < 2 p3, so one subtraction reduces it by either.
        const Word t2 = below_p(mul_shoup(r2 - below_p(r1, p2) + p2, inv1_, p2), p2);
        const Wide x12 = r1 + Wide(p1) * t2;
        // x12 mod p3 below 2 p3, from r1 + t2 (p1 mod p3) below 3 p3.
        Word u = below_p(r1, p3) + mul_shoup(t2, p1_mod3_, p3);
        u = std::min(u, u - 2 * p3);
        const Word t3 = below_p(mul_shoup(r3 + 2 * p3 - u, inv12_, p3), p3);
        const Wide low = Wide(Word(p12_)) * t3;
        const Wide high = Wide(Word(p12_ >> 64)) * t3 + (low >> 64);
        const Wide sum = Wide(Word(low)) + Word(x12);
        const Wide rest = high + (x12 >> 64) + (sum >> 64);
        out[0] = Word(sum);
        out[1] = Word(rest);
        out[2] = Word(rest >> 64);
    }

 private:
    static Word below_p(Word r, Word p) { return std::min(r, r - p); }  // r < 2p

    Twiddle inv1_, p1_mod3_, inv12_;
    Wide p12_;
};

// The pending sum from one word of z on, as two halves: c (three words)
// goes in at a shift s below 64, the low word goes out.
class PendingSum {
 public:
    void add(const Word c[3], unsigned s) {
        const Wide low = (Wide(c[1]) << 64 | c[0]) << s;
        const Wide high = Wide(c[2]) << s | ((c[1] >> 1) >> (63 - s));
        lo_ += low;
        hi_ += high + (lo_ < low);
    }
    Word take() {
        const Word w = Word(lo_);
        lo_ = lo_ >> 64 | hi_ << 64;
        hi_ >>= 64;
        return w;
    }

 private:
    Wide lo_ = 0, hi_ = 0;
};

}  // namespace

namespace {

// Where coefficient k sits in a spectrum: at k mod m of block k mod 3 when
// there are three blocks (the index map of Good and Thomas), else at k.
class Placement {
 public:
    explicit Placement(std::size_t n) : m_(block_length(n)), three_(n != m_) {}
    std::size_t at() const { return block_ * m_ + j_; }
    void next() {
        if (++j_ == m_) j_ = 0;
        if (three_ && ++block_ == 3) block_ = 0;
    }

 private:
    std::size_t m_;
    bool three_;
    std::size_t block_ = 0, j_ = 0;
};

Word word_at(const Word* x, std::size_t xn, std::size_t i) { return i < xn ? x[i] : 0; }

// Bits [at, at + bits) of x, bits <= 92.
Wide bits_at(const Word* x, std::size_t xn, std::size_t at, unsigned bits) {
    const std::size_t w = at / 64;
    const unsigned s = at % 64;
    Wide v = (Wide(word_at(x, xn, w + 1)) << 64 | word_at(x, xn, w)) >> s;
    if (s + bits > 128) v |= Wide(word_at(x, xn, w + 2)) << (128 - s);
    return v & ((Wide(1) << bits) - 1);
}

void transform(const Field& f, const RootTables& t, Word* a, std::size_t n) {
    const std::size_t m = block_length(n);
    if (m != n) radix3_pass(a, m, t.half, t.third, f.p);
    for (std::size_t i = 0; i < n; i += m) forward(f, a + i, m, t.view());
}

void transform_inverse(const Field& f, const RootTables& t, Word* a, std::size_t n) {
    const std::size_t m = block_length(n);
    for (std::size_t i = 0; i < n; i += m) inverse(f, a + i, m, t.view());
    if (m != n) radix3_pass(a, m, t.half, t.third_inverse, f.p);
}

}  // namespace

std::size_t transform_length(std::size_t coefficients) {
    const std::size_t two = std::bit_ceil(coefficients);
    return two >= 4 && coefficients <= two / 4 * 3 ? two / 4 * 3 : two;
}

std::size_t coefficient_count(std::size_t words, unsigned bits) { return (64 * words + bits - 1) / bits; }

// Longer coefficients mean fewer of them; the bound is min(cx, cy) products
// of two below 2^bits each.
bool shape_holds(TransformShape shape, std::size_t xn, std::size_t yn) {
    if (shape.bits < 64 || shape.bits > kMaxBits) return false;
    const std::size_t cx = coefficient_count(xn, shape.bits), cy = coefficient_count(yn, shape.bits);
    return 2 * shape.bits + std::bit_width(std::min(cx, cy)) <= kProductBits && cx + cy - 1 <= shape.n;
}

TransformShape product_shape(std::size_t xn, std::size_t yn) {
    TransformShape best{0, 64};
    for (unsigned bits = 64; bits <= kMaxBits; ++bits) {
        const std::size_t cx = coefficient_count(xn, bits), cy = coefficient_count(yn, bits);
        if (2 * bits + std::bit_width(std::min(cx, cy)) > kProductBits) break;
        const std::size_t n = transform_length(cx + cy - 1);
        if (best.n == 0 || n < best.n) best = {n, bits};
    }
    return best;
}

// The coefficients enter reduced by R (one Montgomery reduction each, exact
// below p R), which convolve_spectra makes good.
void forward_spectrum(std::size_t prime, const RootTables& roots, const Word* x, std::size_t xn, TransformShape shape,
                      Word* out) {
    const std::size_t count = coefficient_count(xn, shape.bits);
    KELVARA_ASSERT(count <= shape.n && shape.bits >= 64 && shape.bits <= kMaxBits);
    const Field f(kPrimes[prime]);
    Placement place(shape.n);  // a one-to-one map of the n places: each is written once
    std::size_t k = 0;
    for (; k < count; ++k, place.next())
        out[place.at()] = f.reduce_lazy(shape.bits == 64 ? Wide(x[k]) : bits_at(x, xn, k * shape.bits, shape.bits));
    for (; k < shape.n; ++k, place.next()) out[place.at()] = 0;
    transform(f, roots, out, shape.n);
}

void convolve_spectra(std::size_t prime, const RootTables& roots, Word* a, const Word* b, std::size_t n) {
    const Field f(kPrimes[prime]);
    // The spectra carry 1/R each, the pointwise products another 1/R and the
    // inverse a factor n, so each product is scaled by R^3/n on the way.
    const Word scale = f.mul(f.mul(f.inverse(f.to_mont(Word(n))), f.r2), f.r2);
    const Twiddle scaling = twiddle(scale, f.p);
    for (std::size_t i = 0; i < n; ++i) a[i] = mul_shoup(f.mul_lazy(a[i], b[i]), scaling, f.p);
    transform_inverse(f, roots, a, n);
}

void park_first_residues(const Word* r0, TransformShape shape, std::size_t count, Word* z, std::size_t zn) {
    KELVARA_ASSERT(count <= zn && (count - 1) * shape.bits < 64 * zn);
    Placement place(shape.n);
    for (std::size_t k = 0; k < count; ++k, place.next()) z[zn - count + k] = r0[place.at()];
}

// The coefficients are added in as they come, each at most 186 bits at a
// shift below 64 into a pending sum of four words, which holds every sum
// (below 2^250); words that no later coefficient reaches are final. They are
// rebuilt a chunk at a time, so that the independent rebuilds overlap.
// Parked residues are safe: coefficient k writes below word (k+1) bits / 64,
// which stays below k+1's place at zn - count + k + 1 as (count - 1) bits <
// 64 zn.
void recombine(const Word* const r[kTransformPrimes], TransformShape shape, std::size_t count, Word* z, std::size_t zn,
               bool first_parked) {
    constexpr std::size_t kChunk = 64;
    const Crt crt;
    Word c[kChunk][3];
    PendingSum acc;
    std::size_t w = 0;  // the word of z that acc starts at
    const Word* parked = z + (zn - std::min(count, zn));
    Placement place(shape.n);
    for (std::size_t k0 = 0; k0 < count && w < zn; k0 += kChunk) {
        const std::size_t len = std::min(kChunk, count - k0);
        for (std::size_t i = 0; i < len; ++i, place.next()) {
            const std::size_t at = place.at();
            crt.combine(first_parked ? parked[k0 + i] : r[0][at], r[1][at], r[2][at], c[i]);
        }
        for (std::size_t i = 0, k = k0; i < len && w < zn; ++i, ++k) {
            acc.add(c[i], unsigned(k * shape.bits - 64 * w));
            for (const std::size_t next = (k + 1) * shape.bits; 64 * (w + 1) <= next && w < zn; ++w) z[w] = acc.take();
        }
    }
    for (int j = 0; j < 4 && w < zn; ++j) z[w++] = acc.take();
    std::fill(z + w, z + zn, Word(0));
}

// One prime at a time, the first one's residues parked in z, so that three
// spectra are alive at most (two for a square).
void mul_ntt(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn) {
    const TransformShape shape = product_shape(xn, yn);
    const std::size_t n = shape.n, zn = xn + yn;
    const std::size_t count = coefficient_count(xn, shape.bits) + coefficient_count(yn, shape.bits) - 1;
    const bool square = x == y && xn == yn;
    std::unique_ptr<Word[]> r[kTransformPrimes], b;  // forward_spectrum writes every word
    for (std::size_t i = 0; i < kTransformPrimes; ++i) {
        const auto roots = root_tables(i, n);
        if (!r[i]) r[i].reset(new Word[n]);
        forward_spectrum(i, *roots, x, xn, shape, r[i].get());
        if (square) {
            convolve_spectra(i, *roots, r[i].get(), r[i].get(), n);
        } else {
            if (!b) b.reset(new Word[n]);
            forward_spectrum(i, *roots, y, yn, shape, b.get());
            convolve_spectra(i, *roots, r[i].get(), b.get(), n);
        }
        if (i == 0) {
            park_first_residues(r[0].get(), shape, count, z, zn);
            r[1] = std::move(r[0]);
        }
    }
    const Word* residues[kTransformPrimes] = {nullptr, r[1].get(), r[2].get()};
    recombine(residues, shape, count, z, zn, true);
}

}  // namespace KELVARA_NTT_NAMESPACE
