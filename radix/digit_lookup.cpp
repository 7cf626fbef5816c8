/*
 * Builds the two-level table from character to digit value and keeps one per thread, rebuilt when
 * the alphabet changes.
 */
#include "digit_lookup.hpp"

#include <memory>

namespace radix::detail {

DigitLookup::DigitLookup(const Text& digs) {
    Page empty;
    empty.fill(kNoDigit);
    pages_.push_back(empty);
    for (std::size_t k = 0; k < digs.size(); ++k) {
        const char16_t c = digs[k];
        std::uint16_t& page = page_of_[c >> 8];
        // Zero means no page yet, since page 0 is the shared empty one.
        if (page == 0) {
            page = static_cast<std::uint16_t>(pages_.size());
            pages_.push_back(empty);
        }
        std::size_t& slot = pages_[page][c & 0xFF];
        if (slot == kNoDigit) slot = k;
    }
}

const DigitLookup& lookup_for(const Text& digs) {
    struct Cached {
        Text digs;
        std::unique_ptr<DigitLookup> lookup;
    };
    thread_local Cached cached;
    if (!cached.lookup || cached.digs != digs) {
        // Replacing the table invalidates any reference returned earlier on this thread.
        cached.lookup = std::make_unique<DigitLookup>(digs);
        cached.digs = digs;
    }
    return *cached.lookup;
}

}  // namespace radix::detail
