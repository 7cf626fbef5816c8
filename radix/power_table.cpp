#include "radix/chunks.hpp"

namespace radix::detail {

Factor& PowerTable::factor(std::size_t j) {
    while (powers_.size() <= j) powers_.emplace_back(powers_.back().squared());
    return powers_[j];
}

}  // namespace radix::detail
