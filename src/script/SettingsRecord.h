#pragma once

// SETTINGS.DAT, the 37-byte record in the program's folder that remembers the
// state of "Crea backup" between runs:
//   0  9  "QUILLMARK"
//   9  4  marker CD 00 00 CD
//   13 2  marker 00 CD
//   15 2  backup flag: FF FF checked, anything else unchecked
//   17 4  marker 00 00 00 00
//   21 4  marker CD CD CD CD
//   25 12 three version entries, each a type code 2 and a 16-bit number
// The first 25 bytes are rewritten at every exit; the version entries only when the
// file is created.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quillmark {

struct VersionNumber {
    int major = 0;
    int minor = 0;
    int revision = 0;

    friend auto operator<=>(const VersionNumber&, const VersionNumber&) = default;
};

inline constexpr std::size_t kSettingsRecordSize = 37;
inline constexpr std::size_t kSettingsHeadSize = 25;

enum class SettingsProblem {
    None,         // a valid record
    WrongSize,    // not 37 bytes
    LaterVersion, // written by a later version of the program
    Damaged,      // signature, a marker or a version type code is wrong
};

struct SettingsReading {
    SettingsProblem problem = SettingsProblem::None;
    bool backup = true; // meaningful only when problem is None
};

// Never throws: every content of the file has a reading.
SettingsReading readSettingsRecord(std::span<const std::uint8_t> file,
                                   VersionNumber programVersion);

// A new 37-byte record with "Crea backup" checked.
std::vector<std::uint8_t> newSettingsRecord(VersionNumber programVersion);

// The first 25 bytes, written over an existing file at exit.
std::array<std::uint8_t, kSettingsHeadSize> settingsRecordHead(bool backup);

} // namespace quillmark
