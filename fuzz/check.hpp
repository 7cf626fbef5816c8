// Failure reporting for the fuzz targets: a broken invariant prints what was
// expected and seen, then aborts, so libFuzzer keeps the input as a crash and
// the corpus replay fails.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// Long texts are shown by their ends and length, enough to see the difference.
inline std::string Shown(std::string_view text) {
    if (text.size() <= 160) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, 70)) + "..." + std::string(text.substr(text.size() - 70)) + "\" (" +
           std::to_string(text.size()) + " chars)";
}

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "\n*** MISMATCH: %s\n%s\n", what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void ExpectText(const char* what, std::string_view got, std::string_view want) {
    if (got != want) Fail(what, "  got  " + Shown(got) + "\n  want " + Shown(want));
}

inline void Expect(bool ok, const char* what, const std::string& detail = {}) {
    if (!ok) Fail(what, detail);
}

}  // namespace fuzz
