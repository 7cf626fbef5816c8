// The 2048-bit modular power against GMP's mpz_powm and OpenSSL's
// BN_mod_exp_mont, each pair interleaved on the same operands (see
// paired_timing.hpp); quote the `ratio` counter, ours over the reference.
//
// Two levels are compared:
//  - PwrMBS, the calculator's procedure: '0'/'1' texts in and out, so its side
//    includes the packing and unpacking and the passes it makes on words
//    before the modular power takes over.
//  - bits::nat::pow_mod on words: the kernels themselves.
// Each against mpz_powm on mpz operands, and against BN_mod_exp_mont on BIGNUM
// operands with its BN_CTX and BN_MONT_CTX made once outside the timing, the
// most a caller of OpenSSL could do. Ours builds its Montgomery data inside
// every call.
//
// BM_PairPath*: the same pairs on each kernel path in turn (AVX-512 IFMA,
// mulx/adx, portable; nat/cpu_features.hpp puts one in force), at 512, 1024
// and 2048 bits, odd moduli against BN_mod_exp_mont and even ones against
// mpz_powm. A path the processor lacks reports an error instead of a ratio.
#include <benchmark/benchmark.h>
#include <gmpxx.h>
#include <openssl/bn.h>

#include <random>
#include <string>

#include "bit_texts.hpp"
#include "paired_timing.hpp"
#include "kelvara/bits/bitstring.hpp"
#include "cpu_features.hpp"
#include "kelvara/nat/nat.hpp"

namespace {

using bench::random_bit_text;
using bits::BitString;
using bits::nat::Nat;
using bits::nat::Word;

// One set of operands in every form the three sides take.
struct Operands {
    BitString a, b, m;
    Nat an, bn, mn;
    mpz_class az, bz, mz;
    BIGNUM *ab = BN_new(), *bb = BN_new(), *mb = BN_new();
    Operands(const BitString& base, const BitString& exp, const BitString& mod)
        : a(base),
          b(exp),
          m(mod),
          an(bits::nat::from_bits(a)),
          bn(bits::nat::from_bits(b)),
          mn(bits::nat::from_bits(m)),
          az(a, 2),
          bz(b, 2),
          mz(m, 2) {
        BN_bin2bn_text(a, ab);
        BN_bin2bn_text(b, bb);
        BN_bin2bn_text(m, mb);
    }
    ~Operands() {
        BN_free(ab);
        BN_free(bb);
        BN_free(mb);
    }
    Operands(const Operands&) = delete;
    Operands& operator=(const Operands&) = delete;

    static void BN_bin2bn_text(const BitString& text, BIGNUM* out) {
        mpz_class v(text, 2);
        std::string hex = v.get_str(16);
        BIGNUM* tmp = nullptr;
        BN_hex2bn(&tmp, hex.c_str());
        BN_copy(out, tmp);
        BN_free(tmp);
    }
};

Operands operands(char last_modulus_bit, std::size_t bits = 2048) {
    BitString m = random_bit_text(bits, 3);
    m.back() = last_modulus_bit;
    return Operands(random_bit_text(bits, 1), random_bit_text(bits, 2), m);
}

// BN_mod_exp_mont with its context and Montgomery data made once.
struct OpenSslPower {
    BN_CTX* ctx = BN_CTX_new();
    BN_MONT_CTX* mont = BN_MONT_CTX_new();
    BIGNUM* r = BN_new();
    explicit OpenSslPower(const BIGNUM* m) { BN_MONT_CTX_set(mont, m, ctx); }
    ~OpenSslPower() {
        BN_free(r);
        BN_MONT_CTX_free(mont);
        BN_CTX_free(ctx);
    }
    void operator()(const Operands& p) {
        BN_mod_exp_mont(r, p.ab, p.bb, p.mb, ctx, mont);
        benchmark::DoNotOptimize(r);
    }
};

void pwrmbs(const Operands& p) {
    BitString m = p.m;
    bool raised = false;
    benchmark::DoNotOptimize(bits::PwrMBS(p.a, p.b, m, true, raised));
}

void powm(const Operands& p, mpz_class& r) {
    mpz_powm(r.get_mpz_t(), p.az.get_mpz_t(), p.bz.get_mpz_t(), p.mz.get_mpz_t());
    benchmark::DoNotOptimize(r.get_mpz_t());
}

// The sides must agree before their times mean anything.
bool sides_agree(const Operands& p) {
    mpz_class want;
    mpz_powm(want.get_mpz_t(), p.az.get_mpz_t(), p.bz.get_mpz_t(), p.mz.get_mpz_t());
    BitString m = p.m;
    bool raised = false;
    BitString text = bits::PwrMBS(p.a, p.b, m, true, raised);
    Nat words = bits::nat::pow_mod(p.an, p.bn, p.mn);
    BN_CTX* ctx = BN_CTX_new();
    BIGNUM* r = BN_new();
    BN_mod_exp_mont(r, p.ab, p.bb, p.mb, ctx, nullptr);
    char* hex = BN_bn2hex(r);
    mpz_class from_openssl(hex, 16);
    OPENSSL_free(hex);
    BN_free(r);
    BN_CTX_free(ctx);
    return mpz_class(text, 2) == want && bits::nat::to_bits(words) == want.get_str(2) &&
           (!BN_is_odd(p.mb) || from_openssl == want);
}

enum class Ours { PwrMBS, PowMod };
enum class Reference { Powm, OpenSsl };

void run_pair(benchmark::State& state, const Operands& p, Ours ours, Reference reference) {
    if (!sides_agree(p)) {
        state.SkipWithError("the two sides give different powers");
        return;
    }
    auto our_side = [&] {
        if (ours == Ours::PwrMBS)
            pwrmbs(p);
        else
            benchmark::DoNotOptimize(bits::nat::pow_mod(p.an, p.bn, p.mn));
    };
    if (reference == Reference::OpenSsl) {
        OpenSslPower openssl(p.mb);
        bench::paired_timing(state, our_side, [&] { openssl(p); });
    } else {
        mpz_class r;
        bench::paired_timing(state, our_side, [&] { powm(p, r); });
    }
}

void BM_PairPwrMBSvsPowmOdd2048(benchmark::State& state) {
    run_pair(state, operands('1'), Ours::PwrMBS, Reference::Powm);
}
void BM_PairPwrMBSvsOpenSslOdd2048(benchmark::State& state) {
    run_pair(state, operands('1'), Ours::PwrMBS, Reference::OpenSsl);
}
void BM_PairPowModvsOpenSslOdd2048(benchmark::State& state) {
    run_pair(state, operands('1'), Ours::PowMod, Reference::OpenSsl);
}
void BM_PairPowModvsPowmOdd2048(benchmark::State& state) {
    run_pair(state, operands('1'), Ours::PowMod, Reference::Powm);
}
void BM_PairPwrMBSvsPowmEven2048(benchmark::State& state) {
    run_pair(state, operands('0'), Ours::PwrMBS, Reference::Powm);
}
void BM_PairPowModvsPowmEven2048(benchmark::State& state) {
    run_pair(state, operands('0'), Ours::PowMod, Reference::Powm);
}
// m = q * 2^1024: half of the work modulo the power of two.
void BM_PairPowModvsPowmEvenHalfTwos2048(benchmark::State& state) {
    BitString m = random_bit_text(1024, 3) + BitString(1024, '0');
    Operands p(random_bit_text(2048, 1), random_bit_text(2048, 2), m);
    run_pair(state, p, Ours::PowMod, Reference::Powm);
}

// One pair with path k in force, the path before restored afterwards.
void run_path_pair(benchmark::State& state, bits::nat::detail::Kernels k, std::size_t bits, char last_modulus_bit,
                   Ours ours) {
    using namespace bits::nat::detail;
    if (k > best_kernels()) {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    const Kernels before = chosen_kernels();
    force_kernels(k);
    Operands p = operands(last_modulus_bit, bits);
    run_pair(state, p, ours, last_modulus_bit == '1' ? Reference::OpenSsl : Reference::Powm);
    force_kernels(before);
}

const bool kPathPairs = [] {
    using bits::nat::detail::Kernels;
    using bits::nat::detail::kernels_name;
    for (Kernels k : {Kernels::Avx512Ifma, Kernels::Adx, Kernels::Portable}) {
        for (std::size_t bits : {2048, 1024, 512}) {
            for (char last : {'1', '0'}) {
                std::string name = std::string("BM_PairPath_") + kernels_name(k) + "_PowModvs" +
                                   (last == '1' ? "OpenSslOdd" : "PowmEven") + std::to_string(bits);
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
                    run_path_pair(state, k, bits, last, Ours::PowMod);
                })->Unit(benchmark::kMicrosecond);
            }
        }
        std::string name = std::string("BM_PairPath_") + kernels_name(k) + "_PwrMBSvsOpenSslOdd2048";
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
            run_path_pair(state, k, 2048, '1', Ours::PwrMBS);
        })->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace

BENCHMARK(BM_PairPwrMBSvsPowmOdd2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPwrMBSvsOpenSslOdd2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPowModvsOpenSslOdd2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPowModvsPowmOdd2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPwrMBSvsPowmEven2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPowModvsPowmEven2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPowModvsPowmEvenHalfTwos2048)->Unit(benchmark::kMicrosecond);
