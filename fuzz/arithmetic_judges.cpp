/*
 * Predicts conversions and powers from GMP values instead of characters, so that a result can be
 * judged at sizes the character-level model is too slow for. The power simulation walks the
 * exponent from its last character, carrying a base, a result and the indicator from pass to pass;
 * in the plain mode the indicator is settled beforehand from the exact power. The two
 * affordability tests are meant to be asked first, since they bound the work by operand lengths
 * without computing the power.
 */
#include "arithmetic_judges.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "check.hpp"
#include "gmp_bits.hpp"

namespace fuzz {

namespace {

constexpr std::size_t kCut = 2048;

bool ExactPowerReachesLimit(const mpz_class& x, const mpz_class& e) {
    // These powers never grow past 1, whatever e is; without this exit a huge e would be reported
    // as reaching the limit.
    if (e == 0 || x <= 1) return false;
    // From 2 upward, 2048 factors are enough. This also keeps e small enough for get_ui below.
    if (e >= kCut) return true;
    mpz_class p = 1, limit = Pow2(kCut);
    for (unsigned long k = e.get_ui(); k > 0; --k)
        if ((p *= x) >= limit) return true;
    return false;
}

// The result text of the plain mode: the product, or its last 2048 characters
// (leading '0's kept) when it is longer.
std::string CutText(const mpz_class& t) {
    // Example: 2^2048 + 5 has 2049 bits; its low part "101" is padded with 2045 zeros, so the text
    // keeps its full length.
    if (BitLength(t) <= kCut) return ToBits(t);
    std::string low = ToBits(t % Pow2(kCut));
    return std::string(kCut - low.size(), '0') + low;
}

}  // namespace

void ExpectNumberOf(const char* what, double got, const mpz_class& exact, std::size_t textLength) {
    // The length of the text decides, not its value: 1023 zeros and a final '1' must still convert
    // to infinity.
    double want = textLength >= 1024 ? std::numeric_limits<double>::infinity() : exact.get_d();
    bool ok;
    if (textLength >= 1024 || exact < Pow2(53))
        ok = got == want;
    else
        ok = std::fabs(got - want) <= 2 * (std::nextafter(want, INFINITY) - want);
    if (!ok) Fail(what, "  got " + std::to_string(got) + "\n  value " + Shown(exact.get_str()));
}

PowerOutcome SimulatePower(const std::string& a, const std::string& b, const std::string& m, bool modOn,
                           bool raisedBefore) {
    PowerOutcome out{"1", raisedBefore};
    mpz_class base = FromBits(a), result = 1, mod = FromBits(m);
    if (!modOn) out.raised = out.raised || ExactPowerReachesLimit(base, FromBits(b));
    // The last character is the lowest bit. Example, 5^3 mod 7 with b = "11": the first pass gives
    // 5; the square 25 reduces to 4 and raises the indicator; then 5 * 4 = 20 reduces to 6.
    for (std::size_t i = b.size(); i-- > 0;) {
        bool first = i + 1 == b.size();
        if (!modOn) {
            base %= Pow2(kCut);
        } else if (mod == 0) {
            // Only the empty base under a non-empty modulus escapes a subtraction.
            out.raised = out.raised || !first || !a.empty() || m.empty();
        } else {
            out.raised = out.raised || base >= mod;
            base %= mod;
        }
        if (b[i] == '1') {
            mpz_class t = result * base;
            if (!modOn) {
                // The text may have leading zeros that the value cannot hold, so both are kept. If
                // b has no '1', the text stays "1".
                out.text = CutText(t);
                result = t % Pow2(kCut);
            } else {
                out.raised = out.raised || mod == 0 || t >= mod;
                result = mod == 0 ? t : mpz_class(t % mod);
                out.text = ToBits(result);
            }
        }
        if (i > 0) base *= base;
    }
    return out;
}

bool ZeroModulusPowerAffordable(const std::string& a, const std::string& b) {
    mpz_class x = FromBits(a);
    if (x <= 1 || b.find('1') == std::string::npos) return b.size() < 64;
    // Each character doubles the base's length: 8 bits and 14 characters give 8 * 2^14 = 131072,
    // just within the bound.
    return b.size() < 20 && double(BitLength(x)) * std::ldexp(1, int(b.size())) <= 1 << 17;
}

bool ReferencePowerAffordable(const std::string& a, const std::string& b, const std::string& m, bool modOn) {
    // The plain mode first multiplies the base up to 2^2048 to decide the indicator.
    double cost = modOn ? 0 : 2 * double(a.size()) * double(a.size()), length = double(a.size()),
           bound = double(!modOn             ? kCut
                          : FromBits(m) == 0 ? 1e300
                                             : m.size());
    // Lengths double per pass until the bound clips them. With a base and modulus of 64 characters
    // a pass costs 5 * 4096 + 64 = 20544, so 48 passes fit and the 49th does not.
    for (std::size_t i = 0; i < b.size(); ++i) {
        length = std::min(length, bound);
        cost += 5 * length * length + length;  // a square, a product, the reductions
        length *= 2;
        if (cost > 1e6) return false;
    }
    return true;
}

}  // namespace fuzz
