// Montgomery multiplication and squaring (word-by-word reduction) and the
// modular power for odd moduli built on them.
#include <algorithm>

#include "nat_montgomery.hpp"
#include "nat_sliding_power.hpp"
#include "nat_words.hpp"

namespace bits::nat::detail {

void mont_finish(Word* r, const Word* s, const Word* m, std::size_t n) {
    if (s[n] || compare_words(s, m, n) >= 0)
        sub_vv(r, s, m, n);
    else
        std::copy(s, s + n, r);
}

void mont_finish_in_place(Word* r, Word top, const Word* m, std::size_t n) {
    if (top || compare_words(r, m, n) >= 0) sub_vv(r, r, m, n);
}

// The mulx/adx kernels take the modulus padded to a multiple of four words; a
// modulus of one to three words keeps the plain product and reduction, where
// the padding would multiply the work.
Montgomery::Montgomery(const Nat& m)
    : m_(m),
      n_(m.size()),
      fused_(use_mulx_adx && m.size() >= 4 && m.size() <= kFusedMaxWords),
      neg_inv_(-inverse_word(m[0])) {
    KELVARA_ASSERT(!m.empty() && (m[0] & 1));
    if (fused_) n_ = (n_ + 3) / 4 * 4;
    words_ = m;
    words_.resize(n_, 0);
    product_.resize(mont_adx_itch(n_));
}

std::vector<Word> Montgomery::to_form(const Nat& x) const {
    Nat r = mod(shl(x, kWordBits * size()), m_);
    r.resize(size(), 0);
    return r;
}

Nat Montgomery::from_form(const std::vector<Word>& x) {
    if (fused_) {
        std::vector<Word> unit(size(), 0);
        unit[0] = 1;
        Nat out(size());
        mont_mul_adx(out.data(), x.data(), unit.data(), words_.data(), neg_inv_, size(), product_);
        normalize(out);
        return out;
    }
    std::fill(product_.begin(), product_.end(), 0);
    std::copy(x.begin(), x.end(), product_.begin());
    Nat out(size());
    reduce(out);
    normalize(out);
    return out;
}

std::vector<Word> Montgomery::one() const { return to_form(from_word(1)); }

// Clears the low word of the product n times by adding multiples of m; what
// remains above is below 2m, so one subtraction at most finishes it.
void Montgomery::reduce(std::vector<Word>& out) {
    std::size_t n = size();
    Word* t = product_.data();
    Word top = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Word carry = addmul_vvw(t + i, words_.data(), t[i] * neg_inv_, n);
        Wide s = Wide(t[i + n]) + carry + top;
        t[i + n] = Word(s);
        top = Word(s >> 64);
    }
    t[2 * n] = top;
    mont_finish(out.data(), t + n, words_.data(), n);
}

void Montgomery::mul(std::vector<Word>& x, const std::vector<Word>& y) {
    KELVARA_ASSERT(compare_words(x.data(), words_.data(), size()) < 0 &&
                   compare_words(y.data(), words_.data(), size()) < 0);
    if (fused_) {
        mont_mul_adx(x.data(), x.data(), y.data(), words_.data(), neg_inv_, size(), product_);
        return;
    }
    mul_words(product_.data(), x.data(), size(), y.data(), size());
    reduce(x);
}

void Montgomery::sqr(std::vector<Word>& x) {
    KELVARA_ASSERT(compare_words(x.data(), words_.data(), size()) < 0);
    if (fused_) {
        mont_sqr_adx(x.data(), x.data(), words_.data(), neg_inv_, size(), product_);
        return;
    }
    sqr_words(product_.data(), x.data(), size());
    reduce(x);
}

Nat pow_mod_odd(const Nat& base, const Nat& exp, const Nat& m) {
    if (m.size() == 1 && m[0] == 1) return {};
    if (use_avx512ifma && ifma_fits(bit_len(m))) return pow_mod_odd_ifma(base, exp, m);
    return pow_mod_odd_scalar(base, exp, m);
}

Nat pow_mod_odd_scalar(const Nat& base, const Nat& exp, const Nat& m) {
    if (m.size() == 1 && m[0] == 1) return {};
    Montgomery mont(m);
    auto square = [&mont](std::vector<Word>& v) { mont.sqr(v); };
    auto multiply = [&mont](std::vector<Word>& v, const std::vector<Word>& w) { mont.mul(v, w); };
    return mont.from_form(sliding_power(mont.to_form(base), exp, mont.one(), square, multiply));
}

}  // namespace bits::nat::detail
