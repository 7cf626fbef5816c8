// Every test binary of the word core and the BitString procedures names the
// kernels it runs on, and skips all of its tests when KELVARA_CPU asks for a
// path this processor lacks, so that such a run never passes as if it had run
// that path. Linked as an object, so that the registration is never dropped.
#include <gtest/gtest.h>

#include <cstdio>

#include "cpu_features.hpp"

namespace bits::nat::testing {
namespace {

class KernelPath : public ::testing::Environment {
 public:
    void SetUp() override {
        using namespace detail;
        if (kernels_refused())
            GTEST_SKIP() << "KELVARA_CPU=" << kernels_name(*requested_kernels())
                         << ": this processor lacks that path (best: " << kernels_name(best_kernels()) << ")";
        std::printf("kernels: %s (best here: %s)\n", kernels_name(chosen_kernels()), kernels_name(best_kernels()));
    }
};

const bool kKernelPathRegistered = (::testing::AddGlobalTestEnvironment(new KernelPath), true);

}  // namespace
}  // namespace bits::nat::testing
