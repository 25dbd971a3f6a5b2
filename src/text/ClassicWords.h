#pragma once

// The words of the classic script that each set one bit: a level's own on/off commands
// (the other level bits follow the opcodes of Layer1=, Layer2=, LensFlare=, Mirror= and
// ResetHUB=) and the [Options] words. One table, read by the compiler and the exporter.

#include "script/ScriptDocument.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace quillmark::text {

struct FlagWord {
    std::string_view word; // as the text writes it, before its "="
    std::uint16_t bit;
};

// "Word= ENABLED" in a [Level] or [Title] section. (The extension's compiler has no
// Weather=, a word its dialect reads as any other unknown one.)
inline constexpr std::array<FlagWord, 11> kLevelFlagWords = {{
    {"YoungLara", LevelFlag::YoungLara},
    {"Weather", LevelFlag::Weather},
    {"Horizon", LevelFlag::Horizon},
    {"Starfield", LevelFlag::Starfield},
    {"Lightning", LevelFlag::Lightning},
    {"Train", LevelFlag::Train},
    {"Pulse", LevelFlag::Pulse},
    {"ColAddHorizon", LevelFlag::ColAddHorizon},
    {"Timer", LevelFlag::Timer},
    {"RemoveAmulet", LevelFlag::RemoveAmulet},
    {"NoLevel", LevelFlag::NoLevel},
}};

// The options word's bits that [Options] sets.
namespace OptionFlag {
inline constexpr std::uint16_t FlyCheat = 0x0001;
inline constexpr std::uint16_t LoadSave = 0x0002;
inline constexpr std::uint16_t Title = 0x0004;
inline constexpr std::uint16_t PlayAnyLevel = 0x0008;
inline constexpr std::uint16_t DemoDisc = 0x0080; // keeps the title and the first level only
} // namespace OptionFlag

inline constexpr std::array<FlagWord, 5> kOptionWords = {{
    {"FlyCheat", OptionFlag::FlyCheat},
    {"LoadSave", OptionFlag::LoadSave},
    {"Title", OptionFlag::Title},
    {"PlayAnyLevel", OptionFlag::PlayAnyLevel},
    {"DemoDisc", OptionFlag::DemoDisc},
}};

// Every bit a word of [Options] can set.
inline constexpr std::uint16_t kOptionBits = [] {
    std::uint16_t bits = 0;
    for (const FlagWord& option : kOptionWords)
        bits = static_cast<std::uint16_t>(bits | option.bit);
    return bits;
}();

} // namespace quillmark::text
