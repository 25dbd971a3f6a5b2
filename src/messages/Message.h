#pragma once

// What the program has to tell (a fault of a file, a compiler's warning, what an export
// cannot say), as data: a code and its arguments. Each interface words it in its own
// language: the window in Italian, the command line in English. The words live in one
// catalogue per language (English.cpp, Italian.cpp), each message written once.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillmark {

// Every message the libraries can give. The catalogues list them in this order.
enum class MessageId : std::uint16_t {
    // ---------------------------------------------------------------- shared words
    // A text given as it stands (a fault of the system, already in words).
    Verbatim,
    // A compiler's line: {1} is "FILE:LINE" (or "FILE"), {2} the message.
    ErrorAt,
    WarningAt,
    // What a load kept without reading it: {1} the file, {2} how many bytes, {3} from where.
    NoticeCutExtensionBlock,
    NoticeEarlierExtensionBlocks,
    NoticeUnknownTrailingBytes,
    NoticeCutLanguageFileName,
    MissingStringName,
    MissingStringLegend,
    MissingStringItem,
    // What replacing file {1} would lose: the extension block's {2} bytes; {2} levels.
    LossExtensionBlock,
    LossLevels,
    // The same file held {2} levels (the title included), extension commands or strings,
    // the new one {3}: {4} fewer.
    LossFewerLevels,
    LossFewerExtensionCommands,
    LossFewerStrings,

    // ---------------------------------------------------------------- script core
    // Faults of the binary pair: every ScriptError of src/script, and the pieces
    // that say where in a file they are.

    // Where a fault is: the two files, a level of SCRIPT.DAT ({1} the file, {2} the
    // level) and an offset ({1} the file or level, {2} the offset, {3} the fault).
    ScriptDatFile,
    LanguageFileLabel,
    InLevel,
    AtFileOffset,

    // A file that ends before what it announces: {1} the file, {2} its size (before
    // its extension block, in the second form), {3} what it would need (Cut*).
    FileTruncated,
    FileIncompleteBeforeExtension,
    CutHeaderAlone,           // {1} the header's size
    CutScriptHeaderAnnounces, // {1} names in {2} bytes, {3} levels in {4} bytes,
                              // {5} the size announced, {6} the part it ends in (Part*)
    PartFileNameTable,
    PartFileNames,
    PartLevelTable,
    PartLevelBlocks,
    CutStringOffsetTable, // {1} strings, {2} where their offset table ends
    CutStringStart,       // {1} a string, {2} where its offset puts it
    CutLastString,        // {1} the last string, {2} where it starts
    // A read past the end of a reader's data: {1} the file or level, {2} the offset,
    // {3} the bytes needed, {4} where the data ends.
    ReadPastEnd,

    // SCRIPT.DAT's header and offset tables.
    HeaderSecondWordNotZero, // {1} its value
    HeaderNoLevels,
    FileNamesLengthOverMax, // {1} the length, {2} the limit
    LevelsLengthOverMax,    // {1} the length, {2} the limit
    // {1} a table (TableOf*), {2} an entry, {3} its offset, {4} the previous offset
    // or the block's size.
    TableOfFileNames,
    TableOfLevels,
    TableOffsetNotZero,
    TableOffsetBelowPrevious,
    TableOffsetPastEnd,
    TableEmptyButBlock,          // {1} a table, {2} its block's size
    BytesAfterLanguageFileNames, // {1} how many

    // A level block. Read: {1} the level (InLevel), for the two MissingEnd* messages,
    // which start with the game's own sentence. Written: {1} the level as the subject
    // of the sentence (TitleLevelSubject, or LevelSubject with {1} its number).
    MissingEndAfterInfo,      // {2} the offset after its Level or Title opcode
    MissingEndAtBlockEnd,     // {2} where the block ends
    BytesAfterLevelEnd,       // {1} how many
    BlockTooManyObjects,      // {1} the table's capacity, {2} its kind
    BlockTooManyResidentCuts, // {1} the limit
    TitleLevelSubject,
    LevelSubject,
    ObjectNoOpcode,      // {2} the kind, {3} the ID, {4} the largest ID
    ComboObjectNoOpcode, // {2} the kind, {3} the ID, {4} the piece, {5} the largest ID
    TooManyResidentCuts, // {2} how many, {3} the limit
    ResidentCutNoOpcode, // {2} the cutscene, {3} its position
    LevelBlockTooLong,   // {2} its size, {3} the limit

    // A level's object list. {1} the level.
    LevelTooManyObjects, // {2} the table's capacity, {3} its kind
    UnknownObjectKind,   // {2} the row, {3} the kind's number

    // A save of SCRIPT.DAT: {1} a count or a size, {2} the limit.
    SaveTooManyLevels,
    SaveTooManyFileNames,
    SaveTooManyLanguageFiles,
    SaveLevelBlocksTooLong,
    SaveFileNamesTooLong,

    // The language file.
    StringCountNegative,          // {1} {2} {3} the three groups' counts
    StringCountOverMax,           // {1} the count, {2} the limit
    BytesAfterStringHeader,       // {1} how many
    StringOffsetNotZero,          // {1} a string, {2} its offset
    StringOffsetBelowPrevious,    // {1} a string, {2} its offset, {3} the previous one
    SaveStringCountMismatch,      // {1} the strings, {2} the three groups' total
    SaveStringHasByteA5,          // {1} the string
    SaveStringsBeforeLastTooLong, // {1} the string, {2} the length so far, {3} the limit
    SaveStringGroupTooLong,       // {1} the group (StringGroup*), {2} its length, {3} the limit
    StringGroupGeneric,
    StringGroupPSX,
    StringGroupPC,

    // Adding or removing a level while the extension block cannot follow.
    ExtensionBlockDoesNotSplit,
    ExtensionLevelDataOutOfStep, // {1} the level chunks, {2} the levels

    // (end of the script core's messages)

    // ---------------------------------------------------------------- text compiler
    // The compiler of SCRIPT.TXT and the language sources: every Diagnostic of
    // src/text but the exporter's.
    // Lines of either source.
    CrInsideLine,
    TextAfterLineEnd,
    LineTooLong,
    // The language sources.
    TextBeforeStrings,
    EmptyTag,
    LongFirstWord,
    IrregularHexEscape,
    UnknownEscape,
    BackslashAtLineEnd,
    UnstorableByteInString,
    ExtraNGLeftOut,
    LanguageSourceTooManyStrings,
    // SCRIPT.TXT: the lines.
    SourceByteOrderMark,
    TextBeforeFirstSection,
    UnknownSection,
    SecondTitleSection,
    LevelSectionsOverLimit,
    BlankBeforeEquals,
    DirectiveSkipped,
    ExtensionCommandSkipped,
    UnknownCommand,
    NumberExpected,
    NumberExpectedAfterEquals,
    NotAPlainNumber,
    ValueCutToByte,
    ValueCutToWord,
    // SCRIPT.TXT: [PSXExtensions], [PCExtensions], [Language], [Options].
    BlankNeededAfterEquals,
    ExtensionTooLong,
    ExtensionRunsOn,
    LanguageSlotOutOfRange,
    LanguageFileNameMissing,
    LanguageSlotGivenAgain,
    OptionGlued,
    // SCRIPT.TXT: [Title] and [Level].
    FlagGlued,
    SettingAfterLevelLine,
    NameInTitle,
    FileNameStartsWithTab,
    FileNameStartsWithBlank,
    SecondLevelLine,
    SettingsBeforeFmv,
    FmvAfterLevelLine,
    ResidentCutSlot5,
    ResidentCutSlot6,
    IllegalResidentCut,
    IllegalAnimatingObject,
    IllegalItemNumber,
    IllegalItemPiece,
    ItemLinesOverLimit,
    EmptyItemName,
    EmptyNameText,
    NameTextTooLong,
    // SCRIPT.TXT as a whole, and the pair built from it.
    LevelsOnlyInIncludes,
    NoLanguageSourceInSlotZero,
    LanguageSourceNotFound,
    LanguageSourceNotFoundNameKept,
    DemoDiscKeepsFirstLevel,
    NoTitleSection,
    NameFoundTrimmed,
    NameNotInStrings,
    SectionWithoutLevelLine,
    LevelWithoutName,
    NamePastFirst256,
    LegendPastFirst256,
    LevelFileNamesOverLimit,
    LevelSectionTooLong,
    CompiledPairNotWritten,

    // (end of the text compiler's messages)

    // ---------------------------------------------------------------- text exporter
    // What an export to text cannot say: every ExportWarning of src/text.

    // Where a warning is: {1} the field (a command, a section or one of the parts
    // below), {2} the message; for a level, {1} its number first.
    ExportAtPair,
    ExportAtTitle,
    ExportAtLevel,

    // The parts of a pair that no command names, as a warning's field.
    ExportPartExtensionBlock,
    ExportPartTrailingBytes,
    ExportPartItems,
    ExportPartFlags,
    ExportPartFileNames,
    ExportPartLanguageExtensionBlock,
    ExportPartLanguageTrailingBytes,

    // What the text cannot say.
    ExportPlatformExtension,
    ExportLanguageFileNames,
    ExportOptionBits,
    ExportNameReadsAs,
    ExportNameStandsIn,
    ExportNameNone,
    ExportItemOrder,
    ExportItemDropped,
    ExportItemNameReadsAs,
    ExportFlagComesBackSet,
    ExportFlagComesBackClear,
    ExportFogZero,
    ExportLegendReadsAs,
    ExportLegendDropped,
    ExportAnimatingMIP,
    ExportResidentCuts,
    ExportFileNameMissing,
    ExportFileNameCut,
    ExportFileNameTable,
    ExportExtensionBlock,
    ExportTrailingBytes,
    ExportEarlierExtensionBlocks,
    ExportLanguageExtensionBlock,
    ExportLanguageTrailingBytes,
    ExportStringCut,
    // The extension blocks: {1} a chunk's tag in hexadecimal, {2} its size in bytes.
    ExportExtensionRawChunk,
    ExportExtensionOtherChunk,
    ExportExtensionControlFiller, // {1} the record's size
    ExportExtensionFlags,         // {1} the bits, "$40"
    ExportExtensionOlderLayout,
    ExportExtensionLevelChunks, // {1} level chunks, {2} levels
    ExportExtraStringPadding,   // {1} the string's index
    ExportExtraStringFile,      // {1} the string's index, {2} the file

    // (end of the text exporter's messages)

    // ---------------------------------------------------------------- extension commands
    // Reading one line of the engine extension's dialect: every error of src/ng's
    // CommandLine. {1} is the command word, {2} the argument's position where there is one.
    NgLineNoCommand,
    NgUnknownCommand,
    NgNotInOlderLayout,
    NgTooFewArguments,
    NgTooManyArguments,
    NgBadNumber,
    NgValueOutOfRange,
    NgBadSwitch,
    NgUnknownString,
    NgTooManyWords,
    NgSectionNotEditable,
    NgSectionNotStorable,

    // (end of the extension commands' messages)

    // ---------------------------------------------------------------- extension dialect
    // The source as the extension's compiler reads it beyond single lines: #INCLUDE,
    // #DEFINE, '>' continuations. {1} the file or name as written.
    NgIncludeSyntax,
    NgIncludeNotFound,
    NgIncludeNested,
    NgDefineSyntax,
    NgDefineBadValue,
    NgDefinedAgain,
    NgConstantsInTwoPlugins,
    NgUnknownDirective,
    NgContinuationAtEnd,
    NgTooManyInSection,
    NgOptionsOnly,
    NgExtraLineSyntax,
    NgImportFileUnsupported,
    NgCommandOutsideSection,
    NgExtraFileNotFound,
    NgExtraStringsUnstorable,
    NgBlockNotEncoded, // {1} the section's name ("Options", "Title", "Level")

    // (end of the extension dialect's messages)

    // ---------------------------------------------------------------- projects
    // An edit of the pair that cannot be written back into the sources exactly.
    ProjectSharedFile,       // {1} how many levels include the line's file
    ProjectContinuedLine,    // a command continued with '>'
    ProjectLinesUnmatched,   // {1} the section ("Level"), {2} its number, {3} the word
    ProjectLevelCount,       // {1} the sources' levels, {2} the pair's
    ProjectSectionElsewhere, // a removed level's header stands in an included file
    ProjectUnusedFileName,   // {1} a file name no level uses
    ProjectStringCount,      // {1} the source's strings, {2} the pair's
    ProjectExtraStrings,
    ProjectNotExact,           // {1} the file that would differ
    ProjectOwnSectionNotExact, // {1} the section's file, {2} the line the setting went after

    // (end of the projects' messages)

    Count // not a message: how many there are
};

inline constexpr std::size_t kMessageCount = static_cast<std::size_t>(MessageId::Count);

enum class Language { English, Italian };

struct MessageArg;

// Message{MessageId::LevelTooLong, {level, size}}: the arguments in catalogue order.
struct Message {
    MessageId id = MessageId::Verbatim;
    // {1}, {2}, ... of the catalogues' texts, in order.
    std::vector<MessageArg> args;

    friend bool operator==(const Message&, const Message&);
};

// An argument: a text of its own (a number, a name, a file) or a message that is worded
// in the same language as the one that holds it (a table's name, where a fault is).
struct MessageArg {
    std::variant<std::string, Message> value;

    MessageArg(std::string text) : value(std::move(text)) {}
    MessageArg(std::string_view text) : value(std::string(text)) {}
    MessageArg(const char* text) : value(std::string(text)) {}
    MessageArg(Message inner) : value(std::move(inner)) {}
    template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) MessageArg(T number)
        : value(std::to_string(number)) {}

    friend bool operator==(const MessageArg&, const MessageArg&) = default;
};

inline bool operator==(const Message& a, const Message& b) {
    return a.id == b.id && a.args == b.args;
}

// The message in words. A {N|one|many} of the catalogue takes "one" when argument N
// is "1", else "many".
std::string render(const Message& message, Language language);

// What a list of `count` messages of this kind is called when the window groups them
// ("37 comandi dell'estensione ignorati"); "" for kinds that are never grouped.
std::string groupCaption(MessageId id, std::size_t count, Language language);

// The catalogues themselves, for the tests that hold them against each other.
struct CatalogueEntry {
    MessageId id;
    std::string_view text;
    std::string_view group; // {1} is the count; "" when never grouped
};
const CatalogueEntry& catalogueEntry(MessageId id, Language language);

} // namespace quillmark
