/*
 * Builds a bit text in two steps: a value in one of nine shapes, then optional zeros in front of
 * it. All choices come from the reader in a fixed order, so the same bytes give the same text, and
 * adding or moving a read changes what existing inputs decode to. An exhausted reader supplies
 * zeros, which lead to the plain text "0".
 */
#include "bit_texts.hpp"

#include <algorithm>
#include <cstdint>

#include "gmp_bits.hpp"

namespace fuzz {

namespace {

std::string WordsText(ByteReader& in, std::size_t maxBits) {
    // Whole 64-bit words from a small pool; carries and quotient-digit estimates
    // go wrong on exactly such words.
    static const std::uint64_t kPool[] = {
        0, ~0ull, 1, 1ull << 63, ~0ull - 1, (1ull << 63) - 1, 0x8000000000000001ull, 0xffffffff00000000ull};
    // Whole words only: a limit of 70 bits allows one word, and 39 words make at most 2496 bits.
    std::size_t words = std::min<std::size_t>(in.byte() % 40, maxBits / 64);
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint8_t pick = in.byte();
        // Picks from 200 up take eight more bytes for an arbitrary word, so pool words can have
        // irregular neighbours.
        std::uint64_t w = pick < 200 ? kPool[pick % 8] : in.u64();
        for (int bit = 63; bit >= 0; --bit) text += char('0' + ((w >> bit) & 1));
    }
    return text.empty() ? "0" : Normalized(text);
}

std::string RawText(ByteReader& in, std::size_t maxBits) {
    std::size_t bytes = std::min<std::size_t>(in.byte(), maxBits / 8);
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i) {
        std::uint8_t b = in.byte();
        for (int bit = 7; bit >= 0; --bit) text += char('0' + ((b >> bit) & 1));
    }
    return text.empty() ? "0" : Normalized(text);
}

// A byte's bits repeated up to n characters.
std::string PatternText(ByteReader& in, std::size_t n) {
    // The forced top bit makes the text start with '1', so the requested length is also the
    // value's bit length.
    std::uint8_t b = in.byte() | 0x80;
    std::string text(n, '0');
    // Example: the byte 10100000 over 10 characters gives "1010000010".
    for (std::size_t i = 0; i < n; ++i) text[i] = char('0' + ((b >> (7 - i % 8)) & 1));
    return text.empty() ? "0" : text;
}

}  // namespace

std::string DrawValueBits(ByteReader& in, std::size_t maxBits) {
    // Two bytes of length, stretched when the size asked for is longer.
    std::size_t n = maxBits == 0 ? 0 : std::size_t(in.u16()) * (1 + maxBits / 65536) % (maxBits + 1);
    switch (in.byte() % 9) {
        case 0:
            return in.flag() ? "" : "0";
        case 1:
            return ToBits(in.u16());
        case 2:
            return RawText(in, maxBits);
        case 3: {  // 2^k + d, k < maxBits
            if (n == 0) return "1";
            // The offset of 0 to 4 lands just above the power: n = 9 and offset 3 give 259,
            // "100000011".
            mpz_class x = Pow2(n - 1) + int(in.byte() % 5);
            return ToBits(x);
        }
        case 4: {  // 2^n - d
            // n = 8 and offset 1 give 255, eight ones. With n = 0 the difference can be negative,
            // which becomes "0".
            mpz_class x = Pow2(n) - int(1 + in.byte() % 5);
            return x < 0 ? "0" : ToBits(x);
        }
        case 5:
            return n == 0 ? "0" : std::string(n, '1');
        case 6:
            return PatternText(in, n);
        case 7:
            return WordsText(in, maxBits);
        default: {  // the top bit and the bottom bit set, little in between
            if (n < 2) return "1";
            std::string text(n, '0');
            text.front() = text.back() = '1';
            // The drawn position may fall on either end, leaving just two bits set.
            text[in.below(std::uint32_t(n))] = '1';
            return text;
        }
    }
}

std::string DrawLeadingZeros(ByteReader& in, std::size_t length) {
    static const std::size_t kTotals[] = {1023, 1024, 2048, 2049, 2050, 4096};
    std::uint8_t pick = in.byte();
    // Half of the picks add nothing, three eighths add 0 to 8 zeros, and the rest aim at a total
    // length: a 70-character value with total 1024 gets 954 zeros. A value already that long gets
    // one.
    if (pick < 128) return "";
    if (pick < 224) return std::string(pick % 9, '0');
    std::size_t total = kTotals[pick % 6];
    return total > length ? std::string(total - length, '0') : std::string(1, '0');
}

std::string DrawBits(ByteReader& in, std::size_t maxBits) {
    // Drawn first because the padding depends on the value's length.
    std::string value = DrawValueBits(in, maxBits);
    return DrawLeadingZeros(in, value.size()) + value;
}

}  // namespace fuzz
