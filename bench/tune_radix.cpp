// The conversions' crossovers, measured on decimal conversions (chunks of 19
// digits). Those between the writing's levels take the levels' own sizes:
// the powers 10^(19 2^i), of which a conversion uses each at one count of
// divisions.
#include <cmath>
#include <memory>
#include <random>

#include "tune_tables.hpp"
#include "power_divider.hpp"
#include "kelvara/radix/radix.hpp"
#include "kelvara/radix/tuning.hpp"
#include "kelvara/testing/radix_tuning.hpp"

namespace bench::tune {
namespace {

using radix::detail::Tuning;
using Field = std::size_t Tuning::*;
using Fixed = std::function<void(Tuning&, std::size_t)>;
using kelvara::testing::ScopedRadixTuning;

constexpr std::size_t kChunkDigits = 19;

radix::Text decimal_text(std::size_t digits) {
    std::mt19937_64 rng(digits);
    radix::Text t(digits, u'0');
    for (auto& c : t) c = char16_t(u'0' + rng() % 10);
    t[0] = u'9';
    return t;
}

std::string bit_text(std::size_t bits) {
    std::mt19937_64 rng(bits);
    std::string s(bits, '0');
    for (auto& c : s) c = char(rng() % 2 ? '1' : '0');
    s[0] = '1';
    return s;
}

// Words of 10^(19 2^i), level i's power.
std::size_t level_words(unsigned i) {
    const auto bits = std::size_t(std::floor(double(kChunkDigits << i) * std::log2(10.0))) + 1;
    return (bits + 63) / 64;
}

unsigned level_of(std::size_t words) {
    unsigned i = 0;
    while (level_words(i) < words) ++i;
    return i;
}

// The bits of a number whose writing splits first at level `top`, so that
// level i takes 2^(top - i) divisions.
std::size_t bits_with_top(unsigned top) { return std::size_t(2.5 * double(kChunkDigits << top) * std::log2(10.0)); }

// Operations on operands made for size n.
using Operation = std::function<std::function<void()>(std::size_t)>;

// Reading n chunks, or with `leaves`, a number of that many leaves of n.
Operation read_chunks(std::size_t leaves = 1) {
    return [leaves](std::size_t n) {
        auto text = std::make_shared<const radix::Text>(decimal_text(kChunkDigits * n * leaves));
        return [text] {
            bool bad = false;
            const auto bits = radix::RV2BS(*text, radix::DecimalDigs, bad);
            (void)bits;
        };
    };
}

void write(const std::string& bits) {
    const auto text = radix::BS2RV(bits, radix::DecimalDigs);
    (void)text;
}

Operation write_words() {
    return [](std::size_t n) {
        auto bits = std::make_shared<const std::string>(bit_text(64 * n));
        return [bits] { write(*bits); };
    };
}

// Writing a number whose level `level(n)` takes `uses(n)` divisions.
Operation write_level(std::function<unsigned(std::size_t)> level, std::function<unsigned(std::size_t)> uses) {
    return [=](std::size_t n) {
        const unsigned top = level(n) + unsigned(std::log2(double(uses(n))));
        auto bits = std::make_shared<const std::string>(bit_text(bits_with_top(top)));
        return [bits] { write(*bits); };
    };
}

Operation reciprocal() {
    return [](std::size_t n) {
        std::mt19937_64 rng(n);
        auto value = std::make_shared<bits::nat::Nat>(n);
        for (auto& w : *value) w = rng();
        value->back() |= bits::nat::Word(1) << 63;
        return [value] {
            radix::detail::Factor f(*value);
            const auto r = radix::detail::approximate_reciprocal(f);
            (void)r;
        };
    };
}

std::function<void()> under(Field field, std::size_t value, const Fixed& fixed, std::size_t n,
                            std::function<void()> op) {
    Tuning t = radix::detail::tuning();
    if (fixed) fixed(t, n);
    t.*field = value;
    return [t, op = std::move(op)] {
        const ScopedRadixTuning tuned(t);
        op();
    };
}

// `below`: 1 where the field is the last size of the method below it.
Crossover crossover(const char* name, Field field, std::vector<std::size_t> sizes, std::size_t below, Operation op,
                    Fixed fixed = {}) {
    Crossover c;
    c.field = name;
    c.present = radix::detail::tuning().*field;
    c.sizes = std::move(sizes);
    c.below = below;
    c.at = [=](std::size_t n) {
        const auto call = op(n);
        return Sides{under(field, n - below, fixed, n, call), under(field, n + 1 - below, fixed, n, call)};
    };
    c.apply = [field](std::size_t v) { radix::detail::tuning().*field = v; };
    return c;
}

// The same over sizes that are not a geometric grid.
Crossover fixed_sizes(Crossover c) {
    c.extends = false;
    return c;
}

// The levels whose powers have from a quarter to four times `words`.
std::vector<std::size_t> levels_around(std::size_t words) {
    std::vector<std::size_t> sizes;
    for (unsigned i = 1; level_words(i) <= 4 * words; ++i)
        if (4 * level_words(i) >= words) sizes.push_back(level_words(i));
    return sizes;
}

std::vector<Crossover> crossovers() {
    const Tuning& t = radix::detail::tuning();
    const auto at_level = [](std::size_t n) { return level_of(n); };
    return {
        // Leaves of n chunks against leaves of half as many and one more
        // level of products, in a number of 64 balanced leaves.
        crossover("horner_chunks", &Tuning::horner_chunks, around(t.horner_chunks + 1, 3), 1, read_chunks(64),
                  [](Tuning& s, std::size_t) { s.aligned_leaves_chunks = kelvara::testing::kNever; }),
        crossover("leaf_words", &Tuning::leaf_words, around(t.leaf_words + 1, 3), 1, write_words()),
        crossover("direct_reciprocal_words", &Tuning::direct_reciprocal_words, around(t.direct_reciprocal_words + 1, 4),
                  1, reciprocal()),
        // Many divisions: the level with eight, the others' choice unchanged.
        fixed_sizes(crossover("reciprocal_words", &Tuning::reciprocal_words, levels_around(t.reciprocal_words), 0,
                              write_level(at_level, [](std::size_t) { return 8u; }),
                              [](Tuning& s, std::size_t) { s.few_uses_words = 0; })),
        // Few: the level with two, below the top.
        fixed_sizes(crossover("few_uses_words", &Tuning::few_uses_words, levels_around(t.few_uses_words), 0,
                              write_level(at_level, [](std::size_t) { return 2u; }),
                              [](Tuning& s, std::size_t n) { s.reciprocal_words = std::min(s.reciprocal_words, n); })),
        crossover("aligned_leaves_chunks", &Tuning::aligned_leaves_chunks, around(t.aligned_leaves_chunks), 0,
                  read_chunks()),
        crossover("balanced_again_chunks", &Tuning::balanced_again_chunks, around(t.balanced_again_chunks), 0,
                  read_chunks()),
        // How many divisions the lowest level from reciprocal_words on needs
        // for its reciprocal to pay, when it lies below few_uses_words.
        fixed_sizes(
            crossover("many_uses", &Tuning::many_uses, {1, 2, 4, 8, 16, 32}, 0,
                      write_level([](std::size_t) { return level_of(radix::detail::tuning().reciprocal_words); },
                                  [](std::size_t n) { return unsigned(n); }))),
    };
}

}  // namespace

Table radix_table() {
    Table t;
    t.title = "radix::detail::Tuning (kelvara/radix/tuning.hpp)";
    t.crossovers = crossovers();
    t.fields = [] {
        const Tuning now = radix::detail::tuning(), was{};
        std::vector<FieldValue> v;
        for (auto [name, field] : std::initializer_list<std::pair<const char*, Field>>{
                 {"horner_chunks", &Tuning::horner_chunks},
                 {"aligned_leaves_chunks", &Tuning::aligned_leaves_chunks},
                 {"balanced_again_chunks", &Tuning::balanced_again_chunks},
                 {"leaf_words", &Tuning::leaf_words},
                 {"reciprocal_words", &Tuning::reciprocal_words},
                 {"few_uses_words", &Tuning::few_uses_words},
                 {"many_uses", &Tuning::many_uses},
                 {"direct_reciprocal_words", &Tuning::direct_reciprocal_words}})
            v.push_back({name, was.*field, now.*field});
        return v;
    };
    t.struct_fields = sizeof(Tuning) / sizeof(std::size_t);
    return t;
}

}  // namespace bench::tune
