// A number to chunks: repeated division by the chunk base on short numbers,
// and above that a division by a power of the base whose quotient and
// remainder are converted separately, each to a fixed count of chunks.
#include <algorithm>
#include <bit>

#include "kelvara/nat/assert.hpp"
#include "chunks.hpp"
#include "power_divider.hpp"
#include "kelvara/radix/tuning.hpp"

namespace radix::detail {
namespace {

// Repeated division by the chunk base is quadratic and runs at the speed of
// one dependent division per word, so the splits go down to short numbers
// (tuning().leaf_words).
bool long_division_pays(std::size_t power_words, std::size_t uses) {
    const Tuning& t = tuning();
    return power_words < t.reciprocal_words || (power_words < t.few_uses_words && uses < t.many_uses);
}

// A quotient this many times shorter than the divisor comes from the top
// words alone (the top split of a number just above a power of two of
// chunks divides by a power nearly as long as the number itself).
constexpr std::size_t kShortQuotientRatio = 8;

bool short_quotient(const Nat& v, const Nat& p) {
    return v.size() < p.size() || (v.size() - p.size() + 1) * kShortQuotientRatio <= p.size();
}

// q = v / p and r = v mod p for a short q: the top words of v divided by
// those of p, rounded up, give q or a little less, and the remainder
// corrects it.
void divide_short_quotient(const Nat& v, const Nat& p, Nat& q, Nat& r) {
    namespace nat = bits::nat;
    if (v.size() < p.size()) {
        q = Nat();
        r = v;
        return;
    }
    // With p's top k + 2 words (k words of quotient at most) the estimate
    // falls short by at most two.
    const std::size_t k = v.size() - p.size() + 1;
    const std::size_t drop = p.size() > k + 2 ? p.size() - k - 2 : 0;
    Nat rest;
    nat::div_mod(nat::shr(v, 64 * drop), nat::add(nat::shr(p, 64 * drop), Nat{1}), q, rest);
    r = nat::sub(v, nat::mul(q, p));
    for (; nat::cmp(r, p) >= 0; r = nat::sub(r, p)) q = nat::add(q, Nat{1});
}

class Splitter {
 public:
    explicit Splitter(Word chunk_base) : divisor_(chunk_base), powers_(chunk_base), divider_(powers_) {}

    // Repeated division by the chunk base, for numbers too short to split.
    std::vector<Word> divide_out(Nat v) const {
        std::vector<Word> chunks;
        while (!v.empty()) chunks.push_back(divisor_.divide(v));
        return chunks;
    }

    // Writes x as chunks at out, up to end. With j the smallest level at which
    // x < power(j)^3, a number at least power(j)^2 would split by power(j + 1),
    // a square made for that one division; a first division by power(j)
    // instead leaves a quotient below power(j)^2 and a remainder below power(j).
    // (Level 0's power is one chunk, whose square is cheap.)
    void convert(Nat x, Word* out, Word* end) {
        namespace nat = bits::nat;
        const std::size_t bits = nat::bit_len(x);
        std::size_t j = 0;
        while (3 * (nat::bit_len(powers_.power(j)) - 1) < bits) ++j;
        const Nat& p = powers_.power(j);
        if (2 * (nat::bit_len(p) - 1) >= bits) return split(std::move(x), j, j, true, false, out, end);
        if (j == 0) return split(std::move(x), 1, 1, true, false, out, end);
        Nat q, r;
        if (long_division_pays(p.size(), 1))
            nat::div_mod(x, p, q, r);
        else
            divide_wide(x, j, q, r);
        x = Nat();
        split(std::move(r), j - 1, j, false, true, out, end);
        split(std::move(q), j, j, true, false, out + (std::size_t{1} << j), end);
    }

    // q = v / p and r = v mod p for p = power(j) and p^2 <= v < p^3, by the
    // reciprocal, which divides numbers below p^2: v's top bits, below p^2,
    // first, then the remainder with v's low s bits, below p 2^s, whose
    // quotient is short when v is not far above p^2.
    void divide_wide(const Nat& v, std::size_t j, Nat& q, Nat& r) {
        namespace nat = bits::nat;
        const Nat& p = powers_.power(j);
        const std::size_t s = nat::bit_len(v) - 2 * (nat::bit_len(p) - 1);
        Nat q_high, r_high;
        divider_.divide(nat::shr(v, s), j, q_high, r_high, false);
        const Nat rest = nat::add(nat::shl(r_high, s), nat::low_bits(v, s));
        if (short_quotient(rest, p))
            divide_short_quotient(rest, p, q, r);
        else
            divider_.divide(rest, j, q, r, false);
        q = nat::add(nat::shl(q_high, s), q);
    }

    // Writes v < power(j)^2 as 2^(j+1) chunks at out, of which those from
    // `end` on are known to be zero and are not stored; `top` is the level of
    // the whole number's split. The splits go low half first, so the last of
    // a level's divisions is the one on the path of high halves (`last`):
    // after it the level's power and reciprocal are freed. `shared`: whether
    // other divisions at level j share its reciprocal, which then keeps its
    // transforms for them.
    void split(Nat v, std::size_t j, std::size_t top, bool last, bool shared, Word* out, Word* end) {
        if (out >= end) return;  // v is zero
        const std::size_t count = std::size_t{2} << j;
        if (v.size() <= tuning().leaf_words || j == 0) {
            for (std::size_t i = 0; i < count && out + i < end; ++i) out[i] = divisor_.divide(v);
            return;
        }
        Nat q, r;
        const std::size_t uses = std::size_t{1} << (top - j);
        const Nat& p = powers_.power(j);
        if (short_quotient(v, p))
            divide_short_quotient(v, p, q, r);
        else if (long_division_pays(p.size(), uses))
            bits::nat::div_mod(v, p, q, r);
        else
            divider_.divide(v, j, q, r, shared);
        v = Nat();
        if (last) {
            divider_.release(j, !long_division_pays(powers_.power(j - 1).size(), 2 * uses));
            powers_.release(j);
        }
        // A short high half divides by its own short quotients, not by the
        // reciprocal that the low half uses.
        shared = shared || !short_quotient(q, powers_.power(j - 1));
        split(std::move(r), j - 1, top, false, shared, out, end);
        split(std::move(q), j - 1, top, last, shared, out + count / 2, end);
    }

 private:
    bits::nat::WordDivider divisor_;
    PowerTable powers_;
    PowerDivider divider_;
};

}  // namespace

std::vector<Word> nat_to_chunks(Nat x, Word chunk_base) {
    KELVARA_ASSERT(chunk_base >= 2);
    Splitter splitter(chunk_base);
    if (x.size() <= tuning().leaf_words) return splitter.divide_out(std::move(x));
    // Each chunk takes at least bit_width(chunk_base) - 1 of x's bits.
    std::vector<Word> chunks(bits::nat::bit_len(x) / (std::bit_width(chunk_base) - 1) + 1);
    splitter.convert(std::move(x), chunks.data(), chunks.data() + chunks.size());
    while (!chunks.empty() && chunks.back() == 0) chunks.pop_back();
    return chunks;
}

}  // namespace radix::detail
