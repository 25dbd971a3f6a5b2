#include "script/LevelAttributes.h"

namespace quillmark {
namespace {

bool LevelRecord::*presenceOf(CoupledSetting setting) {
    switch (setting) {
    case CoupledSetting::ResetHUB:
        return &LevelRecord::ResetHUBEx;
    case CoupledSetting::Layer1:
        return &LevelRecord::Layer1Ex;
    case CoupledSetting::Layer2:
        return &LevelRecord::Layer2Ex;
    case CoupledSetting::LensFlare:
        return &LevelRecord::LensFlareEx;
    case CoupledSetting::Mirror:
        return &LevelRecord::MirrorEx;
    }
    return &LevelRecord::ResetHUBEx;
}

} // namespace

std::uint16_t flagOf(CoupledSetting setting) {
    switch (setting) {
    case CoupledSetting::ResetHUB:
        return LevelFlag::ResetHub;
    case CoupledSetting::Layer1:
        return LevelFlag::Layer1;
    case CoupledSetting::Layer2:
        return LevelFlag::Layer2;
    case CoupledSetting::LensFlare:
        return LevelFlag::LensFlare;
    case CoupledSetting::Mirror:
        return LevelFlag::Mirror;
    }
    return 0;
}

bool hasOpcode(const LevelRecord& level, CoupledSetting setting) {
    if (setting == CoupledSetting::ResetHUB && level.ResetHUB != 0)
        return true;
    return level.*presenceOf(setting);
}

bool hasFlag(const LevelRecord& level, CoupledSetting setting) {
    return (static_cast<std::uint16_t>(level.Info.Flags) & flagOf(setting)) != 0;
}

Coupling couplingOf(const LevelRecord& level, CoupledSetting setting) {
    const bool opcode = hasOpcode(level, setting);
    if (opcode != hasFlag(level, setting))
        return Coupling::OneWithoutTheOther;
    return opcode ? Coupling::On : Coupling::Off;
}

void setCoupled(LevelRecord& level, CoupledSetting setting, bool on) {
    level.*presenceOf(setting) = on;
    if (setting == CoupledSetting::ResetHUB && !on)
        level.ResetHUB = 0;
    const auto flags = static_cast<std::uint16_t>(level.Info.Flags);
    const std::uint16_t bit = flagOf(setting);
    level.Info.Flags = static_cast<std::int16_t>(on ? flags | bit : flags & ~bit);
}

} // namespace quillmark
