// One crossover of a tuning table: the two algorithms on either side of a
// threshold, timed interleaved at operand sizes around its present value, and
// the size from which the one above it is faster.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bench::tune {

// The two sides at one size: `on` takes the algorithm above the threshold at
// that size, `off` the one below. Each call gives the same answer every time.
struct Sides {
    std::function<void()> on, off;
};

struct Crossover {
    std::string field;
    std::size_t present;             // the field's value in force
    std::vector<std::size_t> sizes;  // ascending
    std::function<Sides(std::size_t)> at;
    std::function<void(std::size_t)> apply;  // puts a value in force
    // 1 where the field names the last size of the algorithm below (the
    // value for "on from size n" is then n - 1), else 0.
    std::size_t below = 0;
    // Whether the sizes are a geometric grid that may be carried on past
    // either end, when the crossover lies there.
    bool extends = true;
};

struct Budget {
    double seconds;  // per size, for its pairs
    std::size_t min_pairs, max_pairs;
    bool quick;
};

// The median over interleaved pairs of time(on) / time(off).
double median_ratio(const Sides& sides, const Budget& budget);

// Sizes from present / 2 to 2 present in steps of 2^(1/4), at least `least`.
std::vector<std::size_t> around(std::size_t present, std::size_t least = 2);
// Four more steps of 2^(1/4) past the largest size, or below the smallest
// (none below `least`).
std::vector<std::size_t> beyond(const std::vector<std::size_t>& sizes, bool up, std::size_t least);

struct Verdict {
    std::size_t value;  // the field's new value
    std::string note;   // how it was chosen
    int edge;           // -1 or 1 when the best size is an end of the sizes tried, else 0
};

// From the ratios at the sizes: the size from which taking `on` costs least
// over the sizes measured, or the present value where that gains no more than
// `margin` (the hysteresis, so that noise moves no threshold).
Verdict choose(const Crossover& c, const std::vector<double>& ratios, double margin);

}  // namespace bench::tune
