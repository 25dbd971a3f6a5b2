#pragma once

// The in-memory model of one script pair: SCRIPT.DAT and its language file.
//
// Member names follow the game's own vocabulary (Numpuzzles, Info.StringID, ...),
// so that the code reads like the format notes. Tables that the file stores with a
// separate count are growable vectors here: the count is the vector's size, and the
// limits below are enforced by the readers, the writers and the editors.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillmark {

// A text of the files: its bytes exactly as the file holds them (8-bit code page,
// never UTF-8), normally ending with its terminating zero, which is part of the text
// and counted by every length the writers compute.
using Text = std::string;

inline constexpr std::size_t kMaxLevels = 255;
inline constexpr std::size_t kMaxFileNames = 255;
inline constexpr std::size_t kMaxItemSlots = 13;
inline constexpr std::size_t kMaxExamineSlots = 4;
inline constexpr std::size_t kMaxResidentCuts = 100;
inline constexpr std::size_t kMaxObjects = 145;
inline constexpr std::size_t kMaxStrings = 1024;
inline constexpr std::size_t kMaxLanguageFiles = 8;
inline constexpr std::size_t kMaxLevelBlockBytes = 1025;
inline constexpr int kMaxOffset = 32767; // offsets and lengths are int16 in the files

// Bits of the global options word (ScriptHeader::Flags).
namespace GlobalFlag {
inline constexpr std::uint16_t Dozy = 0x0001;
inline constexpr std::uint16_t LoadSave = 0x0002;
inline constexpr std::uint16_t Credits = 0x0004; // "Mostra titoli di testa"
inline constexpr std::uint16_t PlayAnyLevel = 0x0008;
} // namespace GlobalFlag

// Bits of a level's options word (LevelInfo::Flags). Bits without a name here
// (0x0002 weather, 0x0020 starfield, 0x2000 mirror) are kept as loaded.
namespace LevelFlag {
inline constexpr std::uint16_t YoungLara = 0x0001;
inline constexpr std::uint16_t Weather = 0x0002;
inline constexpr std::uint16_t Horizon = 0x0004;
inline constexpr std::uint16_t Layer1 = 0x0008;
inline constexpr std::uint16_t Layer2 = 0x0010;
inline constexpr std::uint16_t Starfield = 0x0020;
inline constexpr std::uint16_t Lightning = 0x0040;
inline constexpr std::uint16_t Train = 0x0080;
inline constexpr std::uint16_t Pulse = 0x0100;
inline constexpr std::uint16_t ColAddHorizon = 0x0200;
inline constexpr std::uint16_t ResetHub = 0x0400;
inline constexpr std::uint16_t LensFlare = 0x0800;
inline constexpr std::uint16_t Timer = 0x1000;
inline constexpr std::uint16_t Mirror = 0x2000;
inline constexpr std::uint16_t RemoveAmulet = 0x4000;
inline constexpr std::uint16_t NoLevel = 0x8000;
} // namespace LevelFlag

struct ScriptHeader {
    std::int16_t Flags = 0;     // global options word
    std::int32_t FrameRate = 0; // really the idle time before the demo starts
    std::uint8_t Security = 0;  // unused by the game
    // Describe the file last read or written; every save recomputes them.
    std::int16_t FileNamesLength = 0;
    std::int16_t LevelsLength = 0;

    friend bool operator==(const ScriptHeader&, const ScriptHeader&) = default;
};

// Five bytes as stored: "." + up to three characters + zero, padded with blanks.
using Extension = std::array<std::uint8_t, 5>;

struct ExtensionSet {
    Extension PSXLevel{};
    Extension PSXFMV{};
    Extension PSXCut{};
    Extension PCLevel{};
    Extension PCFMV{};
    Extension PCCut{};

    friend bool operator==(const ExtensionSet&, const ExtensionSet&) = default;
};

using ItemValues = std::array<std::int16_t, 6>;

struct ItemSlot {
    ItemValues Values{};
    std::uint8_t ID = 0; // 1 for the first opcode of its kind, 2 for the second, ...
    std::int16_t StringIndex = 0;

    friend bool operator==(const ItemSlot&, const ItemSlot&) = default;
};

struct ComboSlot {
    ItemValues Values{};
    std::uint8_t ID = 0;
    std::int16_t StringIndex = 0;
    std::uint8_t Piece = 0; // 1 or 2

    friend bool operator==(const ComboSlot&, const ComboSlot&) = default;
};

struct ResidentCut {
    std::uint8_t ID = 0; // 1 to 4: which of the four resident-cut opcodes
    std::uint8_t Cutscene = 0;

    friend bool operator==(const ResidentCut&, const ResidentCut&) = default;
};

enum class ObjectKind : std::int32_t {
    Puzzle = 0,
    Key = 1,
    Pickup = 2,
    PuzzleCombo = 3,
    KeyCombo = 4,
    PickupCombo = 5,
    Examine = 6,
};
inline constexpr int kObjectKindCount = 7;

// One row of a level's flat object list.
struct ObjectEntry {
    ObjectKind Kind = ObjectKind::Puzzle;
    std::uint8_t ID = 0;
    std::int16_t StringIndex = 0;
    std::uint8_t Piece = 0; // 1 or 2 for the combo kinds, 0 for the others
    ItemValues Values{};

    friend bool operator==(const ObjectEntry&, const ObjectEntry&) = default;
};

// The object panel's one-entry clipboard. It belongs to the editor session, not
// to a pair: a load starts a new document but keeps what was copied.
struct ObjectClipboard {
    ObjectEntry Entry;
    bool Filled = false;
};

struct SkyLayer {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t CloudsSpeed = 0; // the game reads it as a signed byte

    friend bool operator==(const SkyLayer&, const SkyLayer&) = default;
};

struct LensFlareInfo {
    std::int16_t X = 0; // world coordinates divided by 256
    std::int16_t Y = 0;
    std::int16_t Z = 0;
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    friend bool operator==(const LensFlareInfo&, const LensFlareInfo&) = default;
};

struct MirrorInfo {
    std::uint8_t Room = 0;
    std::int32_t Value = 0; // the Z plane of the mirror

    friend bool operator==(const MirrorInfo&, const MirrorInfo&) = default;
};

struct LoadCameraInfo {
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t SrcZ = 0;
    std::int32_t DestX = 0;
    std::int32_t DestY = 0;
    std::int32_t DestZ = 0;
    std::uint8_t Room = 0;

    friend bool operator==(const LoadCameraInfo&, const LoadCameraInfo&) = default;
};

struct LevelInfo {
    std::uint8_t StringID = 0; // the level's name, an index into Texts.Strings
    std::int16_t Flags = 0;    // level options word
    std::uint8_t FileNameID = 0;
    std::uint8_t AudioTrack = 0;

    friend bool operator==(const LevelInfo&, const LevelInfo&) = default;
};

struct FogColour {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    friend bool operator==(const FogColour&, const FogColour&) = default;
};

// The seven item tables of a level, as the file stores them. The count of a table
// is its size: at most kMaxItemSlots, kMaxExamineSlots for Examines.
struct ItemTables {
    std::vector<ItemSlot> Puzzles;
    std::vector<ItemSlot> Keys;
    std::vector<ComboSlot> PuzzlesCombo;
    std::vector<ComboSlot> KeysCombo;
    std::vector<ItemSlot> Pickups;
    std::vector<ComboSlot> PickupsCombo;
    std::vector<ItemSlot> Examines;

    friend bool operator==(const ItemTables&, const ItemTables&) = default;
};

// A level. The item tables are a base so that they read as the level's own members
// (level.Keys) and yet can be rebuilt as a whole by a save and swapped in only once
// the whole save has succeeded. After a load they are copied into Objects; from then
// on they are stale until a save rebuilds them.
struct LevelRecord : ItemTables {

    std::uint8_t FMV = 0; // top bit: play only on a particular level completion
    // Whether the block holds an FMV opcode: the text compiler writes "80 00" for
    // FMV= 0,0. A nonzero FMV is written either way.
    bool FMVEx = false;
    // The operands of FMV opcodes before the last one, in file order. The text form
    // writes one opcode per FMV= line; the game acts on each in turn.
    std::vector<std::uint8_t> EarlierFMVs;
    std::uint8_t Cut = 0;
    std::vector<ResidentCut> ResidentCuts;
    std::uint8_t ResetHUB = 0;
    // Whether the block holds a ResetHUB opcode: "ResetHUB= 0" still writes "92 00".
    // A nonzero ResetHUB is written either way.
    bool ResetHUBEx = false;
    bool Layer1Ex = false;
    bool Layer2Ex = false;
    SkyLayer Layer1;
    SkyLayer Layer2;
    bool LensFlareEx = false;
    LensFlareInfo LensFlare;
    MirrorInfo Mirror;
    bool MirrorEx = false;
    LoadCameraInfo LoadCamera;
    // Whether the block holds a LoadCamera opcode. An absent one is not the same to
    // the game as an all-zero one. A new level has one, as the editor always wrote it;
    // a camera other than all zeros is written either way.
    bool LoadCameraEx = true;
    LevelInfo Info;
    // False for a level whose block is the lone End opcode: SCRIPT.EXE and the text
    // compiler write that for a section without a Level= line (and a missing [Title]).
    // The writer gives such a level the lone End again as long as it holds nothing
    // else; once anything is set, it gets its whole block.
    bool InfoEx = true;
    std::uint8_t UVRotate = 0;
    bool UVRotateEx = false; // shown by the panel; the encoder decides by UVRotate alone
    bool LegendEx = false;
    std::uint8_t Legend = 0;
    FogColour Fog;
    bool FogEx = false;

    // Operand bytes of each 0x90 opcode (animated texture level of detail), in file
    // order. The editor shows none of them but writes every one back.
    std::vector<std::uint8_t> AnimatedTextures;

    // The flat object list the object panel edits (at most kMaxObjects entries).
    std::vector<ObjectEntry> Objects;

    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

// Which file of a pair.
enum class PairFile { Script, Language };

// What a load kept as it is without reading it, or read as far as the file went. In
// each case a save writes the same bytes back, in their place.
enum class LoadNoticeKind {
    // Bytes after the classic content (the strings, the language-file names) that
    // start with "NG" but do not end with a whole block's trailer: an extension block
    // cut short, by a copy or download that stopped early. Never read into a string or
    // a name.
    CutExtensionBlock,
    // Whole extension blocks, one after the other, before the one that ends the file:
    // a compiler that appended its block again. The game reads only the last.
    EarlierExtensionBlocks,
    // Any other bytes after the last string's zero in the language file that are not a
    // whole extension block.
    UnknownTrailingBytes,
    // SCRIPT.DAT ends inside a language-file name, before its zero: the file was most
    // likely cut there. The name is kept as far as it goes.
    CutLanguageFileName,
};

// What a load found and kept without reading it. Not a fault: the pair loads and a
// save writes those bytes back. Data, not a sentence, so that each caller can tell it
// in its own language.
struct LoadNotice {
    LoadNoticeKind Kind = LoadNoticeKind::UnknownTrailingBytes;
    PairFile File = PairFile::Script;
    std::size_t Offset = 0; // where the bytes (or the cut name) start in that file
    std::size_t Size = 0;   // how many bytes there are
    std::size_t Blocks = 0; // EarlierExtensionBlocks: how many whole blocks they are

    friend bool operator==(const LoadNotice&, const LoadNotice&) = default;
};

struct StringTable {
    // Group sizes, as read; no editor adds or removes strings.
    std::int16_t NumGeneric = 0;
    std::int16_t NumPSX = 0;
    std::int16_t NumPC = 0;
    // Describe the file last read or written; every save recomputes them.
    std::int16_t GenericLength = 0;
    std::int16_t PSXLength = 0;
    std::int16_t PCLength = 0;
    std::vector<std::int16_t> Offsets;

    // Decoded strings (the XOR of the file undone), generic, then PSX, then PC.
    std::vector<Text> Strings;

    // Bytes between the last string's zero and the extension block (or the end of the
    // file), kept byte for byte and told as a LoadNotice.
    std::vector<std::uint8_t> TrailingBytes;

    // An engine-extension block found at the end of the file, kept byte for byte.
    std::vector<std::uint8_t> ExtensionBlock;

    friend bool operator==(const StringTable&, const StringTable&) = default;
};

struct ScriptDocument {
    ScriptHeader Header;
    ExtensionSet Extensions;
    std::vector<Text> FileNames;
    std::vector<std::int16_t> FileNameOffsets;          // derived: recomputed by every save
    std::vector<LevelRecord> Levels;                    // level 0 is the title level
    std::vector<std::int16_t> LevelOffsets;             // derived: recomputed by every save
    std::vector<std::vector<std::uint8_t>> LevelBlocks; // derived: the encoded blocks
    std::vector<Text> LanguageFiles;                    // at most eight, as read
    StringTable Texts;

    // An engine-extension block found at the end of SCRIPT.DAT, kept byte for byte
    // except for what follows the classic part: addLevel()/removeLevel() add and
    // remove its level chunks, and every save brings its control record up to date
    // with the level count and the options word (ExtensionBlock.h).
    std::vector<std::uint8_t> ExtensionBlock;

    // Bytes after the language-file names that start like an extension block but are
    // not a whole one (a block cut short), kept byte for byte before ExtensionBlock and
    // told as a LoadNotice.
    std::vector<std::uint8_t> TrailingBytes;

    // What the load that made this document kept without reading, in SCRIPT.DAT and in
    // the language file; empty for a document that was not loaded.
    std::vector<LoadNotice> LoadNotices;

    friend bool operator==(const ScriptDocument&, const ScriptDocument&) = default;
};

} // namespace quillmark
