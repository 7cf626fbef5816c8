// Products of very large numbers by number-theoretic transforms: the words
// themselves are the coefficients, the cyclic convolution is taken modulo
// three primes of 62 bits (each 2^32 | p-1), and the Chinese remainder
// theorem rebuilds every coefficient, which stays below 2^(128+log2 n) and so
// far below the primes' product (about 2^186).
#include <vector>

#include "bits/nat_words.hpp"

namespace bits::nat::detail {

namespace {

using Wide = unsigned __int128;

// Arithmetic modulo p < 2^62 in Montgomery's form with R = 2^64. The
// transforms keep their values below 2p and reduce fully only at the end:
// reduce_lazy is exact to within p for every t below p*R, which 4p*p is.
struct Field {
    Word p, neg_inv, r1, r2;  // -1/p mod 2^64, R mod p, R^2 mod p

    explicit Field(Word prime) : p(prime) {
        Word inv = p;
        for (int i = 0; i < 5; ++i) inv *= 2 - p * inv;
        neg_inv = -inv;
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
    Word below_2p(Word a) const { return a >= 2 * p ? a - 2 * p : a; }  // for a < 4p
    Word to_mont(Word a) const { return mul(a, r2); }
    Word pow(Word base_mont, Word e) const {
        Word r = r1;
        for (; e; e >>= 1, base_mont = mul(base_mont, base_mont))
            if (e & 1) r = mul(r, base_mont);
        return r;
    }
    Word inverse(Word a_mont) const { return pow(a_mont, p - 2); }
    // A primitive n-th root of unity (n a power of two up to 2^32), in Montgomery form.
    Word root(Word n) const {
        Word g = to_mont(3);
        while (pow(g, (p - 1) / 2) == r1) g = add(g, r1);  // a non-residue
        return pow(g, (p - 1) / n);
    }
};

constexpr Word kPrimes[3] = {0x3fffffee00000001ull, 0x3fffffb400000001ull, 0x3fffffa000000001ull};

// A root power w < p with Shoup's companion floor(w*2^64/p), which turns a*w
// mod p into one high and two low products, with the result below 2p.
struct Twiddle {
    Word w, shoup;
};

Word mul_shoup(Word a, Twiddle t, Word p) {
    Word q = Word((Wide(a) * t.shoup) >> 64);
    return a * t.w - q * p;
}

// table[len + j] = w^j for the primitive 2len-th root w, each level a power of
// two. From r = w*R mod p the companion is exactly r * (-1/p) mod 2^64. The
// powers run as kChains interleaved chains, which the processor overlaps.
std::vector<Twiddle> twiddles(const Field& f, std::size_t n, Word root_n) {
    constexpr std::size_t kChains = 8;
    std::vector<Twiddle> table(n);
    if (n < 2) return table;
    std::size_t half = n / 2;
    std::vector<Word> powers(half);  // in Montgomery's form
    powers[0] = f.r1;
    for (std::size_t j = 1; j < half && j < kChains; ++j) powers[j] = f.mul(powers[j - 1], root_n);
    Word step = f.pow(root_n, kChains);
    for (std::size_t j = kChains; j < half; ++j) powers[j] = f.mul(powers[j - kChains], step);
    for (std::size_t j = 0; j < half; ++j) table[half + j] = {f.reduce(powers[j]), powers[j] * f.neg_inv};
    for (std::size_t len = half / 2; len >= 1; len /= 2)
        for (std::size_t j = 0; j < len; ++j) table[len + j] = table[2 * len + 2 * j];
    return table;
}

// The same table for the inverse root: w^-j = -w^(len-j), and the companion
// of p - w is the complement of w's.
std::vector<Twiddle> inverse_twiddles(const Field& f, const std::vector<Twiddle>& forward_table) {
    std::vector<Twiddle> table(forward_table.size());
    for (std::size_t len = 1; len < table.size(); len *= 2) {
        table[len] = forward_table[len];
        for (std::size_t j = 1; j < len; ++j) {
            Twiddle t = forward_table[2 * len - j];
            table[len + j] = {f.p - t.w, ~t.shoup};
        }
    }
    return table;
}

// Transforms of at most this many words run stage by stage; larger ones split
// into halves after (or before) their outermost stage, so that the inner
// stages work on blocks that stay in the cache.
constexpr std::size_t kCacheBlock = 8192;

// Decimation in frequency: natural order in, bit-reversed order out.
void forward(const Field& f, Word* a, std::size_t n, const Twiddle* w) {
    for (std::size_t len = n / 2; len >= 1; len /= 2) {
        for (std::size_t i = 0; i < n; i += 2 * len)
            for (std::size_t j = 0; j < len; ++j) {
                Word u = a[i + j], v = a[i + j + len];
                a[i + j] = f.below_2p(u + v);
                a[i + j + len] = mul_shoup(u - v + 2 * f.p, w[len + j], f.p);
            }
        if (len == n / 2 && n > kCacheBlock) {
            forward(f, a, len, w);
            forward(f, a + len, len, w);
            return;
        }
    }
}

// Decimation in time with the inverse roots: undoes forward stage by stage,
// leaving a factor n.
void inverse(const Field& f, Word* a, std::size_t n, const Twiddle* w) {
    std::size_t first = 1;
    if (n > kCacheBlock) {
        inverse(f, a, n / 2, w);
        inverse(f, a + n / 2, n / 2, w);
        first = n / 2;
    }
    for (std::size_t len = first; len < n; len *= 2)
        for (std::size_t i = 0; i < n; i += 2 * len)
            for (std::size_t j = 0; j < len; ++j) {
                Word u = a[i + j], v = mul_shoup(a[i + j + len], w[len + j], f.p);
                a[i + j] = f.below_2p(u + v);
                a[i + j + len] = f.below_2p(u - v + 2 * f.p);
            }
}

std::vector<Word> residues(const Field& f, const Word* x, std::size_t xn, std::size_t n) {
    std::vector<Word> a(n, 0);
    for (std::size_t i = 0; i < xn; ++i) {  // below 2p is enough for forward
        Word v = x[i] >= 2 * f.p ? x[i] - 2 * f.p : x[i];
        a[i] = v >= 2 * f.p ? v - 2 * f.p : v;
    }
    return a;
}

// The cyclic convolution of x and y modulo one prime, in natural order.
std::vector<Word> convolve(const Field& f, const Word* x, std::size_t xn, const Word* y, std::size_t yn,
                           std::size_t n) {
    Word w = f.root(n);
    std::vector<Twiddle> roots = twiddles(f, n, w);
    std::vector<Word> a = residues(f, x, xn, n);
    forward(f, a.data(), n, roots.data());
    if (x == y && xn == yn) {
        for (auto& v : a) v = f.mul_lazy(v, v);
    } else {
        std::vector<Word> b = residues(f, y, yn, n);
        forward(f, b.data(), n, roots.data());
        for (std::size_t i = 0; i < n; ++i) a[i] = f.mul_lazy(a[i], b[i]);
    }
    inverse(f, a.data(), n, inverse_twiddles(f, roots).data());  // values below 2p until the scaling
    // The pointwise products left a factor 1/R and the inverse a factor n: scale by R/n.
    Word scale = f.mul(f.inverse(f.to_mont(Word(n))), f.r2);
    for (auto& v : a) v = f.mul(v, scale);
    return a;
}

// Garner's form of the Chinese remainder theorem for the three primes.
class Crt {
public:
    Crt() : f2_(kPrimes[1]), f3_(kPrimes[2]) {
        // Inverses in Montgomery form, so that one mul applies them.
        inv1_ = f2_.inverse(f2_.to_mont(kPrimes[0] % kPrimes[1]));
        p12_ = Wide(kPrimes[0]) * kPrimes[1];
        inv12_r_ = f3_.inverse(f3_.to_mont(Word(p12_ % kPrimes[2])));
        inv12_r2_ = f3_.mul(inv12_r_, f3_.r2);
    }
    // The coefficient: low word into lo, the rest returned.
    Wide combine(Word r1, Word r2, Word r3, Word& lo) const {
        Word r1_mod2 = r1 >= f2_.p ? r1 - f2_.p : r1;
        Word t2 = f2_.mul(f2_.sub(r2, r1_mod2), inv1_);
        Wide x12 = r1 + Wide(kPrimes[0]) * t2;
        // (r3 - x12)/p12 mod p3, with x12/R mod p3 from one reduction.
        Word t3 = f3_.sub(f3_.mul(r3, inv12_r_), f3_.mul(f3_.reduce(x12), inv12_r2_));
        Wide low = Wide(Word(p12_)) * t3;
        Wide high = Wide(Word(p12_ >> 64)) * t3 + (low >> 64);
        Wide sum = Wide(Word(low)) + Word(x12);
        lo = Word(sum);
        return high + (x12 >> 64) + (sum >> 64);
    }

private:
    Field f2_, f3_;
    Word inv1_, inv12_r_, inv12_r2_;
    Wide p12_;
};

}  // namespace

void ntt_mul(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn) {
    std::size_t n = 1;
    while (n < xn + yn - 1) n *= 2;
    std::vector<Word> r[3];
    for (int i = 0; i < 3; ++i) r[i] = convolve(Field(kPrimes[i]), x, xn, y, yn, n);
    Crt crt;
    Wide carry = 0;
    for (std::size_t i = 0; i < xn + yn; ++i) {
        Word lo = 0;
        Wide high = i + 1 < xn + yn ? crt.combine(r[0][i], r[1][i], r[2][i], lo) : 0;
        Wide sum = Wide(lo) + Word(carry);
        z[i] = Word(sum);
        carry = high + (carry >> 64) + (sum >> 64);
    }
}

}  // namespace bits::nat::detail
