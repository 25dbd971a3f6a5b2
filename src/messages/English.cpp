// The program's messages in English, for the command line. One entry per MessageId, in
// its order; {N} is argument N, {N|one|many} a word that follows argument N's number.

#include "messages/Catalogue.h"

namespace quillmark::detail {

using enum MessageId;

// The text of an entry may name its arguments in any order and repeat them, but N is the position
// in which the caller passes them, so rewording is free while renumbering is not: ReadPastEnd
// prints {3} before {2}. LossFewerLevels with a file name, 5, 3 and 2 reads "holds 5 levels ... 3:
// 2 levels would be lost", the last word picked by {4|level|levels}. Where an entry has a third
// text, its {1} is a count of cases and not the first argument of the main text: in LineTooLong
// {1} is the line's length in bytes, then the number of such lines. The table is constexpr so that
// the check below it can read it while compiling.
constexpr Catalogue kEnglishTable = {{
    // ---------------------------------------------------------------- shared words
    {Verbatim, "{1}", ""},
    {ErrorAt, "{1}: error: {2}", ""},
    {WarningAt, "{1}: warning: {2}", ""},
    {NoticeCutExtensionBlock,
     "{1}: the {2} {2|byte|bytes} from offset {3} start like the engine extension's block but "
     "are not a whole one (the file looks cut short); they are kept as they are and written "
     "back unchanged",
     ""},
    {NoticeEarlierExtensionBlocks,
     "{1}: the {2} {2|byte|bytes} from offset {3} are {4} whole {4|block|blocks} of the engine "
     "extension before the one that ends the file, which the game does not read (the "
     "extension's compiler appended its block again); they are kept as they are and written "
     "back unchanged",
     ""},
    {NoticeUnknownTrailingBytes,
     "{1}: the {2} {2|byte|bytes} from offset {3} follow the last string and are no extension "
     "block; they are kept as they are and written back unchanged",
     ""},
    {NoticeCutLanguageFileName,
     "{1} ends inside a language-file name ({2} {2|byte|bytes} from offset {3}, no terminating "
     "zero): the file looks cut short; the name is kept as far as it goes",
     ""},
    {MissingStringName, "level {1}: name {2} (no such string)", ""},
    {MissingStringLegend, "level {1}: legend {2} (no such string)", ""},
    {MissingStringItem, "level {1}: item name {2} (no such string)", ""},
    {LossExtensionBlock,
     "{1} holds the engine extension's block ({2} {2|byte|bytes}), which this build does not "
     "write",
     ""},
    {LossLevels,
     "{1} holds {2} {2|level|levels} with a level file, and the SCRIPT.DAT of this build has "
     "none",
     ""},
    {LossFewerLevels,
     "{1} holds {2} {2|level|levels} (the title included), the SCRIPT.DAT of this build {3}: "
     "{4} {4|level|levels} would be lost",
     ""},
    {LossFewerExtensionCommands,
     "{1} holds {2} {2|command|commands} of the engine extension, the file this build writes "
     "{3}: {4} {4|command|commands} would be lost",
     ""},
    {LossFewerStrings,
     "{1} holds {2} {2|string|strings}, the file this build writes {3}: {4} "
     "{4|string|strings} would be lost",
     ""},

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
    // Lines of either source.
    {CrInsideLine,
     "a CR byte inside the line is dropped, as SCRIPT.EXE drops it (of two in a row it keeps "
     "the second)",
     "{1} CR {1|byte|bytes} inside lines dropped"},
    {TextAfterLineEnd,
     "a byte 0x1A or 0 ends a line for SCRIPT.EXE: the text after it is read as a line of its own, "
     "and so it is here",
     "{1} {1|line|lines} after a byte 0x1A or 0"},
    {LineTooLong,
     "the line is {1} bytes long; SCRIPT.EXE reads lines of at most {2} bytes and hangs or "
     "misreads a longer one",
     "{1} {1|line|lines} too long"},
    // The language sources.
    {TextBeforeStrings, "text before [Strings] is ignored",
     "{1} {1|line|lines} before [Strings] ignored"},
    {EmptyTag,
     "an empty tag or nothing after the tag: SCRIPT.EXE writes the two bytes 0x60 0x10 for this "
     "string, and so does this compiler",
     "{1} {1|string|strings} with an empty tag or nothing after the tag"},
    {LongFirstWord,
     "the first word has 26 letters or more: SCRIPT.EXE hangs on such a string unless it has a tag "
     "(e.g. \"S1:\")",
     "{1} untagged {1|string|strings} whose first word has 26 letters or more"},
    {IrregularHexEscape,
     "\\x takes every character up to the next blank or backslash as a hex digit (a non-hex one "
     "counts as 16): the byte is {1}",
     "{1} irregular \\x {1|escape|escapes}"},
    {UnknownEscape, "unknown escape \\{1} (only \\n, \\t and \\xNN are known)",
     "{1} unknown {1|escape|escapes}"},
    {BackslashAtLineEnd, "a backslash at the end of the line",
     "{1} {1|backslash|backslashes} at the end of a line"},
    {UnstorableByteInString, "the byte 0xA5 is stored as a zero and ends the string in the game",
     "{1} {1|string|strings} with the byte 0xA5"},
    {ExtraNGLeftOut,
     "[ExtraNG] holds the engine extension's strings, which a classic language file has no place "
     "for: its lines are left out",
     "{1} [ExtraNG] {1|section|sections} left out"},
    {LanguageSourceTooManyStrings, "{1} strings, more than the {2} a language file can hold", ""},
    // SCRIPT.TXT: the lines.
    {SourceByteOrderMark,
     "the file starts with a UTF-8 byte-order mark, which hides the first line from SCRIPT.EXE; "
     "save it without one (as ANSI/cp1252)",
     ""},
    {TextBeforeFirstSection, "text before the first section is ignored",
     "{1} {1|line|lines} before the first section ignored"},
    {UnknownSection, "unknown section [{1}]: its lines are skipped",
     "{1} unknown {1|section|sections} skipped"},
    {SecondTitleSection, "a second [Title] section (the first is at line {1})",
     "{1} extra [Title] {1|section|sections}"},
    {LevelSectionsOverLimit, "more than {1} levels",
     "{1} [Level] {1|section|sections} over the limit"},
    {BlankBeforeEquals,
     "a blank before '=': SCRIPT.EXE reads the '=' as the first argument (0); write '{1}= ...'",
     "{1} {1|blank|blanks} before '='"},
    {DirectiveSkipped, "directive {1} of the engine extension's compiler skipped",
     "{1} {1|directive|directives} of the engine extension's compiler skipped"},
    {ExtensionCommandSkipped,
     "extension command {1}= skipped: its data belongs in the extension block, which this compiler "
     "does not write",
     "{1} extension {1|command|commands} skipped"},
    {UnknownCommand, "unknown command '{1}' skipped", "{1} unknown {1|command|commands} skipped"},
    {NumberExpected, "number expected", "{1} missing {1|number|numbers}"},
    {NumberExpectedAfterEquals, "number expected: a blank is needed after '='",
     "{1} {1|line|lines} without a blank after '='"},
    {NotAPlainNumber, "'{1}' is not a plain number; it reads as {2}",
     "{1} {1|number|numbers} not written plainly"},
    {ValueCutToByte, "{1} does not fit in a byte; it is stored as {2}",
     "{1} {1|value|values} cut to a byte"},
    {ValueCutToWord, "{1} does not fit in 16 bits; it is stored as {2}",
     "{1} {1|value|values} cut to 16 bits"},
    // SCRIPT.TXT: [PSXExtensions], [PCExtensions], [Language], [Options].
    {BlankNeededAfterEquals, "a blank is needed after '='",
     "{1} {1|extension|extensions} without a blank after '='"},
    {ExtensionTooLong, "the extension '{1}' is too long", "{1} {1|extension|extensions} too long"},
    {ExtensionRunsOn,
     "'{1}' is longer than five bytes and runs on into the next extension, as in SCRIPT.EXE",
     "{1} {1|extension|extensions} longer than five bytes"},
    {LanguageSlotOutOfRange, "language slot {1}: the slots are 0 to 7",
     "{1} language {1|slot|slots} out of range"},
    {LanguageFileNameMissing, "a language file name is needed after the slot",
     "{1} File= {1|line|lines} without a file name"},
    {LanguageSlotGivenAgain, "language slot {1} was given at line {2}; this line replaces it",
     "{1} language {1|slot|slots} given again"},
    {OptionGlued, "no blank after '=': SCRIPT.EXE reads no value, which clears the option",
     "{1} {1|option|options} cleared for want of a blank after '='"},
    // SCRIPT.TXT: [Title] and [Level].
    {FlagGlued, "no blank after '=': SCRIPT.EXE ignores this line, and so does this compiler",
     "{1} flag {1|line|lines} ignored for want of a blank after '='"},
    {SettingAfterLevelLine,
     "SCRIPT.EXE drops this setting because it comes after the Level= line (line {1}); this "
     "compiler keeps it",
     "{1} {1|setting|settings} after the Level= line kept"},
    {NameInTitle, "Name= in [Title] is ignored", "{1} Name= {1|line|lines} in [Title] ignored"},
    {FileNameStartsWithTab,
     "the file name starts with a TAB, which SCRIPT.EXE writes into it: the game will look for a "
     "file whose name starts with that character",
     "{1} file {1|name|names} starting with a TAB"},
    {FileNameStartsWithBlank,
     "the file name starts with a blank, which SCRIPT.EXE writes into it: the game will look for a "
     "file whose name starts with that character",
     "{1} file {1|name|names} starting with a blank"},
    {SecondLevelLine,
     "a second Level= line in this section (the first is at line {1}): SCRIPT.EXE writes two level "
     "records into one block; this compiler keeps only this one",
     "{1} {1|section|sections} with a second Level= line"},
    {SettingsBeforeFmv,
     "SCRIPT.EXE drops the flags and settings given before an FMV= line (the last at line {1}); "
     "this compiler keeps them",
     "{1} FMV= {1|line|lines} after flags or settings"},
    {FmvAfterLevelLine,
     "SCRIPT.EXE writes an FMV= that follows the Level= line after the level record; this compiler "
     "writes it before",
     "{1} FMV= {1|line|lines} after the Level= line"},
    {ResidentCutSlot5, "resident cut slot 5 sets Cut=, as in SCRIPT.EXE",
     "{1} resident {1|cut|cuts} in slot 5"},
    {ResidentCutSlot6,
     "resident cut slot 6 writes an all-zero LoadCamera when the cut is not 0, as in SCRIPT.EXE",
     "{1} resident {1|cut|cuts} in slot 6"},
    {IllegalResidentCut, "illegal resident cut number {1} (slots 1 to 4)",
     "{1} illegal resident cut {1|number|numbers}"},
    {IllegalAnimatingObject, "illegal animating object number {1} (1 to 16)",
     "{1} illegal animating object {1|number|numbers}"},
    {IllegalItemNumber, "illegal {1} number {2} (1 to {3})", "{1} illegal item {1|number|numbers}"},
    {IllegalItemPiece, "illegal {1} piece {2} (1 or 2)", "{1} illegal combo {1|piece|pieces}"},
    {ItemLinesOverLimit, "more than {1} {2} lines in one level, which is all a level can hold",
     "{1} item {1|line|lines} over a level's limit"},
    {EmptyItemName,
     "an empty item name: SCRIPT.EXE skips an empty field and reads the next one as the name, "
     "which shifts the numbers after it",
     "{1} empty item {1|name|names}"},
    {EmptyNameText,
     "an empty {1}: SCRIPT.EXE does not read it as an empty text but as two stray bytes of its "
     "memory, which it then does not find",
     "{1} empty Name= or Legend= {1|text|texts}"},
    {NameTextTooLong,
     "the {1} text is {2} bytes long; SCRIPT.EXE reads at most {3} and hangs or misreads a longer "
     "one",
     "{1} Name= or Legend= {1|text|texts} too long"},
    // SCRIPT.TXT as a whole, and the pair built from it.
    {LevelsOnlyInIncludes,
     "no [Level] section has a Level= line, so the game would have no level to play: the Level= "
     "lines are most likely in files that #INCLUDE lines name, which this compiler does not read; "
     "write them into {1} itself. #INCLUDE lines: {2}",
     ""},
    {NoLanguageSourceInSlotZero, "no language file in slot 0 ([Language] File= 0,ENGLISH.TXT)", ""},
    {LanguageSourceNotFound, "cannot find the language file {1}", ""},
    {LanguageSourceNotFoundNameKept, "cannot find the language file {1}; its name is still written",
     "{1} language {1|file|files} not found"},
    {DemoDiscKeepsFirstLevel, "DemoDisc= ENABLED keeps only the title and the first level",
     "{1} {1|script|scripts} cut to the title and the first level by DemoDisc= ENABLED"},
    {NoTitleSection, "no [Title] section: the title level is written empty",
     "{1} {1|script|scripts} without a [Title] section"},
    {NameFoundTrimmed,
     "\"{1}\" found only without its leading and trailing blanks, as \"{2}\"; SCRIPT.EXE would not "
     "find it",
     "{1} {1|name|names} found only without {1|its|their} leading and trailing blanks"},
    {NameNotInStrings, "\"{1}\" is not among the [Strings] of {2}",
     "{1} {1|name|names} not among the [Strings]"},
    {SectionWithoutLevelLine,
     "{1} without a Level= line: written as an empty level (the End opcode alone); its other lines "
     "are dropped",
     "{1} {1|section|sections} without a Level= line written empty"},
    {LevelWithoutName, "[Level] without a Name= line",
     "{1} [Level] {1|section|sections} without a Name= line"},
    {NamePastFirst256, "the name is string {1}; a level name must be one of the first 256",
     "{1} level {1|name|names} past the first 256 strings"},
    {LegendPastFirst256, "the legend is string {1}; a legend must be one of the first 256",
     "{1} {1|legend|legends} past the first 256 strings"},
    {LevelFileNamesOverLimit, "more than {1} level file names",
     "{1} level file {1|name|names} over the limit"},
    {LevelSectionTooLong, "this level takes more than the {1} bytes the game reads for a level",
     "{1} {1|level|levels} too long for the game"},
    {CompiledPairNotWritten, "the pair cannot be written (error {1}): {2}", ""},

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
     "{1} {1|byte|bytes} of the engine extension's block in SCRIPT.DAT, which does not split into "
     "chunks, {1|is|are} not exported",
     "{1} SCRIPT.DAT extension {1|block|blocks} not exported"},
    {ExportTrailingBytes,
     "{1} {1|byte|bytes} after the language-file names (the start of an extension block cut short) "
     "{1|is|are} not exported",
     "{1} cut SCRIPT.DAT extension {1|block|blocks} not exported"},
    {ExportEarlierExtensionBlocks,
     "{1} {1|byte|bytes} after the language-file names, {2} whole extension {2|block|blocks} "
     "before the one the game reads, {1|is|are} not exported",
     "{1} earlier SCRIPT.DAT extension {1|block|blocks} not exported"},
    {ExportLanguageExtensionBlock,
     "{1} {1|byte|bytes} of the engine extension's block in the language file, whose strings do "
     "not decode, {1|is|are} not exported",
     "{1} language-file extension {1|block|blocks} not exported"},
    {ExportLanguageTrailingBytes,
     "{1} {1|byte|bytes} after the last string, which {1|is|are} no string, {1|is|are} not "
     "exported",
     "{1} {1|run|runs} of bytes after the last string not exported"},
    {ExportStringCut, "string {1} holds a zero before its end; exported up to it",
     "{1} {1|string|strings} cut at a zero"},
    {ExportExtensionRawChunk,
     "the extension's chunk ${1} ({2} {2|byte|bytes}) does not decode into commands; a comment "
     "stands in its place",
     "{1} extension {1|chunk|chunks} not decoded"},
    {ExportExtensionOtherChunk,
     "the extension's chunk ${1} ({2} {2|byte|bytes}) holds no command the text writes (an "
     "imported file, or a kind this program does not know)",
     "{1} extension {1|chunk|chunks} without commands"},
    {ExportExtensionControlFiller,
     "the extension's control record ({1} {1|byte|bytes}) is mostly random filler; a compile "
     "draws its own (the level count, options and Settings bytes come out right)",
     "{1} control {1|record|records}"},
    {ExportExtensionFlags, "flags word bits {1} belong to no on/off command; a comment names them",
     "{1} flags {1|word|words} with bits of no command"},
    {ExportExtensionOlderLayout,
     "the commands are stored as the extension's releases before 1.3 stored them; a compile "
     "stores them in the newer layout",
     "{1} {1|block|blocks} in the older layout"},
    {ExportExtensionLevelChunks,
     "the block has {1} level {1|chunk|chunks} for {2} {2|level|levels}; they do not match one to "
     "one",
     "{1} {1|block|blocks} whose level chunks differ from the levels"},
    {ExportExtraStringPadding,
     "extension string {1} ends in other zero bytes than the compiler writes",
     "{1} extension {1|string|strings} with other padding"},
    {ExportExtraStringFile,
     "extension string {1} does not fit on a line of [ExtraNG]; it is written to {2}, which the "
     "line names (the name of the file it came from is not stored)",
     "{1} extension {1|string|strings} written to files"},

    // (end of the text exporter's messages)

    // ---------------------------------------------------------------- extension commands
    // Reading one line of the engine extension's dialect: every error of src/ng's
    // CommandLine. {1} is the command word, {2} the argument's position where there is one.
    {NgLineNoCommand,
     "no command: a line of the engine extension starts with its command word, as in \"Customize= "
     "...\"",
     ""},
    {NgUnknownCommand, "{1} is no command of the engine extension", ""},
    {NgNotInOlderLayout,
     "{1} does not exist in the older form of the extension's commands, which this block has", ""},
    {NgTooFewArguments, "{1} takes at least {2} {2|argument|arguments}; the line has {3}", ""},
    {NgTooManyArguments, "{1} takes {2} {2|argument|arguments}; the line has {3}", ""},
    {NgBadNumber, "{1} argument {2}: \"{3}\" is no number, known name or sum of them", ""},
    {NgValueOutOfRange, "{1} argument {2}: {3} is outside {4} to {5}", ""},
    {NgBadSwitch, "{1} takes ENABLED or DISABLED, not \"{2}\"", ""},
    {NgUnknownString, "{1} argument {2}: no string of the language file reads \"{3}\"", ""},
    {NgTooManyWords, "{1} would take {2} words; a command holds at most 255", ""},
    {NgSectionNotEditable,
     "the commands of this section are not editable: its chunk was kept as read, not decoded", ""},
    {NgSectionNotStorable, "the section's commands cannot be stored in its chunk", ""},

    // (end of the extension commands' messages)

    {NgIncludeSyntax, "#INCLUDE takes a file name in double quotes: #INCLUDE \"Levels.txt\"", ""},
    {NgIncludeNotFound, "#INCLUDE \"{1}\": no such file beside the script", ""},
    {NgIncludeNested,
     "#INCLUDE stands only in the script itself: a file it includes includes no other", ""},
    {NgDefineSyntax, "#DEFINE takes a name and a value: #DEFINE NAME 12", ""},
    {NgDefineBadValue, "#DEFINE {1}: \"{2}\" is no number, known name or sum of them", ""},
    {NgDefinedAgain,
     "#DEFINE {1} again: the lines after this one read {3} where those before read {2}",
     "{1} {1|name|names} defined again with another value"},
    {NgConstantsInTwoPlugins,
     "{1} defines {2} {2|name|names} that {4} defines too (the first: {3}); the values of {4}, "
     "declared first, are used",
     "{1} plugin {1|file|files} sharing names with another"},
    {NgUnknownDirective, "unknown directive {1}", ""},
    {NgContinuationAtEnd, "the last line ends in '>' but no line follows to continue it", ""},
    {NgTooManyInSection,
     "{1} may stand at most {2} {2|time|times} in a section; this is number {3}", ""},
    {NgOptionsOnly, "{1} belongs in [Options], not in [{2}]", ""},
    {NgExtraLineSyntax,
     "an [ExtraNG] line is a number from 0 to 32766, a colon and the text: \"{1}\"", ""},
    {NgImportFileUnsupported,
     "ImportFile= is not compiled by this program: the file it imports would have to be stored "
     "in the block",
     ""},
    {NgCommandOutsideSection,
     "{1} stands outside [Options], [Title] and [Level], where the extension's commands belong",
     ""},
    {NgExtraFileNotFound, "[ExtraNG]: no file \"{1}\" beside the script", ""},
    {NgExtraStringsUnstorable,
     "[ExtraNG]: the strings cannot be stored (a text holds the byte 0xA5, which the file "
     "stores as a zero, or they are too many)",
     ""},
    {NgBlockNotEncoded,
     "[{1}]: the engine extension's commands of this section cannot be encoded into its chunk "
     "of the block; nothing is written",
     ""},

    // (end of the extension dialect's messages)

    {ProjectSharedFile,
     "this line is in a file that {1} levels include: changing it would change all of them", ""},
    {ProjectContinuedLine,
     "a command continued with '>' over several lines is rewritten only in place: here its values "
     "change in number",
     ""},
    {ProjectLinesUnmatched,
     "[{1}] {2}: the {3} lines of the sources and those of the pair do not match one by one", ""},
    {ProjectLevelCount,
     "the pair has {2} levels (the title included) where the sources have {1}: levels added or "
     "removed are not written back",
     ""},
    {ProjectSectionElsewhere,
     "the header of this level stands in a file that SCRIPT.TXT includes: the level is not removed "
     "from it",
     ""},
    {ProjectUnusedFileName,
     "the file name \"{1}\" is used by no level: a project's file names are those its Level= lines "
     "name; remove it from the list of file names first",
     ""},
    {ProjectStringCount,
     "the language file has {2} strings where its source has {1}: strings added or removed are not "
     "written back",
     ""},
    {ProjectExtraStrings,
     "[ExtraNG] strings are written back only where the language source has an [ExtraNG] section "
     "whose lines give the pair's strings, and a string read from a file only where no other line "
     "reads that file",
     ""},
    {ProjectNotExact,
     "the changed sources would not compile to the edited pair ({1} would differ); nothing is "
     "written",
     ""},
    {ProjectOwnSectionNotExact,
     "written into the level's own section (after {1}:{2}), this setting would not replace the "
     "shared line's: the compile keeps both; nothing is written",
     ""},

    // (end of the projects' messages)

}};
// The array's size is fixed by kMessageCount, so one entry too many does not compile by itself,
// and one too few leaves a value-initialised element at the end, which fails here for its empty
// text. Two entries swapped fail at the first of them: with ErrorAt before Verbatim, index 0 would
// hold an id that is not 0. The order matters because an entry's index is its MessageId's value.
// The check compares ids and looks for an empty main text, no more: the argument numbers, the
// singular and plural words and the third text have to be kept in step with the callers by hand.
static_assert(inMessageOrder(kEnglishTable), "one English entry per MessageId, in its order");

// The table above has internal linkage, as a constexpr variable at namespace scope does, so other
// source files reach the English texts through this copy. It gets external linkage from the extern
// declaration in Catalogue.h; without that include a const object here would stay private to this
// file and the others would fail to link. The check runs on the table and not on this object
// because a const array that is not constexpr cannot be read in a constant expression. Its initial
// value is a constant, so it is in place before any dynamic initialisation runs, and a message can
// be looked up that early.
const Catalogue kEnglish = kEnglishTable;

} // namespace quillmark::detail
