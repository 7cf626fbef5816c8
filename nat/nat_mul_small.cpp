// Products of a few words, written out in full by the compiler: column by
// column (the sum of x[i]*y[c-i] for each word c of the product) into a
// three-word accumulator, so that nothing goes to memory but the product's
// words. Below about eight words (sixteen for squares, which need only half
// the products) this beats the rows, whose every row waits for the stores of
// the row before.
#include <array>
#include <utility>

#include "nat_words.hpp"

namespace bits::nat::detail {

namespace {

// A column of n two-word products and the carry of the column before stays
// below n * 2^129, well inside three words for the sizes here.
struct Column {
    Wide low = 0;
    Word top = 0;
    void add(Word a, Word b) {
        Wide p = Wide(a) * b;
        low += p;
        top += low < p;
    }
    Word next() {  // this column's word; the carry moves down a word
        Word w = Word(low);
        low = low >> 64 | Wide(top) << 64;
        top = 0;
        return w;
    }
};

// How many products x[i]*y[c-i] column c of an N by N product has.
constexpr std::size_t column_size(std::size_t n, std::size_t c) { return c < n ? c + 1 : 2 * n - 1 - c; }

template <std::size_t N, std::size_t C, std::size_t... I>
inline void add_column(Column& acc, const Word* x, const Word* y, std::index_sequence<I...>) {
    constexpr std::size_t first = C < N ? 0 : C - N + 1;
    (acc.add(x[first + I], y[C - first - I]), ...);
}

template <std::size_t N, std::size_t... C>
inline void columns(Word* z, const Word* x, const Word* y, Column& acc, std::index_sequence<C...>) {
    ((add_column<N, C>(acc, x, y, std::make_index_sequence<column_size(N, C)>{}), z[C] = acc.next()), ...);
}

// A square's column: the cross products x[i]*x[c-i] with i < c-i once, then
// twice, plus the square x[c/2]^2 when c is even.
template <std::size_t N, std::size_t C, std::size_t... I>
inline void add_square_column(Column& acc, const Word* x, std::index_sequence<I...>) {
    constexpr std::size_t first = C < N ? 0 : C - N + 1;
    Column cross;
    (cross.add(x[first + I], x[C - first - I]), ...);
    Word top = cross.top << 1 | Word(cross.low >> 127);
    Wide low = cross.low << 1;
    if constexpr (C % 2 == 0) {
        Wide sq = Wide(x[C / 2]) * x[C / 2];
        low += sq;
        top += low < sq;
    }
    acc.low += low;
    acc.top += top + (acc.low < low);
}

template <std::size_t N, std::size_t... C>
inline void square_columns(Word* z, const Word* x, Column& acc, std::index_sequence<C...>) {
    ((add_square_column<N, C>(acc, x, std::make_index_sequence<column_size(N, C) / 2>{}), z[C] = acc.next()), ...);
}

// The whole product's 2N words, or its low N.
template <std::size_t N>
void mul_fixed(Word* z, const Word* x, const Word* y) {
    Column acc;
    columns<N>(z, x, y, acc, std::make_index_sequence<2 * N - 1>{});
    z[2 * N - 1] = Word(acc.low);
}
template <std::size_t N>
void mul_low_fixed(Word* z, const Word* x, const Word* y) {
    Column acc;
    columns<N>(z, x, y, acc, std::make_index_sequence<N>{});
}

template <std::size_t N>
void sqr_fixed(Word* z, const Word* x) {
    Column acc;
    square_columns<N>(z, x, acc, std::make_index_sequence<2 * N - 1>{});
    z[2 * N - 1] = Word(acc.low);
}

// One entry per size, so that a call costs one indirect jump whatever n is.
using Fixed = void (*)(Word*, const Word*, const Word*);
using FixedSquare = void (*)(Word*, const Word*);

template <std::size_t... N>
constexpr auto mul_table(std::index_sequence<N...>) {
    return std::array<Fixed, sizeof...(N)>{&mul_fixed<N + 1>...};
}
template <std::size_t... N>
constexpr auto mul_low_table(std::index_sequence<N...>) {
    return std::array<Fixed, sizeof...(N)>{&mul_low_fixed<N + 1>...};
}
template <std::size_t... N>
constexpr auto sqr_table(std::index_sequence<N...>) {
    return std::array<FixedSquare, sizeof...(N)>{&sqr_fixed<N + 1>...};
}
constexpr auto kMulFixed = mul_table(std::make_index_sequence<kSmallWords>());
constexpr auto kMulLowFixed = mul_low_table(std::make_index_sequence<kSmallWords>());
constexpr auto kSqrFixed = sqr_table(std::make_index_sequence<kSmallSquareWords>());

}  // namespace

void mul_small(Word* z, const Word* x, const Word* y, std::size_t n) {
    KELVARA_ASSERT(n >= 1 && n <= kSmallWords);
    kMulFixed[n - 1](z, x, y);
}

void sqr_small(Word* z, const Word* x, std::size_t n) {
    KELVARA_ASSERT(n >= 1 && n <= kSmallSquareWords);
    kSqrFixed[n - 1](z, x);
}

void mul_low_small(Word* z, const Word* x, const Word* y, std::size_t n) {
    KELVARA_ASSERT(n >= 1 && n <= kSmallWords);
    kMulLowFixed[n - 1](z, x, y);
}

}  // namespace bits::nat::detail
