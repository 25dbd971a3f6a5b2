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

    // (end of the script core's messages)

    // ---------------------------------------------------------------- text compiler
    // The compiler of SCRIPT.TXT and the language sources: every Diagnostic of
    // src/text but the exporter's.

    // (end of the text compiler's messages)

    // ---------------------------------------------------------------- text exporter
    // What an export to text cannot say: every ExportWarning of src/text.

    // Where a warning is: {1} the field (a command, a section or one of the parts
    // below), {2} the message; for a level, {1} its number first.
    {ExportAtPair, "{1}: {2}", ""},
    {ExportAtTitle, "title, {1}: {2}", ""},
    {ExportAtLevel, "level {1}, {2}: {3}", ""},

    // The parts of a pair that no command names, as a warning's field.
    {ExportPartExtensionBlock, "extension block", ""},
    {ExportPartTrailingBytes, "trailing bytes", ""},
    {ExportPartItems, "items", ""},
    {ExportPartFlags, "flags", ""},
    {ExportPartFileNames, "file names", ""},
    {ExportPartLanguageExtensionBlock, "language extension block", ""},
    {ExportPartLanguageTrailingBytes, "language trailing bytes", ""},

    // What the text cannot say.
    {ExportPlatformExtension,
     "the five bytes cannot be written as they are; exported as \"{1}\" followed by zeros",
     "{1} file {1|extension|extensions} not exported as {1|it is|they are}"},
    {ExportLanguageFileNames,
     "the language file names come back as upper-case base names + .DAT, without empty or "
     "unwritable ones; slot 0 is {1}",
     "{1} {1|list|lists} of language file names rewritten"},
    {ExportOptionBits,
     "option bits {1} are not exported (no command sets them, or DemoDisc would drop levels)",
     "{1} {1|set|sets} of option bits not exported"},
    {ExportNameReadsAs, "string {1} reads back as string {2}",
     "{1} level {1|name changes|names change} string"},
    {ExportNameStandsIn,
     "string {1} cannot be written on a Name= line (not in [Strings], empty, longer than {2} "
     "bytes, or it holds ';' or a control byte), so the first string that can stands in: it reads "
     "back as string {3}",
     "{1} level {1|name|names} replaced by another string"},
    {ExportNameNone,
     "string {1} cannot be written on a Name= line (not in [Strings], empty, longer than {2} "
     "bytes, or it holds ';' or a control byte), so the first string that can stands in: it finds "
     "none: no Name= line is written, and the exported SCRIPT.TXT does not compile until one is "
     "added",
     "{1} {1|level|levels} without a Name= line"},
    {ExportItemOrder, "items come back sorted by ID and piece, the last of each ID and piece kept",
     "{1} {1|level|levels} with items reordered"},
    {ExportItemDropped,
     "string {1} cannot be named on an item line (not in [Strings], empty, longer than a line "
     "SCRIPT.EXE reads, or it holds ',', '.', ';' or a control byte): the item is not exported",
     "{1} {1|item|items} not exported"},
    {ExportItemNameReadsAs, "string {1} reads back as string {2}",
     "{1} item {1|name changes|names change} string"},
    {ExportFlagComesBackSet, "flag {1} is clear but its opcode is there; it comes back set",
     "{1} level {1|flag comes|flags come} back set"},
    {ExportFlagComesBackClear, "flag {1} is set without its opcode; it comes back clear",
     "{1} level {1|flag comes|flags come} back clear"},
    {ExportFogZero, "Fog= 0,0,0 writes nothing; the fog opcode is not exported",
     "{1} fog {1|opcode|opcodes} not exported"},
    {ExportLegendReadsAs, "string {1} reads back as string {2}",
     "{1} {1|legend changes|legends change} string"},
    {ExportLegendDropped,
     "string {1} is not a [Strings] text a Legend= line can hold (empty, longer than {2} bytes, or "
     "with ';' or a control byte); the legend is not exported",
     "{1} {1|legend|legends} not exported"},
    {ExportAnimatingMIP, "the settings come back one per slot, in slot order, without distance 0",
     "{1} {1|level|levels} with AnimatingMIP= settings rewritten"},
    {ExportResidentCuts,
     "resident cuts come back one per slot 1 to 4, in slot order, without cut 0",
     "{1} {1|level|levels} with resident cuts rewritten"},
    {ExportFileNameMissing, "file name {1} is not in the table",
     "{1} {1|level|levels} with a file name not in the table"},
    {ExportFileNameCut, "the file name \"{1}\" holds ',', ';' or a control byte; written up to it",
     "{1} file {1|name|names} cut"},
    {ExportFileNameTable,
     "the level file-name table comes back rebuilt from the levels' Level= lines (unused names, "
     "duplicates, order, case or padding differ)",
     "{1} file-name {1|table|tables} rebuilt"},
    {ExportExtensionBlock,
     "{1} {1|byte|bytes} of the engine extension's block in SCRIPT.DAT {1|is|are} not exported",
     "{1} SCRIPT.DAT extension {1|block|blocks} not exported"},
    {ExportTrailingBytes,
     "{1} {1|byte|bytes} after the language-file names (the start of an extension block cut short) "
     "{1|is|are} not exported",
     "{1} cut SCRIPT.DAT extension {1|block|blocks} not exported"},
    {ExportLanguageExtensionBlock,
     "{1} {1|byte|bytes} of the engine extension's block in the language file {1|is|are} not "
     "exported",
     "{1} language-file extension {1|block|blocks} not exported"},
    {ExportLanguageTrailingBytes,
     "{1} {1|byte|bytes} after the last string, which {1|is|are} no string, {1|is|are} not "
     "exported",
     "{1} {1|run|runs} of bytes after the last string not exported"},
    {ExportStringCut, "string {1} holds a zero before its end; exported up to it",
     "{1} {1|string|strings} cut at a zero"},

    // (end of the text exporter's messages)

}};
static_assert(inMessageOrder(kEnglishTable), "one English entry per MessageId, in its order");

const Catalogue kEnglish = kEnglishTable;

} // namespace quillmark::detail
