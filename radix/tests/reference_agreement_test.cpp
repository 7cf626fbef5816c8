// The word-level conversions against the digit-by-digit transcription, on
// short random texts and values in alphabets of 2 to 255 characters.
#include <gtest/gtest.h>

#include "random_inputs.hpp"
#include "reference_radix.hpp"

namespace radix {
namespace {

using testing::rng;

// Alphabets with distinct characters, and alphabets drawn from a small pool
// so that characters repeat.
Text random_test_alphabet() {
    const std::size_t size = std::uniform_int_distribution<std::size_t>(2, 255)(rng());
    if (rng()() % 2) return testing::random_alphabet(size);
    const Text pool = testing::random_alphabet(std::uniform_int_distribution<std::size_t>(1, 12)(rng()));
    Text digs;
    for (std::size_t i = 0; i < size; ++i) digs.push_back(pool[rng()() % pool.size()]);
    return digs;
}

// Digits of the alphabet, at times behind spaces or with a stranger inside.
Text random_test_text(const Text& digs) {
    Text t = testing::random_digits(digs, rng()() % 40);
    if (rng()() % 4 == 0) t.insert(0, rng()() % 3, u' ');
    if (rng()() % 8 == 0) t.insert(rng()() % (t.size() + 1), 1, static_cast<char16_t>(rng()()));
    return t;
}

TEST(ReferenceAgreement, ReadingMatchesThePlaceValueMethod) {
    for (int round = 0; round < 3000; ++round) {
        const Text digs = random_test_alphabet();
        const Text text = random_test_text(digs);
        bool fast_bad = false, slow_bad = false;
        const BitString fast = RV2BS(text, digs, fast_bad);
        const BitString slow = testing::reference_read(text, digs, slow_bad);
        ASSERT_EQ(fast, slow) << testing::to_utf8_for_message(text) << " in " << testing::to_utf8_for_message(digs);
        ASSERT_EQ(fast_bad, slow_bad) << testing::to_utf8_for_message(text);
    }
}

TEST(ReferenceAgreement, WritingMatchesRepeatedDivision) {
    for (int round = 0; round < 3000; ++round) {
        const Text digs = random_test_alphabet();
        BitString value = testing::random_bits(300);
        if (rng()() % 4 == 0) value.insert(0, rng()() % 5, '0');
        ASSERT_EQ(BS2RV(value, digs), testing::reference_write(value, digs))
            << value << " in " << testing::to_utf8_for_message(digs);
    }
}

}  // namespace
}  // namespace radix
