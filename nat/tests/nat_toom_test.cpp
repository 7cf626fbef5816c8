// Each recursive product on its own, thresholds lowered so that it runs on a
// few words, against GMP: every size around the splits (n mod 2, 3 and 4),
// shapes from balanced to lopsided, and all-ones operands, whose carries are
// maximal and whose interpolations go through large negative values.
#include <gtest/gtest.h>

#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;
using kelvara::testing::kNever;

struct Algorithm {
    const char* name;
    Tuning tuning;
};

Tuning unbalanced_toom_only() {
    Tuning t = low_thresholds(2);
    t.toom32_mul = t.toom42_mul = 3;
    return t;
}

void PrintTo(const Algorithm& a, std::ostream* os) { *os << a.name; }

const Algorithm kAlgorithms[] = {
    {"Karatsuba", low_thresholds(2)},
    {"Toom-3, -32 and -42 from 3 words", low_thresholds(2, kNever, 3)},
    {"Toom-4 from 4 words", low_thresholds(2, kNever, kNever, 4)},
    {"Toom-4 over Toom-3 over Karatsuba", low_thresholds(4, kNever, 9, 20)},
    {"Toom-4 over Toom-3 over basecase", low_thresholds(30, kNever, 6, 12)},
    {"Toom-32 and -42 over Karatsuba", unbalanced_toom_only()},
};

// The other operand's sizes for an n-word one: balanced, just inside and
// outside each algorithm's range of shapes, and lopsided.
std::vector<std::size_t> partner_sizes(std::size_t n) {
    std::size_t third = (n + 2) / 3, quarter = (n + 3) / 4;
    // clang-format off
    std::vector<std::size_t> sizes = {
        n, n - 1,                                 // balanced
        3 * quarter + 1, 3 * quarter,             // Toom-4's edge
        2 * third + 1, 2 * third,                 // Toom-3's, and Toom-32's upper one
        (n + 1) / 2 + 1, (n + 1) / 2, n / 2,      // Karatsuba's and Toom-32's, Toom-42's lower one
        2 * n / 5 + 1, 2 * n / 5,                 // Toom-42's upper one
        third + 1, third, quarter + 1, quarter,   // pieces of one part
        n / 5, 1,                                 // lopsided
    };
    // clang-format on
    std::erase_if(sizes, [n](std::size_t s) { return s == 0 || s > n; });
    return sizes;
}

void expect_product(const Nat& x, const Nat& y, const char* algorithm) {
    Mpz mx(x), my(y), want;
    mpz_mul(want, mx, my);
    ASSERT_EQ(mul(x, y), to_nat(want)) << algorithm << ": " << x.size() << " x " << y.size() << " words, " << hex(x)
                                       << " * " << hex(y);
}

void expect_square(const Nat& x, const char* algorithm) {
    Mpz mx(x), want;
    mpz_mul(want, mx, mx);
    ASSERT_EQ(sqr(x), to_nat(want)) << algorithm << ": " << x.size() << " words, " << hex(x) << "^2";
}

class NatToom : public ::testing::TestWithParam<Algorithm> {};

TEST_P(NatToom, EverySplitMatchesGmp) {
    const Algorithm& a = GetParam();
    ScopedTuning tuned(a.tuning);
    std::vector<std::size_t> sizes;
    for (std::size_t n = 1; n <= 70; ++n) sizes.push_back(n);
    for (std::size_t n = 160; n <= 167; ++n) sizes.push_back(n);
    for (std::size_t n : sizes) {
        for (Shape shape : {Shape::AllOnes, Shape::Uniform, random_shape()}) {
            Nat x = random_nat(n, shape);
            ASSERT_NO_FATAL_FAILURE(expect_square(x, a.name));
            for (std::size_t yn : partner_sizes(n)) {
                ASSERT_NO_FATAL_FAILURE(expect_product(x, random_nat(yn, shape), a.name));
                ASSERT_NO_FATAL_FAILURE(expect_product(random_nat(yn, random_shape()), x, a.name));
            }
        }
    }
}

// Pieces that alternate between all ones and zero make the values at -1 and
// -2 as negative as they get, and those at 1 and 2 as large.
TEST_P(NatToom, AlternatingPiecesMatchGmp) {
    const Algorithm& a = GetParam();
    ScopedTuning tuned(a.tuning);
    for (std::size_t n : {12, 13, 14, 15, 40, 41, 42, 43, 161, 163}) {
        for (std::size_t pieces : {2, 3, 4}) {
            std::size_t k = (n + pieces - 1) / pieces;
            for (int odd_ones : {0, 1}) {
                Nat x(n, 0);
                for (std::size_t i = 0; i < n; ++i)
                    if ((i / k) % 2 == std::size_t(odd_ones)) x[i] = ~Word(0);
                if (x.back() == 0) x.back() = 1;
                Nat y = x;
                for (auto& w : y) w = ~w;
                if (y.back() == 0) y.back() = 1;
                ASSERT_NO_FATAL_FAILURE(expect_square(x, a.name));
                ASSERT_NO_FATAL_FAILURE(expect_product(x, y, a.name));
                ASSERT_NO_FATAL_FAILURE(expect_product(x, random_nat(n, Shape::AllOnes), a.name));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Algorithms, NatToom, ::testing::ValuesIn(kAlgorithms),
                         [](const ::testing::TestParamInfo<Algorithm>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace bits::nat
