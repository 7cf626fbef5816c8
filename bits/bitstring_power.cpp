// a to the power b, in the two modes of the calculator. The results and the
// indicator are those of square-and-multiply from the exponent's lowest
// character, one pass per character, but the work is done on words: in the
// modulo mode pass by pass only until the indicator is known, then by one
// modular power for the rest; in the plain mode by the two values whose
// product, the last of the passes, settles the text of the result.
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "kelvara/bits/bitstring.hpp"
#include "kelvara/nat/nat.hpp"
#include "kelvara/nat/pack.hpp"

namespace bits {

namespace {

using nat::Nat;

// Exponent bit i (from the last character); only '1' counts as set.
bool exponent_bit(const BitString& b, std::size_t i) { return b[b.size() - 1 - i] == '1'; }

// The exponent's bits from i upwards, as a number.
Nat exponent_from(const BitString& b, std::size_t i) {
    return nat::from_bits(std::string_view(b).substr(0, b.size() - i));
}

// ---- modulo mode ----

// x mod m, noting whether the remainder procedure would have subtracted.
Nat reduce(Nat x, const Nat& m, bool& hit) {
    if (nat::cmp(x, m) < 0) return x;
    hit = true;
    return nat::mod(x, m);
}

// The rest of the passes once nothing more can be learnt about the
// indicator: result * base^rest mod m, where `base` is already reduced.
BitString finish(const Nat& result, bool any_set, const Nat& base, const Nat& rest, const Nat& m) {
    if (rest.empty()) return any_set ? nat::to_bits(result) : "1";
    Nat p = nat::pow_mod(base, rest, m);
    return nat::to_bits(any_set ? nat::mod(nat::mul(result, p), m) : p);
}

// Passes until the indicator is raised; before that every value stays below
// m squared. For a base of 2 or more that is a few passes, as the reduced
// base squares up past m; bases 0 and 1 stay one word.
BitString reduced_power(Nat base, const BitString& b, const Nat& m, bool& hit) {
    Nat result = nat::from_word(1);
    bool any_set = false;
    for (std::size_t i = 0;; ++i) {
        if (hit) return finish(result, any_set, base, exponent_from(b, i), m);
        if (exponent_bit(b, i)) {
            result = reduce(nat::mul(result, base), m, hit);
            any_set = true;
        }
        if (i + 1 == b.size()) break;
        base = reduce(nat::sqr(base), m, hit);
    }
    return any_set ? nat::to_bits(result) : "1";
}

// A zero modulus bounds nothing: the exact power. Its size is bounded by the
// caller; a power beyond any memory is refused.
BitString zero_modulus_power(const Nat& base, const BitString& b, bool& hit) {
    // Every later reduction is of a non-empty text, and so subtracts zero.
    if (exponent_bit(b, 0) || b.size() >= 2) hit = true;
    Nat exponent = nat::from_bits(b), power;
    if (exponent.empty()) return "1";
    if (!nat::pow_bounded(base, exponent, SIZE_MAX, power)) throw std::length_error("power beyond memory");
    return nat::to_bits(power);
}

BitString modular_power(const BitString& a, const BitString& b, BitString& m, bool& raised) {
    if (b.empty()) return "1";  // no pass, so m is never reduced by
    bool hit = false;
    BitString first = a;
    Nat base = nat::from_bits(ModBS(first, m, hit));  // the first pass, also normalizing m
    Nat modulus = nat::from_bits(m);
    BitString out = modulus.empty() ? zero_modulus_power(base, b, hit) : reduced_power(base, b, modulus, hit);
    if (hit) raised = true;
    return out;
}

// ---- plain mode ----

BitString bits_exactly(const Nat& x, std::size_t width) {
    BitString text = x.empty() ? BitString() : nat::to_bits(x);
    text.insert(0, width - text.size(), '0');
    return text;
}

using nat::keep_low_bits;
using nat::trailing_zeros;

Nat mul_cut(const Nat& x, const Nat& y) { return nat::mul_low(x, y, kCut); }

// The squares x, x^2, x^4, ... mod 2^2048. An odd x is held as 1 + 2^v * w
// with v >= 1: each square adds one to v and needs only w^2 mod 2^(2048 - 2v),
// so the products shrink as the powers near 1 in their low bits, and vanish
// from the 1024th square on. An even x is held as it is; it reaches zero
// within eleven squares.
class SquareChain {
 public:
    explicit SquareChain(Nat x) : odd_(!x.empty() && (x[0] & 1)) {
        if (!odd_) {
            even_ = std::move(x);
            return;
        }
        x[0] ^= 1;  // x - 1
        nat::normalize(x);
        if (x.empty()) return;
        v_ = trailing_zeros(x);
        w_ = nat::shr(x, v_);
    }

    void square() {
        if (!odd_) {
            even_ = mul_cut(even_, even_);
            return;
        }
        if (w_.empty()) return;  // x = 1
        // (1 + 2^v w)^2 = 1 + 2^(v+1) (w + 2^(v-1) w^2)
        if (2 * v_ < kCut) w_ = nat::add(w_, nat::shl(nat::mul_low(w_, w_, kCut - 2 * v_), v_ - 1));
        ++v_;
        keep_low_bits(w_, v_ < kCut ? kCut - v_ : 0);
    }

    // y * x mod 2^2048, for y below 2^2048.
    Nat times(const Nat& y) const {
        if (!odd_) return mul_cut(y, even_);
        if (w_.empty()) return y;
        Nat z = nat::add(y, nat::shl(nat::mul_low(y, w_, kCut - v_), v_));
        keep_low_bits(z, kCut);
        return z;
    }

    Nat value() const {
        if (!odd_) return even_;
        if (w_.empty()) return nat::from_word(1);
        return nat::add(nat::shl(w_, v_), nat::from_word(1));
    }

 private:
    bool odd_;
    Nat even_;  // x, when even
    Nat w_;     // x = 1 + 2^v_ * w_ when odd, w_ < 2^(2048 - v_); empty for x = 1
    std::size_t v_ = 0;
};

// Digit width for j squarings: digits of w bits cost a product each, and
// combining the 2^w - 1 buckets costs two products per bucket.
unsigned digit_bits_for(std::size_t j) {
    unsigned best = 1;
    auto cost = [j](unsigned w) { return (j + w - 1) / w + (std::size_t(2) << w); };
    for (unsigned w = 2; w <= 7; ++w)
        if (cost(w) < cost(best)) best = w;
    return best;
}

struct PlainPasses {
    Nat partial;  // a^(b mod 2^j) mod 2^2048: the result before pass j
    Nat base;     // a^(2^j) mod 2^2048: the base of pass j
};

// Right to left in w-bit digits (Yao): the squarings that carry the base to
// pass j also collect, per digit value, the product of the bases it occurs at.
PlainPasses plain_passes(const Nat& a, const BitString& b, std::size_t j) {
    unsigned w = digit_bits_for(j);
    std::vector<Nat> bucket(std::size_t(1) << w);
    std::vector<bool> used(bucket.size(), false);
    SquareChain x(a);
    for (std::size_t pos = 0; pos < j; pos += w) {
        unsigned width = unsigned(std::min<std::size_t>(w, j - pos));
        unsigned digit = 0;
        for (unsigned s = 0; s < width; ++s) digit |= unsigned(exponent_bit(b, pos + s)) << s;
        if (digit) {
            bucket[digit] = used[digit] ? x.times(bucket[digit]) : x.value();
            used[digit] = true;
        }
        for (unsigned s = 0; s < width; ++s) x.square();
    }
    // Product of bucket[d]^d: the running product of buckets d and above,
    // multiplied in once for every d.
    Nat running, partial = nat::from_word(1);
    bool have = false;
    for (std::size_t d = bucket.size(); d-- > 1;) {
        if (used[d]) running = have ? mul_cut(running, bucket[d]) : bucket[d];
        have = have || used[d];
        if (have) partial = mul_cut(partial, running);
    }
    return {partial, x.value()};
}

BitString plain_power(const BitString& a, const BitString& b, bool& raised) {
    std::size_t top = b.find('1');
    if (top == BitString::npos) return "1";
    if (!exact_power_fits(a, b, kCut)) raised = true;  // the exact a^b is 2^2048 or more
    std::string_view cut_a(a);
    if (cut_a.size() > kCut) cut_a.remove_prefix(cut_a.size() - kCut);  // the first pass's cut
    std::size_t j = b.size() - 1 - top;                                 // the pass of the last set bit
    PlainPasses passes = plain_passes(nat::from_bits(cut_a), b, j);
    // The last product decides the text: cut with its leading '0's when it
    // is longer than 2048 bits, normalized otherwise.
    Nat t = nat::mul(passes.partial, passes.base);
    if (nat::bit_len(t) <= kCut) return nat::to_bits(t);
    return bits_exactly(nat::low_bits(t, kCut), kCut);
}

}  // namespace

bool exact_power_fits(const BitString& a, const BitString& b, std::size_t max_bits) {
    return nat::pow_fits(nat::from_bits(a), nat::from_bits(b), max_bits);
}

BitString PwrMBS(const BitString& a, const BitString& b, BitString& m, bool modOn, bool& raised) {
    return modOn ? modular_power(a, b, m, raised) : plain_power(a, b, raised);
}

}  // namespace bits
