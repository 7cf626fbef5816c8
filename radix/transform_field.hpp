// Arithmetic modulo the transform primes: Montgomery products for two
// varying factors, and Shoup's products for a fixed factor (the twiddles),
// which need no reduction of their own beyond a result below 2p.
#pragma once

#include "radix/word_base.hpp"

namespace radix::detail {

using u128 = unsigned __int128;

class Field {
public:
    constexpr Field(Word p, Word root) : p_(p), root_(root), inverse_(inverse_mod_word(p)), r2_(r_squared(p)) {}

    Word p() const { return p_; }
    Word add(Word a, Word b) const { return wrap(a + b - p_); }  // a, b < p
    Word sub(Word a, Word b) const { return wrap(a - b); }       // a, b < p

    // a b / 2^64 mod p, fully reduced, for a b < p 2^64 (a, b < 2p will do).
    Word mont_mul(Word a, Word b) const {
        const u128 t = static_cast<u128>(a) * b;
        const Word q = static_cast<Word>(t) * inverse_;
        const Word h = static_cast<Word>((static_cast<u128>(q) * p_) >> 64);
        return wrap(static_cast<Word>(t >> 64) - h);
    }
    Word to_mont(Word x) const { return mont_mul(x, r2_); }  // x 2^64 mod p, any word x
    Word from_mont(Word x) const { return mont_mul(x, 1); }
    Word mont_pow(Word base_mont, Word e) const {
        Word result = to_mont(1);
        for (; e; e >>= 1, base_mont = mont_mul(base_mont, base_mont))
            if (e & 1) result = mont_mul(result, base_mont);
        return result;
    }
    Word root_mont() const { return to_mont(root_); }

    // floor(w 2^64 / p) for w < p: the exact quotient (w 2^64 - (w 2^64 mod p)) / p,
    // found by multiplying with p's inverse modulo 2^64 instead of dividing.
    Word shoup_companion(Word w) const { return (0 - to_mont(w)) * inverse_; }
    // a w mod p, in [0, 2p), for any word a, w < p with its companion.
    Word shoup_mul(Word a, Word w, Word companion) const {
        const Word q = static_cast<Word>((static_cast<u128>(a) * companion) >> 64);
        return a * w - q * p_;
    }

private:
    // d in (-p, p) as a word, to d mod p: p < 2^62, so the top bit shows a wrap.
    Word wrap(Word d) const { return d + (p_ & (0 - (d >> 63))); }

    static constexpr Word inverse_mod_word(Word p) {
        Word inv = p;  // Newton's iteration doubles the correct low bits
        for (int i = 0; i < 6; ++i) inv *= 2 - p * inv;
        return inv;
    }
    static constexpr Word r_squared(Word p) {
        const Word r = static_cast<Word>((u128{1} << 64) % p);
        return static_cast<Word>(static_cast<u128>(r) * r % p);
    }

    Word p_, root_, inverse_, r2_;
};

}  // namespace radix::detail
