// A number to chunks: repeated division by the chunk base on short numbers,
// and above that a division by a power of the base whose quotient and
// remainder are converted separately, each to a fixed count of chunks.
#include <algorithm>

#include "bits/assert.hpp"
#include "radix/chunks.hpp"
#include "radix/power_divider.hpp"

namespace radix::detail {
namespace {

constexpr std::size_t kLeafWords = 80;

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

    // Writes v < power(j)^2 as exactly 2^(j+1) chunks at out.
    void split(Nat v, std::size_t j, Word* out) {
        const std::size_t count = std::size_t{2} << j;
        if (v.size() <= kLeafWords || j == 0) {
            for (std::size_t i = 0; i < count; ++i) out[i] = divisor_.divide(v);
            return;
        }
        Nat q, r;
        divider_.divide(v, j, q, r);
        split(std::move(r), j - 1, out);
        split(std::move(q), j - 1, out + count / 2);
    }

private:
    WordDivisor divisor_;
    PowerTable powers_;
    PowerDivider divider_;
};

}  // namespace

std::vector<Word> nat_to_chunks(const Nat& x, Word chunk_base) {
    KELVARA_ASSERT(chunk_base >= 2);
    Splitter splitter(chunk_base);
    if (x.size() <= kLeafWords) return splitter.divide_out(x);
    const std::size_t j = splitter.level_for(x);
    std::vector<Word> chunks(std::size_t{2} << j);
    splitter.split(x, j, chunks.data());
    while (!chunks.empty() && chunks.back() == 0) chunks.pop_back();
    return chunks;
}

}  // namespace radix::detail
