#include "tune_crossover.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace bench::tune {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_of(const std::function<void()>& f, std::size_t reps) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < reps; ++i) f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

}  // namespace

// Calls of under a tenth of a millisecond are repeated within a sample, so
// that the clock's own cost stays out of the ratio. On then off on even
// pairs, off then on on odd ones, so that neither side always runs with the
// other's caches.
double median_ratio(const Sides& sides, const Budget& budget) {
    const double once = std::max(seconds_of(sides.on, 1), seconds_of(sides.off, 1));
    const double sample = budget.quick ? 1e-5 : 1e-4;
    const auto reps = std::size_t(std::clamp(std::ceil(sample / std::max(once, 1e-9)), 1.0, 1e5));
    std::vector<double> ratios;
    const auto start = Clock::now();
    while (ratios.size() < budget.max_pairs &&
           (ratios.size() < budget.min_pairs ||
            std::chrono::duration<double>(Clock::now() - start).count() < budget.seconds)) {
        double on, off;
        if (ratios.size() % 2 == 0) {
            on = seconds_of(sides.on, reps);
            off = seconds_of(sides.off, reps);
        } else {
            off = seconds_of(sides.off, reps);
            on = seconds_of(sides.on, reps);
        }
        ratios.push_back(on / std::max(off, 1e-12));
    }
    return median(std::move(ratios));
}

std::vector<std::size_t> around(std::size_t present, std::size_t least) {
    std::vector<std::size_t> sizes;
    for (int step = -4; step <= 4; ++step) {
        const auto n = std::size_t(std::lround(double(present) * std::exp2(step / 4.0)));
        if (n >= least && (sizes.empty() || n > sizes.back())) sizes.push_back(n);
    }
    return sizes;
}

std::vector<std::size_t> beyond(const std::vector<std::size_t>& sizes, bool up, std::size_t least) {
    std::vector<std::size_t> more;
    const double from = double(up ? sizes.back() : sizes.front());
    for (int step = 1; step <= 4; ++step) {
        const auto n = std::size_t(std::lround(from * std::exp2((up ? step : -step) / 4.0)));
        if (n >= least && n != std::size_t(from) && (more.empty() || n != more.back())) more.push_back(n);
    }
    if (!up) std::reverse(more.begin(), more.end());
    return more;
}

// Taking `on` from size t costs the sum of ln(ratio) over the sizes from t
// on: the best t has the least. A change must gain more than the margin.
Verdict choose(const Crossover& c, const std::vector<double>& ratios, double margin) {
    const auto cost = [&](std::size_t from) {
        double sum = 0;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            if (c.sizes[i] >= from) sum += std::log(ratios[i]);
        return sum;
    };
    std::size_t best = c.sizes.back() + 1;  // slower at every size
    for (std::size_t n : c.sizes)
        if (cost(n) < cost(best)) best = n;
    const double gain = cost(c.present + c.below) - cost(best);
    const int edge = best > c.sizes.back() ? 1 : best == c.sizes.front() ? -1 : 0;
    if (gain <= margin) return {c.present, "kept: a change would gain too little", edge};
    const char* how = edge > 0   ? "slower at every size tried"
                      : edge < 0 ? "faster from the smallest size tried"
                                 : "measured";
    return {best - c.below, how, edge};
}

}  // namespace bench::tune
