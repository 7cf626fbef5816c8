// The processor's features, asked of cpuid and xgetbv once, and the
// KELVARA_CPU request.
#include "cpu_features.hpp"

#include "nat_montgomery.hpp"
#include "nat_words.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(KELVARA_PORTABLE)
#define KV_X86_KERNELS 1
#include <cpuid.h>
#endif

namespace bits::nat::detail {

namespace {

#if defined(KV_X86_KERNELS)

// Asked of cpuid directly, since clang's __builtin_cpu_supports knows no
// "adx". Leaf 7 EBX: BMI2 bit 8, AVX-512F bit 16, ADX bit 19, IFMA bit 21.
// The vector registers count only when the OS saves them on a context switch:
// OSXSAVE (leaf 1 ECX bit 27), then XCR0 bits 1-2 (XMM, YMM) and 5-7
// (opmask, the upper halves of ZMM0-15, ZMM16-31).
Kernels detect() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return Kernels::Portable;
    const unsigned leaf7_b = b;
    if (!(leaf7_b & (1u << 8)) || !(leaf7_b & (1u << 19))) return Kernels::Portable;
    const bool vector_units = (leaf7_b & (1u << 16)) && (leaf7_b & (1u << 21));
    if (!vector_units || !__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 27))) return Kernels::Adx;
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    constexpr unsigned kZmmState = 0xe6;
    return (lo & kZmmState) == kZmmState ? Kernels::Avx512Ifma : Kernels::Adx;
}

#else

Kernels detect() { return Kernels::Portable; }

#endif

constexpr const char* kNames[] = {"portable", "adx", "avx512ifma"};

}  // namespace

const char* kernels_name(Kernels k) { return kNames[int(k)]; }

std::optional<Kernels> kernels_from_name(const char* name) {
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(name, kNames[i]) == 0) return Kernels(i);
    return std::nullopt;
}

Kernels best_kernels() {
    static const Kernels best = detect();
    return best;
}

std::optional<Kernels> requested_kernels() {
    static const std::optional<Kernels> request = []() -> std::optional<Kernels> {
        const char* text = std::getenv("KELVARA_CPU");
        if (!text || !*text) return std::nullopt;
        auto k = kernels_from_name(text);
        if (!k) std::fprintf(stderr, "KELVARA_CPU=%s is not one of portable, adx, avx512ifma; ignored\n", text);
        // said where any program starts, so that a run meant for that path
        // (the per-path CTests) shows as skipped, not as passed
        if (k && *k > best_kernels())
            std::fprintf(stderr, "KELVARA_CPU=%s: this processor lacks that path; %s runs\n", text,
                         kernels_name(best_kernels()));
        return k;
    }();
    return request;
}

Kernels chosen_kernels() {
    auto request = requested_kernels();
    return request && *request < best_kernels() ? *request : best_kernels();
}

bool kernels_refused() {
    auto request = requested_kernels();
    return request && *request > best_kernels();
}

Kernels force_kernels(Kernels k) {
    if (k > best_kernels()) k = best_kernels();
    use_mulx_adx = k >= Kernels::Adx;
    use_avx512ifma = k >= Kernels::Avx512Ifma;
    return k;
}

}  // namespace bits::nat::detail
