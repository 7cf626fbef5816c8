// Every BitString procedure against two judges: the character-level reference
// model, which fixes the exact texts (result, the caller's texts afterwards, the
// indicator), and GMP, which fixes the values at every size. The reference is
// slow, so it only judges cases it can finish in a few milliseconds.
#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kelvara/bits/bitstring.hpp"
#include "kelvara/bits/testing/reference_model.hpp"
#include "arithmetic_judges.hpp"
#include "bit_texts.hpp"
#include "byte_reader.hpp"
#include "check.hpp"
#include "gmp_bits.hpp"
#include "long_cases.hpp"

namespace {

using bits::BitString;
using fuzz::ByteReader;
using fuzz::ExpectText;
using fuzz::FromBits;

// Character steps the reference may take for one case.
constexpr double kReferenceBudget = 2.5e5;

void ExpectValue(const char* what, const std::string& text, const mpz_class& want) {
    fuzz::Expect(fuzz::IsBitText(text), what, "  not a bit text: " + fuzz::Shown(text));
    if (FromBits(text) != want)
        fuzz::Fail(what, "  got  " + fuzz::Shown(text) + "\n  want " + fuzz::Shown(fuzz::ToBits(want)));
}

void ExpectNumber(const char* what, double got, double want) {
    if (std::memcmp(&got, &want, sizeof got) != 0)
        fuzz::Fail(what, "  got  " + std::to_string(got) + "\n  want " + std::to_string(want));
}

// The two-operand procedures that pad the shorter caller text.
template <class Fast, class Reference>
void CheckPadding(const char* name, BitString a, BitString b, Fast fast, Reference reference, const mpz_class& want) {
    BitString fa = a, fb = b, ra = a, rb = b;
    BitString got = fast(fa, fb);
    ExpectValue(name, got, want);
    std::size_t n = std::max(a.size(), b.size());
    ExpectText("caller's a padded", fa, std::string(n - a.size(), '0') + a);
    ExpectText("caller's b padded", fb, std::string(n - b.size(), '0') + b);
    ExpectText(name, got, reference(ra, rb));
}

void CheckAddSub(const BitString& a, const BitString& b) {
    mpz_class x = FromBits(a), y = FromBits(b);
    CheckPadding("Add_BS", a, b, bits::Add_BS, bits::reference::Add_BS, x + y);
    BitString got = bits::SubBS(a, b);
    ExpectValue("SubBS", got, x >= y ? mpz_class(x - y) : mpz_class(0));
    ExpectText("SubBS", got, bits::reference::SubBS(a, b));
}

// Characters other than '0' and '1' never reach the bitwise procedures from
// the calculator; if one did, it must count as a clear bit (as a set one for
// NOT), the same as in the model.
void CheckStrayCharacters(ByteReader& in, BitString a, BitString b) {
    for (BitString* t : {&a, &b})
        if (!t->empty()) (*t)[in.below(std::uint32_t(t->size()))] = char(in.byte());
    BitString fa = a, fb = b, ra = a, rb = b;
    ExpectText("And_BS with a stray character", bits::And_BS(fa, fb), bits::reference::And_BS(ra, rb));
    ExpectText("Or_BS with a stray character", bits::Or_BS(fa, fb), bits::reference::Or_BS(ra, rb));
    ExpectText("Xor_BS with a stray character", bits::Xor_BS(fa, fb), bits::reference::Xor_BS(ra, rb));
    ExpectText("NOT_BS with a stray character", bits::NOT_BS(a), bits::reference::NOT_BS(a));
}

void CheckBitwise(const BitString& a, const BitString& b) {
    mpz_class x = FromBits(a), y = FromBits(b);
    CheckPadding("And_BS", a, b, bits::And_BS, bits::reference::And_BS, x & y);
    CheckPadding("Or_BS", a, b, bits::Or_BS, bits::reference::Or_BS, x | y);
    CheckPadding("Xor_BS", a, b, bits::Xor_BS, bits::reference::Xor_BS, x ^ y);
    BitString got = bits::NOT_BS(a);
    ExpectValue("NOT_BS", got, fuzz::Pow2(a.size()) - 1 - x);
    fuzz::Expect(got.size() == a.size(), "NOT_BS length");
}

void CheckDivision(const BitString& a, const BitString& b, bool raisedBefore) {
    mpz_class x = FromBits(a), y = FromBits(b);
    double la = double(fuzz::Normalized(a).size()), lb = double(fuzz::Normalized(b).size());
    bool affordable = (std::max(la - lb, 0.0) + 1) * (lb + 1) <= kReferenceBudget;

    BitString fa = a, fb = b, ra = a, rb = b;
    double r = -1, rr = -1;
    BitString q = bits::DivBS(fa, fb, r);
    ExpectText("DivBS normalizes the caller's bsv", fa, fuzz::Normalized(a));
    ExpectText("DivBS normalizes the caller's dvr", fb, fuzz::Normalized(b));
    if (y == 0) {
        ExpectText("DivBS by zero", q, "0");
        ExpectNumber("DivBS by zero remainder", r, 0);
    } else {
        ExpectValue("DivBS quotient", q, x / y);
        fuzz::ExpectNumberOf("DivBS remainder", r, x % y, fuzz::BitLength(x % y));
    }
    if (affordable) {
        ExpectText("DivBS quotient", q, bits::reference::DivBS(ra, rb, rr));
        ExpectNumber("DivBS remainder", r, rr);
    }

    fa = a, fb = b, ra = a, rb = b;
    bool raised = raisedBefore, refRaised = raisedBefore;
    BitString m = bits::ModBS(fa, fb, raised);
    ExpectText("ModBS normalizes the caller's bsv", fa, fuzz::Normalized(a));
    ExpectText("ModBS normalizes the caller's m", fb, fuzz::Normalized(b));
    ExpectValue("ModBS", m, y == 0 ? x : mpz_class(x % y));
    // A zero modulus subtracts at every step; only the empty bsv under a
    // non-empty "0" modulus makes no step at all.
    bool subtracts = y == 0 ? !a.empty() || b.empty() : x >= y;
    fuzz::Expect(raised == (raisedBefore || subtracts), "ModBS indicator",
                 "  bsv " + fuzz::Shown(a) + "\n  m " + fuzz::Shown(b) +
                     "\n  raised before: " + (raisedBefore ? "yes" : "no") + ", after: " + (raised ? "yes" : "no"));
    if (affordable) ExpectText("ModBS", m, bits::reference::ModBS(ra, rb, refRaised));
}

void CheckNumbers(ByteReader& in, const BitString& a) {
    ExpectNumber("BS2V", bits::BS2V(a), bits::reference::BS2V(a));
    fuzz::ExpectNumberOf("BS2V", bits::BS2V(a), FromBits(a), a.size());

    // Whole numbers of every magnitude the Number type holds.
    double v = std::ldexp(double(in.u64() >> (in.byte() % 64)), in.flag() ? in.u16() % 1024 : 0);
    if (std::isfinite(v)) {
        BitString got = bits::V2BS(v);
        ExpectValue("V2BS", got, mpz_class(v));
        ExpectText("V2BS", got, bits::reference::V2BS(v));
    }
    // Any double at all, NaN, infinities, negatives and fractions included: the
    // model's text, and no undefined conversion on the way.
    std::uint64_t raw = in.u64();
    double any;
    std::memcpy(&any, &raw, sizeof any);
    ExpectText("V2BS of any double", bits::V2BS(any), bits::reference::V2BS(any));
}

void CheckProduct(const BitString& a, const BitString& b) {
    BitString got = bits::MultBS(a, b);
    mpz_class want = FromBits(a) * FromBits(b);
    ExpectText("MultBS", got, fuzz::ToBits(want));
    if (double(b.size()) * double(a.size() + b.size()) <= kReferenceBudget)
        ExpectText("MultBS", got, bits::reference::MultBS(a, b));
}

void CheckPower(ByteReader& in, std::size_t maxBits) {
    bool modOn = in.flag(), raisedBefore = in.flag();
    BitString a = fuzz::DrawBits(in, maxBits);
    // Each character of b is a pass. The bounded target keeps b to 300
    // characters, its leading '0's included; the passes from the 1024th on
    // (where the plain mode's odd squares end) come in the long target.
    constexpr std::size_t kShortExponent = 300;
    BitString b = fuzz::DrawBits(in, in.flag() ? 16 : fuzz::Bound(std::min(maxBits, kShortExponent), maxBits));
    if (!fuzz::kLongCases && b.size() > kShortExponent) b.erase(0, b.size() - kShortExponent);
    BitString m = fuzz::DrawBits(in, maxBits);
    if (modOn && FromBits(m) == 0 && !fuzz::ZeroModulusPowerAffordable(a, b)) return;

    BitString fm = m, rm = m;
    bool raised = raisedBefore, refRaised = raisedBefore;
    BitString got = bits::PwrMBS(a, b, fm, modOn, raised);
    fuzz::PowerOutcome want = fuzz::SimulatePower(a, b, m, modOn, raisedBefore);
    ExpectText("PwrMBS", got, want.text);
    fuzz::Expect(
        raised == want.raised, "PwrMBS indicator",
        std::string("  got ") + (raised ? "raised" : "not raised") + (modOn ? ", modulo mode" : ", plain mode"));
    ExpectText("PwrMBS leaves the caller's m", fm, modOn && !b.empty() ? fuzz::Normalized(m) : m);
    if (fuzz::ReferencePowerAffordable(a, b, m, modOn)) {
        ExpectText("PwrMBS", got, bits::reference::PwrMBS(a, b, rm, modOn, refRaised));
        fuzz::Expect(raised == refRaised, "PwrMBS indicator against the reference");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Mostly a few words, where carries and borrows cross word boundaries; now
    // and then past the calculator's 2048-bit and 1024-character limits.
    static const std::size_t kSizes[] = {70, 70, 130, 200, 300, 1100, 2100, fuzz::Bound(2100, 4500)};
    ByteReader in(data, size);
    std::uint8_t head = in.byte();
    std::size_t maxBits = kSizes[(head >> 4) % 8];
    switch (head % 6) {
        case 0: {
            BitString a = fuzz::DrawBits(in, maxBits), b = fuzz::DrawBits(in, maxBits);
            CheckAddSub(a, b);
            break;
        }
        case 1: {
            BitString a = fuzz::DrawBits(in, maxBits), b = fuzz::DrawBits(in, maxBits);
            CheckBitwise(a, b);
            if (in.byte() < 32) CheckStrayCharacters(in, a, b);
            break;
        }
        case 2: {
            bool raised = in.flag();
            BitString a = fuzz::DrawBits(in, maxBits), b = fuzz::DrawBits(in, maxBits);
            CheckDivision(a, b, raised);
            break;
        }
        case 3:
            CheckNumbers(in, fuzz::DrawBits(in, maxBits));
            break;
        case 4: {
            BitString a = fuzz::DrawBits(in, maxBits), b = fuzz::DrawBits(in, maxBits);
            CheckProduct(a, b);
            break;
        }
        default:
            CheckPower(in, maxBits);
            break;
    }
    return 0;
}
