// The word layer under the BitString procedures, against GMP: every operation
// on operands of awkward shapes, checked for value and for normal form (no high
// zero word), including the packing between texts and words.
#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "kelvara/nat/nat.hpp"
#include "bit_texts.hpp"
#include "byte_reader.hpp"
#include "check.hpp"
#include "gmp_bits.hpp"
#include "long_cases.hpp"
#include "kelvara/testing/gmp_nat.hpp"
#include "kelvara/testing/tuning.hpp"

namespace {

using bits::nat::Nat;
using bits::nat::Word;
using fuzz::ByteReader;

Nat ToNat(const mpz_class& z) { return kelvara::testing::to_nat(z); }

void ExpectNat(const char* what, const Nat& got, const mpz_class& want) {
    fuzz::Expect(got.empty() || got.back() != 0, what, "result has a high zero word");
    // One value for the run keeps its limbs: no allocation a check.
    static thread_local mpz_class seen;
    kelvara::testing::to_mpz(seen.get_mpz_t(), got);
    if (seen != want)
        fuzz::Fail(what, "  got  " + fuzz::Shown(seen.get_str(16)) + "\n  want " + fuzz::Shown(want.get_str(16)));
}

struct Operands {
    mpz_class x, y;
    Nat nx, ny;
};

Operands Draw(ByteReader& in, std::size_t maxBits) {
    Operands o;
    o.x = fuzz::FromBits(fuzz::DrawValueBits(in, maxBits));
    o.y = fuzz::FromBits(fuzz::DrawValueBits(in, maxBits));
    o.nx = ToNat(o.x);
    o.ny = ToNat(o.y);
    return o;
}

void CheckPacking(ByteReader& in, std::size_t maxBits) {
    // Any characters: only '1' counts as a set bit, and the eight-at-a-time
    // packing must agree with that on every byte value.
    std::string text = fuzz::DrawBits(in, maxBits);
    for (std::size_t i = 0, n = in.byte() % 8; i < n && !text.empty(); ++i)
        text[in.below(std::uint32_t(text.size()))] = char(in.byte());
    std::string cleaned = text;
    for (char& c : cleaned) c = c == '1' ? '1' : '0';
    mpz_class want = fuzz::FromBits(cleaned);
    Nat x = bits::nat::from_bits(text);
    ExpectNat("from_bits", x, want);
    fuzz::ExpectText("to_bits", bits::nat::to_bits(x), fuzz::ToBits(want));
}

void CheckDivision(const Operands& o) {
    if (o.y == 0) return;
    Nat q, r;
    bits::nat::div_mod(o.nx, o.ny, q, r);
    ExpectNat("div_mod quotient", q, o.x / o.y);
    ExpectNat("div_mod remainder", r, o.x % o.y);
    ExpectNat("mod", bits::nat::mod(o.nx, o.ny), o.x % o.y);
    static_assert(sizeof(unsigned long) == sizeof(Word), "GMP's ui must hold a word");
    if (mpz_sizeinbase(o.y.get_mpz_t(), 2) <= 64) {
        Word d = o.y.get_ui();
        Nat x = o.nx;
        Word rem = bits::nat::div_word(x, d);
        ExpectNat("div_word quotient", x, o.x / o.y);
        fuzz::Expect(rem == mpz_class(o.x % o.y).get_ui(), "div_word remainder");
    }
}

void CheckShifts(ByteReader& in, const Operands& o) {
    std::size_t s = in.u16() % 4200;
    ExpectNat("shl", bits::nat::shl(o.nx, s), o.x << s);
    ExpectNat("shr", bits::nat::shr(o.nx, s), o.x >> s);
    ExpectNat("low_bits", bits::nat::low_bits(o.nx, s), o.x % fuzz::Pow2(s));
    fuzz::Expect(bits::nat::bit_len(o.nx) == (o.x == 0 ? 0 : mpz_sizeinbase(o.x.get_mpz_t(), 2)), "bit_len");
    fuzz::Expect(bits::nat::test_bit(o.nx, s) == (mpz_tstbit(o.x.get_mpz_t(), s) != 0), "test_bit");
    bool pow2 = o.x > 0 && mpz_popcount(o.x.get_mpz_t()) == 1;
    fuzz::Expect(bits::nat::is_pow2(o.nx) == pow2, "is_pow2");
}

void CheckPowers(ByteReader& in, std::size_t maxBits) {
    // A full 2048-bit exponent only now and then: each of its bits costs a square.
    std::size_t small = maxBits < 2100 ? maxBits : 2100;
    mpz_class base = fuzz::FromBits(fuzz::DrawValueBits(in, small));
    // The bounded target takes a long exponent (every window size) with a short
    // base and modulus only.
    std::size_t longExp = fuzz::kLongCases || fuzz::BitLength(base) <= 512 ? small : 130;
    mpz_class exp = fuzz::FromBits(fuzz::DrawValueBits(in, in.byte() < 32 ? longExp : 130));
    mpz_class m = fuzz::FromBits(fuzz::DrawValueBits(in, fuzz::BitLength(exp) > 130 ? fuzz::Bound(512, small) : small));
    Nat nb = ToNat(base), ne = ToNat(exp), nm = ToNat(m);
    if (m != 0) {
        mpz_class want;
        mpz_powm(want.get_mpz_t(), base.get_mpz_t(), exp.get_mpz_t(), m.get_mpz_t());
        ExpectNat("pow_mod", bits::nat::pow_mod(nb, ne, nm), want);
    }
    // Each bit of the exponent costs a low product of n bits. The bounded
    // target's 17 words reach every product with the thresholds lowered.
    std::size_t n = in.u16() % (fuzz::BitLength(exp) > 130 ? fuzz::Bound(600, 4200) : fuzz::Bound(1100, 4200));
    mpz_class low;
    mpz_powm(low.get_mpz_t(), base.get_mpz_t(), exp.get_mpz_t(), fuzz::Pow2(n).get_mpz_t());
    ExpectNat("pow_low", bits::nat::pow_low(nb, ne, n), low);

    std::size_t maxPowBits = in.u16() % fuzz::Bound(16000, 70000);
    Nat result = bits::nat::from_word(7);
    bool fits = bits::nat::pow_bounded(nb, ne, maxPowBits, result);
    // The size bound alone decides as the bounded power does.
    fuzz::Expect(bits::nat::pow_fits(nb, ne, maxPowBits) == fits, "pow_fits disagrees with pow_bounded",
                 "  base " + fuzz::Shown(base.get_str(16)) + "\n  exp " + exp.get_str() + ", bound " +
                     std::to_string(maxPowBits) + " bits");
    std::size_t baseBits = base == 0 ? 0 : mpz_sizeinbase(base.get_mpz_t(), 2);
    bool trivial = base <= 1 || exp == 0;
    // base >= 2 has at least exp * (bits - 1) + 1 bits to its power.
    bool surelyTooBig = !trivial && (exp > 70000 || exp.get_ui() * (baseBits - 1) + 1 > maxPowBits);
    if (surelyTooBig) {
        fuzz::Expect(!fits, "pow_bounded accepted a power beyond its bound");
        ExpectNat("pow_bounded left result alone", result, 7);
        return;
    }
    mpz_class exact = exp == 0 ? mpz_class(1) : base;
    if (!trivial) mpz_pow_ui(exact.get_mpz_t(), base.get_mpz_t(), exp.get_ui());
    bool wantFits = (exact == 0 ? 0 : mpz_sizeinbase(exact.get_mpz_t(), 2)) <= maxPowBits;
    fuzz::Expect(fits == wantFits, "pow_bounded fit decision",
                 "  base " + fuzz::Shown(base.get_str(16)) + "\n  exp " + exp.get_str() + ", bound " +
                     std::to_string(maxPowBits) + " bits, answered " + (fits ? "fits" : "too big"));
    ExpectNat("pow_bounded", result, wantFits ? exact : mpz_class(7));
}

// Lowered thresholds send operands of a few words down the recursive paths
// (Karatsuba, Toom-Cook, recursive division, transforms), which the default thresholds
// keep for thousands of words; the defaults come back after each input.
bits::nat::Tuning TuningFromInput(ByteReader& in) {
    bits::nat::Tuning t = bits::nat::tuning();
    std::uint8_t pick = in.byte();
    if (pick < 96) return t;
    t.karatsuba_mul = 2 + in.byte() % 24;
    t.karatsuba_sqr = 2 + in.byte() % 24;
    t.karatsuba_mul_low = 2 + in.byte() % 24;
    t.recursive_div = 2 + in.byte() % 24;
    // The Toom-Cook products from their smallest sizes on, or from a few dozen words.
    t.toom3_mul = 3 + in.byte() % 40;
    t.toom3_sqr = 3 + in.byte() % 40;
    t.toom4_mul = 4 + in.byte() % 60;
    t.toom4_sqr = 4 + in.byte() % 60;
    t.toom32_mul = 3 + in.byte() % 40;
    t.toom42_mul = 3 + in.byte() % 40;
    if (pick >= 192) t.transform_mul = t.vector_transform_mul = 8 + in.byte() % 56;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bounded target stops at 9,000 bits (Toom-Cook at the measured thresholds).
    static const std::size_t kSizes[] = {
        64, 64, 130, 200, 700, 2100, fuzz::Bound(2100, 9000), fuzz::Bound(9000, 30000)};
    ByteReader in(data, size);
    std::uint8_t head = in.byte();
    std::size_t maxBits = kSizes[(head >> 4) % 8];
    const kelvara::testing::ScopedTuning tuning(TuningFromInput(in));
    switch (head % 6) {
        case 0:
            CheckPacking(in, maxBits);
            break;
        case 1: {
            Operands o = Draw(in, maxBits);
            ExpectNat("add", bits::nat::add(o.nx, o.ny), o.x + o.y);
            if (o.x >= o.y)
                ExpectNat("sub", bits::nat::sub(o.nx, o.ny), o.x - o.y);
            else
                ExpectNat("sub", bits::nat::sub(o.ny, o.nx), o.y - o.x);
            int c = bits::nat::cmp(o.nx, o.ny);
            fuzz::Expect(c == (o.x < o.y ? -1 : o.x > o.y ? 1 : 0), "cmp");
            break;
        }
        case 2: {
            // The largest size only here: 3,000-word products, by Toom-Cook or, with the
            // threshold lowered, by transforms.
            Operands o = Draw(in, fuzz::kLongCases && maxBits == 30000 && in.byte() < 64 ? 200000 : maxBits);
            ExpectNat("mul", bits::nat::mul(o.nx, o.ny), o.x * o.y);
            ExpectNat("sqr", bits::nat::sqr(o.nx), o.x * o.x);
            std::size_t n = in.u16() % (2 * maxBits + 64);
            ExpectNat("mul_low", bits::nat::mul_low(o.nx, o.ny, n), (o.x * o.y) % fuzz::Pow2(n));
            ExpectNat("mul_low of a square", bits::nat::mul_low(o.nx, o.nx, n), (o.x * o.x) % fuzz::Pow2(n));
            break;
        }
        case 3:
            CheckDivision(Draw(in, maxBits));
            break;
        case 4: {
            Operands o = Draw(in, maxBits);
            CheckShifts(in, o);
            break;
        }
        default:
            CheckPowers(in, maxBits);
            break;
    }
    return 0;
}
