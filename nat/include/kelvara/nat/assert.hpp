// KELVARA_ASSERT(condition): a precondition checked in the builds that define
// KELVARA_ASSERTIONS (Debug, the sanitizer and the fuzz builds), where a
// broken one stops the program with its place; elsewhere it compiles to
// nothing and the condition is not evaluated.
#pragma once

#if defined(KELVARA_ASSERTIONS)

#include <cstdio>
#include <cstdlib>

namespace bits {

[[noreturn]] inline void assertion_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: precondition failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace bits

#define KELVARA_ASSERT(condition) ((condition) ? void(0) : ::bits::assertion_failed(#condition, __FILE__, __LINE__))

#else

// sizeof keeps the condition's names used without evaluating it.
#define KELVARA_ASSERT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))

#endif
