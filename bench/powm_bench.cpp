// The 2048-bit modular power against GMP's mpz_powm and OpenSSL's
// BN_mod_exp_mont, each pair interleaved on the same operands (see
// paired_timing.hpp); quote the `ratio` counter, ours over the reference.
//
// Two levels are compared:
//  - PwrMBS, the calculator's procedure: '0'/'1' texts in and out, so its side
//    includes packing and unpacking. Its references take their operands ready
//    in their own number types and keep their context and Montgomery data
//    from call to call, which is the most a caller of theirs could do.
//  - bits::nat::pow_mod on words against BN_mod_exp_mont with the same
//    context kept: the kernels themselves. Ours builds its Montgomery data
//    inside every call, the reference's is built once outside the timing.
#include <benchmark/benchmark.h>
#include <gmpxx.h>
#include <openssl/bn.h>

#include <random>
#include <string>

#include "bench/paired_timing.hpp"
#include "bits/bitstring.hpp"
#include "bits/nat.hpp"

namespace {

using bits::BitString;
using bits::nat::Nat;
using bits::nat::Word;

BitString random_text(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    BitString s(n, '0');
    for (auto& c : s) c = char('0' + (rng() & 1));
    s[0] = '1';
    return s;
}

// One set of operands in every form the three sides take.
struct Operands {
    BitString a, b, m;
    Nat an, bn, mn;
    mpz_class az, bz, mz;
    BIGNUM *ab = BN_new(), *bb = BN_new(), *mb = BN_new();
    Operands(const BitString& base, const BitString& exp, const BitString& mod)
        : a(base), b(exp), m(mod), an(bits::nat::from_bits(a)), bn(bits::nat::from_bits(b)),
          mn(bits::nat::from_bits(m)), az(a, 2), bz(b, 2), mz(m, 2) {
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

Operands operands(char last_modulus_bit) {
    BitString m = random_text(2048, 3);
    m.back() = last_modulus_bit;
    return Operands(random_text(2048, 1), random_text(2048, 2), m);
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

void BM_PairPwrMBSvsPowmOdd2048(benchmark::State& state) {
    Operands p = operands('1');
    mpz_class r;
    bench::paired_timing(state, [&] { pwrmbs(p); }, [&] { powm(p, r); });
}
void BM_PairPwrMBSvsOpenSslOdd2048(benchmark::State& state) {
    Operands p = operands('1');
    OpenSslPower ref(p.mb);
    bench::paired_timing(state, [&] { pwrmbs(p); }, [&] { ref(p); });
}
void BM_PairPowModvsOpenSslOdd2048(benchmark::State& state) {
    Operands p = operands('1');
    OpenSslPower ref(p.mb);
    bench::paired_timing(
        state, [&] { benchmark::DoNotOptimize(bits::nat::pow_mod(p.an, p.bn, p.mn)); }, [&] { ref(p); });
}
void BM_PairPowModvsPowmOdd2048(benchmark::State& state) {
    Operands p = operands('1');
    mpz_class r;
    bench::paired_timing(
        state, [&] { benchmark::DoNotOptimize(bits::nat::pow_mod(p.an, p.bn, p.mn)); }, [&] { powm(p, r); });
}
void BM_PairPwrMBSvsPowmEven2048(benchmark::State& state) {
    Operands p = operands('0');
    mpz_class r;
    bench::paired_timing(state, [&] { pwrmbs(p); }, [&] { powm(p, r); });
}
void BM_PairPowModvsPowmEven2048(benchmark::State& state) {
    Operands p = operands('0');
    mpz_class r;
    bench::paired_timing(
        state, [&] { benchmark::DoNotOptimize(bits::nat::pow_mod(p.an, p.bn, p.mn)); }, [&] { powm(p, r); });
}

}  // namespace

BENCHMARK(BM_PairPwrMBSvsPowmOdd2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPwrMBSvsOpenSslOdd2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPowModvsOpenSslOdd2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPowModvsPowmOdd2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPwrMBSvsPowmEven2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairPowModvsPowmEven2048)->Unit(benchmark::kMicrosecond);
