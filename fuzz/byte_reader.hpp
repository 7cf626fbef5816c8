// Turns a fuzzer's bytes into choices. Reading past the end yields zeros, so
// every input, however short, decodes to some complete case.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

class ByteReader {
 public:
    ByteReader(const std::uint8_t* data, std::size_t size) : p_(data), left_(size) {}

    bool empty() const { return left_ == 0; }
    std::size_t left() const { return left_; }

    std::uint8_t byte() {
        if (left_ == 0) return 0;
        --left_;
        return *p_++;
    }
    std::uint16_t u16() { return std::uint16_t(byte() | (byte() << 8)); }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(byte()) << (8 * i);
        return v;
    }
    // A value in [0, n), n > 0; one byte when n fits in one.
    std::uint32_t below(std::uint32_t n) { return n <= 256 ? byte() % n : u16() % n; }
    bool flag() { return byte() & 1; }

 private:
    const std::uint8_t* p_;
    std::size_t left_;
};

}  // namespace fuzz
