#include "radix/transform_multiply.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "radix/transform_field.hpp"

namespace radix::detail {
namespace {

// Both operands at least this long (in words) go to the transforms; a bit
// shorter for a Factor, whose own transform is already made.
constexpr std::size_t kTransformWords = 1200;
constexpr std::size_t kFactorTransformWords = 700;

// Primes k 2^s + 1 (s >= 55), each with a primitive root. Their product
// exceeds 2^183, so a coefficient, a sum of fewer than 2^55 products of two
// words, is recovered whole.
constexpr std::array<Field, 3> kFields = {Field(29ull * (1ull << 57) + 1, 3), Field(69ull * (1ull << 55) + 1, 5),
                                          Field(27ull * (1ull << 56) + 1, 5)};

// w[len + j] = r^j for the primitive 2len-th root r (or its inverse), with
// Shoup companions, for every len < n: one table serves all shorter lengths.
struct Twiddles {
    std::vector<Word> w, companion;
};

Twiddles make_twiddles(const Field& f, std::size_t n, bool inverse) {
    Twiddles t{std::vector<Word>(n), std::vector<Word>(n)};
    for (std::size_t len = 1; len < n; len *= 2) {
        Word r = f.mont_pow(f.root_mont(), (f.p() - 1) / (2 * len));
        if (inverse) r = f.mont_pow(r, f.p() - 2);
        Word power = f.to_mont(1);
        for (std::size_t j = 0; j < len; ++j, power = f.mont_mul(power, r)) {
            t.w[len + j] = f.from_mont(power);
            t.companion[len + j] = f.shoup_companion(t.w[len + j]);
        }
    }
    return t;
}

// The tables for field i and at least n points. Those up to kKeptPoints are
// kept for the thread's later products; longer ones, for rare huge numbers,
// are made for the one product so they do not hold their memory after it.
constexpr std::size_t kKeptPoints = std::size_t{1} << 17;

std::shared_ptr<const Twiddles> twiddles(std::size_t i, std::size_t n, bool inverse) {
    thread_local std::array<std::array<std::shared_ptr<const Twiddles>, 2>, 3> kept;
    std::shared_ptr<const Twiddles>& t = kept[i][inverse];
    if (t && t->w.size() >= n) return t;
    auto made = std::make_shared<const Twiddles>(make_twiddles(kFields[i], n, inverse));
    if (n <= kKeptPoints) t = made;
    return made;
}

// Decimation in frequency, natural order in, bit-reversed out; values stay in [0, 2p).
void forward(Word* a, std::size_t n, const Field& f, const Twiddles& t) {
    const Word two_p = 2 * f.p();
    for (std::size_t len = n / 2; len >= 2; len /= 2)
        for (std::size_t i = 0; i < n; i += 2 * len)
            for (std::size_t j = 0; j < len; ++j) {
                const Word u = a[i + j], v = a[i + j + len];
                const Word s = u + v;
                a[i + j] = std::min(s, s - two_p);
                a[i + j + len] = f.shoup_mul(u - v + two_p, t.w[len + j], t.companion[len + j]);
            }
    // The last stage's twiddle is 1.
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const Word u = a[i], v = a[i + 1];
        const Word sum = u + v, difference = u - v + two_p;
        a[i] = std::min(sum, sum - two_p);
        a[i + 1] = std::min(difference, difference - two_p);
    }
}

// Decimation in time, bit-reversed in, natural order out, times n; values stay in [0, 4p).
void inverse(Word* a, std::size_t n, const Field& f, const Twiddles& t) {
    const Word two_p = 2 * f.p();
    // The first stage's twiddle is 1.
    for (std::size_t i = 0; i + 1 < n; i += 2) {
        const Word u = std::min(a[i], a[i] - two_p), v = std::min(a[i + 1], a[i + 1] - two_p);
        a[i] = u + v;
        a[i + 1] = u - v + two_p;
    }
    for (std::size_t len = 2; len < n; len *= 2)
        for (std::size_t i = 0; i < n; i += 2 * len)
            for (std::size_t j = 0; j < len; ++j) {
                Word u = a[i + j];
                u = std::min(u, u - two_p);
                const Word v = f.shoup_mul(a[i + j + len], t.w[len + j], t.companion[len + j]);
                a[i + j] = u + v;
                a[i + j + len] = u - v + two_p;
            }
}

// x's words modulo p, in [0, 2p), transformed.
std::vector<Word> spectrum(const Nat& x, std::size_t n, std::size_t field) {
    const Field& f = kFields[field];
    const Word one_companion = f.shoup_companion(1);
    std::vector<Word> a(n, 0);
    for (std::size_t i = 0; i < x.size(); ++i) a[i] = f.shoup_mul(x[i], 1, one_companion);
    forward(a.data(), n, f, *twiddles(field, n, false));
    return a;
}

// From the product's spectrum a (x's times y's, pointwise) back to its
// coefficients, in [0, p).
void to_coefficients(std::vector<Word>& a, std::size_t field) {
    const Field& f = kFields[field];
    inverse(a.data(), a.size(), f, *twiddles(field, a.size(), true));
    // Undo both the factor n and the Montgomery products' 2^-64: scale by n^-1 2^64.
    const Word scale = f.mont_pow(f.to_mont(a.size()), f.p() - 2);
    const Word scale_companion = f.shoup_companion(scale);
    for (Word& c : a) {
        c = f.shoup_mul(c, scale, scale_companion);
        c = std::min(c, c - f.p());
    }
}

// Garner's recombination of each coefficient from its three residues, the
// coefficients summed into words as they come.
Nat recombine(const std::array<std::vector<Word>, 3>& r, std::size_t words) {
    const Field &f2 = kFields[1], &f3 = kFields[2];
    const Word p1 = kFields[0].p(), p2 = f2.p(), p3 = f3.p();
    // Montgomery forms, so that one mont_mul gives the plain product.
    const Word p1_inverse_mod_p2 = f2.mont_pow(f2.to_mont(p1 % p2), p2 - 2);
    const Word p1_mod_p3 = f3.to_mont(p1 % p3);
    const u128 p1p2 = static_cast<u128>(p1) * p2;
    const Word p1p2_inverse_mod_p3 = f3.mont_pow(f3.to_mont(static_cast<Word>(p1p2 % p3)), p3 - 2);
    const Word p1p2_lo = static_cast<Word>(p1p2), p1p2_hi = static_cast<Word>(p1p2 >> 64);

    Nat z(words, 0);
    Word acc0 = 0, acc1 = 0, acc2 = 0;  // the running sum, low word first
    for (std::size_t k = 0; k < words; ++k) {
        if (k < r[0].size()) {
            const Word r1 = r[0][k], r2 = r[1][k], r3 = r[2][k];
            const Word t2 = f2.mont_mul(f2.sub(r2, r1 >= p2 ? r1 - p2 : r1), p1_inverse_mod_p2);
            const u128 x12 = static_cast<u128>(p1) * t2 + r1;  // below p1 p2
            Word r1_mod_p3 = r1;
            while (r1_mod_p3 >= p3) r1_mod_p3 -= p3;
            const Word x12_mod_p3 = f3.add(r1_mod_p3, f3.mont_mul(t2, p1_mod_p3));
            const Word t3 = f3.mont_mul(f3.sub(r3, x12_mod_p3), p1p2_inverse_mod_p3);
            // The coefficient x12 + p1p2 t3, in three words.
            const u128 low = static_cast<u128>(p1p2_lo) * t3 + static_cast<Word>(x12);
            const u128 high = static_cast<u128>(p1p2_hi) * t3 + static_cast<Word>(x12 >> 64) +
                              static_cast<Word>(low >> 64);
            u128 s = static_cast<u128>(acc0) + static_cast<Word>(low);
            acc0 = static_cast<Word>(s);
            s = static_cast<u128>(acc1) + static_cast<Word>(high) + static_cast<Word>(s >> 64);
            acc1 = static_cast<Word>(s);
            acc2 += static_cast<Word>(high >> 64) + static_cast<Word>(s >> 64);
        }
        z[k] = acc0;
        acc0 = acc1;
        acc1 = acc2;
        acc2 = 0;
    }
    bits::nat::normalize(z);
    return z;
}

// The transform length for a product of this many words.
std::size_t length_for(std::size_t words) {
    std::size_t n = 2;
    while (n < words - 1) n *= 2;
    return n;
}

// For a cyclic product a factor longer than the length is folded first.
Spectra spectra_of(const Nat& x, std::size_t n) {
    if (x.size() > n) return spectra_of(fold_words(x, n), n);
    Spectra s;
    for (std::size_t i = 0; i < 3; ++i) s[i] = spectrum(x, n, i);
    return s;
}

// The product whose factors' spectra are a and b (b null: a squared).
Nat product(Spectra a, const Spectra* b, std::size_t words) {
    for (std::size_t i = 0; i < 3; ++i) {
        const Field& f = kFields[i];
        const std::vector<Word>& other = b ? (*b)[i] : a[i];
        for (std::size_t k = 0; k < a[i].size(); ++k) a[i][k] = f.mont_mul(a[i][k], other[k]);
        to_coefficients(a[i], i);
        a[i].resize(words - 1);
    }
    return recombine(a, words);
}

}  // namespace

Nat transform_mul(const Nat& x, const Nat& y) {
    if (x.empty() || y.empty()) return Nat{};
    const std::size_t words = x.size() + y.size(), n = length_for(words);
    const Spectra ys = spectra_of(y, n);
    return product(spectra_of(x, n), &ys, words);
}

Nat transform_sqr(const Nat& x) {
    if (x.empty()) return Nat{};
    const std::size_t words = 2 * x.size();
    return product(spectra_of(x, length_for(words)), nullptr, words);
}

Nat fold_words(const Nat& z, std::size_t n) {
    Nat sum;
    for (std::size_t i = 0; i < z.size(); i += n)
        sum = bits::nat::add(sum, Nat(z.begin() + i, z.begin() + std::min(z.size(), i + n)));
    while (sum.size() > n) {
        Nat high(sum.begin() + n, sum.end());
        sum.resize(n);
        bits::nat::normalize(sum);
        sum = bits::nat::add(sum, high);
    }
    // 2^(64 n) - 1 itself is zero.
    if (sum.size() == n && std::all_of(sum.begin(), sum.end(), [](Word w) { return w == ~Word{0}; })) sum.clear();
    return sum;
}

bool transforms_pay(std::size_t x_words, std::size_t y_words) { return std::min(x_words, y_words) >= kTransformWords; }

Nat big_mul(const Nat& x, const Nat& y) {
    return transforms_pay(x.size(), y.size()) ? transform_mul(x, y) : bits::nat::mul(x, y);
}

Nat big_sqr(const Nat& x) { return transforms_pay(x.size(), x.size()) ? transform_sqr(x) : bits::nat::sqr(x); }

const Spectra& Factor::spectra(std::size_t n) {
    for (const auto& [length, s] : spectra_)
        if (length == n) return s;
    spectra_.emplace_back(n, spectra_of(value_, n));
    return spectra_.back().second;
}

Nat Factor::times(const Nat& x) {
    if (std::min(x.size(), value_.size()) < kFactorTransformWords) return bits::nat::mul(x, value_);
    const std::size_t words = x.size() + value_.size(), n = length_for(words);
    return product(spectra_of(x, n), &spectra(n), words);
}

Nat Factor::cyclic_times(const Nat& x, std::size_t n) {
    // The n coefficients of the cyclic convolution, each up to three words.
    return fold_words(product(spectra_of(x, n), &spectra(n), n + 3), n);
}

Nat Factor::squared() {
    if (!transforms_pay(value_.size(), value_.size())) return bits::nat::sqr(value_);
    const std::size_t words = 2 * value_.size();
    return product(spectra(length_for(words)), nullptr, words);
}

}  // namespace radix::detail
