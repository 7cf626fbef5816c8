/*
 * Converts between digit text and GMP integers, in both directions by halving: Combine joins two
 * halves with one product, Split parts a number with one division, and both fall back to a digit
 * loop on short ranges. ReadDigits turns characters into digit values before Combine runs;
 * WriteDigits fixes a digit count, runs Split and drops the leading zeros. Each conversion has its
 * own Powers, so cached powers never mix bases. ReadDigits keeps static tables between calls, so
 * two threads must not run it at once.
 */
#include "radix_judges.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace fuzz {

namespace {

constexpr std::size_t kPlainDigits = 48;  // up to here digit by digit

// Map nodes do not move on insertion, so a returned reference stays valid while deeper recursion
// adds further powers.
class Powers {
 public:
    explicit Powers(unsigned long base) : base_(base) {}
    const mpz_class& operator()(unsigned long n) {
        auto [it, added] = cache_.try_emplace(n);
        if (added) mpz_ui_pow_ui(it->second.get_mpz_t(), base_, n);
        return it->second;
    }

 private:
    unsigned long base_;
    std::map<unsigned long, mpz_class> cache_;
};

mpz_class Combine(const std::vector<unsigned long>& d, std::size_t from, std::size_t to, unsigned long base,
                  Powers& powers) {
    if (to - from <= kPlainDigits) {
        mpz_class x = 0;
        for (std::size_t i = from; i < to; ++i) x = x * base + d[i];
        return x;
    }
    // For 100 digits each half has 50, so the upper half is scaled by base^50; the 50s split once
    // more, into 25s.
    std::size_t mid = from + (to - from) / 2;
    return Combine(d, from, mid, base, powers) * powers(to - mid) + Combine(d, mid, to, base, powers);
}

// Exactly count digits of x < base^count, most significant first.
void Split(const mpz_class& x, std::size_t count, unsigned long base, Powers& powers, std::vector<unsigned long>& out) {
    if (count <= kPlainDigits) {
        std::vector<unsigned long> digits(count);
        mpz_class t = x;
        // The division leaves the quotient in t and returns the remainder, so digits come out
        // lowest first and fill the array from its end.
        for (std::size_t i = count; i-- > 0;) digits[i] = mpz_fdiv_q_ui(t.get_mpz_t(), t.get_mpz_t(), base);
        out.insert(out.end(), digits.begin(), digits.end());
        return;
    }
    std::size_t low = count / 2;
    mpz_class q, r;
    mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), powers(low).get_mpz_t());
    // The quotient goes first because out is only appended to; x < base^count keeps it below
    // base^(count - low).
    Split(q, count - low, base, powers, out);
    Split(r, low, base, powers, out);
}

}  // namespace

std::optional<mpz_class> ReadDigits(const Text& a, const Text& digs) {
    std::size_t space = digs.find(u' ');
    bool drop = !a.empty() && a[0] == u' ' && (space == Text::npos || space == 0);
    // Each unit's first position, valid where stamped by this call.
    static std::vector<std::uint32_t> position(0x10000), stamp(0x10000);
    static std::uint32_t call = 0;
    // When the counter wraps to 0, the value of unused stamps, old stamps are wiped so that none
    // can match a later call.
    if (++call == 0) std::fill(stamp.begin(), stamp.end(), 0), call = 1;
    // Runs backwards so that the first position of a repeated character is written last and wins.
    for (std::size_t k = digs.size(); k-- > 0;) position[digs[k]] = std::uint32_t(k), stamp[digs[k]] = call;
    std::vector<unsigned long> d;
    for (std::size_t i = drop ? 1 : 0; i < a.size(); ++i) {
        if (stamp[a[i]] != call) return std::nullopt;
        d.push_back(position[a[i]]);
    }
    // Comes after the loop, so a foreign character is still rejected when the alphabet has a
    // single digit.
    if (digs.size() < 2) return mpz_class(0);
    Powers powers(digs.size());
    return Combine(d, 0, d.size(), digs.size(), powers);
}

Text WriteDigits(const mpz_class& x, const Text& digs) {
    unsigned long base = digs.size();
    // base >= 2^k, so count digits of k bits each cover x; the extra are zeros.
    std::size_t k = 0;
    while ((base >> (k + 1)) != 0) ++k;
    // Rounds up: in base 10 k is 3, and 512 has 10 bits, giving 4 digits, 0512. A base below 2
    // would leave k at 0 and divide by it.
    std::size_t count = (mpz_sizeinbase(x.get_mpz_t(), 2) + k - 1) / k;
    Powers powers(base);
    std::vector<unsigned long> d;
    Split(x, count, base, powers, d);
    auto first = std::find_if(d.begin(), d.end(), [](unsigned long v) { return v != 0; });
    Text out;
    for (auto it = first; it != d.end(); ++it) out += digs[*it];
    return out;
}

// A text longer than the 65536 possible units must repeat one, so it is refused without a scan.
bool AllDistinct(const Text& digs) {
    // One mark per code unit: alphabets run to 70,000 units, where a sort
    // under the sanitizers costs more than the conversion it judges.
    if (digs.size() > 65536) return false;
    std::vector<bool> seen(65536);
    for (char16_t c : digs) {
        if (seen[c]) return false;
        seen[c] = true;
    }
    return true;
}

std::string ShownText(const Text& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < 60; ++i) {
        char16_t c = text[i];
        if (c >= 0x20 && c < 0x7f)
            out += char(c);
        else
            out += "\\u" + std::to_string(unsigned(c));
    }
    if (text.size() > 60) out += "... (" + std::to_string(text.size()) + " units)";
    return "\"" + out + "\"";
}

}  // namespace fuzz
