// Quotient with a numeric remainder, and the remainder alone with the
// overflow indicator. Both normalize their caller's texts first.
#include "kelvara/bits/bitstring.hpp"
#include "kelvara/nat/nat.hpp"

namespace bits {

namespace {

// Drops leading '0's but keeps at least one character; "" stays "".
void normalize(BitString& s) {
    std::size_t first = s.find_first_not_of('0');
    if (first == BitString::npos) first = s.empty() ? 0 : s.size() - 1;
    s.erase(0, first);
}

// The remainder as BS2V reads it from its normalized text.
Number remainder_number(const nat::Nat& rem) {
    if (rem.empty()) return 0;
    if (nat::bit_len(rem) <= 53) return Number(rem[0]);
    return BS2V(nat::to_bits(rem));
}

}  // namespace

BitString DivBS(BitString& bsv, BitString& dvr, Number& r) {
    r = 0;
    normalize(bsv);
    normalize(dvr);
    nat::Nat divisor = nat::from_bits(dvr);
    if (divisor.empty()) return "0";  // no sound quotient: 0, remainder 0
    nat::Nat q, rem;
    nat::div_mod(nat::from_bits(bsv), divisor, q, rem);
    r = remainder_number(rem);
    return nat::to_bits(q);
}

BitString ModBS(BitString& bsv, BitString& m, bool& raised) {
    normalize(bsv);
    normalize(m);
    nat::Nat modulus = nat::from_bits(m);
    if (modulus.empty()) {
        // The long division subtracts zero at every step. It takes no step
        // only for an empty value under a one-character modulus.
        if (m.empty() || !bsv.empty()) raised = true;
        return bsv.empty() ? "0" : bsv;
    }
    nat::Nat value = nat::from_bits(bsv);
    if (nat::cmp(value, modulus) < 0) return bsv.empty() ? "0" : bsv;
    raised = true;
    return nat::to_bits(nat::mod(value, modulus));
}

}  // namespace bits
