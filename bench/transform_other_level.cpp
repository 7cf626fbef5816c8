// The transform multiplication's source compiled once more, at the other
// optimisation level than the build's (-O3 beside -O2, -O2 beside -O3), under
// a namespace of its own, so that one benchmark binary times both levels on
// the same operands (transform_level_bench.cpp). It needs nothing from the
// library: every helper it uses is inline.
//
// Every standard header the source includes comes first, so that the rename
// below reaches only the project's own names.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#define bits kelvara_other_level
#include "nat_ntt.cpp"
#undef bits
