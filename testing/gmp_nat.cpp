#include "kelvara/testing/gmp_nat.hpp"

namespace kelvara::testing {

using bits::nat::Nat;
using bits::nat::Word;

// Least significant word first, native byte order within a word.
void to_mpz(mpz_ptr out, const Nat& x) { mpz_import(out, x.size(), -1, sizeof(Word), 0, 0, x.data()); }

Nat to_nat(mpz_srcptr z) {
    Nat x((mpz_sizeinbase(z, 2) + 63) / 64);
    std::size_t count = 0;
    mpz_export(x.data(), &count, -1, sizeof(Word), 0, 0, z);
    x.resize(count);
    return x;
}

}  // namespace kelvara::testing
