// Division by the powers of a PowerTable through their reciprocals: each
// reciprocal is found once, by one product from the level above's where that
// one is at hand and by Newton's iteration otherwise, and then serves every
// division at its level with two multiplications (Barrett's reduction), so
// the splits cost what nat::mul costs rather than a long division each.
#pragma once

#include <memory>
#include <vector>

#include "chunks.hpp"

namespace radix::detail {

class PowerDivider {
 public:
    explicit PowerDivider(PowerTable& powers) : powers_(powers) {}

    // q = v / power(j) and r = v mod power(j), for v < power(j)^2. `shared`:
    // whether more divisions at level j follow, for which the reciprocal
    // keeps its transforms.
    void divide(const Nat& v, std::size_t j, Nat& q, Nat& r, bool shared = true);
    // Frees level j's reciprocal, which its caller needs no more; when level
    // j - 1 will divide by its reciprocal, that one is made from this first.
    void release(std::size_t j, bool next_level_divides) {
        if (next_level_divides && j > 0) reciprocal(j - 1);
        if (j < reciprocals_.size()) reciprocals_[j].reset();
    }

 private:
    Factor& reciprocal(std::size_t j);
    Nat reciprocal_from_next(std::size_t j);

    PowerTable& powers_;
    std::vector<std::unique_ptr<Factor>> reciprocals_;  // null where not yet needed
};

// floor(4^L / p) for p of L bits, or a few units less. p's kept transforms
// serve the Newton step's product and the divisions alike.
Nat approximate_reciprocal(Factor& p);

}  // namespace radix::detail
