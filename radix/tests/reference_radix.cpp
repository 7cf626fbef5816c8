/*
 * Slow conversions between digit texts and values held as '0'/'1' strings, most significant bit
 * first. Reading walks the text from its last digit, adding that digit's multiple of a growing
 * place value. Writing divides by the base until "0" is left, the remainders giving the digits
 * from last to first.
 */
#include "reference_radix.hpp"

#include <algorithm>

namespace radix::testing {
namespace {

BitString normalized(BitString s) {
    const std::size_t first_one = s.find_first_not_of('0');
    if (first_one == BitString::npos) return "0";
    return s.substr(first_one);
}

// Ripple addition, the shorter operand padded with '0's.
BitString add(BitString a, BitString b) {
    if (a.size() < b.size()) std::swap(a, b);
    b.insert(0, a.size() - b.size(), '0');
    BitString sum(a.size(), '0');
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const int s = (a[i] - '0') + (b[i] - '0') + carry;
        sum[i] = static_cast<char>('0' + s % 2);
        carry = s / 2;
    }
    return carry ? "1" + sum : sum;
}

// Long division of t by a small divisor; t becomes the quotient.
unsigned divide(BitString& t, unsigned divisor) {
    unsigned r = 0;
    for (char& c : t) {
        r = 2 * r + static_cast<unsigned>(c - '0');
        c = r >= divisor ? '1' : '0';
        // r starts each step below divisor, so 2r + 1 stays below twice it and one subtraction is
        // enough.
        if (r >= divisor) r -= divisor;
    }
    // The writing loop stops only at exactly "0", so leading zeros must go.
    t = normalized(t);
    return r;
}

}  // namespace

BitString reference_read(const Text& a, const Text& aDigs, bool& BadInput) {
    Text digits = a;
    const std::size_t space = aDigs.find(u' ');
    // A leading space that is a nonzero digit must stay, or the value would change.
    if (!digits.empty() && digits[0] == u' ' && (space == Text::npos || space == 0)) digits.erase(0, 1);
    const unsigned base = static_cast<unsigned>(aDigs.size());
    BitString result = "0";
    BitString place = "1";
    for (std::size_t k = digits.size(); k-- > 0;) {
        BitString copy[8];
        copy[0] = place;
        for (int i = 1; i < 8; ++i) copy[i] = copy[i - 1] + "0";
        const std::size_t pos = aDigs.find(digits[k]);
        if (pos == Text::npos) {
            BadInput = true;
            return "";
        }
        unsigned d = static_cast<unsigned>(pos);
        unsigned v = base;
        BitString next = "0";
        // For base 10, binary 1010, next becomes copy[1] + copy[3], place times 2 + 8.
        for (int i = 0; i < 8; ++i) {
            if (d & 1) result = add(result, copy[i]);
            d /= 2;
            if (v & 1) next = add(next, copy[i]);
            v /= 2;
        }
        place = next;
    }
    return normalized(result);
}

Text reference_write(const BitString& bsv, const Text& rDigs) {
    BitString t = bsv;
    Text out;
    while (t != "0") out.insert(out.begin(), rDigs[divide(t, static_cast<unsigned>(rDigs.size()))]);
    // Only "0" skips the loop; "" and "00" get their zero digit from one division.
    return out.empty() ? Text(1, rDigs[0]) : out;
}

}  // namespace radix::testing
