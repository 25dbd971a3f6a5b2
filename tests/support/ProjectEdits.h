#pragma once

// Edits of a pair as the window makes them, picked by two bytes (what and where), for the
// random edit sequences of the write-back's tests and its fuzz target. An edit that does
// not apply (no fog to change, no object to remove) changes nothing; one the core refuses
// throws ScriptError, as in the window.

#include "script/LevelAttributes.h"
#include "script/LevelList.h"
#include "script/ScriptDocument.h"

#include <algorithm>
#include <cstdint>

namespace quillmark::test {

inline void editByBytes(ScriptDocument& document, std::uint8_t kind, std::uint8_t argument) {
    const std::size_t level = 1 + argument % std::max<std::size_t>(document.Levels.size() - 1, 1);
    if (level >= document.Levels.size())
        return;
    LevelRecord& record = document.Levels[level];
    switch (kind % 7) {
    case 0: // the audio track
        record.Info.AudioTrack = argument;
        break;
    case 1: { // a level flag; one the level also holds as an opcode, with it (as its box does)
        const auto bit = static_cast<std::uint16_t>(1u << (argument % 16));
        const auto coupled = std::ranges::find(kCoupledSettings, bit, flagOf);
        if (coupled != kCoupledSettings.end())
            setCoupled(record, *coupled, couplingOf(record, *coupled) != Coupling::On);
        else
            record.Info.Flags = static_cast<std::int16_t>(record.Info.Flags ^ bit);
        break;
    }
    case 2: // the fog's red
        if (record.FogEx)
            record.Fog.Red = argument;
        break;
    case 3: // the level's name
        if (record.Info.StringID < document.Texts.Strings.size())
            document.Texts.Strings[record.Info.StringID].insert(
                0, 1, static_cast<char>('A' + argument % 26));
        break;
    case 4: // a level added, named as this one
        if (document.Levels.size() < kMaxLevels) {
            const std::uint8_t name = record.Info.StringID;
            addLevel(document);
            document.Levels.back().Info.StringID = name;
        }
        break;
    case 5: // the last level removed, with its file name when no other level uses it
        if (document.Levels.size() > 2) {
            const std::size_t file = document.Levels.back().Info.FileNameID;
            removeLevel(document, document.Levels.size() - 1);
            if (std::ranges::none_of(document.Levels, [&](const LevelRecord& other) {
                    return other.Info.FileNameID == file;
                }))
                removeFileName(document, file);
        }
        break;
    case 6: // an object removed
        if (!record.Objects.empty())
            record.Objects.erase(record.Objects.begin() +
                                 static_cast<std::ptrdiff_t>(argument % record.Objects.size()));
        break;
    }
}

} // namespace quillmark::test
