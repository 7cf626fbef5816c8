// A number to chunks: repeated division by the chunk base on short numbers,
// and above that a division by a power of the base whose quotient and
// remainder are converted separately, each to a fixed count of chunks.
#include <algorithm>

#include "radix/chunks.hpp"
#include "radix/power_divider.hpp"

namespace radix::detail {
namespace {

// Repeated division by the chunk base is quadratic and runs at the speed of
// one dependent division per word, so the splits go down to short numbers.
constexpr std::size_t kLeafWords = 24;

// A reciprocal costs a few products of its power's length and pays only when
// enough divisions share it: below kReciprocalWords long division is always
// faster, and below kFewUsesWords while fewer than kManyUses divisions use
// the level (the top levels of a conversion use theirs once, twice, four times).
constexpr std::size_t kReciprocalWords = 1000;
constexpr std::size_t kFewUsesWords = 5000;
constexpr std::size_t kManyUses = 8;

bool long_division_pays(std::size_t power_words, std::size_t uses) {
    return power_words < kReciprocalWords || (power_words < kFewUsesWords && uses < kManyUses);
}

class Splitter {
public:
    explicit Splitter(Word chunk_base) : divisor_(chunk_base), powers_(chunk_base), divider_(powers_) {}

    // Repeated division by the chunk base, for numbers too short to split.
    std::vector<Word> divide_out(Nat v) const {
        std::vector<Word> chunks;
        while (!v.empty()) chunks.push_back(divisor_.divide(v));
        return chunks;
    }

    // Smallest j with x < power(j)^2.
    std::size_t level_for(const Nat& x) {
        std::size_t j = 0;
        while (2 * (bits::nat::bit_len(powers_.power(j)) - 1) < bits::nat::bit_len(x)) ++j;
        return j;
    }

    // Writes v < power(j)^2 as exactly 2^(j+1) chunks at out; `top` is the
    // level of the whole number's split. The splits go low half first, so
    // the last of a level's divisions is the one on the path of high halves
    // (`last`): after it the level's power and reciprocal are freed.
    void split(Nat v, std::size_t j, std::size_t top, bool last, Word* out) {
        const std::size_t count = std::size_t{2} << j;
        if (v.size() <= kLeafWords || j == 0) {
            for (std::size_t i = 0; i < count; ++i) out[i] = divisor_.divide(v);
            return;
        }
        Nat q, r;
        const std::size_t uses = std::size_t{1} << (top - j);
        if (long_division_pays(powers_.power(j).size(), uses))
            bits::nat::div_mod(v, powers_.power(j), q, r);
        else
            divider_.divide(v, j, q, r, uses > 1);
        v = Nat();
        if (last) {
            powers_.release(j);
            divider_.release(j);
        }
        split(std::move(r), j - 1, top, false, out);
        split(std::move(q), j - 1, top, last, out + count / 2);
    }

private:
    WordDivisor divisor_;
    PowerTable powers_;
    PowerDivider divider_;
};

}  // namespace

std::vector<Word> nat_to_chunks(Nat x, Word chunk_base) {
    Splitter splitter(chunk_base);
    if (x.size() <= kLeafWords) return splitter.divide_out(std::move(x));
    const std::size_t j = splitter.level_for(x);
    std::vector<Word> chunks(std::size_t{2} << j);
    splitter.split(std::move(x), j, j, true, chunks.data());
    while (!chunks.empty() && chunks.back() == 0) chunks.pop_back();
    return chunks;
}

}  // namespace radix::detail
