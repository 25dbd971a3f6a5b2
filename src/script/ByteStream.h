#pragma once

// Little-endian readers and writers over memory, with bounds checks that throw
// ScriptError. Internal to the script core.

#include "script/ScriptError.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillmark::detail {

class ByteReader {
public:
    // file names the file in error messages (MessageId::ScriptDatFile), level the level
    // whose block is read, if any; baseOffset is the position of bytes[0] inside that
    // file, so that messages give file offsets.
    ByteReader(std::span<const std::uint8_t> bytes, MessageId file, std::size_t baseOffset = 0,
               std::optional<std::size_t> level = std::nullopt)
        : bytes_(bytes), file_(file), level_(level), base_(baseOffset) {}

    std::size_t fileOffset() const { return base_ + pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    // The bytes not read yet, to look at before reading them.
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(pos_); }
    // "SCRIPT.DAT" or "SCRIPT.DAT, level 3": where the reader is, for messages.
    Message label() const;

    std::uint8_t u8() {
        require(1);
        return bytes_[pos_++];
    }
    std::int16_t i16() {
        require(2);
        const auto value = static_cast<std::int16_t>(load<2>(&bytes_[pos_]));
        pos_ += 2;
        return value;
    }
    std::int32_t i32() {
        require(4);
        const auto value = static_cast<std::int32_t>(load<4>(&bytes_[pos_]));
        pos_ += 4;
        return value;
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

    // The next `size` bytes as a record, checked once: its fields are then read one
    // after the other without a check each, through a local pointer.
    class Record {
    public:
        Record(const std::uint8_t* at, std::size_t size) : at_(at), end_(at + size) {}
        ~Record() { assert(at_ == end_ && "a record's fields must take its whole size"); }
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        std::uint8_t u8() { return *at_++; }
        std::int16_t i16() { return static_cast<std::int16_t>(next<2>()); }
        std::int32_t i32() { return static_cast<std::int32_t>(next<4>()); }

    private:
        template <std::size_t N> std::uint32_t next() {
            const std::uint32_t value = load<N>(at_);
            at_ += N;
            return value;
        }
        const std::uint8_t* at_;
        const std::uint8_t* end_;
    };
    Record record(std::size_t size) { return Record(take(size).data(), size); }

    // Throws ScriptError(code, "<label>, offset <n>: <what>"), where n is the current
    // offset less `back` (to point at an opcode or a field that was read).
    [[noreturn]] void fail(ScriptErrorCode code, Message what, std::size_t back = 0) const;

private:
    // N bytes little-endian.
    template <std::size_t N> static std::uint32_t load(const std::uint8_t* at) {
        std::uint32_t value = 0;
        for (std::size_t i = N; i-- > 0;)
            value = (value << 8) | at[i];
        return value;
    }
    void require(std::size_t count) const {
        if (count > remaining()) [[unlikely]]
            failTruncated(count);
    }
    [[noreturn]] void failTruncated(std::size_t count) const;

    std::span<const std::uint8_t> bytes_;
    MessageId file_;
    std::optional<std::size_t> level_;
    std::size_t base_;
    std::size_t pos_ = 0;
};

// "SCRIPT.DAT, offset 120: <what>": a fault at a place in a file (or a level of it).
Message atOffset(Message where, std::size_t offset, Message what);

// The message for a file that ends before what it announces: "SCRIPT.DAT truncated: it
// has 1000 bytes, but <what>." `size` counts the bytes before the extension block when
// there is one, and the message then says so, since such a file was not cut where it
// ends.
Message cutShort(MessageId file, std::size_t size, bool beforeExtensionBlock, Message what);

// Appends to a byte vector. The vector is grown ahead (to `expectedSize` more bytes,
// doubling when that runs out) and trimmed to what was written when the writer ends,
// so that each field costs one compare and a store: the writers are on the save's
// hot path, and std::vector::push_back does not reliably inline there.
class ByteWriter {
public:
    ByteWriter(std::vector<std::uint8_t>& out, std::size_t expectedSize)
        : out_(out), pos_(out.size()) {
        out_.resize(pos_ + expectedSize);
        data_ = out_.data();
        end_ = out_.size();
    }
    ~ByteWriter() { out_.resize(pos_); }
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    // The vector's size so far: what it held before this writer, and what it wrote.
    std::size_t size() const { return pos_; }
    void u8(std::uint8_t value) { *room(1) = value; }
    void i16(std::int16_t value) { put<2>(static_cast<std::uint16_t>(value)); }
    void i32(std::int32_t value) { put<4>(static_cast<std::uint32_t>(value)); }
    void bytes(std::span<const std::uint8_t> data) {
        if (!data.empty())
            std::memcpy(room(data.size()), data.data(), data.size());
    }
    void text(const std::string& data) {
        if (!data.empty())
            std::memcpy(room(data.size()), data.data(), data.size());
    }
    void zeros(std::size_t count) { std::memset(room(count), 0, count); }
    // The place of `count` new bytes, for the caller to fill at once.
    std::uint8_t* append(std::size_t count) { return room(count); }
    // The place of a record of `size` bytes, checked for room once; the record's fields
    // are then stored one after the other without a check each, through a pointer that
    // the compiler keeps in a register (a store through the writer itself could alias
    // its own members, which it would then reload at every field). Nothing else may be
    // written while a record is open: growing the vector would move it.
    class Record {
    public:
        Record(std::uint8_t* at, std::size_t size) : at_(at), end_(at + size) {}
        ~Record() { assert(at_ == end_ && "a record's fields must fill its size"); }
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        void u8(std::uint8_t value) { *at_++ = value; }
        void i16(std::int16_t value) { at_ = store<2>(at_, static_cast<std::uint16_t>(value)); }
        void i32(std::int32_t value) { at_ = store<4>(at_, static_cast<std::uint32_t>(value)); }

    private:
        std::uint8_t* at_;
        std::uint8_t* end_;
    };
    Record record(std::size_t size) { return Record(room(size), size); }

    // Overwrites two bytes already written, at a position that size() gave: for a
    // length or an offset that is known only once what follows it is written.
    void i16At(std::size_t at, std::int16_t value) {
        store<2>(data_ + at, static_cast<std::uint16_t>(value));
    }

private:
    // The fast path stays inline: a compare against the writer's own end and a bump.
    // Only growing calls out.
    std::uint8_t* room(std::size_t count) {
        if (count > end_ - pos_) [[unlikely]]
            grow(count);
        std::uint8_t* at = data_ + pos_;
        pos_ += count;
        return at;
    }
    void grow(std::size_t count); // out of line: it is rare, and room() must stay small
    // Stores N bytes little-endian and returns the place after them.
    template <std::size_t N> static std::uint8_t* store(std::uint8_t* at, std::uint32_t bits) {
        for (std::size_t i = 0; i < N; ++i, bits >>= 8)
            at[i] = static_cast<std::uint8_t>(bits & 0xFF);
        return at + N;
    }
    template <std::size_t N> void put(std::uint32_t bits) { store<N>(room(N), bits); }

    std::vector<std::uint8_t>& out_;
    std::uint8_t* data_ = nullptr; // out_.data() and out_.size(), kept at hand
    std::size_t end_ = 0;
    std::size_t pos_;
};

} // namespace quillmark::detail
