/*
 * Builds the settings record and checks one read back. Both directions share settingsRecordHead():
 * newSettingsRecord() appends the version entries to it, and readSettingsRecord() compares a
 * file's first bytes with it, so a change to the head affects writing and checking together.
 */
#include "script/SettingsRecord.h"

#include <algorithm>
#include <cstring>

namespace quillmark {
namespace {

constexpr std::uint16_t kVersionTypeCode = 2;

// Low byte first: 02 00 reads as 2. The caller must make sure that at + 1 is inside the bytes.
std::uint16_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void putWord(std::uint8_t* out, int value) {
    const auto bits = static_cast<std::uint16_t>(value);
    out[0] = static_cast<std::uint8_t>(bits & 0xFF);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
}

} // namespace

std::array<std::uint8_t, kSettingsHeadSize> settingsRecordHead(bool backup) {
    const std::uint8_t flag = backup ? 0xFF : 0x00;
    return {'Q',  'U',  'I',  'L',  'L',  'M',  'A',  'R',  'K',  0xCD, 0x00, 0x00, 0xCD,
            0x00, 0xCD, flag, flag, 0x00, 0x00, 0x00, 0x00, 0xCD, 0xCD, 0xCD, 0xCD};
}

std::vector<std::uint8_t> newSettingsRecord(VersionNumber programVersion) {
    const auto head = settingsRecordHead(true);
    std::vector<std::uint8_t> record(head.begin(), head.end());
    record.resize(kSettingsRecordSize);
    const int numbers[3] = {programVersion.major, programVersion.minor, programVersion.revision};
    for (std::size_t i = 0; i < 3; ++i) {
        // The entries start at 25, 29 and 33, so the three of them overwrite all 12 bytes that
        // resize() added.
        putWord(&record[kSettingsHeadSize + 4 * i], kVersionTypeCode);
        putWord(&record[kSettingsHeadSize + 4 * i + 2], numbers[i]);
    }
    return record;
}

SettingsReading readSettingsRecord(std::span<const std::uint8_t> file,
                                   VersionNumber programVersion) {
    // Must come first: the word() calls below read up to byte 36 without a bounds check.
    if (file.size() != kSettingsRecordSize)
        return {SettingsProblem::WrongSize, true};

    int numbers[3] = {};
    bool typeCodesValid = true;
    for (std::size_t i = 0; i < 3; ++i) {
        typeCodesValid =
            typeCodesValid && word(file, kSettingsHeadSize + 4 * i) == kVersionTypeCode;
        // Read as signed, so FF FF is -1 and compares below version 0.
        numbers[i] = static_cast<std::int16_t>(word(file, kSettingsHeadSize + 4 * i + 2));
    }
    // Without their type codes the version numbers have no reading: a damaged file.
    if (!typeCodesValid)
        return {SettingsProblem::Damaged, true};
    // Compared as major, minor, revision: 1.3.0 is later than 1.2.9. This precedes the head check,
    // so a later version's file is told as such even if its head differs.
    if (VersionNumber{numbers[0], numbers[1], numbers[2]} > programVersion)
        return {SettingsProblem::LaterVersion, true};

    // Everything but the backup flag must be exactly as written.
    auto expected = settingsRecordHead(false);
    auto actual = std::array<std::uint8_t, kSettingsHeadSize>{};
    std::copy_n(file.begin(), kSettingsHeadSize, actual.begin());
    const bool checked = actual[15] == 0xFF && actual[16] == 0xFF;
    // Zeroed on both sides so that the flag cannot fail the comparison; `checked` has to be taken
    // before this.
    actual[15] = actual[16] = expected[15] = expected[16] = 0;
    if (actual != expected)
        return {SettingsProblem::Damaged, true};
    return {SettingsProblem::None, checked};
}

} // namespace quillmark
