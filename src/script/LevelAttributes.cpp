/*
 * Compares and changes the two stored forms of a level setting, its opcode's presence and its bit
 * in the options word. Each lookup goes through one table indexed by the CoupledSetting value,
 * which yields a member pointer and a bit.
 */
#include "script/LevelAttributes.h"

namespace quillmark {
namespace {

// Each setting's presence in the record and its bit, in CoupledSetting's order.
struct Coupled {
    bool LevelRecord::*present;
    std::uint16_t bit;
};
// Rows must stay in the enumerators' order, as the lookup does not check that they match.
constexpr std::array<Coupled, 5> kCoupled = {{
    {&LevelRecord::ResetHUBEx, LevelFlag::ResetHub},
    {&LevelRecord::Layer1Ex, LevelFlag::Layer1},
    {&LevelRecord::Layer2Ex, LevelFlag::Layer2},
    {&LevelRecord::LensFlareEx, LevelFlag::LensFlare},
    {&LevelRecord::MirrorEx, LevelFlag::Mirror},
}};

const Coupled& coupledOf(CoupledSetting setting) {
    return kCoupled[static_cast<std::size_t>(setting)];
}

} // namespace

std::uint16_t flagOf(CoupledSetting setting) {
    return coupledOf(setting).bit;
}

bool hasOpcode(const LevelRecord& level, CoupledSetting setting) {
    if (setting == CoupledSetting::ResetHUB && level.ResetHUB != 0)
        return true;
    return level.*coupledOf(setting).present;
}

bool hasFlag(const LevelRecord& level, CoupledSetting setting) {
    return (static_cast<std::uint16_t>(level.Info.Flags) & flagOf(setting)) != 0;
}

Coupling couplingOf(const LevelRecord& level, CoupledSetting setting) {
    const bool opcode = hasOpcode(level, setting);
    // Differing forms are reported before either is trusted.
    if (opcode != hasFlag(level, setting))
        return Coupling::OneWithoutTheOther;
    return opcode ? Coupling::On : Coupling::Off;
}

void setCoupled(LevelRecord& level, CoupledSetting setting, bool on) {
    level.*coupledOf(setting).present = on;
    if (setting == CoupledSetting::ResetHUB && !on)
        level.ResetHUB = 0;
    // Flags is signed, so the bit work is done on its unsigned value and cast back, which leaves
    // the other bits as they were.
    const auto flags = static_cast<std::uint16_t>(level.Info.Flags);
    const std::uint16_t bit = flagOf(setting);
    level.Info.Flags = static_cast<std::int16_t>(on ? flags | bit : flags & ~bit);
}

} // namespace quillmark
