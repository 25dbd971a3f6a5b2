#pragma once

// SCRIPT.DAT extension blocks for the core tests, shaped like the compiler's: the
// options chunk, the control record, one level chunk per level.

#include "script/ExtensionBlock.h"

#include <cstdint>
#include <vector>

namespace quillmark::test {

// A plain (decrypted) control record of `size` bytes: level count, options byte and
// Settings byte in their places, filler elsewhere, the checksum in byte 0.
inline std::vector<std::uint8_t> plainControlRecord(int levelCount, int options, int settings,
                                                    std::size_t size = 40) {
    std::vector<std::uint8_t> plain(size);
    for (std::size_t i = 1; i < size; ++i)
        plain[i] = static_cast<std::uint8_t>(i * 37 + 11);
    plain[ControlByte::LevelCount] = static_cast<std::uint8_t>(levelCount);
    plain[ControlByte::Options] = static_cast<std::uint8_t>(options);
    plain[ControlByte::Settings] = static_cast<std::uint8_t>(settings);
    unsigned sum = 0;
    for (std::size_t i = 1; i < size; ++i)
        sum += plain[i];
    plain[0] = static_cast<std::uint8_t>(sum & 0xFF);
    return plain;
}

// A level chunk that tells its level apart: command 201 with the flags word `marker`.
inline ExtensionChunk levelChunk(int marker) {
    return {ExtensionTag::Level,
            false,
            {0x01, 0xC9, static_cast<std::uint8_t>(marker), 0x00, 0x00, 0x00}};
}

// Options (a Settings= command when `settings` is not 0, command 200 with one flags
// word), the control record, then level chunk i with marker 0x40 + i for each level.
inline std::vector<ExtensionChunk> compiledChunks(int levels, int options, int settings = 0) {
    std::vector<std::uint8_t> optionsCommands = {0x01, 0xC8, 0x05, 0x00, 0x00, 0x00};
    if (settings != 0)
        optionsCommands.insert(optionsCommands.begin(), {0x01, kSettingsCommandCode,
                                                         static_cast<std::uint8_t>(settings & 0xFF),
                                                         static_cast<std::uint8_t>(settings >> 8)});
    std::vector<ExtensionChunk> chunks = {
        {ExtensionTag::Options, false, optionsCommands},
        {ExtensionTag::Control, false,
         cipherControlRecord(plainControlRecord(levels, options, settings))},
    };
    for (int i = 0; i < levels; ++i)
        chunks.push_back(levelChunk(0x40 + i));
    return chunks;
}

} // namespace quillmark::test
