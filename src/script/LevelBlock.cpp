/*
 * Translates between a level's opcode block and a LevelRecord with its item tables. Decoding walks
 * the bytes through one switch, with item opcodes resolved by a 256-entry lookup table, and
 * succeeds only at a Level or Title record followed by End. Encoding writes the settings in a
 * fixed order, takes the items from a separate argument and checks the finished block's size. Both
 * directions take record sizes from the same opcode table, so a record's fields must be read and
 * written in the same order. A block that is a lone End has its own path both ways.
 */
#include "script/LevelBlock.h"

#include "script/ByteStream.h"
#include "script/ObjectList.h"
#include "script/Opcodes.h"

#include <array>
#include <cassert>
#include <string>
#include <type_traits>

namespace quillmark {
namespace {

using detail::ByteReader;
using detail::ByteWriter;

// The first opcode of each kind's range, indexed by ObjectKind. Combo kinds use two
// opcodes per ID (piece 1, piece 2).
constexpr std::uint8_t kFirstOpcode[kObjectKindCount] = {
    opcode::Puzzle1,   opcode::Key1,         opcode::Pickup1,  opcode::PuzzleCombo1,
    opcode::KeyCombo1, opcode::PickupCombo1, opcode::Examine1,
};

// What an item opcode stands for; kind -1 for a byte that is no item opcode.
struct ItemOpcode {
    int kind = -1;
    std::uint8_t id = 0;
    std::uint8_t piece = 0;
};

// Builds the inverse of itemOpcode(), to be looked up by byte. For a combo kind, n = 5 gives ID 1
// + 5 / 2 = 3 and piece 1 + 5 % 2 = 2. Other kinds advance one ID per opcode and get piece 0.
// Bytes that no range covers keep kind -1.
constexpr std::array<ItemOpcode, 256> makeItemOpcodeTable() {
    std::array<ItemOpcode, 256> table{};
    for (int k = 0; k < kObjectKindCount; ++k) {
        const auto kind = static_cast<ObjectKind>(k);
        const bool pieces = objectKindHasPieces(kind);
        const int step = pieces ? 2 : 1;
        for (int n = 0; n < objectKindIdCount(kind) * step; ++n)
            table[static_cast<std::size_t>(kFirstOpcode[k] + n)] = {
                k, static_cast<std::uint8_t>(1 + n / step),
                static_cast<std::uint8_t>(pieces ? 1 + n % 2 : 0)};
    }
    return table;
}
constexpr auto kItemOpcodes = makeItemOpcodeTable();

// Only the first reservation for the list of resident cuts; the limit on its length is
// kMaxResidentCuts.
constexpr std::size_t kResidentCutOpcodes = 4;

// The size of an opcode's operands, and of the opcode with them: constants for the
// records of the reader and the writer, so that each record costs one bounds check.
template <std::uint8_t Op>
constexpr std::size_t kOperandSize = static_cast<std::size_t>(*opcode::operandBytes(Op));
// The writer asks for this size because it writes the opcode byte itself; the reader has already
// consumed that byte and uses kOperandSize.
template <std::uint8_t Op> constexpr std::size_t kOpcodeSize = 1 + kOperandSize<Op>;

// Calls f with the table that holds the kind's entries.
template <class F> void withTable(ItemTables& tables, ObjectKind kind, F&& f) {
    // The tables do not share one slot type, so f must accept each of them, as a lambda with an
    // auto parameter does.
    switch (kind) {
    case ObjectKind::Puzzle:
        f(tables.Puzzles);
        break;
    case ObjectKind::Key:
        f(tables.Keys);
        break;
    case ObjectKind::Pickup:
        f(tables.Pickups);
        break;
    case ObjectKind::PuzzleCombo:
        f(tables.PuzzlesCombo);
        break;
    case ObjectKind::KeyCombo:
        f(tables.KeysCombo);
        break;
    case ObjectKind::PickupCombo:
        f(tables.PickupsCombo);
        break;
    case ObjectKind::Examine:
        f(tables.Examines);
        break;
    }
}

// "Level 3", or "Level 0 (the title level)": a level as the subject of a sentence.
Message levelSubject(std::size_t levelIndex) {
    if (levelIndex == 0)
        return {MessageId::TitleLevelSubject, {}};
    return {MessageId::LevelSubject, {levelIndex}};
}

// Appends the item of an item opcode to its table; false for any other byte.
bool decodeItem(std::uint8_t op, ByteReader& in, ItemTables& tables) {
    const ItemOpcode item = kItemOpcodes[op];
    // Nothing beyond the opcode has been read at this point, so after false the caller goes on
    // with the very next byte.
    if (item.kind < 0)
        return false;
    const auto kind = static_cast<ObjectKind>(item.kind);
    auto operands = in.record(kOperandSize<opcode::Key1>); // all item opcodes alike
    const std::int16_t stringIndex = operands.i16();
    ItemValues values{};
    for (auto& value : values)
        value = operands.i16();
    withTable(tables, kind, [&](auto& table) {
        // The operands are already consumed here, so the error carries the length of the whole
        // item, opcode included. Checking before the append keeps the table within its capacity.
        if (table.size() >= objectKindCapacity(kind))
            in.fail(
                ScriptErrorCode::TableFull,
                {MessageId::BlockTooManyObjects, {objectKindCapacity(kind), objectKindName(kind)}},
                1 + opcode::kItemOperandBytes);
        // A table holds a dozen slots at most: the first one takes room for all, so
        // that no table grows step by step.
        if (table.empty())
            table.reserve(objectKindCapacity(kind));
        using Slot = typename std::decay_t<decltype(table)>::value_type;
        // Only a combo slot has a field for the piece. The branch not taken is discarded at
        // compile time, so each slot type needs to fit only its own initializer.
        if constexpr (std::is_same_v<Slot, ComboSlot>)
            table.push_back({values, item.id, stringIndex, item.piece});
        else
            table.push_back({values, item.id, stringIndex});
    });
    return true;
}

// Finds the opcode byte for a slot's ID and piece, or throws when there is none. levelIndex serves
// only to name the level in the error.
std::uint8_t itemOpcode(ObjectKind kind, std::uint8_t id, std::uint8_t piece,
                        std::size_t levelIndex) {
    const bool pieces = objectKindHasPieces(kind);
    // IDs count from 1. The piece is tested for combo kinds only, as encodeItems() passes 0 for
    // the others. Without this check a bad ID would yield an opcode outside the kind's range.
    if (id < 1 || id > objectKindIdCount(kind) || (pieces && piece != 1 && piece != 2)) {
        if (pieces)
            throw ScriptError(ScriptErrorCode::NoOpcode,
                              {MessageId::ComboObjectNoOpcode,
                               {levelSubject(levelIndex), objectKindName(kind), id, piece,
                                objectKindIdCount(kind)}});
        throw ScriptError(
            ScriptErrorCode::NoOpcode,
            {MessageId::ObjectNoOpcode,
             {levelSubject(levelIndex), objectKindName(kind), id, objectKindIdCount(kind)}});
    }
    // ID 3 of a plain kind is offset 2; a combo kind's ID 2, piece 1 is also offset 2, since each
    // ID takes two opcodes there.
    const int offset = pieces ? 2 * (id - 1) + (piece - 1) : id - 1;
    return static_cast<std::uint8_t>(kFirstOpcode[static_cast<int>(kind)] + offset);
}

// An opcode whose one operand is a byte.
void writeByteOpcode(ByteWriter& out, std::uint8_t op, std::uint8_t operand) {
    // The record below has room for exactly one operand byte, so an opcode with any other operand
    // size must not come through here.
    assert(opcode::operandBytes(op) == 1);
    auto record = out.record(2);
    record.u8(op);
    record.u8(operand);
}

// Writes the slots in table order, without sorting by ID, so items of one kind keep the order in
// which they were decoded.
void encodeItems(ByteWriter& out, ObjectKind kind, const auto& table, std::size_t levelIndex) {
    for (const auto& slot : table) {
        std::uint8_t piece = 0;
        if constexpr (std::is_same_v<std::decay_t<decltype(slot)>, ComboSlot>)
            piece = slot.Piece;
        // Worked out before the record is opened, so a slot without an opcode throws before any
        // space is taken for it.
        const std::uint8_t op = itemOpcode(kind, slot.ID, piece, levelIndex);
        auto record = out.record(kOpcodeSize<opcode::Key1>); // all item opcodes alike
        record.u8(op);
        record.i16(slot.StringIndex);
        for (const auto value : slot.Values)
            record.i16(value);
    }
}

void writeLayer(ByteWriter& out, std::uint8_t op, const SkyLayer& layer) {
    // One record size serves both layers, so the caller may pass either opcode.
    static_assert(kOpcodeSize<opcode::Layer1> == kOpcodeSize<opcode::Layer2>);
    auto record = out.record(kOpcodeSize<opcode::Layer1>);
    record.u8(op);
    record.u8(layer.Red);
    record.u8(layer.Green);
    record.u8(layer.Blue);
    record.u8(layer.CloudsSpeed);
}

SkyLayer readLayer(ByteReader& in) {
    static_assert(kOperandSize<opcode::Layer1> == kOperandSize<opcode::Layer2>);
    auto operands = in.record(kOperandSize<opcode::Layer1>);
    SkyLayer layer;
    layer.Red = operands.u8();
    layer.Green = operands.u8();
    layer.Blue = operands.u8();
    layer.CloudsSpeed = operands.u8();
    return layer;
}

} // namespace

namespace {

// What the decoder makes of a block that is the lone End: a level without its Level
// or Title opcode, as SCRIPT.EXE writes it for a section without a Level= line.
LevelRecord loneEndLevel() {
    // isLoneEnd() compares against this same value, so a field changed here also changes which
    // levels are written as a lone End.
    LevelRecord level;
    level.LoadCameraEx = false;
    level.InfoEx = false;
    return level;
}

// Whether a level is still exactly the lone End it was read as. Any edit gives it a
// whole block again, so that nothing the user set is lost.
bool isLoneEnd(const LevelRecord& level, const ItemTables& items) {
    // These tests are cheap and settle most edited levels before the record is copied below. The
    // items are tested on the argument, because that is what the writer would store.
    if (level.InfoEx || !level.Objects.empty() || items != ItemTables{})
        return false;
    LevelRecord bare = level;
    // Clears only the item tables inside the copy. The writer does not use the level's own tables,
    // so their content must not decide the result.
    static_cast<ItemTables&>(bare) = {};
    return bare == loneEndLevel();
}

} // namespace

LevelRecord decodeLevelBlock(std::span<const std::uint8_t> block, std::size_t levelIndex,
                             std::size_t fileOffset) {
    LevelRecord level;
    decodeLevelBlock(block, levelIndex, fileOffset, level);
    return level;
}

// Fills a record that should be fresh: apart from a lone End, which replaces it whole, decoding
// appends to its lists and sets most presence flags without clearing them first. A throw can leave
// the record partly filled.
void decodeLevelBlock(std::span<const std::uint8_t> block, std::size_t levelIndex,
                      std::size_t fileOffset, LevelRecord& level) {
    ByteReader in(block, MessageId::ScriptDatFile, fileOffset, levelIndex);
    // Must come before the loop, which passes over an End that has no Level or Title before it and
    // would then throw at the end of the block.
    if (block.size() == 1 && block[0] == opcode::End) {
        level = loneEndLevel();
        return;
    }
    // Cleared whatever the record held, so that it ends up true only if the block has a LoadCamera
    // opcode.
    level.LoadCameraEx = false;
    // The Level or Title case holds the only normal way out of this loop. Running out of bytes
    // leads to the throw after it.
    while (!in.atEnd()) {
        const std::uint8_t op = in.u8();
        switch (op) {
        case opcode::FMV:
            // A repeated FMV does not lose the earlier ones: operands 3, 5, 7 end as EarlierFMVs
            // {3, 5} and FMV 7, which the writer puts out in the same order.
            if (level.FMVEx)
                level.EarlierFMVs.push_back(level.FMV);
            level.FMV = in.u8();
            level.FMVEx = true;
            break;
        case opcode::Level:
        case opcode::Title: {
            {
                // A Title record has no StringID byte, so its size differs and the read of that
                // field below is skipped, which leaves StringID as it was.
                auto operands = in.record(op == opcode::Level ? kOperandSize<opcode::Level>
                                                              : kOperandSize<opcode::Title>);
                if (op == opcode::Level)
                    level.Info.StringID = operands.u8();
                level.Info.Flags = operands.i16();
                level.Info.FileNameID = operands.u8();
                level.Info.AudioTrack = operands.u8();
            }
            // The end test comes first so that no byte is asked for when none is left.
            if (in.atEnd() || in.u8() != opcode::End)
                throw ScriptError(ScriptErrorCode::MissingEnd, {MessageId::MissingEndAfterInfo,
                                                                {in.label(), in.fileOffset() - 1}});
            // Returning only with nothing left means that an accepted block was consumed to its
            // last byte.
            if (!in.atEnd())
                in.fail(ScriptErrorCode::TrailingBytes,
                        {MessageId::BytesAfterLevelEnd, {in.remaining()}});
            return;
        }
        case opcode::Cut:
            level.Cut = in.u8();
            break;
        case opcode::ResidentCut1:
        case opcode::ResidentCut1 + 1:
        case opcode::ResidentCut1 + 2:
        case opcode::ResidentCut1 + 3:
            // The same opcode may occur more than once, so the bound is on the number of entries
            // and not on the four opcodes.
            if (level.ResidentCuts.size() >= kMaxResidentCuts)
                in.fail(ScriptErrorCode::TableFull,
                        {MessageId::BlockTooManyResidentCuts, {kMaxResidentCuts}});
            if (level.ResidentCuts.empty())
                level.ResidentCuts.reserve(kResidentCutOpcodes); // what levels normally use
            // The slot number is part of the opcode, so ResidentCut1 + 2 is stored as ID 3.
            // Entries keep their file order.
            level.ResidentCuts.push_back(
                {static_cast<std::uint8_t>(op - opcode::ResidentCut1 + 1), in.u8()});
            break;
        // If this opcode is repeated, the later values replace the earlier ones; unlike FMV, no
        // list keeps the old ones.
        case opcode::Layer1:
            level.Layer1Ex = true;
            level.Layer1 = readLayer(in);
            break;
        case opcode::Layer2:
            level.Layer2Ex = true;
            level.Layer2 = readLayer(in);
            break;
        case opcode::UVRotate:
            level.UVRotate = in.u8();
            level.UVRotateEx = true;
            break;
        case opcode::Legend:
            level.Legend = in.u8();
            level.LegendEx = true;
            break;
        case opcode::LensFlare: {
            auto operands = in.record(kOperandSize<opcode::LensFlare>);
            level.LensFlareEx = true;
            level.LensFlare.X = operands.i16();
            level.LensFlare.Y = operands.i16();
            level.LensFlare.Z = operands.i16();
            level.LensFlare.Red = operands.u8();
            level.LensFlare.Green = operands.u8();
            level.LensFlare.Blue = operands.u8();
            break;
        }
        case opcode::Mirror: {
            auto operands = in.record(kOperandSize<opcode::Mirror>);
            level.MirrorEx = true;
            level.Mirror.Room = operands.u8();
            level.Mirror.Value = operands.i32();
            break;
        }
        case opcode::Fog: {
            auto operands = in.record(kOperandSize<opcode::Fog>);
            level.FogEx = true;
            level.Fog.Red = operands.u8();
            level.Fog.Green = operands.u8();
            level.Fog.Blue = operands.u8();
            break;
        }
        case opcode::AnimatedTexture:
            // One entry per opcode, repeats included, in the order found.
            level.AnimatedTextures.push_back(in.u8());
            break;
        case opcode::LoadCamera: {
            auto operands = in.record(kOperandSize<opcode::LoadCamera>);
            level.LoadCameraEx = true;
            level.LoadCamera.SrcX = operands.i32();
            level.LoadCamera.SrcY = operands.i32();
            level.LoadCamera.SrcZ = operands.i32();
            level.LoadCamera.DestX = operands.i32();
            level.LoadCamera.DestY = operands.i32();
            level.LoadCamera.DestZ = operands.i32();
            level.LoadCamera.Room = operands.u8();
            break;
        }
        case opcode::ResetHUB:
            level.ResetHUBEx = true;
            level.ResetHUB = in.u8();
            break;
        // Item opcodes arrive here too, having no case of their own. The result of decodeItem() is
        // not needed, because a byte it does not know has no operands to skip.
        default:
            // An End before Level/Title and bytes that are no opcode are passed over,
            // as the game's reader does.
            decodeItem(op, in, level);
            break;
        }
    }
    // Also reached by a block that contains End bytes but no Level or Title record, since those
    // bytes do not stop the loop.
    throw ScriptError(ScriptErrorCode::MissingEnd,
                      {MessageId::MissingEndAtBlockEnd, {in.label(), in.fileOffset()}});
}

namespace {

void writeResidentCuts(ByteWriter& out, const LevelRecord& level, std::size_t levelIndex) {
    // The same limit as in the decoder, tested before the first cut is written, so that a list
    // accepted here is not refused when read back.
    if (level.ResidentCuts.size() > kMaxResidentCuts)
        throw ScriptError(
            ScriptErrorCode::TableFull,
            {MessageId::TooManyResidentCuts,
             {levelSubject(levelIndex), level.ResidentCuts.size(), kMaxResidentCuts}});
    for (const auto& cut : level.ResidentCuts) {
        if (cut.ID < 1 || cut.ID > 4)
            throw ScriptError(
                ScriptErrorCode::NoOpcode,
                {MessageId::ResidentCutNoOpcode, {levelSubject(levelIndex), cut.Cutscene, cut.ID}});
        // The reverse of the decoder's step: ID 3 becomes ResidentCut1 + 2. The range check above
        // keeps the sum within the four opcodes.
        writeByteOpcode(out, static_cast<std::uint8_t>(opcode::ResidentCut1 + cut.ID - 1),
                        cut.Cutscene);
    }
}

// The order of the game's own compilers, so that an unedited real file saves back
// byte for byte: items (keys, key combos, puzzles, puzzle combos, pickups, pickup
// combos, examines), FMV, UVRotate, Layer1, Layer2, LensFlare, Fog, Mirror, 0x90,
// Legend, resident cuts, Cut, LoadCamera, ResetHUB, Level/Title, End.
void writeLevelBlock(ByteWriter& out, const LevelRecord& level, const ItemTables& items,
                     std::size_t levelIndex) {
    // Has to be decided first, because the code below ends with a Level or Title record whatever
    // the level holds.
    if (isLoneEnd(level, items)) {
        out.u8(opcode::End);
        return;
    }
    // These tables come from the argument; the ones the level itself carries are not written.
    encodeItems(out, ObjectKind::Key, items.Keys, levelIndex);
    encodeItems(out, ObjectKind::KeyCombo, items.KeysCombo, levelIndex);
    encodeItems(out, ObjectKind::Puzzle, items.Puzzles, levelIndex);
    encodeItems(out, ObjectKind::PuzzleCombo, items.PuzzlesCombo, levelIndex);
    encodeItems(out, ObjectKind::Pickup, items.Pickups, levelIndex);
    encodeItems(out, ObjectKind::PickupCombo, items.PickupsCombo, levelIndex);
    encodeItems(out, ObjectKind::Examine, items.Examines, levelIndex);

    // The earlier values go before the current one, because the decoder takes the last FMV it
    // meets as the current one.
    for (const auto fmv : level.EarlierFMVs)
        writeByteOpcode(out, opcode::FMV, fmv);
    // The flag preserves an explicit 0, and a nonzero value is written even when the flag is off.
    if (level.FMVEx || level.FMV != 0)
        writeByteOpcode(out, opcode::FMV, level.FMV);
    if (level.UVRotate != 0)
        writeByteOpcode(out, opcode::UVRotate, level.UVRotate);
    // From here to the mirror, the flag alone decides: values left in a setting that is switched
    // off stay in the record but do not reach the file.
    if (level.Layer1Ex)
        writeLayer(out, opcode::Layer1, level.Layer1);
    if (level.Layer2Ex)
        writeLayer(out, opcode::Layer2, level.Layer2);
    if (level.LensFlareEx) {
        auto record = out.record(kOpcodeSize<opcode::LensFlare>);
        record.u8(opcode::LensFlare);
        record.i16(level.LensFlare.X);
        record.i16(level.LensFlare.Y);
        record.i16(level.LensFlare.Z);
        record.u8(level.LensFlare.Red);
        record.u8(level.LensFlare.Green);
        record.u8(level.LensFlare.Blue);
    }
    if (level.FogEx) {
        auto record = out.record(kOpcodeSize<opcode::Fog>);
        record.u8(opcode::Fog);
        record.u8(level.Fog.Red);
        record.u8(level.Fog.Green);
        record.u8(level.Fog.Blue);
    }
    if (level.MirrorEx) {
        auto record = out.record(kOpcodeSize<opcode::Mirror>);
        record.u8(opcode::Mirror);
        record.u8(level.Mirror.Room);
        record.i32(level.Mirror.Value);
    }
    for (const auto setting : level.AnimatedTextures)
        writeByteOpcode(out, opcode::AnimatedTexture, setting);
    if (level.LegendEx)
        writeByteOpcode(out, opcode::Legend, level.Legend);
    writeResidentCuts(out, level, levelIndex);
    if (level.Cut != 0)
        writeByteOpcode(out, opcode::Cut, level.Cut);
    // A camera that differs from the default is written even with the flag off; the flag is what
    // keeps a default camera that was present in the block.
    if (level.LoadCameraEx || level.LoadCamera != LoadCameraInfo{}) {
        auto record = out.record(kOpcodeSize<opcode::LoadCamera>);
        record.u8(opcode::LoadCamera);
        record.i32(level.LoadCamera.SrcX);
        record.i32(level.LoadCamera.SrcY);
        record.i32(level.LoadCamera.SrcZ);
        record.i32(level.LoadCamera.DestX);
        record.i32(level.LoadCamera.DestY);
        record.i32(level.LoadCamera.DestZ);
        record.u8(level.LoadCamera.Room);
    }
    // The same condition as hasOpcode() for ResetHUB. The two must agree, or a level would be
    // shown without an opcode that its file gets.
    if (level.ResetHUBEx || level.ResetHUB != 0)
        writeByteOpcode(out, opcode::ResetHUB, level.ResetHUB);
    // The title level keeps its options word and file name: the game reads both.
    const std::uint8_t infoOp = levelIndex == 0 ? opcode::Title : opcode::Level;
    {
        // The opcode follows the level's position, not what was read: whatever sits at index 0
        // gets a Title record, and its StringID is not stored.
        auto record = out.record(infoOp == opcode::Level ? kOpcodeSize<opcode::Level>
                                                         : kOpcodeSize<opcode::Title>);
        record.u8(infoOp);
        if (infoOp == opcode::Level)
            record.u8(level.Info.StringID);
        record.i16(level.Info.Flags);
        record.u8(level.Info.FileNameID);
        record.u8(level.Info.AudioTrack);
    }
    // Must follow the info record directly and close the block, as the decoder rejects anything
    // between them or after it.
    out.u8(opcode::End);
}

} // namespace

std::size_t appendLevelBlock(ByteWriter& out, const LevelRecord& level, const ItemTables& items,
                             std::size_t levelIndex) {
    // The output may already hold earlier blocks, so the size is measured from where this one
    // starts.
    const std::size_t begin = out.size();
    writeLevelBlock(out, level, items, levelIndex);
    const std::size_t size = out.size() - begin;
    // The length is known only once the block is written, so its bytes are already in the output
    // when this throws.
    if (size > kMaxLevelBlockBytes)
        throw ScriptError(
            ScriptErrorCode::BlockTooLong,
            {MessageId::LevelBlockTooLong, {levelSubject(levelIndex), size, kMaxLevelBlockBytes}});
    return size;
}

std::vector<std::uint8_t> encodeLevelBlock(const LevelRecord& level, const ItemTables& items,
                                           std::size_t levelIndex) {
    // A starting capacity to save reallocations, not a limit; the real limit is checked in
    // appendLevelBlock().
    constexpr std::size_t kTypicalBlockSize = 256;
    std::vector<std::uint8_t> bytes;
    {
        // The writer has to be destroyed before the return below, because until then the vector
        // need not have its final size.
        ByteWriter out(bytes, kTypicalBlockSize);
        appendLevelBlock(out, level, items, levelIndex);
    } // the writer trims the vector to what it wrote
    return bytes;
}

} // namespace quillmark
