// SETTINGS.DAT: the 37-byte record that keeps "Crea backup" between runs.

#include "script/SettingsRecord.h"

#include "support/ByteBuilder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace quillmark {
namespace {

using test::ByteBuilder;
using test::Bytes;

// Both the version written into a new record and the one a record is measured against when read,
// so the cases below sit just around 1.0.16.
constexpr VersionNumber kProgram{1, 0, 16};

// Offsets count from 0: signature at 0 to 8, markers and zeros around the backup flag at 15 and
// 16, and from 25 three four-byte groups for the version. Each group is a type code 02 00 and then
// a number with its low byte first, so 10 00 is 16.
const Bytes kFreshRecord = ByteBuilder()
                               .text("QUILLMARK")
                               .u8s({0xCD, 0x00, 0x00, 0xCD})
                               .u8s({0x00, 0xCD})
                               .u8s({0xFF, 0xFF})
                               .u8s({0x00, 0x00, 0x00, 0x00})
                               .u8s({0xCD, 0xCD, 0xCD, 0xCD})
                               .u8s({0x02, 0x00, 0x01, 0x00})
                               .u8s({0x02, 0x00, 0x00, 0x00})
                               .u8s({0x02, 0x00, 0x10, 0x00});

TEST(SettingsRecord, ANewRecordHoldsTheSignatureMarkersBackupAndVersion) {
    EXPECT_EQ(newSettingsRecord(kProgram), kFreshRecord);
}

// The head is the first 25 bytes, up to but not including the version groups. Its two forms differ
// only in bytes 15 and 16: 00 00 when unchecked, FF FF when checked.
TEST(SettingsRecord, TheHeadWrittenAtExitCarriesTheBackupState) {
    const auto unchecked = settingsRecordHead(false);
    EXPECT_EQ(Bytes(unchecked.begin(), unchecked.end()),
              ByteBuilder()
                  .text("QUILLMARK")
                  .u8s({0xCD, 0x00, 0x00, 0xCD, 0x00, 0xCD, 0x00, 0x00})
                  .u8s({0x00, 0x00, 0x00, 0x00, 0xCD, 0xCD, 0xCD, 0xCD})
                  .build());
    const auto checked = settingsRecordHead(true);
    EXPECT_EQ(Bytes(checked.begin(), checked.end()),
              Bytes(kFreshRecord.begin(), kFreshRecord.begin() + 25));
}

// Overwrites bytes in a copy, leaving the shared record intact for the other cases. Nothing checks
// the range: at plus the number of values must not pass 37.
Bytes withBytes(std::size_t at, std::initializer_list<int> values) {
    Bytes record = kFreshRecord;
    for (const int value : values)
        record[at++] = static_cast<std::uint8_t>(value);
    return record;
}

// Rebuilds all twelve bytes from offset 25 and leaves the backup flag on. Revision 17 becomes 02
// 00 11 00.
Bytes withVersion(int major, int minor, int revision) {
    return withBytes(25, {2, 0, major & 0xFF, major >> 8, 2, 0, minor & 0xFF, minor >> 8, 2, 0,
                          revision & 0xFF, revision >> 8});
}

struct Case {
    std::string name;
    Bytes file;
    SettingsProblem problem;
    bool backup;
};

// Every rejected record is expected to report backup as true, whatever the problem. In a valid one
// only FF FF reads as on; 01 00 and FF 00 read as off.
TEST(SettingsRecord, ReadingTellsValidFromWrongSizeLaterVersionAndDamaged) {
    const Bytes shorter(kFreshRecord.begin(), kFreshRecord.end() - 1);
    Bytes longer = kFreshRecord;
    longer.push_back(0);
    const std::vector<Case> cases = {
        {"fresh record", kFreshRecord, SettingsProblem::None, true},
        {"backup FF FF", withBytes(15, {0xFF, 0xFF}), SettingsProblem::None, true},
        {"backup 00 00", withBytes(15, {0x00, 0x00}), SettingsProblem::None, false},
        {"backup 1", withBytes(15, {0x01, 0x00}), SettingsProblem::None, false},
        {"backup FF 00", withBytes(15, {0xFF, 0x00}), SettingsProblem::None, false},
        {"36 bytes", shorter, SettingsProblem::WrongSize, true},
        {"38 bytes", longer, SettingsProblem::WrongSize, true},
        {"empty file", Bytes{}, SettingsProblem::WrongSize, true},
        {"version 1.1.0", withVersion(1, 1, 0), SettingsProblem::LaterVersion, true},
        {"version 1.0.17", withVersion(1, 0, 17), SettingsProblem::LaterVersion, true},
        {"version 2.0.0", withVersion(2, 0, 0), SettingsProblem::LaterVersion, true},
        {"version 0.9.99 with backup off",
         [] {
             // 0.9.99 has a larger minor and revision than 1.0.16 but is still earlier, because
             // the major number decides first. Clearing the flag shows that the stored value is
             // read, since true is also the result for a rejected record.
             Bytes file = withVersion(0, 9, 99);
             file[15] = file[16] = 0;
             return file;
         }(),
         SettingsProblem::None, false},
        {"version 1.0.16", withVersion(1, 0, 16), SettingsProblem::None, true},
        {"lowercase signature", withBytes(0, {'q', 'u', 'i', 'l', 'l', 'm', 'a', 'r', 'k'}),
         SettingsProblem::Damaged, true},
        {"type code of the major version not 2", withBytes(25, {3}), SettingsProblem::Damaged,
         true},
        {"type code of the minor version not 2", withBytes(29, {2, 1}), SettingsProblem::Damaged,
         true},
        {"type code of the revision not 2", withBytes(33, {0}), SettingsProblem::Damaged, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsReading reading = readSettingsRecord(c.file, kProgram);
        EXPECT_EQ(reading.problem, c.problem);
        EXPECT_EQ(reading.backup, c.backup);
    }
}

TEST(SettingsRecord, AnyChangedSignatureOrMarkerByteMeansDamaged) {
    // Flipping the lowest bit guarantees a different value at each offset. The loop stops at 25
    // because a changed version number can still be valid.
    for (std::size_t at = 0; at < 25; ++at) {
        if (at == 15 || at == 16)
            continue; // the backup flag
        SCOPED_TRACE("byte " + std::to_string(at));
        Bytes file = kFreshRecord;
        file[at] ^= 0x01;
        EXPECT_EQ(readSettingsRecord(file, kProgram).problem, SettingsProblem::Damaged);
    }
}

} // namespace
} // namespace quillmark
