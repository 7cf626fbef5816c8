// Natural numbers on 64-bit words: the layer under the BitString procedures
// and the radix conversion. A Nat is little-endian with no high zero word, so
// zero is the empty vector. Functions that take Nats by const reference accept
// aliases of their output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bits::nat {

using Word = std::uint64_t;
using Nat = std::vector<Word>;
constexpr unsigned kWordBits = 64;

// ---- word-vector primitives (n words each; z may equal x or y) ----
Word add_vv(Word* z, const Word* x, const Word* y, std::size_t n);        // z = x + y, returns carry
Word sub_vv(Word* z, const Word* x, const Word* y, std::size_t n);        // z = x - y, returns borrow
Word add_vw(Word* z, const Word* x, Word y, std::size_t n);               // z = x + y, returns carry
Word sub_vw(Word* z, const Word* x, Word y, std::size_t n);               // z = x - y, returns borrow
Word mul_add_vww(Word* z, const Word* x, Word y, Word r, std::size_t n);  // z = x*y + r, returns high word
Word addmul_vvw(Word* z, const Word* x, Word y, std::size_t n);           // z += x*y, returns carry word
Word shl_vu(Word* z, const Word* x, unsigned s, std::size_t n);           // z = x << s (s < 64), returns bits out
Word shr_vu(Word* z, const Word* x, unsigned s, std::size_t n);  // z = x >> s (s < 64), returns bits out (high end)

// ---- tuning ----
// Operand sizes, in words, at which the recursive algorithms take over from the
// quadratic ones. Measured by bench/kelvara_tune (see the README's Speed
// section); tests lower them at run time so that the recursive paths are
// exercised on small inputs.
struct Tuning {
    std::size_t karatsuba_mul = 23;
    std::size_t karatsuba_sqr = 50;
    std::size_t karatsuba_mul_low = 91;
    std::size_t recursive_div = 59;
    std::size_t newton_div = 2000;       // divisor and quotient, of half its length or more
    std::size_t newton_div_long = 1000;  // the divisor, for a quotient of four times its length or more
    std::size_t newton_reciprocal = 59;  // Newton's steps for a reciprocal of this many words, else a division
    std::size_t newton_wrapped = 500;    // its products modulo B^w - 1 by transforms, the smaller factor's words
    std::size_t toom3_mul = 150;
    std::size_t toom3_sqr = 200;
    std::size_t toom4_mul = 250;
    std::size_t toom4_sqr = 500;
    std::size_t toom32_mul = 48;                // the smaller operand, the other 1.5 to 2 times as long
    std::size_t toom42_mul = 95;                // the smaller operand, the other 2 to 2.5 times as long
    std::size_t transform_mul = 4950;           // the smaller operand; see transform_pays in nat_mul.cpp
    std::size_t vector_transform_mul = 350;     // the same where the vector transform is in force
    std::size_t prepared_transform_mul = 2000;  // the smaller operand of a PreparedFactor's product
};
Tuning& tuning();

// ---- basic operations ----
void normalize(Nat& x);  // drop high zero words
Nat from_word(Word w);
Nat power_of_two(std::size_t k);      // 2^k
int cmp(const Nat& x, const Nat& y);  // -1, 0, 1
std::size_t bit_len(const Nat& x);    // 0 for zero
bool test_bit(const Nat& x, std::size_t i);
bool is_pow2(const Nat& x);  // x = 2^k for some k >= 0
Nat add(const Nat& x, const Nat& y);
Nat sub(const Nat& x, const Nat& y);  // requires x >= y
Nat shl(const Nat& x, std::size_t s);
Nat shr(const Nat& x, std::size_t s);
Nat low_bits(const Nat& x, std::size_t n);  // x mod 2^n

// ---- multiplication (schoolbook; Karatsuba, Toom-Cook, transforms above measured thresholds) ----
Nat mul(const Nat& x, const Nat& y);
Nat sqr(const Nat& x);
// The same into z, whose storage is reused where it is large enough (z may be x or y).
void mul(const Nat& x, const Nat& y, Nat& z);
void sqr(const Nat& x, Nat& z);
Nat mul_low(const Nat& x, const Nat& y, std::size_t n);  // x*y mod 2^n

// ---- products with a kept factor, and wrap-around products ----
// A number that multiplies many others of like length (a power of a radix, a
// reciprocal): above a measured size its transforms are made once per length
// and kept, so each product costs two thirds of a plain transform product.
class PreparedFactor {
 public:
    explicit PreparedFactor(Nat value);
    const Nat& value() const { return value_; }
    Nat times(const Nat& x);  // value * x
    Nat squared();            // value^2, keeping the transforms for products of like length
    // value * x mod (2^(64 n) - 1), n >= 1; when n is a power of two or three
    // times one, by a cyclic transform of n points where the whole product
    // would need 2n.
    Nat times_wrapped(const Nat& x, std::size_t n);
    // Whether products with x_words-word numbers go by transforms: the kept
    // ones, or where the vector transform is in force the cyclic ones of
    // times_wrapped alone.
    bool transforms(std::size_t x_words) const;

 private:
    struct Kept {
        std::size_t length;
        unsigned bits;              // per coefficient
        std::vector<Word> spectra;  // one spectrum of `length` words per prime
    };
    const Word* spectra(std::size_t length, unsigned bits);

    Nat value_;
    std::vector<Kept> kept_;
};

Nat mul_wrapped(const Nat& x, const Nat& y, std::size_t n);  // x*y mod (2^(64 n) - 1), n >= 1
Nat wrap_words(const Nat& z, std::size_t n);                 // z mod (2^(64 n) - 1), n >= 1

// ---- division (Knuth's Algorithm D; Burnikel-Ziegler, then Newton's reciprocal, above measured thresholds) ----
void div_mod(const Nat& u, const Nat& v, Nat& q, Nat& r);  // v != 0; q, r may not alias u or v
Nat mod(const Nat& u, const Nat& v);                       // v != 0
Word div_word(Nat& x, Word d);                             // x /= d in place, returns x mod d; d != 0
// Division of many Nats by one word d != 0, its reciprocal found once.
class WordDivider {
 public:
    explicit WordDivider(Word d);
    Word divide(Nat& x) const;  // x /= d in place, returns x mod d

 private:
    Word normalized_, reciprocal_;  // d shifted up to its top bit, and its reciprocal
    unsigned shift_;
};

// ---- powers ----
Nat pow_mod(const Nat& base, const Nat& exp, const Nat& m);   // base^exp mod m, m != 0 (1 mod 1 = 0)
Nat pow_low(const Nat& base, const Nat& exp, std::size_t n);  // base^exp mod 2^n
// base^exp exactly, or false (result untouched) when it would exceed max_bits bits.
bool pow_bounded(const Nat& base, const Nat& exp, std::size_t max_bits, Nat& result);
// Whether base^exp has at most max_bits bits: from bit lengths where they
// settle it, else by pow_bounded, which stops as soon as a partial power is too long.
bool pow_fits(const Nat& base, const Nat& exp, std::size_t max_bits);

// ---- packing between '0'/'1' texts and words ----
Nat from_bits(std::string_view text);  // a character counts as set when it is '1'
std::string to_bits(const Nat& x);     // normalized text, "0" for zero

}  // namespace bits::nat
