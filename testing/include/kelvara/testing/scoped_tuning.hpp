// A layer's thresholds changed for a scope, so that small operands go down the
// recursive paths; the thresholds before come back at its end. InForce is the
// layer's accessor of the thresholds in force (bits::nat::tuning,
// radix::detail::tuning).
#pragma once

namespace kelvara::testing {

template <class Tuning, Tuning& (*InForce)()>
class ScopedThresholds {
 public:
    explicit ScopedThresholds(const Tuning& in_force) : saved_(InForce()) { InForce() = in_force; }
    ~ScopedThresholds() { InForce() = saved_; }
    ScopedThresholds(const ScopedThresholds&) = delete;
    ScopedThresholds& operator=(const ScopedThresholds&) = delete;

 private:
    Tuning saved_;
};

}  // namespace kelvara::testing
