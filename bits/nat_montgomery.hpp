// Internal: Montgomery arithmetic modulo an odd m of n words, with R = 2^(64n).
// Values in Montgomery form are x*R mod m, held in exactly n words.
#pragma once
#ifndef KELVARA_BITS_INTERNAL
#error "bits/nat_montgomery.hpp is internal to bits"
#endif

#include <vector>

#include "bits/nat.hpp"

namespace bits::nat::detail {

class Montgomery {
public:
    explicit Montgomery(const Nat& m);  // m odd

    std::size_t size() const { return m_.size(); }
    std::vector<Word> to_form(const Nat& x) const;     // x*R mod m, for any x
    Nat from_form(const std::vector<Word>& x);        // x/R mod m, normalized
    std::vector<Word> one() const;                     // R mod m

    // x = x*y/R mod m and x = x*x/R mod m; inputs below m.
    void mul(std::vector<Word>& x, const std::vector<Word>& y);
    void sqr(std::vector<Word>& x);

private:
    void reduce(std::vector<Word>& out);  // out = product_/R mod m

    Nat m_;
    Word neg_inv_;                 // -1/m mod 2^64
    std::vector<Word> product_;  // 2n words of scratch
};

Nat pow_mod_odd(const Nat& base, const Nat& exp, const Nat& m);

}  // namespace bits::nat::detail
