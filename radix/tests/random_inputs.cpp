/*
 * Draws bit strings, alphabets and digit texts from one shared engine, seeded once per process.
 * Each draw advances that engine, so a test's inputs depend on the seed and on all draws made
 * before it.
 */
#include "random_inputs.hpp"

#include <unordered_set>

#include "kelvara/testing/seed.hpp"

namespace radix::testing {

std::mt19937_64& rng() {
    static std::mt19937_64 engine(kelvara::testing::run_seed());
    return engine;
}

BitString random_bits(std::size_t max_bits) {
    return random_bits_exactly(std::uniform_int_distribution<std::size_t>(0, max_bits)(rng()));
}

BitString random_bits_exactly(std::size_t n) {
    // Length 0 stands for zero, so "0" and "1" come from lengths 0 and 1 and no result has a
    // leading zero.
    if (n == 0) return "0";
    BitString s(n, '0');
    s[0] = '1';
    for (std::size_t i = 1; i < n; ++i) s[i] = (rng()() & 1) ? '1' : '0';
    return s;
}

namespace {

char16_t random_code_unit() {
    switch (rng()() % 5) {
        case 0:
            return u' ';
        case 1:
            return static_cast<char16_t>(33 + rng()() % 94);  // printable ASCII
        case 2:
            return static_cast<char16_t>(128 + rng()() % 128);  // Latin-1 range
        case 3:
            return static_cast<char16_t>(0xD800 + rng()() % 0x800);  // surrogate halves
        default:
            return static_cast<char16_t>(rng()() % 0x10000);  // anywhere
    }
}

}  // namespace

Text random_alphabet(std::size_t size) {
    Text digs;
    std::unordered_set<char16_t> used;
    // Repeats are drawn again, so a size above 65,536, the number of distinct code units, would
    // loop forever.
    while (digs.size() < size) {
        const char16_t c = random_code_unit();
        if (used.insert(c).second) digs.push_back(c);
    }
    return digs;
}

Text random_digits(const Text& digs, std::size_t length) {
    Text t(length, u'\0');
    // An empty digs is allowed only with length 0; otherwise the remainder divides by zero.
    for (auto& c : t) c = digs[rng()() % digs.size()];
    return t;
}

std::string to_utf8_for_message(const Text& t) {
    std::string out;
    for (char16_t c : t) {
        // Lone surrogate halves have no UTF-8 form, so units outside printable ASCII are spelled
        // as numbers.
        if (c >= 32 && c < 127)
            out.push_back(static_cast<char>(c));
        else
            out += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
    return out;
}

}  // namespace radix::testing
