// Every SETTINGS.DAT content has a reading; a valid record keeps its reading after
// the exit's 25-byte rewrite.

#include "FuzzCheck.h"
#include "script/SettingsRecord.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

using namespace quillmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr VersionNumber kVersion{1, 0, 16};
    const SettingsReading reading = readSettingsRecord(std::span(data, size), kVersion);
    if (reading.problem != SettingsProblem::None)
        return 0;
    // Both flags are tried on the same input, so the one it already held and its opposite must
    // each read back.
    for (const bool backup : {false, true}) {
        std::vector<std::uint8_t> rewritten(data, data + size);
        const auto head = settingsRecordHead(backup);
        // Only the head is replaced and later bytes stay as given. The copy checks no bounds, so
        // it relies on an accepted record being at least as long as the head.
        std::copy(head.begin(), head.end(), rewritten.begin());
        const SettingsReading again = readSettingsRecord(rewritten, kVersion);
        FUZZ_CHECK(again.problem == SettingsProblem::None);
        FUZZ_CHECK(again.backup == backup);
    }
    return 0;
}
