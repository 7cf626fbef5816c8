// Each target is built twice: fuzz_<name>, which bounds its sizes to what
// reaches new code so that it runs hundreds of inputs a second, and
// fuzz_<name>_long (KELVARA_FUZZ_LONG), which also draws the long operands and
// texts that cost tens of milliseconds to seconds each. Both read the same
// bytes the same way; only the ranges of some sizes differ, and the bounded
// engine target leaves out the longest powers and lowers the thresholds.
#pragma once

#include <cstddef>

namespace fuzz {

#ifdef KELVARA_FUZZ_LONG
inline constexpr bool kLongCases = true;
#else
inline constexpr bool kLongCases = false;
#endif

// fast in the bounded target, full in the long one.
constexpr std::size_t Bound(std::size_t fast, std::size_t full) { return kLongCases ? full : fast; }

}  // namespace fuzz
