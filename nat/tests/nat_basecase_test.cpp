// The schoolbook loops against GMP at every length up to 100 words, balanced
// and not: on all-ones words (the most carries), zeros and random words, in
// both kernel families. The loops enter their four-word passes at a different
// step for each length mod 4 and keep whole products in one loop, so every
// length and every row count is worth a case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nat_testing.hpp"

namespace bits::nat {
namespace {

using namespace testing;

constexpr std::size_t kMaxWords = 100;

enum class Fill { Ones, Zeros, Random, OnesByRandom };
const Fill kFills[] = {Fill::Ones, Fill::Zeros, Fill::Random, Fill::OnesByRandom};

const char* name(Fill f) {
    switch (f) {
        case Fill::Ones:
            return "all ones";
        case Fill::Zeros:
            return "zeros";
        case Fill::Random:
            return "random";
        default:
            return "ones by random";
    }
}

// The first operand of a case, or with `second` the other one.
Nat operand(std::size_t n, Fill fill, bool second) {
    Nat x(n, 0);
    bool ones = fill == Fill::Ones || (fill == Fill::OnesByRandom && !second);
    for (auto& w : x) w = ones ? ~Word(0) : fill == Fill::Zeros ? 0 : rng()();
    return x;
}

// An output that starts as garbage, so that every word must be written, with
// a guard word on each side to catch a write past either end.
class Output {
 public:
    explicit Output(std::size_t n) : words_(n + 2, kGuard) {}
    Word* data() { return words_.data() + 1; }
    Nat value() const { return Nat(words_.begin() + 1, words_.end() - 1); }
    bool guards_intact() const { return words_.front() == kGuard && words_.back() == kGuard; }

 private:
    static constexpr Word kGuard = 0x5a5a'a5a5'5a5a'a5a5;
    std::vector<Word> words_;
};

Nat low_words(const Nat& x, std::size_t n) { return Nat(x.begin(), x.begin() + std::ptrdiff_t(n)); }

void expect_basecases_match(const std::string& family) {
    for (Fill fill : kFills) {
        for (std::size_t xn = 1; xn <= kMaxWords; ++xn) {
            Nat x = operand(xn, fill, false), y = operand(xn, fill, true);
            for (std::size_t yn = 1; yn <= xn; ++yn) {
                Output z(xn + yn);
                Nat want(xn + yn);
                detail::mul_basecase(z.data(), x.data(), xn, y.data(), yn);
                mpn_mul(want.data(), x.data(), mp_size_t(xn), y.data(), mp_size_t(yn));
                ASSERT_EQ(z.value(), want) << family << ", " << name(fill) << ": " << xn << " by " << yn << " words";
                ASSERT_TRUE(z.guards_intact()) << family << ", " << name(fill) << ": " << xn << " by " << yn;
            }
            Output sq(2 * xn), low(xn), sq_low(xn);
            Nat want_sq(2 * xn), want_prod(2 * xn);
            detail::sqr_basecase(sq.data(), x.data(), xn);
            mpn_sqr(want_sq.data(), x.data(), mp_size_t(xn));
            detail::mul_low_basecase(low.data(), x.data(), y.data(), xn);
            mpn_mul_n(want_prod.data(), x.data(), y.data(), mp_size_t(xn));
            detail::sqr_low_basecase(sq_low.data(), x.data(), xn);
            const std::string where = family + ", " + name(fill) + ", " + std::to_string(xn) + " words";
            ASSERT_EQ(sq.value(), want_sq) << where << ": square";
            ASSERT_EQ(low.value(), low_words(want_prod, xn)) << where << ": low half";
            ASSERT_EQ(sq_low.value(), low_words(want_sq, xn)) << where << ": low half of the square";
            ASSERT_TRUE(sq.guards_intact() && low.guards_intact() && sq_low.guards_intact()) << where;
        }
    }
}

TEST(NatBasecase, MatchGmpAtEveryLength) {
    AdxKernels adx;
    expect_basecases_match(adx_kernels_name());
}

TEST(NatBasecase, PortableLoopsMatchGmpAtEveryLength) {
    PortableKernels portable;
    expect_basecases_match("portable");
}

}  // namespace
}  // namespace bits::nat
