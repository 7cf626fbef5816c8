// Montgomery multiplication and squaring (word-by-word reduction) and the
// modular power for odd moduli built on them.
#include <algorithm>

#include "bits/nat_montgomery.hpp"
#include "bits/nat_window.hpp"
#include "bits/nat_words.hpp"

namespace bits::nat::detail {

Montgomery::Montgomery(const Nat& m) : m_(m), neg_inv_(-inverse_word(m[0])), product_(2 * m.size()) {
    KELVARA_ASSERT(!m.empty() && (m[0] & 1));
}

std::vector<Word> Montgomery::to_form(const Nat& x) const {
    Nat r = mod(shl(x, kWordBits * size()), m_);
    r.resize(size(), 0);
    return r;
}

Nat Montgomery::from_form(const std::vector<Word>& x) {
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
        Word carry = addmul_row(t + i, m_.data(), t[i] * neg_inv_, n);
        Wide s = Wide(t[i + n]) + carry + top;
        t[i + n] = Word(s);
        top = Word(s >> 64);
    }
    if (top || compare_words(t + n, m_.data(), n) >= 0) sub_vv(out.data(), t + n, m_.data(), n);
    else std::copy(t + n, t + 2 * n, out.begin());
}

void Montgomery::mul(std::vector<Word>& x, const std::vector<Word>& y) {
    KELVARA_ASSERT(compare_words(x.data(), m_.data(), size()) < 0 && compare_words(y.data(), m_.data(), size()) < 0);
    mul_words(product_.data(), x.data(), size(), y.data(), size());
    reduce(x);
}

void Montgomery::sqr(std::vector<Word>& x) {
    KELVARA_ASSERT(compare_words(x.data(), m_.data(), size()) < 0);
    sqr_words(product_.data(), x.data(), size());
    reduce(x);
}

Nat pow_mod_odd(const Nat& base, const Nat& exp, const Nat& m) {
    if (m.size() == 1 && m[0] == 1) return {};
    Montgomery mont(m);
    auto square = [&mont](std::vector<Word>& v) { mont.sqr(v); };
    auto multiply = [&mont](std::vector<Word>& v, const std::vector<Word>& w) { mont.mul(v, w); };
    return mont.from_form(window_power(mont.to_form(base), exp, mont.one(), square, multiply));
}

}  // namespace bits::nat::detail
