#include "chunks.hpp"

namespace radix::detail {

Factor& PowerTable::factor(std::size_t j) {
    // A plain square: the divisions take a power's transforms at other
    // lengths than its square's, so keeping those would only hold memory.
    while (powers_.size() <= j) powers_.emplace_back(bits::nat::sqr(powers_.back().value()));
    return powers_[j];
}

}  // namespace radix::detail
