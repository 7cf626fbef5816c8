// Chunks to a number, bottom up: Horner's rule on runs of s chunks (the
// leaves), then level by level each pair of neighbours becomes
// high * B^(s 2^k) + low, B the chunk base. On short numbers the leaf length
// s is chosen so that 2^d leaves just hold the number; every split of every
// level is then balanced, and no power is made that a level does not use. On
// longer ones, whose products go by transforms of power-of-two lengths, s is a
// power of two: a node of s 2^k chunks has at most s 2^k words, so each
// level's products fill their transforms, where a balanced s a little above
// a power of two would leave them half empty; only the top pairs are
// unbalanced. Going level by
// level, a level's power and its kept transforms are freed as soon as the
// next power is squared from them, and each pair's halves as soon as they are
// combined.
#include <algorithm>
#include <bit>
#include <utility>

#include "chunks.hpp"
#include "kelvara/radix/tuning.hpp"

namespace radix::detail {
namespace {

Nat horner(const Word* c, std::size_t n, Word chunk_base) {
    Nat x(n, 0);
    std::size_t len = 0;
    for (std::size_t i = n; i-- > 0;) {
        Word carry = bits::nat::mul_add_vww(x.data(), x.data(), chunk_base, c[i], len);
        if (carry != 0)
            x[len++] = carry;
        else if (len == 0 && c[i] != 0)
            x[len++] = c[i];
    }
    x.resize(len);
    return x;
}

// chunk_base^s.
Nat leaf_power(Word chunk_base, std::size_t s) {
    Nat p{1};
    for (std::size_t i = 0; i < s; ++i) {
        const Word carry = bits::nat::mul_add_vww(p.data(), p.data(), chunk_base, 0, p.size());
        if (carry != 0) p.push_back(carry);
    }
    return p;
}

}  // namespace

Nat chunks_to_nat(std::vector<Word> chunks, Word chunk_base) {
    const std::size_t n = chunks.size(), most = std::max<std::size_t>(tuning().horner_chunks, 1);
    if (n <= most) return horner(chunks.data(), n, chunk_base);
    // The fewest leaves, a power of two, of at most `most` chunks each.
    const std::size_t leaves = std::bit_ceil((n + most - 1) / most);
    const bool aligned = n >= tuning().aligned_leaves_chunks && n < tuning().balanced_again_chunks;
    const std::size_t s =
        aligned ? std::bit_floor(most) : (n + leaves - 1) / leaves;  // n > (s - 1) leaves: few short or missing leaves
    std::vector<Nat> nodes;
    nodes.reserve((n + s - 1) / s);
    for (std::size_t at = 0; at < n; at += s)
        nodes.push_back(horner(chunks.data() + at, std::min(s, n - at), chunk_base));
    chunks = std::vector<Word>();

    Nat power = leaf_power(chunk_base, s);  // the weight of a node of this level
    while (nodes.size() > 1) {
        const std::size_t pairs = nodes.size() / 2;
        if (nodes.size() == 2) {  // one product: the power's transforms would serve nothing else
            Nat top = bits::nat::mul(power, nodes[1]);
            power = Nat();
            nodes[1] = Nat();
            return bits::nat::add(top, nodes[0]);
        }
        Factor p(std::move(power));
        for (std::size_t i = 0; i < pairs; ++i) {
            Nat high = p.times(nodes[2 * i + 1]);
            nodes[2 * i + 1] = Nat();
            nodes[i] = bits::nat::add(high, nodes[2 * i]);
            if (i != 0) nodes[2 * i] = Nat();
        }
        if (nodes.size() % 2 != 0) nodes[pairs] = std::move(nodes.back());
        nodes.resize(nodes.size() - pairs);
        // A short top node (leaves of a power of two chunks leave one) is
        // multiplied by this power twice rather than by its square, made for
        // that one product; the power's kept transforms, which would serve
        // neither product in full, are freed first.
        if (nodes.size() == 2 && 2 * nodes[1].size() < p.value().size()) {
            const Nat last_power = p.value();
            p = Factor(Nat{});
            Nat top = bits::nat::mul(bits::nat::mul(last_power, nodes[1]), last_power);
            nodes[1] = Nat();
            return bits::nat::add(top, nodes[0]);
        }
        power = p.squared();
    }
    return std::move(nodes.front());
}

}  // namespace radix::detail
