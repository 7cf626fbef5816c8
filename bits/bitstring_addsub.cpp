// Sum and clamped difference of bit texts, computed on words.
#include "bits/bitstring.hpp"
#include "bits/nat.hpp"

namespace bits {

namespace {

// x as exactly `width` characters, or more when x needs them.
BitString bits_at_least(const nat::Nat& x, std::size_t width) {
    if (x.empty()) return BitString(width, '0');
    BitString text = nat::to_bits(x);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace

BitString Add_BS(BitString& a, BitString& b) {
    std::size_t la = a.size(), lb = b.size();
    if (la < lb) a.insert(0, lb - la, '0');
    else if (lb < la) b.insert(0, la - lb, '0');
    // The sum keeps the operands' common length: a carry out of the top
    // position lengthens it by one, and leading '0's stay.
    return bits_at_least(nat::add(nat::from_bits(a), nat::from_bits(b)), a.size());
}

BitString SubBS(const BitString& av, const BitString& bv) {
    if (av.empty() && bv.empty()) return "";  // no position to subtract at
    nat::Nat x = nat::from_bits(av), y = nat::from_bits(bv);
    if (nat::cmp(x, y) < 0) return "0";
    return nat::to_bits(nat::sub(x, y));
}

}  // namespace bits
