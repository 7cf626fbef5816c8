// The public product of word spans, for callers that pack their own buffers:
// the product's dispatcher, with scratch of its own.
#include "kelvara/nat/pack.hpp"
#include "nat_words.hpp"

namespace bits::nat {

void mul_vv(Word* z, const Word* x, std::size_t xn, const Word* y, std::size_t yn) {
    KELVARA_ASSERT(xn >= 1 && yn >= 1);
    detail::mul_words(z, x, xn, y, yn);
}

}  // namespace bits::nat
