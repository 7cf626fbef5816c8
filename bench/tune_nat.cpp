// The word core's crossovers: at size n, `on` has the threshold at n and
// `off` at n + 1, so that only the top level of the operation changes method.
#include <memory>
#include <utility>

#include "random_words.hpp"
#include "tune_tables.hpp"
#include "kelvara/nat/nat.hpp"
#include "kelvara/testing/tuning.hpp"

namespace bench::tune {
namespace {

namespace nat = bits::nat;
using nat::Nat;
using nat::Tuning;
using Field = std::size_t Tuning::*;
using kelvara::testing::kNever;
using kelvara::testing::ScopedTuning;

// Fixes other thresholds for the measurement at size n.
using Fixed = std::function<void(Tuning&, std::size_t)>;

// The thresholds in force, fixed for size n, with `field` at `value`, for
// every call of op.
std::function<void()> under(Field field, std::size_t value, const Fixed& fixed, std::size_t n,
                            std::function<void()> op) {
    Tuning t = nat::tuning();
    if (fixed) fixed(t, n);
    t.*field = value;
    return [t, op = std::move(op)] {
        const ScopedTuning tuned(t);
        op();
    };
}

// An operation on operands made for size n.
using Operation = std::function<std::function<void()>(std::size_t)>;

Crossover crossover(const char* name, Field field, std::size_t least, Operation op, Fixed fixed = {}) {
    Crossover c;
    c.field = name;
    c.present = nat::tuning().*field;
    c.sizes = around(c.present, least);
    c.at = [=](std::size_t n) {
        const auto call = op(n);
        return Sides{under(field, n, fixed, n, call), under(field, n + 1, fixed, n, call)};
    };
    c.apply = [field](std::size_t v) { nat::tuning().*field = v; };
    return c;
}

// x of `ratio` times n words by y of n.
Operation product(double ratio) {
    return [ratio](std::size_t n) {
        auto x = std::make_shared<const Nat>(random_words(std::size_t(ratio * double(n)), 1));
        auto y = std::make_shared<const Nat>(random_words(n, 2));
        auto z = std::make_shared<Nat>();
        return [=] { *z = nat::mul(*x, *y); };
    };
}

Operation square() {
    return [](std::size_t n) {
        auto x = std::make_shared<const Nat>(random_words(n, 1));
        auto z = std::make_shared<Nat>();
        return [=] { *z = nat::sqr(*x); };
    };
}

Operation low_product() {
    return [](std::size_t n) {
        auto x = std::make_shared<const Nat>(random_words(n, 1)), y = std::make_shared<const Nat>(random_words(n, 2));
        auto z = std::make_shared<Nat>();
        return [=] { *z = nat::mul_low(*x, *y, 64 * n); };
    };
}

// A divisor of `divisor(n)` words and a quotient `quotient` times as long.
Operation division(std::size_t (*divisor)(std::size_t), std::size_t quotient) {
    return [=](std::size_t n) {
        const std::size_t dn = divisor(n);
        auto u = std::make_shared<const Nat>(random_words(dn * (quotient + 1), 3));
        auto v = std::make_shared<const Nat>(random_words(dn, 4));
        auto q = std::make_shared<Nat>(), r = std::make_shared<Nat>();
        return [=] { nat::div_mod(*u, *v, *q, *r); };
    };
}
std::size_t same(std::size_t n) { return n; }
// Newton's division of 2d by d words takes the reciprocal of d / 2 + 1 words
// and blocks of as many: the d for those of n.
std::size_t reciprocal_of(std::size_t n) { return 2 * (n - 1); }

// A kept factor of n words times four numbers of as many, as a level of a
// conversion uses it.
Operation kept_factor() {
    return [](std::size_t n) {
        auto p = std::make_shared<const Nat>(random_words(n, 5));
        auto x = std::make_shared<const Nat>(random_words(n, 6));
        auto z = std::make_shared<Nat>();
        return [=] {
            nat::PreparedFactor f(*p);
            for (int i = 0; i < 4; ++i) *z = f.times(*x);
        };
    };
}

void no_newton(Tuning& t, std::size_t) { t.newton_div = t.newton_div_long = kNever; }
void newton_only(Tuning& t, std::size_t) { t.newton_div_long = kNever; }
void newton_long_only(Tuning& t, std::size_t) { t.newton_div = kNever; }
// Newton's division of the size whose reciprocal and blocks have n words.
void newton_for(Tuning& t, std::size_t n) {
    t.newton_div = reciprocal_of(n);
    t.newton_div_long = kNever;
}

std::vector<Crossover> crossovers() {
    return {
        crossover("karatsuba_mul", &Tuning::karatsuba_mul, 4, product(1)),
        crossover("karatsuba_sqr", &Tuning::karatsuba_sqr, 4, square()),
        crossover("karatsuba_mul_low", &Tuning::karatsuba_mul_low, 4, low_product()),
        crossover("toom3_mul", &Tuning::toom3_mul, 9, product(1)),
        crossover("toom3_sqr", &Tuning::toom3_sqr, 9, square()),
        crossover("toom32_mul", &Tuning::toom32_mul, 9, product(1.75)),
        crossover("toom42_mul", &Tuning::toom42_mul, 9, product(2.25)),
        crossover("toom4_mul", &Tuning::toom4_mul, 16, product(1)),
        crossover("toom4_sqr", &Tuning::toom4_sqr, 16, square()),
        crossover("transform_mul", &Tuning::transform_mul, 16, product(1)),
        // takes effect only where the vector transform is in force, as transform_mul only where it is not
        crossover("vector_transform_mul", &Tuning::vector_transform_mul, 16, product(1)),
        crossover("prepared_transform_mul", &Tuning::prepared_transform_mul, 16, kept_factor()),
        crossover("recursive_div", &Tuning::recursive_div, 4, division(same, 1), no_newton),
        crossover("newton_reciprocal", &Tuning::newton_reciprocal, 8, division(reciprocal_of, 1), newton_for),
        crossover("newton_wrapped", &Tuning::newton_wrapped, 8, division(reciprocal_of, 1), newton_for),
        crossover("newton_div", &Tuning::newton_div, 16, division(same, 1), newton_only),
        crossover("newton_div_long", &Tuning::newton_div_long, 16, division(same, 4), newton_long_only),
    };
}

}  // namespace

Table nat_table() {
    Table t;
    t.title = "bits::nat::Tuning (kelvara/nat/nat.hpp)";
    t.crossovers = crossovers();
    t.fields = [] {
        const Tuning now = nat::tuning(), was{};
        std::vector<FieldValue> v;
        for (auto [name, field] : std::initializer_list<std::pair<const char*, Field>>{
                 {"karatsuba_mul", &Tuning::karatsuba_mul},
                 {"karatsuba_sqr", &Tuning::karatsuba_sqr},
                 {"karatsuba_mul_low", &Tuning::karatsuba_mul_low},
                 {"recursive_div", &Tuning::recursive_div},
                 {"newton_div", &Tuning::newton_div},
                 {"newton_div_long", &Tuning::newton_div_long},
                 {"newton_reciprocal", &Tuning::newton_reciprocal},
                 {"newton_wrapped", &Tuning::newton_wrapped},
                 {"toom3_mul", &Tuning::toom3_mul},
                 {"toom3_sqr", &Tuning::toom3_sqr},
                 {"toom4_mul", &Tuning::toom4_mul},
                 {"toom4_sqr", &Tuning::toom4_sqr},
                 {"toom32_mul", &Tuning::toom32_mul},
                 {"toom42_mul", &Tuning::toom42_mul},
                 {"transform_mul", &Tuning::transform_mul},
                 {"vector_transform_mul", &Tuning::vector_transform_mul},
                 {"prepared_transform_mul", &Tuning::prepared_transform_mul}})
            v.push_back({name, was.*field, now.*field});
        return v;
    };
    t.struct_fields = sizeof(Tuning) / sizeof(std::size_t);
    return t;
}

}  // namespace bench::tune
