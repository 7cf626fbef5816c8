// The one, mutable set of algorithm thresholds.
#include "kelvara/nat/nat.hpp"

namespace bits::nat {

Tuning& tuning() {
    static Tuning values;
    return values;
}

}  // namespace bits::nat
