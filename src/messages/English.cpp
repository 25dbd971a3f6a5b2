// The program's messages in English, for the command line. One entry per MessageId, in
// its order; {N} is argument N, {N|one|many} a word that follows argument N's number.

#include "messages/Catalogue.h"

namespace quillmark::detail {

using enum MessageId;

constexpr Catalogue kEnglishTable = {{
    // ---------------------------------------------------------------- shared words
    {Verbatim, "{1}", ""},
    {ErrorAt, "{1}: error: {2}", ""},
    {WarningAt, "{1}: warning: {2}", ""},

    // ---------------------------------------------------------------- script core
    // Faults of the binary pair: every ScriptError of src/script, and the pieces
    // that say where in a file they are.

    // Where a fault is.
    {ScriptDatFile, "SCRIPT.DAT", ""},
    {LanguageFileLabel, "Language file", ""},
    {InLevel, "{1}, level {2}", ""},
    {AtFileOffset, "{1}, offset {2}: {3}", ""},

    // A file that ends before what it announces.
    {FileTruncated, "{1} truncated: it has {2} {2|byte|bytes}, but {3}.", ""},
    {FileIncompleteBeforeExtension,
     "{1} incomplete: it has {2} {2|byte|bytes} before the NG extension block, but {3}.", ""},
    {CutHeaderAlone, "the header alone takes {1}", ""},
    {CutScriptHeaderAnnounces,
     "its header ({1} file {1|name|names} in {2} {2|byte|bytes}, {3} {3|level|levels} in {4} "
     "{4|byte|bytes}) announces at least {5}: it ends inside {6}",
     ""},
    {PartFileNameTable, "the file-name table", ""},
    {PartFileNames, "the file names", ""},
    {PartLevelTable, "the level table", ""},
    {PartLevelBlocks, "the level blocks", ""},
    {CutStringOffsetTable,
     "the header announces {1} {1|string|strings}, whose offset table reaches offset {2}", ""},
    {CutStringStart, "the offset table starts string {1} at offset {2}", ""},
    {CutLastString,
     "the last string (string {1}, from offset {2}) does not reach its terminating zero", ""},
    {ReadPastEnd,
     "{1}: {3} {3|byte is|bytes are} needed at offset {2}, but the data ends at offset {4}.", ""},

    // SCRIPT.DAT's header and offset tables.
    {HeaderEncrypted,
     "SCRIPT.DAT was compiled by the NG extension with an encrypted header (Settings= with bit "
     "0x08): this format cannot be read yet.",
     ""},
    {HeaderSecondWordNotZero,
     "the second word of the header must be 0, it is {1}. This is not a Tomb Raider IV SCRIPT.DAT "
     "file.",
     ""},
    {HeaderNoLevels,
     "the file has no levels, not even the title level, without which the game cannot start.", ""},
    {FileNamesLengthOverMax, "the length of the file names is {1}, over the maximum of {2}.", ""},
    {LevelsLengthOverMax, "the length of the levels is {1}, over the maximum of {2}.", ""},
    {TableOfFileNames, "file-name", ""},
    {TableOfLevels, "level", ""},
    {TableOffsetNotZero, "in the {1} table, offset {2} ({3}) must be 0.", ""},
    {TableOffsetBelowPrevious,
     "in the {1} table, offset {2} ({3}) is less than the one before it ({4}).", ""},
    {TableOffsetPastEnd,
     "in the {1} table, offset {2} ({3}) goes past the end of the block ({4} {4|byte|bytes}).", ""},
    {TableEmptyButBlock, "the {1} table is empty, but its block takes {2} {2|byte|bytes}.", ""},
    {BytesAfterLanguageFileNames,
     "{1} {1|byte|bytes} after the eighth language-file name, which the format does not allow.",
     ""},

    // A level block.
    {MissingEndAfterInfo, "Error: 0x83 opcode (End-of-data) not found!\n{1}, offset {2}.", ""},
    {MissingEndAtBlockEnd,
     "Error: 0x83 opcode (End-of-data) not found!\n{1}: the block ends at offset {2} without a "
     "Level or Title opcode followed by 0x83.",
     ""},
    {BytesAfterLevelEnd,
     "{1} {1|byte|bytes} after the end of the level (opcode 0x83), inside its block.", ""},
    {BlockTooManyObjects, "more than {1} {2} objects.", ""},
    {BlockTooManyResidentCuts, "more than {1} resident cutscenes.", ""},
    {TitleLevelSubject, "Level 0 (the title level)", ""},
    {LevelSubject, "Level {1}", ""},
    {ObjectNoOpcode,
     "{1} has an object of kind {2} with ID {3}, which the format cannot write: IDs run from 1 to "
     "{4}.",
     ""},
    {ComboObjectNoOpcode,
     "{1} has an object of kind {2} with ID {3} and piece {4}, which the format cannot write: IDs "
     "run from 1 to {5}, pieces are 1 or 2.",
     ""},
    {TooManyResidentCuts, "{1} has {2} resident cutscenes, more than the {3} a level can hold.",
     ""},
    {ResidentCutNoOpcode,
     "{1} has a resident cutscene (number {2}) in position {3}, which the format cannot write: "
     "positions run from 1 to 4.",
     ""},
    {LevelBlockTooLong,
     "{1} takes {2} bytes in the file, more than the {3} the game accepts for a level.", ""},

    // A level's object list.
    {LevelTooManyObjects, "Level {1} has more than {2} {3} objects.", ""},
    {UnknownObjectKind, "Level {1} has an object (row {2}) of unknown kind {3}.", ""},

    // A save of SCRIPT.DAT.
    {SaveTooManyLevels, "There are {1} levels, at most {2}.", ""},
    {SaveTooManyFileNames, "There are {1} file names, at most {2}.", ""},
    {SaveTooManyLanguageFiles, "There are {1} language-file names, at most {2}.", ""},
    {SaveLevelBlocksTooLong,
     "The level blocks take {1} bytes, more than the {2} SCRIPT.DAT allows.", ""},
    {SaveFileNamesTooLong, "The file names take {1} bytes, more than the {2} SCRIPT.DAT allows.",
     ""},

    // The language file.
    {StringCountNegative, "a string count is negative ({1}, {2}, {3}).", ""},
    {StringCountOverMax, "it declares {1} strings, at most {2} are allowed.", ""},
    {BytesAfterStringHeader, "{1} {1|byte|bytes} after the header, but the file has no strings.",
     ""},
    {StringOffsetNotZero, "the offset of string {1} ({2}) must be 0.", ""},
    {StringOffsetBelowPrevious,
     "the offset of string {1} ({2}) is less than the one before it ({3}).", ""},
    {SaveStringCountMismatch,
     "The string table has {1} {1|string|strings}, but the three groups count {2}.", ""},
    {SaveStringHasByteA5,
     "String {1} contains the byte 0xA5 (\"¥\"), which the language file cannot hold: the game "
     "would cut the string there.",
     ""},
    {SaveStringsBeforeLastTooLong,
     "The strings up to string {1} take {2} bytes: the language file allows at most {3} before the "
     "last string.",
     ""},
    {SaveStringGroupTooLong,
     "The {1} strings take {2} bytes, more than the {3} the language file allows.", ""},
    {StringGroupGeneric, "generic", ""},
    {StringGroupPSX, "PSX", ""},
    {StringGroupPC, "PC", ""},

    // Adding or removing a level while the extension block cannot follow.
    {ExtensionBlockDoesNotSplit,
     "SCRIPT.DAT ends with an NG extension block that could not be split into its chunks: its data "
     "for each level could not follow the level added or removed, so the change is refused.",
     ""},
    {ExtensionLevelDataOutOfStep,
     "The NG extension block at the end of SCRIPT.DAT has data for {1} {1|level|levels}, but there "
     "are {2} levels: there is no telling which data belongs to which level, so adding or removing "
     "a level is refused.",
     ""},

    // (end of the script core's messages)

    // ---------------------------------------------------------------- text compiler
    // The compiler of SCRIPT.TXT and the language sources: every Diagnostic of
    // src/text but the exporter's.

    // (end of the text compiler's messages)

    // ---------------------------------------------------------------- text exporter
    // What an export to text cannot say: every ExportWarning of src/text.

    // (end of the text exporter's messages)

}};
static_assert(inMessageOrder(kEnglishTable), "one English entry per MessageId, in its order");

const Catalogue kEnglish = kEnglishTable;

} // namespace quillmark::detail
