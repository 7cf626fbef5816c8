#include "radix/digit_lookup.hpp"

#include <algorithm>
#include <memory>

namespace radix::detail {

DigitLookup::DigitLookup(const Text& digs) {
    low_.fill(kNoDigit);
    for (std::size_t k = 0; k < digs.size(); ++k) {
        char16_t c = digs[k];
        if (c < low_.size()) {
            if (low_[c] == kNoDigit) low_[c] = k;
        } else {
            high_.emplace_back(c, k);
        }
    }
    // A stable sort keeps equal characters in alphabet order, so the first
    // of a run is the first occurrence.
    std::stable_sort(high_.begin(), high_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    auto last = std::unique(high_.begin(), high_.end(),
                            [](const auto& x, const auto& y) { return x.first == y.first; });
    high_.erase(last, high_.end());
}

std::size_t DigitLookup::high_value(char16_t c) const {
    auto it = std::lower_bound(high_.begin(), high_.end(), c,
                               [](const auto& entry, char16_t key) { return entry.first < key; });
    return (it != high_.end() && it->first == c) ? it->second : kNoDigit;
}

const DigitLookup& lookup_for(const Text& digs) {
    struct Cached {
        Text digs;
        std::unique_ptr<DigitLookup> lookup;
    };
    thread_local Cached cached;
    if (!cached.lookup || cached.digs != digs) {
        cached.lookup = std::make_unique<DigitLookup>(digs);
        cached.digs = digs;
    }
    return *cached.lookup;
}

}  // namespace radix::detail
