#include "radix/chunks.hpp"
#include "radix/transform_multiply.hpp"

namespace radix::detail {

const Nat& PowerTable::power(std::size_t j) {
    while (powers_.size() <= j) powers_.push_back(big_sqr(powers_.back()));
    return powers_[j];
}

}  // namespace radix::detail
