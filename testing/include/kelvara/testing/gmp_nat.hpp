// GMP as the independent judge of the word layer: one conversion each way.
#pragma once

#include <gmp.h>
#include <gmpxx.h>

#include "kelvara/nat/nat.hpp"

namespace kelvara::testing {

// out := x.
void to_mpz(mpz_ptr out, const bits::nat::Nat& x);
// The normalized Nat of z >= 0 (no high zero word; zero is empty).
bits::nat::Nat to_nat(mpz_srcptr z);

// An mpz_t that clears itself, for the C interface; from a Nat, or zero.
struct Mpz {
    mpz_t v;
    Mpz() { mpz_init(v); }
    explicit Mpz(const bits::nat::Nat& x) {
        mpz_init(v);
        to_mpz(v, x);
    }
    ~Mpz() { mpz_clear(v); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    operator mpz_ptr() { return v; }
    operator mpz_srcptr() const { return v; }
};

inline mpz_class to_mpz(const bits::nat::Nat& x) {
    mpz_class z;
    to_mpz(z.get_mpz_t(), x);
    return z;
}

inline bits::nat::Nat to_nat(const mpz_class& z) { return to_nat(z.get_mpz_t()); }

}  // namespace kelvara::testing
