// AND, OR, XOR and NOT on bit texts, character by character.
#include "bits/bitstring.hpp"

namespace bits {

namespace {

template <class Rule>
BitString combine(BitString& a, BitString& b, Rule rule) {
    std::size_t la = a.size(), lb = b.size();
    if (la < lb) a.insert(0, lb - la, '0');
    else if (lb < la) b.insert(0, la - lb, '0');
    BitString out(a.size(), '0');
    for (std::size_t i = 0; i < out.size(); ++i)
        if (rule(a[i] == '1', b[i] == '1')) out[i] = '1';
    return out;
}

}  // namespace

BitString And_BS(BitString& a, BitString& b) {
    return combine(a, b, [](bool x, bool y) { return x && y; });
}

BitString Or_BS(BitString& a, BitString& b) {
    return combine(a, b, [](bool x, bool y) { return x || y; });
}

BitString Xor_BS(BitString& a, BitString& b) {
    return combine(a, b, [](bool x, bool y) { return x != y; });
}

BitString NOT_BS(const BitString& a) {
    BitString out(a.size(), '0');
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] == '0') out[i] = '1';
    return out;
}

}  // namespace bits
