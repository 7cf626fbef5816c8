// Internal: which kernels run, chosen once at start-up from what the processor
// and its operating system support. KELVARA_CPU=portable|adx|avx512ifma,
// read once, lowers the choice, so that one machine runs each path in turn;
// a request above what the processor has is refused (the best path runs, and
// kernels_refused() says so).
#pragma once

#include <optional>

namespace bits::nat::detail {

// In order: each path needs what the one before needs and more.
enum class Kernels { Portable, Adx, Avx512Ifma };

const char* kernels_name(Kernels k);
std::optional<Kernels> kernels_from_name(const char* name);  // nullopt for an unknown name

// The best path of this processor: mulx/adx with BMI2 and ADX; AVX-512 IFMA
// with AVX-512F and IFMA and an OS that saves the opmask and ZMM registers.
// Portable wherever the x86-64 code is compiled out.
Kernels best_kernels();
// The KELVARA_CPU request when set (nullopt when unset or unknown).
std::optional<Kernels> requested_kernels();
// The path in force at start-up: the best one, lowered to the request.
Kernels chosen_kernels();
// Whether KELVARA_CPU asks for a path this processor lacks.
bool kernels_refused();
// Puts path k in force from now on, lowered to the best one; returns the path
// now in force. For benchmarks that measure every path in one run.
Kernels force_kernels(Kernels k);

}  // namespace bits::nat::detail
