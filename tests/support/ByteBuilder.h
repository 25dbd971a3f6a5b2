/*
 * Appends values to one growing vector through chained calls, each returning the builder itself,
 * until the result is copied out. The integer, list and text writers go through u8, which keeps
 * only the low eight bits of its argument.
 */
#pragma once

// Builds little-endian byte fixtures for the format tests.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace quillmark::test {

using Bytes = std::vector<std::uint8_t>;

class ByteBuilder {
public:
    ByteBuilder& u8(int value) {
        bytes_.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    ByteBuilder& u8s(std::initializer_list<int> values) {
        for (const int value : values)
            u8(value);
        return *this;
    }
    // Low byte first: 0x1234 gives 34 12, and -2 gives FE FF because the right shift keeps the
    // sign.
    ByteBuilder& i16(int value) {
        u8(value & 0xFF);
        return u8((value >> 8) & 0xFF);
    }
    // The 64-bit parameter holds 0xFFFFFFFF as well as -1; both write FF FF FF FF.
    ByteBuilder& i32(std::int64_t value) {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<int>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    // The characters of `text`, without a terminating zero.
    ByteBuilder& text(std::string_view text) {
        for (const char c : text)
            u8(static_cast<unsigned char>(c));
        return *this;
    }
    ByteBuilder& bytes(std::span<const std::uint8_t> more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    ByteBuilder& zeros(std::size_t count) {
        bytes_.insert(bytes_.end(), count, std::uint8_t{0});
        return *this;
    }
    std::size_t size() const { return bytes_.size(); }
    Bytes build() const { return bytes_; }
    operator Bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

} // namespace quillmark::test
