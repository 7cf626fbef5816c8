// Internal: Montgomery arithmetic modulo an odd m, with R = 2^(64n) for the n
// words of the form. Values in Montgomery form are x*R mod m, held in exactly n
// words; n is m's length, or rounded up to a multiple of four where the
// mulx/adx kernels run.
#pragma once

#include <span>
#include <vector>

#include "kelvara/nat/nat.hpp"

namespace bits::nat::detail {

class Montgomery {
 public:
    explicit Montgomery(const Nat& m);  // m odd

    std::size_t size() const { return n_; }
    std::vector<Word> to_form(const Nat& x) const;  // x*R mod m, for any x
    Nat from_form(const std::vector<Word>& x);      // x/R mod m, normalized
    std::vector<Word> one() const;                  // R mod m

    // x = x*y/R mod m and x = x*x/R mod m; inputs below m.
    void mul(std::vector<Word>& x, const std::vector<Word>& y);
    void sqr(std::vector<Word>& x);

 private:
    void reduce(std::vector<Word>& out);  // out = product_/R mod m

    Nat m_;  // normalized
    std::size_t n_;
    bool fused_;                 // the mulx/adx kernels, on n_ a multiple of 4
    std::vector<Word> words_;    // m in n_ words
    Word neg_inv_;               // -1/m mod 2^64
    std::vector<Word> product_;  // scratch: 2n + 1 words, mont_adx_itch(n) for the mulx/adx kernels
};

// base^exp mod m for odd m > 1: on AVX-512 IFMA where the processor has it
// and m fits, else by the word kernels (pow_mod_odd_scalar).
Nat pow_mod_odd(const Nat& base, const Nat& exp, const Nat& m);
Nat pow_mod_odd_scalar(const Nat& base, const Nat& exp, const Nat& m);

// The AVX-512 IFMA power (nat/nat_montgomery_ifma.cpp), in limbs of 52 bits
// modulo M = m*k, k = ifma_scale(m) = -1/m mod 2^52, so that M's low limb is
// 2^52 - 1; R = 2^(52 L), L = ifma_limbs(bits of M) >= (bits + 2) / 52, so
// that R >= 4M; up to 64 limbs (m of up to 3274 bits: ifma_fits), in
// registers of 8 limbs.
extern bool use_avx512ifma;  // set at start-up from the processor; tests switch it off
constexpr std::size_t kIfmaMaxLimbs = 64;
std::size_t ifma_limbs(std::size_t modulus_bits);
bool ifma_fits(std::size_t modulus_bits);
Word ifma_scale(const Nat& m);
Nat pow_mod_odd_ifma(const Nat& base, const Nat& exp, const Nat& m);
// r = a*b/R mod M, below 2M, for a and b below 2M, of `rows` limbs in arrays
// of rows rounded up to 8 (the lanes above zero), M likewise with its low
// limb 2^52 - 1; r may equal a or b.
void mont_mul_ifma(Word* r, const Word* a, const Word* b, const Word* M, std::size_t rows);
void mont_sqr_ifma(Word* r, const Word* a, const Word* M, std::size_t rows);  // r = a*a/R
// Between 64-bit words and 52-bit limbs: out gets x's low 52*lanes bits.
void to_limbs52(Word* out, std::size_t lanes, const Nat& x);
Nat from_limbs52(const Word* limbs, std::size_t lanes);

// The mulx/adx kernels: r = a*b/R mod m (r may equal a or b) and r = a*a/R
// mod m, for n a multiple of 4 up to kFusedMaxWords, inputs below m, and t of
// mont_adx_itch(n) words of scratch. Sizes up to 2304 bits: a little above the
// calculator's 2048.
constexpr std::size_t kFusedMaxWords = 36;
// The sizes the kernels' table holds, one entry per multiple of four.
constexpr bool fused_size(std::size_t n) { return n % 4 == 0 && n >= 4 && n <= kFusedMaxWords; }
constexpr std::size_t mont_adx_itch(std::size_t n) { return 4 * n + 2; }
void mont_mul_adx(Word* r, const Word* a, const Word* b, const Word* m, Word neg_inv, std::size_t n, std::span<Word> t);
void mont_sqr_adx(Word* r, const Word* a, const Word* m, Word neg_inv, std::size_t n, std::span<Word> t);
// r = s - m when s (n + 1 words, below 2m) is at least m, else s.
void mont_finish(Word* r, const Word* s, const Word* m, std::size_t n);
// The same for s = r + top*R held in r.
void mont_finish_in_place(Word* r, Word top, const Word* m, std::size_t n);

}  // namespace bits::nat::detail
