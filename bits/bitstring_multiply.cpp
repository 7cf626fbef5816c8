// Product of bit texts, computed on words.
#include "bits/bitstring.hpp"
#include "bits/nat.hpp"

namespace bits {

BitString MultBS(const BitString& a, const BitString& b) {
    return nat::to_bits(nat::mul(nat::from_bits(a), nat::from_bits(b)));
}

}  // namespace bits
