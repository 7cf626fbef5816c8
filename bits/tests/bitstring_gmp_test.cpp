// Values on operands too large for the character model, checked with GMP:
// the arithmetic, and the power at full size in both modes.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kelvara/bits/bitstring.hpp"

namespace {

using bits::BitString;
using bits::Number;

// Operands are drawn as '0'/'1' texts, passed to the bit-string functions and, through value(), to
// the matching GMP operations; both sides must then agree, often down to the exact text. value()
// reads an empty text as zero because the mpz_class constructor throws on one. The modular power
// is compared with mpz_powm, while the plain power is also held to a text and an overflow flag
// that plain_text() and exceeds_2048_bits() work out independently. Tests with random operands
// start their own generator from one fixed seed, so adding or reordering draws changes the
// operands that follow.
mpz_class value(const BitString& s) { return s.empty() ? mpz_class(0) : mpz_class(s, 2); }

mpz_class pow2(unsigned k) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 2, k);
    return p;
}

bool normalized(const BitString& s) { return s == "0" || (!s.empty() && s[0] == '1'); }

class Random {
 public:
    Random() : rng_(20261222) {}
    // n random bits, the top one set when `full`.
    BitString bits(std::size_t n, bool full = true) {
        BitString s(n, '0');
        for (auto& c : s) c = char('0' + (rng_() & 1));
        // Without this a leading zero could be drawn and the value would be shorter than n bits;
        // the test of n keeps an empty text from being written to.
        if (full && n) s[0] = '1';
        return s;
    }
    // Gives 0 to n - 1; n must not be 0, since it is the divisor.
    std::size_t below(std::size_t n) { return rng_() % n; }

 private:
    std::mt19937_64 rng_;
};

TEST(BitStringAgainstGmp, ArithmeticOnLargeOperands) {
    Random rnd;
    for (int i = 0; i < 200; ++i) {
        // Up to two extra zeros in front make a an operand that is not normalized. b starts with a
        // 1, so it is never zero and can be divided by.
        BitString a = BitString(rnd.below(3), '0') + rnd.bits(1 + rnd.below(9000));
        BitString b = rnd.bits(1 + rnd.below(5000));
        mpz_class av = value(a), bv = value(b);
        BitString a1 = a, b1 = b;
        EXPECT_EQ(value(bits::Add_BS(a1, b1)), av + bv);
        EXPECT_EQ(value(bits::SubBS(a, b)), av >= bv ? mpz_class(av - bv) : mpz_class(0));
        // Compared as text, not by value, so a product with leading zeros would fail.
        EXPECT_EQ(bits::MultBS(a, b), mpz_class(av * bv).get_str(2));
        Number r;
        BitString a2 = a, b2 = b;
        EXPECT_EQ(bits::DivBS(a2, b2, r), mpz_class(av / bv).get_str(2));
        mpz_class rem = av % bv;
        std::size_t rem_bits = mpz_sizeinbase(rem.get_mpz_t(), 2);
        // Up to 53 bits a double holds the remainder exactly; from 1024 bits infinity is expected.
        // In between get_d() truncates, and r is not compared.
        if (rem_bits <= 53) {
            EXPECT_EQ(r, rem.get_d());
        } else if (rem_bits >= 1024) {
            EXPECT_EQ(r, HUGE_VAL);
        }
        bool raised = false;
        BitString a3 = a, b3 = b;
        EXPECT_EQ(bits::ModBS(a3, b3, raised), rem.get_str(2));
        // Equal operands count as raised too: the remainder is then 0, but a reduction was needed.
        EXPECT_EQ(raised, av >= bv);
        // The bitwise family at its length: the longer operand's.
        BitString a4 = a, b4 = b;
        BitString both = bits::And_BS(a4, b4), either = bits::Or_BS(a4, b4), one = bits::Xor_BS(a4, b4);
        EXPECT_EQ(value(both), av & bv);
        EXPECT_EQ(value(either), av | bv);
        EXPECT_EQ(value(one), av ^ bv);
        // The size of a4 is read after the three calls, so results are measured against the length
        // they leave in it.
        EXPECT_TRUE(both.size() == a4.size() && either.size() == a4.size() && one.size() == a4.size());
        // The mask covers a's leading zeros, which NOT turns into ones: for a = "0010" it is 15,
        // and 15 ^ 2 = 13, "1101".
        mpz_class ones = pow2(unsigned(a.size())) - 1;
        EXPECT_EQ(value(bits::NOT_BS(a)), mpz_class(ones ^ av));
    }
}

struct Modulus {
    const char* kind;
    BitString text;
};

std::vector<Modulus> moduli(Random& rnd) {
    BitString odd = rnd.bits(2048), even = rnd.bits(2048);
    odd.back() = '1';
    even.back() = '0';
    return {{"odd", odd},
            {"even", even},
            {"2^2047", "1" + BitString(2047, '0')},
            {"2^64", "1" + BitString(64, '0')},
            {"one", "1"},
            {"odd 1000 bits", rnd.bits(999) + "1"},
            {"leading zeros", "000" + odd}};
}

TEST(BitStringAgainstGmp, ModularPowerAtFullSize) {
    Random rnd;
    for (const auto& mod : moduli(rnd)) {
        mpz_class mv = value(mod.text);
        // The last two bases sit at the modulus and past it: appending "1" to the text gives 2m +
        // 1, so 5 = "101" becomes "1011" = 11, which leaves 1.
        std::vector<BitString> bases = {
            rnd.bits(2048), rnd.bits(2100), "0", "1", "10", mod.text, value(mod.text + "1").get_str(2)};
        std::vector<BitString> exponents = {rnd.bits(2048), "1", "0", "0001", rnd.bits(64), rnd.bits(2048, false)};
        for (const auto& a : bases) {
            for (const auto& b : exponents) {
                // A fresh copy for every call, because the call rewrites m without its leading
                // zeros.
                BitString m = mod.text;
                bool raised = false;
                BitString got = bits::PwrMBS(a, b, m, true, raised);
                mpz_class want;
                mpz_powm(want.get_mpz_t(), value(a).get_mpz_t(), value(b).get_mpz_t(), mv.get_mpz_t());
                bool no_set_bit = b.find('1') == BitString::npos;
                // An exponent without a set bit must give "1" even for modulus 1, where the true
                // residue is 0.
                EXPECT_EQ(got, no_set_bit ? "1" : want.get_str(2)) << mod.kind << " a=" << a.size() << " b=" << b;
                EXPECT_EQ(m, mv.get_str(2)) << "the modulus is normalized";
                // A base not below m is reduced in the first pass.
                if (value(a) >= mv) {
                    // Checked in one direction only: the products of a smaller base can still pass
                    // m.
                    EXPECT_TRUE(raised) << mod.kind;
                }
            }
        }
    }
}

// The text of a plain-mode power: the last product t = partial * base (both
// cut to 2048 bits) is itself cut to 2048 characters when it is longer,
// otherwise it stays normalized.
BitString plain_text(const mpz_class& a, const BitString& b) {
    std::size_t top = b.find('1');
    if (top == BitString::npos) return "1";
    mpz_class cut = pow2(2048), base = a % cut, partial = 1;
    // Goes from the last bit up to the one after the leading 1, whose factor is left for the final
    // product. For b = "110" the 0 squares base to a^2, the 1 makes partial a^2 and base a^4, and
    // t is a^6.
    for (std::size_t i = b.size(); i-- > top + 1;) {
        if (b[i] == '1') partial = partial * base % cut;
        base = base * base % cut;
    }
    mpz_class t = partial * base;
    if (t < cut) return t.get_str(2);
    BitString low = mpz_class(t % cut).get_str(2);
    // A low part of zero adds no digits, so the text is 2048 zeros: 2^700 with b = "11" gives
    // 2^700 * 2^1400 = 2^2100.
    return BitString(2048 - (low == "0" ? 0 : low.size()), '0') + (low == "0" ? "" : low);
}

bool exceeds_2048_bits(const mpz_class& a, const BitString& b) {
    mpz_class e = value(b);
    if (e == 0 || a <= 1) return false;
    // With a at least 2 the power is at least 2^2048, so it need not be computed; this also keeps
    // e small enough for get_ui().
    if (e >= 2048) return true;
    mpz_class p;
    mpz_pow_ui(p.get_mpz_t(), a.get_mpz_t(), e.get_ui());
    return p >= pow2(2048);
}

TEST(BitStringAgainstGmp, PlainPowerAtFullSize) {
    Random rnd;
    std::vector<BitString> bases = {rnd.bits(2048),
                                    rnd.bits(3000),
                                    rnd.bits(1024),
                                    rnd.bits(1025),
                                    rnd.bits(700) + BitString(300, '0'),
                                    "11",
                                    "10",
                                    "1",
                                    "0",
                                    ""};
    // The 11-bit exponent is at most 2047 and the 12-bit one at least 2048, on either side of the
    // shortcut in exceeds_2048_bits().
    std::vector<BitString> exponents = {rnd.bits(2048), rnd.bits(11),     "1", "10", "0", "",
                                        rnd.bits(12),   "0" + rnd.bits(5)};
    std::vector<std::pair<BitString, BitString>> cases;
    for (const auto& a : bases)
        for (const auto& b : exponents) cases.push_back({a, b});
    // k-th roots of 2^2048 to the power k: the last product is 2048 or 2049
    // bits long, on either side of the cut.
    for (unsigned long k : {2, 3, 5, 7}) {
        mpz_class root;
        mpz_root(root.get_mpz_t(), pow2(2048).get_mpz_t(), k);
        // For k = 2 the root is exactly 2^1024, whose square already needs 2049 bits; for 3, 5 and
        // 7 it is rounded down, so only root + 1 and above pass the cut.
        for (int above = -1; above <= 2; ++above)
            cases.push_back({mpz_class(root + above).get_str(2), mpz_class(k).get_str(2)});
    }
    for (const auto& [a, b] : cases) {
        BitString m = "unused";
        bool raised = false;
        BitString got = bits::PwrMBS(a, b, m, false, raised);
        mpz_class av = value(a), want;
        mpz_powm(want.get_mpz_t(), av.get_mpz_t(), value(b).get_mpz_t(), pow2(2048).get_mpz_t());
        if (b.find('1') == BitString::npos) want = 1;
        EXPECT_EQ(value(got), want) << "a=" << a.size() << " b=" << b;
        EXPECT_EQ(got, plain_text(av, b)) << "a=" << a.size() << " b=" << b;
        // A cut text keeps its full 2048 characters and may start with zeros.
        EXPECT_TRUE(got.size() == 2048 || normalized(got)) << got.size();
        EXPECT_EQ(raised, exceeds_2048_bits(av, b)) << "a=" << a.size() << " b=" << b;
        EXPECT_EQ(m, "unused");
    }
}

// The size bound of exact powers, at the bounds that matter: cheap from bit
// lengths far from it, the power itself tried near it.
TEST(BitStringAgainstGmp, ExactPowerFitsAgreesWithTheBitLengthOfThePower) {
    for (std::size_t max_bits : {std::size_t(0), std::size_t(1), std::size_t(64)}) {
        for (unsigned long a = 0; a <= 300; ++a) {
            for (unsigned long b = 0; b <= 70; ++b) {
                mpz_class power;
                mpz_ui_pow_ui(power.get_mpz_t(), a, b);
                // Zero needs no bits here, though mpz_sizeinbase reports 1 for it; 0^0 is 1 and
                // does need one.
                const bool fits = power == 0 || mpz_sizeinbase(power.get_mpz_t(), 2) <= max_bits;
                EXPECT_EQ(bits::exact_power_fits(mpz_class(a).get_str(2), mpz_class(b).get_str(2), max_bits), fits)
                    << a << "^" << b << " within " << max_bits;
            }
        }
    }
    // This is 2^70, too large for a 64-bit integer, so the answer has to come from the base.
    const BitString huge_exponent = "1" + std::string(70, '0');
    EXPECT_FALSE(bits::exact_power_fits("10", huge_exponent, 64));
    EXPECT_TRUE(bits::exact_power_fits("1", huge_exponent, 64));
    EXPECT_TRUE(bits::exact_power_fits("0", huge_exponent, 0));
    EXPECT_TRUE(bits::exact_power_fits("10", mpz_class(2047).get_str(2), 2048));  // 2^2047
    EXPECT_FALSE(bits::exact_power_fits("10", mpz_class(2048).get_str(2), 2048));
    EXPECT_TRUE(bits::exact_power_fits("", "", 1));  // empty texts are zero: 0^0 = 1
}

}  // namespace
