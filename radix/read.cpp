// RV2BS: digit text to BitString.
#include <optional>
#include <string_view>

#include "radix/chunks.hpp"
#include "radix/digit_lookup.hpp"

namespace radix {
namespace {

using detail::DigitLookup;
using detail::Nat;
using detail::Word;

// A leading space is dropped where that cannot change the value: when the
// space is no digit, or is the zero digit (Rad40).
std::u16string_view without_leading_space(const Text& a, const DigitLookup& lookup) {
    std::u16string_view digits(a);
    if (!digits.empty() && digits.front() == u' ') {
        const std::size_t space = lookup.value(u' ');
        if (space == DigitLookup::kNoDigit || space == 0) digits.remove_prefix(1);
    }
    return digits;
}

bool all_digits(std::u16string_view digits, const DigitLookup& lookup) {
    for (char16_t c : digits)
        if (lookup.value(c) == DigitLookup::kNoDigit) return false;
    return true;
}

// Base 2^k: each digit's bits go straight to their place.
std::optional<Nat> read_pow2(std::u16string_view digits, const DigitLookup& lookup, unsigned k) {
    Nat x(digits.size() * k / bits::nat::kWordBits + 2, 0);
    std::size_t pos = 0;
    for (std::size_t i = digits.size(); i-- > 0; pos += k) {
        const Word d = lookup.value(digits[i]);
        if (d == DigitLookup::kNoDigit) return std::nullopt;
        const std::size_t word = pos / 64;
        const unsigned shift = pos % 64;
        x[word] |= d << shift;
        if (shift + k > 64) x[word + 1] |= d >> (64 - shift);
    }
    bits::nat::normalize(x);
    return x;
}

// Any other base: digits gathered into word-sized chunks, then combined.
std::optional<Nat> read_chunked(std::u16string_view digits, const DigitLookup& lookup, Word base) {
    const detail::WordBase wb = detail::word_base(base);
    std::vector<Word> chunks((digits.size() + wb.digits - 1) / wb.digits);
    std::size_t pos = 0;
    std::size_t take = chunks.empty() ? 0 : digits.size() - (chunks.size() - 1) * wb.digits;
    for (std::size_t i = chunks.size(); i-- > 0; take = wb.digits) {
        Word chunk = 0;
        for (std::size_t end = pos + take; pos < end; ++pos) {
            const Word d = lookup.value(digits[pos]);
            if (d == DigitLookup::kNoDigit) return std::nullopt;
            chunk = chunk * base + d;
        }
        chunks[i] = chunk;
    }
    return detail::chunks_to_nat(chunks, wb.power);
}

std::optional<Nat> read_digits(std::u16string_view digits, const DigitLookup& lookup, Word base) {
    // Under fewer than two digits every valid text is zero.
    if (base < 2) return all_digits(digits, lookup) ? std::optional<Nat>(Nat{}) : std::nullopt;
    if (const unsigned k = detail::pow2_exponent(base); k != 0 && k < 64)
        return read_pow2(digits, lookup, k);
    return read_chunked(digits, lookup, base);
}

}  // namespace

BitString RV2BS(const Text& a, const Text& aDigs, bool& BadInput) {
    const DigitLookup& lookup = detail::lookup_for(aDigs);
    const std::optional<Nat> value = read_digits(without_leading_space(a, lookup), lookup, aDigs.size());
    if (!value) {
        BadInput = true;
        return BitString();
    }
    return bits::nat::to_bits(*value);
}

}  // namespace radix
