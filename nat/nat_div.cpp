// Long division: Knuth's Algorithm D (TAOCP vol. 2, 4.3.1) on normalized
// divisors, with quotient words estimated through a precomputed reciprocal
// of the divisor's top word (Möller and Granlund, "Improved division by
// invariant integers") instead of a hardware division per word.
#include <bit>

#include "nat_words.hpp"

namespace bits::nat {

namespace {

using detail::NormalizedDivisor;
using detail::Wide;

// Estimate of the next quotient word from the top three words of the
// remainder window; too large by at most one afterwards.
Word estimate_qhat(const Word* u, const Word* v, std::size_t n, const NormalizedDivisor& top_divisor) {
    Word top = u[n], v1 = v[n - 1], v2 = v[n - 2];
    Word qhat, rhat;
    if (top >= v1) {
        qhat = ~Word(0);
        Wide r = Wide(top - v1) << 64 | u[n - 1];
        r += v1;  // rhat = (top:u[n-1]) - qhat*v1
        if (r >> 64) return qhat;
        rhat = Word(r);
    } else {
        qhat = top_divisor.divide(top, u[n - 1], rhat);
    }
    while (Wide(qhat) * v2 > (Wide(rhat) << 64 | u[n - 2])) {
        --qhat;
        Word old = rhat;
        rhat += v1;
        if (rhat < old) break;
    }
    return qhat;
}

}  // namespace

namespace detail {

// u (m+n+1 words) by v (n >= 2 words, top bit set): quotient into q (m+1
// words), remainder left in u[0..n).
void divide_schoolbook(Word* u, const Word* v, std::size_t n, std::size_t m, Word* q) {
    KELVARA_ASSERT(n >= 2);
    KELVARA_ASSERT(division_apart(u, n + m + 1, v, n, q));
    NormalizedDivisor top_divisor(v[n - 1]);  // asserts v's top bit
    for (std::size_t j = m + 1; j-- > 0;) {
        Word* window = u + j;
        Word qhat = estimate_qhat(window, v, n, top_divisor);
        Word borrow = submul_vvw(window, v, qhat, n);
        if (window[n] < borrow) {
            --qhat;
            window[n] += add_vv(window, window, v, n);
        }
        window[n] -= borrow;
        q[j] = qhat;
    }
}

}  // namespace detail

WordDivider::WordDivider(Word d) : shift_(unsigned(std::countl_zero(d))) {
    KELVARA_ASSERT(d != 0);
    NormalizedDivisor divisor(d << shift_);
    normalized_ = divisor.d;
    reciprocal_ = divisor.inverse;
}

// x * 2^shift by the normalized divisor: the same quotient, the remainder
// shifted.
Word WordDivider::divide(Nat& x) const {
    const NormalizedDivisor divisor(normalized_, reciprocal_);
    const unsigned s = shift_;
    Word r = s ? x.empty() ? 0 : x.back() >> (64 - s) : 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        Word low = (x[i] << s) | (s && i ? x[i - 1] >> (64 - s) : 0);
        x[i] = divisor.divide(r, low, r);
    }
    normalize(x);
    return r >> s;
}

Word div_word(Nat& x, Word d) { return WordDivider(d).divide(x); }

void div_mod(const Nat& u, const Nat& v, Nat& q, Nat& r) {
    KELVARA_ASSERT(!v.empty());
    KELVARA_ASSERT(detail::normalized(u) && detail::normalized(v));
    KELVARA_ASSERT(&q != &u && &q != &v && &r != &u && &r != &v && &q != &r);
    if (cmp(u, v) < 0) {
        q.clear();
        r = u;
        return;
    }
    if (v.size() == 1) {
        q = u;
        r = from_word(div_word(q, v[0]));
        return;
    }
    std::size_t n = v.size(), m = u.size() - n;
    unsigned s = unsigned(std::countl_zero(v.back()));
    Nat vn(n), un(u.size() + 1);
    shl_vu(vn.data(), v.data(), s, n);
    un.back() = shl_vu(un.data(), u.data(), s, u.size());
    q.assign(m + 1, 0);
    detail::divide_words(un.data(), u.size() + 1, vn.data(), n, q.data());
    normalize(q);
    r.assign(n, 0);
    shr_vu(r.data(), un.data(), s, n);
    normalize(r);
}

Nat mod(const Nat& u, const Nat& v) {
    KELVARA_ASSERT(!v.empty());
    Nat q, r;
    div_mod(u, v, q, r);
    return r;
}

}  // namespace bits::nat
