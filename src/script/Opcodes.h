#pragma once

// The opcodes of a level block. Each opcode byte is followed by its operands;
// every item opcode (keys, puzzles, pickups, examines and the combos) carries the
// same seven int16: the string index, then the six values.

#include <cstdint>
#include <optional>

namespace quillmark::opcode {

inline constexpr std::uint8_t FMV = 0x80;
inline constexpr std::uint8_t Level = 0x81;
inline constexpr std::uint8_t Title = 0x82;
inline constexpr std::uint8_t End = 0x83;
inline constexpr std::uint8_t Cut = 0x84;
inline constexpr std::uint8_t ResidentCut1 = 0x85; // to 0x88 for ResidentCut4
inline constexpr std::uint8_t Layer1 = 0x89;
inline constexpr std::uint8_t Layer2 = 0x8A;
inline constexpr std::uint8_t UVRotate = 0x8B;
inline constexpr std::uint8_t Legend = 0x8C;
inline constexpr std::uint8_t LensFlare = 0x8D;
inline constexpr std::uint8_t Mirror = 0x8E;
inline constexpr std::uint8_t Fog = 0x8F;
inline constexpr std::uint8_t AnimatedTexture = 0x90;
inline constexpr std::uint8_t LoadCamera = 0x91;
inline constexpr std::uint8_t ResetHUB = 0x92;
inline constexpr std::uint8_t Key1 = 0x93;         // Key1 .. Key12 = 0x93 .. 0x9E
inline constexpr std::uint8_t Puzzle1 = 0x9F;      // Puzzle1 .. Puzzle12 = 0x9F .. 0xAA
inline constexpr std::uint8_t Pickup1 = 0xAB;      // Pickup1 .. Pickup4 = 0xAB .. 0xAE
inline constexpr std::uint8_t Examine1 = 0xAF;     // Examine1 .. Examine3 = 0xAF .. 0xB1
inline constexpr std::uint8_t KeyCombo1 = 0xB2;    // 8 combos x 2 pieces = 0xB2 .. 0xC1
inline constexpr std::uint8_t PuzzleCombo1 = 0xC2; // 8 combos x 2 pieces = 0xC2 .. 0xD1
inline constexpr std::uint8_t PickupCombo1 = 0xD2; // 4 combos x 2 pieces = 0xD2 .. 0xD9
inline constexpr std::uint8_t LastItem = 0xD9;

inline constexpr int kItemOperandBytes = 7 * 2;

inline constexpr bool isItem(std::uint8_t op) {
    return op >= Key1 && op <= LastItem;
}

// Number of operand bytes after an opcode, or nothing for a byte that is no opcode
// (such bytes are passed over by the decoder, as the game does).
inline constexpr std::optional<int> operandBytes(std::uint8_t op) {
    switch (op) {
    case FMV:
    case Cut:
    case UVRotate:
    case Legend:
    case AnimatedTexture:
    case ResetHUB:
    case ResidentCut1:
    case ResidentCut1 + 1:
    case ResidentCut1 + 2:
    case ResidentCut1 + 3:
        return 1;
    case Level:
        return 5;
    case Title:
        return 4;
    case End:
        return 0;
    case Layer1:
    case Layer2:
        return 4;
    case LensFlare:
        return 9;
    case Mirror:
        return 5;
    case Fog:
        return 3;
    case LoadCamera:
        return 25;
    default:
        if (isItem(op))
            return kItemOperandBytes;
        return std::nullopt;
    }
}

} // namespace quillmark::opcode
