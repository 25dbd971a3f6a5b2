#pragma once

// Settings a level holds twice: an opcode of its block (with the values) and a bit of its
// options word (which turns the effect on). The compilers write both together; a file
// may hold one without the other, and the editor then shows that and, once the user
// sets or clears the setting, sets or clears both.

#include "script/ScriptDocument.h"

#include <array>
#include <cstdint>

namespace quillmark {

enum class CoupledSetting { ResetHUB, Layer1, Layer2, LensFlare, Mirror };
inline constexpr std::array kCoupledSettings = {CoupledSetting::ResetHUB, CoupledSetting::Layer1,
                                                CoupledSetting::Layer2, CoupledSetting::LensFlare,
                                                CoupledSetting::Mirror};

// The options-word bit of the setting.
std::uint16_t flagOf(CoupledSetting setting);

// Whether the level's block holds the setting's opcode. ResetHUB: also a nonzero value,
// which the writer stores with its opcode either way.
bool hasOpcode(const LevelRecord& level, CoupledSetting setting);
bool hasFlag(const LevelRecord& level, CoupledSetting setting);

enum class Coupling { Off, On, OneWithoutTheOther };
Coupling couplingOf(const LevelRecord& level, CoupledSetting setting);

// Sets or clears the opcode and the bit together; the values stay (ResetHUB's becomes 0
// when cleared, as the file cannot hold it without its opcode).
void setCoupled(LevelRecord& level, CoupledSetting setting, bool on);

} // namespace quillmark
