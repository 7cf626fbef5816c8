/*
 * Holds the single set of thresholds that callers read or change by reference.
 */
#include "kelvara/radix/tuning.hpp"

namespace radix::detail {

Tuning& tuning() {
    static Tuning values;
    return values;
}

}  // namespace radix::detail
