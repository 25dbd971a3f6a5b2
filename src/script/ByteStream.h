#pragma once

// Little-endian readers and writers over memory, with bounds checks that throw
// ScriptError. Internal to the script core.

#include "script/ScriptError.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quillmark::detail {

class ByteReader {
public:
    // fileLabel names the file in error messages ("SCRIPT.DAT"); baseOffset is the
    // position of bytes[0] inside that file, so that messages give file offsets.
    ByteReader(std::span<const std::uint8_t> bytes, std::string fileLabel,
               std::size_t baseOffset = 0)
        : bytes_(bytes), label_(std::move(fileLabel)), base_(baseOffset) {}

    std::size_t position() const { return pos_; }
    std::size_t fileOffset() const { return base_ + pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    const std::string& label() const { return label_; }

    std::uint8_t u8() {
        require(1);
        return bytes_[pos_++];
    }
    std::int16_t i16() {
        require(2);
        const auto value = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return static_cast<std::int16_t>(value);
    }
    std::int32_t i32() {
        require(4);
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
        pos_ += 4;
        return static_cast<std::int32_t>(value);
    }
    std::span<const std::uint8_t> take(std::size_t count) {
        require(count);
        const auto part = bytes_.subspan(pos_, count);
        pos_ += count;
        return part;
    }
    template <std::size_t N> std::array<std::uint8_t, N> array() {
        std::array<std::uint8_t, N> out{};
        const auto part = take(N);
        std::memcpy(out.data(), part.data(), N);
        return out;
    }

    [[noreturn]] void fail(ScriptErrorCode code, const std::string& what) const {
        throw ScriptError(code, label_ + ", offset " + std::to_string(fileOffset()) + ": " + what);
    }

private:
    void require(std::size_t count) const {
        if (count > remaining())
            throw ScriptError(ScriptErrorCode::Truncated,
                              label_ + ": all'offset " + std::to_string(fileOffset()) +
                                  " servono " + std::to_string(count) +
                                  " byte, ma i dati finiscono all'offset " +
                                  std::to_string(base_ + bytes_.size()) + ".");
    }

    std::span<const std::uint8_t> bytes_;
    std::string label_;
    std::size_t base_;
    std::size_t pos_ = 0;
};

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    std::size_t size() const { return out_.size(); }
    void u8(std::uint8_t value) { out_.push_back(value); }
    void i16(std::int16_t value) {
        const auto bits = static_cast<std::uint16_t>(value);
        out_.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        out_.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
    void i32(std::int32_t value) {
        auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i, bits >>= 8)
            out_.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    }
    void bytes(std::span<const std::uint8_t> data) {
        out_.insert(out_.end(), data.begin(), data.end());
    }
    void text(const std::string& data) { out_.insert(out_.end(), data.begin(), data.end()); }
    void zeros(std::size_t count) { out_.insert(out_.end(), count, std::uint8_t{0}); }
    void patchI16(std::size_t at, std::int16_t value) {
        const auto bits = static_cast<std::uint16_t>(value);
        out_[at] = static_cast<std::uint8_t>(bits & 0xFF);
        out_[at + 1] = static_cast<std::uint8_t>(bits >> 8);
    }

private:
    std::vector<std::uint8_t>& out_;
};

} // namespace quillmark::detail
