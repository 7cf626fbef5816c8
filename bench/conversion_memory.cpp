// Working memory of one decimal conversion, Kelvara's and GMP's, each measured
// in a fresh process: the peak resident set during the call minus the
// resident set just before it (which holds the input) minus the output's own
// bytes. Run by hand: kelvara_conversion_memory [DIGITS...] (default 1000000
// and 10000000). Linux only: it reads /proc/self/status and resets the peak
// through /proc/self/clear_refs.
#include <gmp.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "decimal_inputs.hpp"
#include "kelvara/radix/radix.hpp"

namespace {

using bench::binary_of;
using bench::random_decimal;

// A field of /proc/self/status, in kB.
long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

// What the input's preparation left behind goes back to the system, and the
// peak restarts from the present resident set.
long reset_peak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return status_kb("VmRSS");
}

// A conversion: prepares its input (untimed, unmeasured), then `run` performs
// the call and returns the bytes of its output, which it keeps until it returns.
struct Case {
    const char* name;
    std::function<std::function<std::size_t()>(std::size_t digits)> prepare;
};

// Runs one case in a child and returns its working memory in MB, or a negative value.
double measure(const Case& c, std::size_t digits) {
    int fd[2];
    if (pipe(fd) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        std::function<std::size_t()> run = c.prepare(digits);
        const long before = reset_peak();
        const std::size_t out_bytes = run();
        const long peak = status_kb("VmHWM");
        const double mb = (double(peak - before) * 1024 - double(out_bytes)) / 1e6;
        if (write(fd[1], &mb, sizeof mb) != sizeof mb) _exit(1);
        _exit(0);
    }
    close(fd[1]);
    double mb = -1;
    if (read(fd[0], &mb, sizeof mb) != sizeof mb) mb = -1;
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? mb : -1;
}

const Case kCases[] = {
    {"RV2BS",
     [](std::size_t digits) -> std::function<std::size_t()> {
         const std::string d = random_decimal(digits);
         auto text = std::make_shared<radix::Text>(d.begin(), d.end());
         return [text] {
             bool bad = false;
             const radix::BitString bits = radix::RV2BS(*text, radix::DecimalDigs, bad);
             return bits.size();
         };
     }},
    {"mpz_set_str",
     [](std::size_t digits) -> std::function<std::size_t()> {
         auto d = std::make_shared<std::string>(random_decimal(digits));
         return [d] {
             mpz_t z;
             mpz_init(z);
             mpz_set_str(z, d->c_str(), 10);
             const std::size_t bytes = mpz_size(z) * sizeof(mp_limb_t);
             mpz_clear(z);
             return bytes;
         };
     }},
    {"BS2RV",
     [](std::size_t digits) -> std::function<std::size_t()> {
         auto bits = std::make_shared<std::string>(binary_of(random_decimal(digits)));
         return [bits] {
             const auto text = radix::BS2RV(*bits, radix::DecimalDigs);
             return text ? text->size() * sizeof(char16_t) : 0;
         };
     }},
    {"mpz_get_str",
     [](std::size_t digits) -> std::function<std::size_t()> {
         const std::string d = random_decimal(digits);
         auto z = std::shared_ptr<__mpz_struct>(new __mpz_struct, [](__mpz_struct* p) {
             mpz_clear(p);
             delete p;
         });
         mpz_init_set_str(z.get(), d.c_str(), 10);
         return [z, digits] {
             std::vector<char> out(digits + 2);
             mpz_get_str(out.data(), 10, z.get());
             return out.size();
         };
     }},
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoull(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {1000000, 10000000};
    std::printf("working memory of one decimal conversion, MB (peak resident set minus input and output)\n");
    std::printf("%12s  %10s  %12s  %6s  %10s  %12s  %6s\n", "digits", "RV2BS", "mpz_set_str", "ratio", "BS2RV",
                "mpz_get_str", "ratio");
    for (std::size_t digits : sizes) {
        double mb[4];
        for (int i = 0; i < 4; ++i) mb[i] = measure(kCases[i], digits);
        std::printf("%12zu  %10.1f  %12.1f  %6.2f  %10.1f  %12.1f  %6.2f\n", digits, mb[0], mb[1], mb[0] / mb[1], mb[2],
                    mb[3], mb[2] / mb[3]);
        std::fflush(stdout);
    }
}
