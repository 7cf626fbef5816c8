#include "power_divider.hpp"

#include <algorithm>
#include <bit>

#include "kelvara/nat/assert.hpp"
#include "kelvara/radix/tuning.hpp"

namespace radix::detail {
namespace {

namespace nat = bits::nat;

constexpr std::size_t kGuardBits = 64;

using nat::power_of_two;

// |a - b|, and whether a < b.
Nat distance(const Nat& a, const Nat& b, bool& negative) {
    negative = nat::cmp(a, b) < 0;
    return negative ? nat::sub(b, a) : nat::sub(a, b);
}

// The shortest cyclic length whose modulus 2^(64 n) - 1 exceeds 2^bits - 1,
// among those the transforms take whole: 2^k and 3 2^k.
std::size_t cyclic_length(std::size_t bits) {
    const std::size_t words = bits / 64 + 1;
    return std::min(std::bit_ceil(words), 3 * std::bit_ceil((words + 2) / 3));
}

// v - q p when it is known to lie in [0, 2^bits): from the low bits of the
// product, or for long operands from the cyclic product of half the length.
Nat small_difference(const Nat& v, const Nat& q, Factor& p, std::size_t bits) {
    std::size_t modulus_bits = bits;
    Nat v_part, product;
    if (p.transforms(q.size())) {
        const std::size_t n = cyclic_length(bits);
        modulus_bits = 64 * n;
        v_part = nat::wrap_words(v, n);
        product = p.times_wrapped(q, n);
        if (nat::cmp(v_part, product) < 0)  // add the modulus 2^(64 n) - 1
            v_part = nat::sub(nat::add(v_part, power_of_two(modulus_bits)), Nat{1});
    } else {
        v_part = nat::low_bits(v, bits);
        product = nat::mul_low(q, p.value(), bits);
        if (nat::cmp(v_part, product) < 0) v_part = nat::add(v_part, power_of_two(bits));
    }
    return nat::sub(v_part, product);
}

// 2^k - a b, as its magnitude and sign, where it is known to be below
// 2^(bits - 1) in magnitude: the product's top bits cancel against 2^k, so
// for long operands a cyclic product modulo 2^(64 n) - 1 >= 2^bits - 1 tells it.
Nat signed_gap(std::size_t k, Factor& a, const Nat& b, std::size_t bits, bool& negative) {
    if (!a.transforms(b.size())) return distance(power_of_two(k), nat::mul(a.value(), b), negative);
    const std::size_t n = cyclic_length(bits);
    const Nat modulus = nat::sub(power_of_two(64 * n), Nat{1});
    const Nat power = power_of_two(k % (64 * n));  // 2^(64 n) counts 1
    const Nat product = a.times_wrapped(b, n);
    const Nat gap =
        nat::cmp(power, product) >= 0 ? nat::sub(power, product) : nat::sub(nat::add(power, modulus), product);
    negative = nat::bit_len(gap) == 64 * n;  // above half the modulus: a wrapped negative
    return negative ? nat::sub(modulus, gap) : gap;
}

}  // namespace

// The result never exceeds floor(4^L / p), so a quotient estimated with it
// never exceeds the true one.
//
// One Newton step from the reciprocal of p's top h bits, top: with
// y0 = top 2^(L-h) = Y(1 - d), Y = 4^L / p, the step
// y1 = y0 + y0 (4^L - p y0) / 4^L = Y(1 - d^2) doubles the correct bits.
// In words of top: e = 2^(L+h) - p top, about 2^L, and y1 = y0 + top e / 2^(2h).
Nat approximate_reciprocal(Factor& p) {
    const std::size_t L = nat::bit_len(p.value());
    if (L <= 64 * std::max<std::size_t>(tuning().direct_reciprocal_words, 2)) {
        Nat q, r;
        nat::div_mod(power_of_two(2 * L), p.value(), q, r);
        return q;
    }
    const std::size_t h = L / 2 + kGuardBits;
    const std::size_t low = L - h;
    Factor p_top(nat::shr(p.value(), low));
    const Nat top = approximate_reciprocal(p_top);  // about 4^h / (p >> low)
    bool negative = false;
    const Nat e = signed_gap(L + h, p, top, L + kGuardBits, negative);
    // Only e's top L - h + 66 bits can reach the step.
    const std::size_t cut = h > 66 ? h - 66 : 0;
    const Nat step = nat::shr(nat::mul(top, nat::shr(e, cut)), 2 * h - cut);
    const Nat y0 = nat::shl(top, low);
    // Exact Newton steps never overshoot; the truncations above can add at
    // most 2 when the step is subtracted, and that 2 is taken back.
    return negative ? nat::sub(y0, nat::add(step, Nat{2})) : nat::add(y0, step);
}

// Level j + 1's reciprocal m1 is about 4^L1 / p^2, p = power(j), and never
// above it: p m1 / 4^(L1 - L) is about 4^L / p, to twice the precision
// needed, and never above it either. m1's bits that fall below the last one
// of the result are dropped first, so the product is balanced. Whatever m1's
// own shortfall, the result falls short by at most two.
Nat PowerDivider::reciprocal_from_next(std::size_t j) {
    const Nat& p = powers_.power(j);
    const Nat& m1 = reciprocals_[j + 1]->value();
    const std::size_t L = nat::bit_len(p), L1 = nat::bit_len(powers_.power(j + 1));
    const std::size_t shift = 2 * (L1 - L), drop = shift > L + kGuardBits ? shift - L - kGuardBits : 0;
    return nat::shr(nat::mul(p, nat::shr(m1, drop)), shift - drop);
}

Factor& PowerDivider::reciprocal(std::size_t j) {
    if (reciprocals_.size() <= j + 1) reciprocals_.resize(j + 2);
    if (!reciprocals_[j])
        reciprocals_[j] = std::make_unique<Factor>(reciprocals_[j + 1] ? reciprocal_from_next(j)
                                                                       : approximate_reciprocal(powers_.factor(j)));
    return *reciprocals_[j];
}

// Barrett: q = ((v >> (L-1)) * m) >> (L+1) is at most, and within a few units
// of, the quotient (m's own shortfall adds a few more), so v - q p is the
// remainder plus a few p, and fits in L + 64 bits: a cheaper product tells it.
void PowerDivider::divide(const Nat& v, std::size_t j, Nat& q, Nat& r, bool shared) {
    const Nat& p = powers_.power(j);
    const std::size_t L = nat::bit_len(p);
    Factor& m = reciprocal(j);
    const Nat top = nat::shr(v, L - 1);
    q = nat::shr(shared ? m.times(top) : nat::mul(m.value(), top), L + 1);
    r = small_difference(v, q, powers_.factor(j), L + kGuardBits);
    // A few corrections at most; more would mean a reciprocal above the true one.
    for (int corrections = 0; nat::cmp(r, p) >= 0; r = nat::sub(r, p), ++corrections) {
        KELVARA_ASSERT(corrections < 16);
        q = nat::add(q, Nat{1});
    }
    KELVARA_ASSERT(nat::cmp(q, p) < 0);  // v < p^2
}

}  // namespace radix::detail
