// Random differential tests: every fast procedure against the character
// model, on the result text, the caller's texts afterwards and the indicator.
// A failing test prints the run's seed; KELVARA_SEED replays the run.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kelvara/bits/bitstring.hpp"
#include "kelvara/nat/nat.hpp"
#include "kelvara/bits/testing/reference_model.hpp"
#include "kelvara/testing/seed.hpp"
#include "kelvara/testing/tuning.hpp"

namespace {

using bits::BitString;
using bits::Number;
namespace ref = bits::reference;

using kelvara::testing::run_seed;

// Texts of the shapes that break word code: lengths on both sides of word
// and byte boundaries, leading '0's, all ones, single bits, long runs.
class Texts {
 public:
    // The salt is multiplied out before it meets the run's seed, so two salts give unrelated
    // streams while the same seed and salt repeat the same texts. Tests with their own salt can
    // therefore be replayed alone, whichever others run.
    explicit Texts(std::uint64_t salt) : rng_(run_seed() ^ (salt * 0x9e3779b97f4a7c15ull)) {}

    // Gives 0 to n - 1. n must be at least 1, as n - 1 would wrap round for 0.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    std::size_t length(std::size_t max) {
        static const std::size_t edges[] = {0,   1,   2,   7,   8,   9,   31,   32,   33,   63,   64,   65,
                                            127, 128, 129, 255, 256, 257, 1023, 1024, 1025, 2047, 2048, 2049};
        // Half the draws try an edge length. An edge above max is not clamped but replaced by a
        // uniform draw from 0 to max inclusive: with max = 16 only 0, 1, 2, 7, 8 and 9 survive as
        // edges.
        if (below(2) == 0) {
            std::size_t n = edges[below(std::size(edges))];
            if (n <= max) return n;
        }
        return below(max + 1);
    }

    BitString text(std::size_t max) {
        std::size_t n = length(max);
        // No branch returns more than max characters, since with_zeros only fills the room that is
        // left. Callers rely on this to bound the model's work.
        switch (below(8)) {
            case 0:
                return BitString(n, '1');
            case 1:
                return BitString(n, '0');
            case 2:
                return with_zeros(single_bit(n), max);
            case 3:
                return runs(n);
            case 4:
                return with_zeros(uniform(n), max);
            default:
                return uniform(n);
        }
    }

    BitString uniform(std::size_t n) {
        BitString s(n, '0');
        for (auto& c : s) c = char('0' + below(2));
        return s;
    }

 private:
    // The value 2^(n-1) as n characters. The empty case is split off because n - 1 would wrap to a
    // huge length.
    BitString single_bit(std::size_t n) { return n == 0 ? "" : "1" + BitString(n - 1, '0'); }

    BitString runs(std::size_t n) {
        BitString s;
        char c = '1';
        while (s.size() < n) {
            // Runs are 1 to 130 characters long, so one can cover two whole 64-bit words and reach
            // into neighbours on both sides. The minimum trims the last run, so that the text ends
            // at exactly n.
            s.append(std::min(n - s.size(), 1 + below(130)), c);
            c = c == '1' ? '0' : '1';
        }
        return s;
    }

    BitString with_zeros(BitString s, std::size_t max) {
        // With 5 characters and max = 8 the room is 3, and 0 to 3 zeros go in front. A text
        // already at max stays as it is.
        std::size_t room = max > s.size() ? max - s.size() : 0;
        return BitString(room ? below(room + 1) : 0, '0') + s;
    }

    std::mt19937_64 rng_;
};

// Both operations may lengthen their arguments, so each side works on its own copies and a0 and b0
// keep the inputs for the messages. The arguments are compared after the calls, when any padding
// has been written back.
template <class Op, class RefOp>
void check_two_padded(Op op, RefOp ref_op, const char* name, Texts& texts, std::size_t max, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        const BitString a0 = texts.text(max), b0 = texts.text(max);
        BitString a = a0, b = b0, ra = a0, rb = b0;
        ASSERT_EQ(op(a, b), ref_op(ra, rb)) << name << " of " << a0 << " and " << b0;
        ASSERT_EQ(a, ra) << name << " of " << a0 << " and " << b0;
        ASSERT_EQ(b, rb) << name << " of " << a0 << " and " << b0;
    }
}

TEST(BitStringDifferential, AdditionAndBitwiseFamilyWithTheirPadding) {
    Texts texts(1);
    check_two_padded(bits::Add_BS, ref::Add_BS, "Add_BS", texts, 3000, 600);
    check_two_padded(bits::And_BS, ref::And_BS, "And_BS", texts, 3000, 200);
    check_two_padded(bits::Or_BS, ref::Or_BS, "Or_BS", texts, 3000, 200);
    check_two_padded(bits::Xor_BS, ref::Xor_BS, "Xor_BS", texts, 3000, 200);
    for (int i = 0; i < 200; ++i) {
        const BitString a = texts.text(3000);
        ASSERT_EQ(bits::NOT_BS(a), ref::NOT_BS(a)) << a;
    }
}

void check_subtraction_and_multiplication(Texts& texts) {
    for (int i = 0; i < 600; ++i) {
        const BitString a = texts.text(3000), b = texts.text(3000);
        // Subtraction clamps at zero, so for unequal values one of the two orders takes the
        // clamped path and the other the real borrow chain.
        ASSERT_EQ(bits::SubBS(a, b), ref::SubBS(a, b)) << a << " - " << b;
        ASSERT_EQ(bits::SubBS(b, a), ref::SubBS(b, a)) << b << " - " << a;
    }
    for (int i = 0; i < 150; ++i) {
        const BitString a = texts.text(1500), b = texts.text(1500);
        ASSERT_EQ(bits::MultBS(a, b), ref::MultBS(a, b)) << a << " * " << b;
    }
}

// Divisors as the radix conversion uses them (alphabet lengths), and random ones.
BitString divisor(Texts& texts) {
    // Values 2 to 255. The text comes from the fast V2BS, but both sides are handed the same one,
    // so it serves here as input and is not itself under test.
    if (texts.below(4) == 0) return bits::V2BS(Number(2 + texts.below(254)));
    return texts.text(2100);
}

void check_division_and_remainder(Texts& texts) {
    for (int i = 0; i < 400; ++i) {
        const BitString u0 = texts.text(4200), d0 = divisor(texts);
        BitString u = u0, d = d0, ru = u0, rd = d0;
        // The two remainders start at different values, so a division that leaves r unwritten on
        // both sides still fails the comparison.
        Number r = -1, rr = -2;
        ASSERT_EQ(bits::DivBS(u, d, r), ref::DivBS(ru, rd, rr)) << u0 << " / " << d0;
        ASSERT_EQ(r, rr) << u0 << " / " << d0;
        ASSERT_EQ(u, ru);
        ASSERT_EQ(d, rd);

        // Division has stripped leading zeros from these texts. Without fresh copies the remainder
        // would never meet an operand that needs normalizing.
        u = u0, d = d0, ru = u0, rd = d0;
        bool raised = false, ref_raised = false;
        ASSERT_EQ(bits::ModBS(u, d, raised), ref::ModBS(ru, rd, ref_raised)) << u0 << " mod " << d0;
        ASSERT_EQ(raised, ref_raised) << u0 << " mod " << d0;
        ASSERT_EQ(u, ru);
        ASSERT_EQ(d, rd);
    }
}

TEST(BitStringDifferential, NumberConversions) {
    Texts texts(4);
    for (int i = 0; i < 2000; ++i) {
        // 1100 lies past the 1024 characters from which a text converts to infinity, so both sides
        // of that limit are drawn.
        const BitString a = texts.text(1100);
        ASSERT_EQ(bits::BS2V(a), ref::BS2V(a)) << a;
    }
    std::mt19937_64 rng(run_seed() ^ 4);
    for (int i = 0; i < 2000; ++i) {
        // The random shift varies the bit length from 64 down to 1, where a plain draw would
        // nearly always be close to 64 bits. Values above 2^53 are rounded on the way into a
        // Number.
        Number whole = Number(rng() >> (rng() % 64));
        // The shift by 11 leaves 53 bits, which a double holds exactly, and the set low bit rules
        // out zero. The scale is at most 2^970, so the text has at most 1023 characters.
        Number big = std::ldexp(Number((rng() >> 11) | 1), int(rng() % 971));  // below 2^1024
        ASSERT_EQ(bits::V2BS(whole), ref::V2BS(whole)) << whole;
        ASSERT_EQ(bits::V2BS(big), ref::V2BS(big)) << big;
        // The way back is exact because the set bits span at most 53 places and the text stays
        // below the 1024 characters that give infinity.
        ASSERT_EQ(bits::BS2V(bits::V2BS(big)), big);
    }
}

struct PowerCase {
    BitString a, b, m;
};

void check_power(const PowerCase& c, bool mod_on) {
    BitString m = c.m, ref_m = c.m;
    bool raised = false, ref_raised = false;
    BitString got = bits::PwrMBS(c.a, c.b, m, mod_on, raised);
    BitString want = ref::PwrMBS(c.a, c.b, ref_m, mod_on, ref_raised);
    ASSERT_EQ(got, want) << c.a << " ^ " << c.b << " mod " << c.m << " modOn " << mod_on;
    ASSERT_EQ(raised, ref_raised) << c.a << " ^ " << c.b << " mod " << c.m << " modOn " << mod_on;
    ASSERT_EQ(m, ref_m) << c.a << " ^ " << c.b << " mod " << c.m << " modOn " << mod_on;
}

// Short texts with leading '0's kept, so the model's passes stay cheap.
BitString small(Texts& texts, std::size_t max) {
    static const char* tiny[] = {"", "0", "00", "1", "01", "001", "10"};
    // The tiny texts ignore max. They have up to three characters, so callers pass at least 3.
    if (texts.below(5) == 0) return tiny[texts.below(std::size(tiny))];
    return texts.text(max);
}

// Bases whose powers never grow: the model affords long exponents on them.
const char* const kSteady[] = {"", "0", "1", "001"};

// A modulus above zero, so that the model's values stay below it.
BitString positive(Texts& texts, std::size_t max) {
    BitString m = small(texts, max);
    // An all-zero text grows by one character: "00" becomes "001" and the empty text "1". The
    // result can thus be max + 1 long.
    return m.find('1') == BitString::npos ? m + "1" : m;
}

void check_modular_power(Texts& texts) {
    for (int i = 0; i < 600; ++i) {
        // Bases mostly below m, so the indicator's first rise can come late.
        BitString m = positive(texts, 100);
        // Two draws in three have at most as many characters as m. The others may have up to 200
        // and often need reducing in the first pass.
        BitString a = texts.below(3) ? texts.text(m.size()) : small(texts, 200);
        check_power({a, small(texts, 12), m}, true);
    }
    for (int i = 0; i < 40; ++i) {
        const char* a = kSteady[texts.below(4)];
        check_power({a, texts.text(300), texts.below(4) ? positive(texts, 40) : ""}, true);
    }
    // A zero or empty modulus: the exact power.
    for (int i = 0; i < 60; ++i) {
        static const char* zero[] = {"", "0", "000"};
        // Nothing bounds the result here, so the operands must: a 16-bit base with an exponent of
        // at most 31 stays within 496 bits.
        check_power({small(texts, 16), small(texts, 5), zero[texts.below(3)]}, true);
    }
}

void check_plain_power(Texts& texts) {
    // The leading zero is there to be noticed: if one side alone normalized m, it would come back
    // as "101".
    const BitString unused = "0101";
    for (int i = 0; i < 150; ++i) check_power({small(texts, 40), small(texts, 9), unused}, false);
    for (int i = 0; i < 40; ++i) check_power({kSteady[texts.below(4)], texts.text(3000), unused}, false);
    // Operands near and beyond the cut, where its leading '0's show.
    for (int i = 0; i < 24; ++i) check_power({texts.text(2200), small(texts, 3), unused}, false);
    for (int i = 0; i < 12; ++i) {
        // Powers of two, or values just above them, put the square right at the limit: 2^1023
        // squared is 2^2046, but 2^1024 squared is 2^2048 and raises the indicator.
        BitString a = "1" + BitString(texts.below(1100), '0') + texts.uniform(texts.below(3));
        check_power({a, small(texts, 4), unused}, false);
    }
}

TEST(BitStringDifferential, SubtractionAndMultiplication) {
    Texts texts(2);
    check_subtraction_and_multiplication(texts);
}

TEST(BitStringDifferential, DivisionAndRemainderWithCallerTextsAndIndicator) {
    Texts texts(3);
    check_division_and_remainder(texts);
}

TEST(BitStringDifferential, ModularPower) {
    Texts texts(5);
    check_modular_power(texts);
}

TEST(BitStringDifferential, PlainPowerWithItsCut) {
    Texts texts(6);
    check_plain_power(texts);
}

// The same checks with the word layer's recursive algorithms taking over from
// a few words on, so that their paths meet operands of every shape here too.
TEST(BitStringDifferential, WithTheRecursiveAlgorithmsOnSmallOperands) {
    for (std::size_t words : {2, 3, 5}) {
        // The lambda runs at once and starts from the current tuning, so settings other than these
        // four thresholds keep their values. The object needs a name: a temporary would be gone
        // before the checks below run.
        const kelvara::testing::ScopedTuning low([words] {
            bits::nat::Tuning t = bits::nat::tuning();
            t.karatsuba_mul = t.karatsuba_sqr = t.karatsuba_mul_low = t.recursive_div = words;
            return t;
        }());
        Texts texts(10 + words);
        check_subtraction_and_multiplication(texts);
        check_division_and_remainder(texts);
        check_modular_power(texts);
        check_plain_power(texts);
        // A failed ASSERT leaves just the helper it is in, so the remaining helpers of this round
        // still run. This check stops the next threshold from repeating the failure.
        if (HasFatalFailure()) break;
    }
}

}  // namespace
