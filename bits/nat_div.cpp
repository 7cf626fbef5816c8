// Long division: Knuth's Algorithm D (TAOCP vol. 2, 4.3.1) on normalized divisors.
#include <bit>

#include "bits/nat.hpp"

namespace bits::nat {

using Wide = unsigned __int128;

namespace {

// z -= x*y over n words; returns the word still to subtract above z[n-1].
Word submul_vvw(Word* z, const Word* x, Word y, std::size_t n) {
    Word carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Wide p = Wide(x[i]) * y + carry;
        Word lo = Word(p);
        carry = Word(p >> 64) + (z[i] < lo);
        z[i] -= lo;
    }
    return carry;
}

// Estimate of the next quotient word from the top three words of the
// remainder window; too large by at most one afterwards.
Word estimate_qhat(const Word* u, const Word* v, std::size_t n) {
    Word top = u[n], v1 = v[n - 1], v2 = v[n - 2];
    Word qhat, rhat;
    if (top >= v1) {
        qhat = ~Word(0);
        Wide r = Wide(top - v1) << 64 | u[n - 1];
        r += v1;  // rhat = (top:u[n-1]) - qhat*v1
        if (r >> 64) return qhat;
        rhat = Word(r);
    } else {
        Wide num = Wide(top) << 64 | u[n - 1];
        qhat = Word(num / v1);
        rhat = Word(num % v1);
    }
    while (Wide(qhat) * v2 > (Wide(rhat) << 64 | u[n - 2])) {
        --qhat;
        Word old = rhat;
        rhat += v1;
        if (rhat < old) break;
    }
    return qhat;
}

// u (m+n+1 words) by v (n >= 2 words, top bit set): quotient into q (m+1
// words), remainder left in u[0..n).
void divide_normalized(Word* u, const Word* v, std::size_t n, std::size_t m, Word* q) {
    for (std::size_t j = m + 1; j-- > 0;) {
        Word* window = u + j;
        Word qhat = estimate_qhat(window, v, n);
        Word borrow = submul_vvw(window, v, qhat, n);
        if (window[n] < borrow) {
            --qhat;
            window[n] += add_vv(window, window, v, n);
        }
        window[n] -= borrow;
        q[j] = qhat;
    }
}

}  // namespace

Word div_word(Nat& x, Word d) {
    Word r = 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        Wide num = Wide(r) << 64 | x[i];
        x[i] = Word(num / d);
        r = Word(num % d);
    }
    normalize(x);
    return r;
}

void div_mod(const Nat& u, const Nat& v, Nat& q, Nat& r) {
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
    divide_normalized(un.data(), vn.data(), n, m, q.data());
    normalize(q);
    r.assign(n, 0);
    shr_vu(r.data(), un.data(), s, n);
    normalize(r);
}

Nat mod(const Nat& u, const Nat& v) {
    Nat q, r;
    div_mod(u, v, q, r);
    return r;
}

}  // namespace bits::nat
