// Digit text to BitString and back, in any alphabet of any 16-bit code units
// (lone surrogates, repeats, the space anywhere), on texts of 0 to 70,000
// characters: RV2BS and BS2RV against the GMP model, BadInput's rules, and
// the round trip for alphabets of distinct characters. The bounded target
// keeps texts to a few thousand characters and values to 8,000 bits; the
// lowest thresholds send those down every recursive path.
#include <gmpxx.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bit_texts.hpp"
#include "byte_reader.hpp"
#include "check.hpp"
#include "gmp_bits.hpp"
#include "long_cases.hpp"
#include "radix_judges.hpp"
#include "thresholds.hpp"
#include "kelvara/radix/radix.hpp"

namespace {

using fuzz::ByteReader;
using fuzz::ShownText;
using fuzz::Text;

constexpr std::size_t kMaxText = 70000;
// The longest text of the bounded target, and the most a text usually has.
constexpr std::size_t kLongText = fuzz::Bound(2000, kMaxText);
constexpr std::size_t kUsualText = fuzz::Bound(400, 3000);

// Code units that matter: the space, digits and letters of the built-in
// alphabets, the ends of the byte range, surrogates and the last code unit.
char16_t DrawUnit(ByteReader& in) {
    static const char16_t kPool[] = {u' ', u'0',  u'1',   u'9',   u'A',   u'Z',   u'a',   u'z',
                                     u'+', u'/',  u'$',   u'.',   u'-',   0,      0x7f,   0x80,
                                     0xff, 0x100, 0xd800, 0xdbff, 0xdc00, 0xdfff, 0xfffe, 0xffff};
    std::uint8_t pick = in.byte();
    return pick < 192 ? kPool[pick % std::size(kPool)] : char16_t(in.u16());
}

Text DrawAlphabet(ByteReader& in) {
    std::uint8_t pick = in.byte();
    if (pick < 100) return *radix::kBuiltInAlphabets[pick % std::size(radix::kBuiltInAlphabets)];
    Text digs;
    switch (pick % 4) {
        case 0: {  // distinct by construction up to 65,536 characters: a stride through the code units
            std::size_t n = in.byte() < 32 ? in.u16() % (kMaxText + 1) : in.byte() % 300;
            char16_t c = char16_t(in.u16()), step = char16_t(in.u16() | 1);
            for (std::size_t i = 0; i < n; ++i, c = char16_t(c + step)) digs += c;
            break;
        }
        case 1: {  // a built-in alphabet edited the way a user types: one unit added, removed or replaced
            digs = *radix::kBuiltInAlphabets[in.byte() % std::size(radix::kBuiltInAlphabets)];
            std::size_t at = in.below(std::uint32_t(digs.size() + 1));
            switch (in.byte() % 3) {
                case 0:
                    digs.insert(digs.begin() + at, DrawUnit(in));
                    break;
                case 1:
                    if (at < digs.size()) digs.erase(at, 1);
                    break;
                default:
                    if (at < digs.size()) digs[at] = DrawUnit(in);
                    break;
            }
            break;
        }
        default: {  // a few units, repeats likely
            for (std::size_t n = in.byte() % 24; n > 0; --n) digs += DrawUnit(in);
            break;
        }
    }
    return digs;
}

char16_t DigitOf(ByteReader& in, const Text& digs) {
    return digs.empty() ? DrawUnit(in) : digs[in.below(std::uint32_t(std::min<std::size_t>(digs.size(), 65535)))];
}

Text DrawText(ByteReader& in, const Text& digs) {
    Text a;
    switch (in.byte() % 5) {
        case 0:
            break;
        case 1:
            for (std::size_t n = in.byte() % 80; n > 0; --n) a += DigitOf(in, digs);
            break;
        case 2: {  // long: a short run of digits repeated, up to 70,000 characters
            Text run;
            for (std::size_t n = 1 + in.byte() % 16; n > 0; --n) run += DigitOf(in, digs);
            // Mostly a few hundred characters (the long target: thousands); the
            // longest now and then (there 70,000, a conversion of up to a million
            // bits each).
            std::uint8_t scale = in.byte();
            std::size_t length = in.u16() % (scale < 32 ? kLongText + 1 : kUsualText);
            if (scale < 8) length = kLongText - in.byte();
            // Under the sanitizers a million-bit value (70,000 digits of a 65,536-
            // character alphabet) takes seconds; such cases are timed in release.
            if (digs.size() > 4096) length = std::min<std::size_t>(length, 8000);
            while (a.size() < length) a += run;
            a.resize(length);
            break;
        }
        case 3:
            for (std::size_t n = in.byte() % 24; n > 0; --n) a += DrawUnit(in);
            break;
        default: {  // digits with units that may not belong, anywhere
            for (std::size_t n = in.byte() % 40; n > 0; --n) a += DigitOf(in, digs);
            for (std::size_t n = 1 + in.byte() % 2; n > 0; --n)
                a.insert(a.begin() + in.below(std::uint32_t(a.size() + 1)), DrawUnit(in));
            break;
        }
    }
    if (in.byte() < 40) a.insert(0, 1 + in.byte() % 2, u' ');
    return a;
}

std::string Case(const Text& a, const Text& digs) {
    return "  text " + ShownText(a) + "\n  alphabet " + ShownText(digs);
}

// BS2RV(bits) against the model, and the round trip where the alphabet allows one.
void CheckWrite(const bits::BitString& bits, const Text& digs) {
    mpz_class x = fuzz::FromBits(bits);
    std::optional<Text> written = radix::BS2RV(bits, digs);
    std::string detail = "  value " + fuzz::Shown(bits) + "\n  alphabet " + ShownText(digs);
    if (x == 0) {
        fuzz::Expect(written && *written == (digs.empty() ? Text() : Text(1, digs[0])), "BS2RV of zero", detail);
        return;
    }
    if (digs.size() < 2) {
        fuzz::Expect(!written, "BS2RV wrote a value in an alphabet of fewer than two characters", detail);
        return;
    }
    fuzz::Expect(written.has_value(), "BS2RV refused a value", detail);
    fuzz::Expect(*written == fuzz::WriteDigits(x, digs), "BS2RV digits", detail + "\n  got " + ShownText(*written));
    if (!fuzz::AllDistinct(digs)) return;
    bool bad = false;
    bits::BitString back = radix::RV2BS(*written, digs, bad);
    fuzz::Expect(!bad && back == fuzz::ToBits(x), "round trip", detail + "\n  read back " + fuzz::Shown(back));
}

void CheckRead(const Text& a, const Text& digs, bool badBefore) {
    bool bad = badBefore;
    bits::BitString got = radix::RV2BS(a, digs, bad);
    std::optional<mpz_class> want = fuzz::ReadDigits(a, digs);
    if (!want) {
        fuzz::Expect(bad && got.empty(), "RV2BS of a text with a character outside the alphabet", Case(a, digs));
        return;
    }
    fuzz::Expect(bad == badBefore, "RV2BS changed BadInput on a valid text", Case(a, digs));
    fuzz::ExpectText("RV2BS", got, fuzz::ToBits(*want));
    CheckWrite(got, digs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Thresholds thresholds(data, size);
    ByteReader in(data, size);
    Text digs = DrawAlphabet(in);
    bool badBefore = in.flag();
    if (in.flag()) {
        CheckRead(DrawText(in, digs), digs, badBefore);
    } else {
        // Past 5,000 bits the conversions split the value (the longest digit
        // texts take them further, to products by transforms).
        std::uint8_t scale = in.byte();
        std::size_t maxBits = scale < 32   ? fuzz::Bound(8000, 65535)
                              : scale < 96 ? fuzz::Bound(2500, 12000)
                                           : fuzz::Bound(700, 3000);
        CheckWrite(fuzz::DrawBits(in, maxBits), digs);
    }
    return 0;
}
