// Chunks to a number: Horner's rule on short runs, and above that the high
// half times a power of the base plus the low half, so the long
// multiplications are balanced and run at the speed of nat::mul.
#include <bit>

#include "radix/chunks.hpp"

namespace radix::detail {
namespace {

constexpr std::size_t kHornerChunks = 40;

Nat horner(const Word* c, std::size_t n, Word chunk_base) {
    Nat x(n, 0);
    std::size_t len = 0;
    for (std::size_t i = n; i-- > 0;) {
        Word carry = bits::nat::mul_add_vww(x.data(), x.data(), chunk_base, c[i], len);
        if (carry != 0) x[len++] = carry;
        else if (len == 0 && c[i] != 0) x[len++] = c[i];
    }
    x.resize(len);
    return x;
}

Nat combine(const Word* c, std::size_t n, Word chunk_base, PowerTable& powers) {
    if (n <= kHornerChunks) return horner(c, n, chunk_base);
    // The low part takes the largest power of two of chunks below n.
    const std::size_t j = std::bit_width(n - 1) - 1;
    const std::size_t low_n = std::size_t{1} << j;
    Nat low = combine(c, low_n, chunk_base, powers);
    Nat high = combine(c + low_n, n - low_n, chunk_base, powers);
    return bits::nat::add(powers.factor(j).times(high), low);
}

}  // namespace

Nat chunks_to_nat(const std::vector<Word>& chunks, Word chunk_base) {
    PowerTable powers(chunk_base);
    return combine(chunks.data(), chunks.size(), chunk_base, powers);
}

}  // namespace radix::detail
