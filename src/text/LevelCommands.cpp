// The commands of a [Level] or [Title] section, as SCRIPT.EXE reads them (and the
// extension's compiler, where its rules differ): the table of their words and one reader
// each.

#include "text/ScriptCompiler.h"

namespace quillmark::text::detail {

// Fills a LevelSection from the command lines under its header. levelCommand is given a line
// together with its table entry, wraps section, entry and arguments in a LevelLine, and calls the
// entry's reader through its member pointer. The readers take text and numbers from one cursor, so
// the order of their calls is the order of the arguments in the line. A reader that takes numbers
// stores nothing in the section until it has them. The path, levelLine and lastForgettableLine
// left by one line decide the warnings about later ones.
const std::array<LevelCommand, 22> ScriptCompiler::kLevelCommands = {{
    {"Name", &ScriptCompiler::readName},
    {"Level", &ScriptCompiler::readLevel},
    {"Legend", &ScriptCompiler::readLegend},
    {"FMV", &ScriptCompiler::readFmv},
    {"Cut", &ScriptCompiler::readCut},
    {"ResidentCut", &ScriptCompiler::readResidentCut},
    {"Layer1", &ScriptCompiler::readLayer1, Forgotten::ByTheReference},
    {"Layer2", &ScriptCompiler::readLayer2, Forgotten::ByTheReference},
    {"UVRotate", &ScriptCompiler::readUVRotate, Forgotten::ByTheReference},
    {"LensFlare", &ScriptCompiler::readLensFlare, Forgotten::ByTheReference},
    {"Mirror", &ScriptCompiler::readMirror, Forgotten::ByTheReference},
    {"Fog", &ScriptCompiler::readFog, Forgotten::ByTheReference},
    {"AnimatingMIP", &ScriptCompiler::readAnimatingMip},
    {"LoadCamera", &ScriptCompiler::readLoadCamera},
    {"ResetHUB", &ScriptCompiler::readResetHub, Forgotten::ByTheReference},
    {"Key", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::Key},
    {"Puzzle", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::Puzzle},
    {"Pickup", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::Pickup},
    {"Examine", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::Examine},
    {"KeyCombo", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::KeyCombo},
    {"PuzzleCombo", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::PuzzleCombo},
    {"PickupCombo", &ScriptCompiler::readItem, Forgotten::No, 0, ObjectKind::PickupCombo},
}};

void ScriptCompiler::levelCommand(LevelSection& level, const LevelCommand& command,
                                  std::string_view args, bool glued, int line) {
    // A glued line never reaches its reader. For an on/off word, known by its non-zero flag, that
    // costs a warning and the flag stays as it was; for other words it is an error.
    if (glued) {
        if (command.flag != 0)
            return sink_.warning(line, Message{MessageId::FlagGlued, {}});
        return sink_.error(line, Message{MessageId::NumberExpectedAfterEquals, {}});
    }
    const bool forgotten = command.forgotten == Forgotten::ByTheReference;
    // Only a warning: the reader below still runs and stores the setting.
    if (level.path && forgotten && rules_.warnsOfTheReference)
        sink_.warning(line, Message{MessageId::SettingAfterLevelLine, {level.levelLine}});
    // Noted before the reader runs and whatever the dialect, so a line whose numbers then fail
    // still counts. readFmv looks at it, with 0 meaning that there was none.
    if (forgotten)
        level.lastForgettableLine = line;
    LevelLine at(level, command, args, line, sink_);
    (this->*command.read)(at);
}

void ScriptCompiler::readName(LevelLine& at) {
    if (at.level.title)
        return sink_.warning(at.line, Message{MessageId::NameInTitle, {}});
    // An unreadable name leaves an earlier one in place; a readable one replaces it. The file is
    // stored too, since a later message about this line must name the file it stands in.
    if (const auto name = nameArgument(at.args, kMaxNameBytes, "Name=", at.line))
        at.level.name = NamedText{std::string(*name), at.line, sink_.file()};
}

void ScriptCompiler::readLegend(LevelLine& at) {
    if (const auto legend = nameArgument(at.args, kMaxLegendBytes, "Legend=", at.line))
        at.level.legend = NamedText{std::string(*legend), at.line, sink_.file()};
}

void ScriptCompiler::readLevel(LevelLine& at) {
    const std::string_view written = at.in.textUntil(",");
    const std::string path =
        rules_.keepsNameCase ? std::string(trimBlanks(written)) : upperCase(written);
    if (!at.numbers(1))
        return;
    // True only for paths kept untrimmed: with keepsNameCase set, trimBlanks has already removed a
    // leading blank.
    if (!path.empty() && isBlank(path.front())) {
        const MessageId startsWith = path.front() == '\t' ? MessageId::FileNameStartsWithTab
                                                          : MessageId::FileNameStartsWithBlank;
        sink_.warning(at.line, Message{startsWith, {}});
    }
    LevelSection& level = at.level;
    // The last Level= line wins. The warning comes before the assignments because levelLine must
    // still hold the earlier line's number.
    if (level.path)
        sink_.warning(at.line, Message{MessageId::SecondLevelLine, {level.levelLine}});
    level.path = NamedText{path, at.line, sink_.file()};
    level.levelLine = at.line;
    level.record.Info.AudioTrack = toByte(at.n[0], at.line, sink_);
}

void ScriptCompiler::readFmv(LevelLine& at) {
    if (!at.numbers(2))
        return;
    LevelSection& level = at.level;
    if (level.lastForgettableLine != 0 && rules_.warnsOfTheReference)
        sink_.warning(at.line, Message{MessageId::SettingsBeforeFmv, {level.lastForgettableLine}});
    if (level.path && rules_.warnsOfTheReference)
        sink_.warning(at.line, Message{MessageId::FmvAfterLevelLine, {}});
    // The second number starts at bit 7 and the mask keeps only its lowest bit: 3 and 1 give 3 |
    // 0x80 = 0x83, while 3 and 2 give 3 | 0x100, cut back to 0x03. Each line appends, duplicates
    // included.
    level.fmvs.push_back(static_cast<std::uint8_t>((at.n[0] | (at.n[1] << 7)) & 0xFF));
}

void ScriptCompiler::readCut(LevelLine& at) {
    if (at.numbers(1))
        at.record().Cut = toByte(at.n[0], at.line, sink_);
}

void ScriptCompiler::readResidentCut(LevelLine& at) {
    if (!at.numbers(2))
        return;
    const auto slot = static_cast<std::int32_t>(at.n[0]);
    const std::uint8_t cut = toByte(at.n[1], at.line, sink_);
    if (slot >= 1 && slot <= 4) {
        at.level.residentCuts[static_cast<std::size_t>(slot - 1)] = cut;
    } else if (slot == 5) {
        sink_.warning(at.line, Message{MessageId::ResidentCutSlot5, {}});
        at.record().Cut = cut;
    } else if (slot == 6) {
        sink_.warning(at.line, Message{MessageId::ResidentCutSlot6, {}});
        // A zero does not clear the mark, so an earlier LoadCamera= line keeps its opcode.
        if (cut != 0)
            at.record().LoadCameraEx = true;
    } else {
        sink_.error(at.line, Message{MessageId::IllegalResidentCut, {slot}});
    }
}

std::optional<SkyLayer> ScriptCompiler::skyLayer(LevelLine& at) {
    if (!at.numbers(4))
        return std::nullopt;
    return SkyLayer{toByte(at.n[0], at.line, sink_), toByte(at.n[1], at.line, sink_),
                    toByte(at.n[2], at.line, sink_), toByte(at.n[3], at.line, sink_)};
}

void ScriptCompiler::readLayer1(LevelLine& at) {
    if (const auto layer = skyLayer(at)) {
        at.record().Layer1 = *layer;
        setWithItsBit(at.level, CoupledSetting::Layer1);
    }
}

void ScriptCompiler::readLayer2(LevelLine& at) {
    if (const auto layer = skyLayer(at)) {
        at.record().Layer2 = *layer;
        setWithItsBit(at.level, CoupledSetting::Layer2);
    }
}

void ScriptCompiler::readUVRotate(LevelLine& at) {
    if (!at.numbers(1))
        return;
    at.record().UVRotate = toByte(at.n[0], at.line, sink_);
    // Assigned rather than only set, so a later line with 0 takes back the opcode of an earlier
    // one.
    at.record().UVRotateEx = at.record().UVRotate != 0;
}

void ScriptCompiler::readLensFlare(LevelLine& at) {
    if (!at.numbers(6))
        return;
    // Stored in units of 256, rounding down.
    const auto coordinate = [&](std::uint32_t value) {
        // The shift must work on the signed value to round towards minus infinity: 1000 gives 3,
        // -1 gives -1 and -257 gives -2. An unsigned shift would turn -1 into 0x00FFFFFF.
        return toWord(static_cast<std::uint32_t>(static_cast<std::int32_t>(value) >> 8), at.line,
                      sink_);
    };
    at.record().LensFlare = {coordinate(at.n[0]),
                             coordinate(at.n[1]),
                             coordinate(at.n[2]),
                             toByte(at.n[3], at.line, sink_),
                             toByte(at.n[4], at.line, sink_),
                             toByte(at.n[5], at.line, sink_)};
    setWithItsBit(at.level, CoupledSetting::LensFlare);
}

void ScriptCompiler::readMirror(LevelLine& at) {
    if (!at.numbers(2))
        return;
    at.record().Mirror = {toByte(at.n[0], at.line, sink_), static_cast<std::int32_t>(at.n[1])};
    setWithItsBit(at.level, CoupledSetting::Mirror);
}

void ScriptCompiler::readFog(LevelLine& at) {
    if (!at.numbers(3))
        return;
    LevelRecord& r = at.record();
    r.Fog = {toByte(at.n[0], at.line, sink_), toByte(at.n[1], at.line, sink_),
             toByte(at.n[2], at.line, sink_)};
    // Worked out anew on each line: under SCRIPT.EXE's rules a "Fog= 0,0,0" after a "Fog=
    // 10,20,30" drops the opcode again.
    r.FogEx = rules_.writesZeroFog || r.Fog != FogColour{};
}

void ScriptCompiler::readAnimatingMip(LevelLine& at) {
    if (!at.numbers(2))
        return;
    const auto slot = static_cast<std::int32_t>(at.n[0]);
    if (slot < 1 || slot > 16)
        return sink_.error(at.line, Message{MessageId::IllegalAnimatingObject, {slot}});
    auto& mip = at.level.mips[static_cast<std::size_t>(slot - 1)];
    // A zero empties the slot, undoing an earlier line for it. Otherwise the second number goes
    // into the high four bits and the slot, counted from 0, into the low four: slot 3 with 5 gives
    // 5 << 4 | 2 = 0x52. The limit of 16 slots keeps the low half from spilling over.
    if (at.n[1] == 0)
        mip.reset();
    else
        mip = static_cast<std::uint8_t>(((at.n[1] << 4) | static_cast<std::uint32_t>(slot - 1)) &
                                        0xFF);
}

void ScriptCompiler::readLoadCamera(LevelLine& at) {
    // Seven numbers fill LevelLine::n completely. numbers() does not check its count against the
    // array, so a longer command needs a larger array first.
    if (!at.numbers(7))
        return;
    const auto& n = at.n;
    at.record().LoadCamera = {static_cast<std::int32_t>(n[0]), static_cast<std::int32_t>(n[1]),
                              static_cast<std::int32_t>(n[2]), static_cast<std::int32_t>(n[3]),
                              static_cast<std::int32_t>(n[4]), static_cast<std::int32_t>(n[5]),
                              toByte(n[6], at.line, sink_)};
    at.record().LoadCameraEx = true;
}

void ScriptCompiler::readResetHub(LevelLine& at) {
    if (!at.numbers(1))
        return;
    at.record().ResetHUB = toByte(at.n[0], at.line, sink_);
    setWithItsBit(at.level, CoupledSetting::ResetHUB);
}

void ScriptCompiler::readFlag(LevelLine& at) {
    // Only the first word counts, ended by a blank, a TAB or a comma: "ENABLED, x" sets the bit,
    // while "ENABLEDX" and "DISABLED" leave it as it was. If nothing ends the word, std::min turns
    // npos into the full length.
    const std::string_view value = trimBlanks(at.args);
    // Only ENABLED sets a flag, and nothing in a level clears one.
    if (equalsIgnoringCase(value.substr(0, std::min(value.find_first_of(" \t,"), value.size())),
                           "ENABLED"))
        at.level.flags |= at.command.flag;
}

// Serves the seven item words, told apart by the entry's kind. The item is built aside and put
// into the map last, so a line that fails a check leaves an earlier item with the same key
// untouched.
void ScriptCompiler::readItem(LevelLine& at) {
    const ObjectKind kind = at.command.kind;
    const bool pieces = objectKindHasPieces(kind);
    if (!at.numbers(pieces ? 2 : 1))
        return;
    // ID and piece are copied out here because numbers(6) below starts again at n[0] and
    // overwrites both. Kinds without pieces use piece 0 in their keys.
    const auto id = static_cast<std::int32_t>(at.n[0]);
    const auto piece = pieces ? static_cast<std::int32_t>(at.n[1]) : 0;
    const std::string_view word = at.command.word;
    if (id < 1 || id > objectKindIdCount(kind))
        return sink_.error(
            at.line, Message{MessageId::IllegalItemNumber, {word, id, objectKindIdCount(kind)}});
    if (pieces && piece != 1 && piece != 2)
        return sink_.error(at.line, Message{MessageId::IllegalItemPiece, {word, piece}});
    LevelSection& level = at.level;
    const ItemKey key{static_cast<int>(kind), id, piece};
    const auto sameKind =
        std::count_if(level.items.begin(), level.items.end(), [&](const auto& entry) {
            return std::get<0>(entry.first) == std::get<0>(key);
        });
    // A line that repeats a key replaces its item and adds none, so it passes even when the kind
    // is full.
    if (!level.items.contains(key) &&
        static_cast<std::size_t>(sameKind) >= objectKindCapacity(kind))
        return sink_.error(
            at.line, Message{MessageId::ItemLinesOverLimit, {objectKindCapacity(kind), word}});
    ItemLine item;
    const std::string_view name = splitName(at.in.textUntil(",."));
    if (name.empty())
        return sink_.error(at.line, Message{MessageId::EmptyItemName, {}});
    item.name = {std::string(name), at.line, sink_.file()};
    if (!at.numbers(6))
        return;
    for (std::size_t i = 0; i < 6; ++i)
        item.values[i] = toWord(at.n[i], at.line, sink_);
    level.items[key] = std::move(item);
}

} // namespace quillmark::text::detail
