#pragma once

// A script pair back to its text form: SCRIPT.TXT and the language .TXT, written so
// that this program's compiler and SCRIPT.EXE both read them as the same pair. What the
// text form cannot say is not dropped silently: each such difference is one warning,
// naming the level and the field, and the exported files say them in their header.

#include "messages/Message.h"
#include "ng/Names.h"
#include "script/ScriptDocument.h"
#include "text/LanguageText.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::text {

// The kinds of difference between a pair and what its exported text compiles to.
enum class ExportLoss {
    ExtensionBlock,         // SCRIPT.DAT's engine-extension block does not split: not written
    ExtensionRawChunk,      // an options or level chunk that does not decode into commands
    ExtensionOtherChunk,    // a chunk of the block that no command writes
    ExtensionControlFiller, // the control record's random filler, which a compile redraws
    ExtensionFlags,         // flags-word bits without an on/off command
    ExtensionOlderLayout,   // commands of the extension's releases before 1.3
    ExtensionLevelChunks,   // level chunks that do not match the levels one to one
    LanguageExtensionBlock, // the language file's extension block does not decode: not written
    ExtraStringPadding,     // an extension string's zeros other than the compiler's
    ExtraStringFile,        // an extension string written to a file of its own
    TrailingBytes,          // SCRIPT.DAT's bytes after the language-file names (a cut block)
    LanguageTrailingBytes,  // the language file's bytes after its last string
    OptionBits,             // option bits without a command (or DemoDisc with > 1 level)
    PlatformExtension,      // a [PSXExtensions]/[PCExtensions] text the form cannot hold
    LanguageFileNames,      // [Language] names rewritten, dropped or supplied
    FileNameTable,          // level file names rebuilt from the Level= lines
    LevelName,              // a level's name reads as another string (`becomes`)
    LegendName,             // a legend reads as another string (`becomes`)
    Legend,                 // a legend that cannot be named is dropped
    ItemName,               // an item's name reads as another string (`becomes`)
    ItemDropped,            // an item that cannot be named is dropped
    ItemOrder,              // items come back sorted, one per kind, ID and piece
    LevelFlags,             // an opcode-bound level flag disagrees with its opcode
    ResidentCuts,           // resident cuts come back one per slot, sorted, no zeros
    AnimatingMIP,           // 0x90 settings come back one per slot, sorted, no zeros
    Fog,                    // Fog 0,0,0, which SCRIPT.EXE does not write
    StringCut,              // a string with a zero inside ends at that zero
};

struct ExportWarning {
    ExportLoss loss;
    int level = -1; // 0 for the title, 1.. for the levels; -1 for the pair as a whole
    // Where: the command or section as the text writes it ("Fog=", "[Strings]"), or,
    // for a part of the pair that has none, its name as a message ("extension block").
    MessageArg field = std::string();
    int index = -1;   // the object's row in Objects, the string's index; -1 otherwise
    int becomes = -1; // the string index a name or item will read as, for renames
    Message message;
};

// "level 3, Fog=: message" ("[Strings]: ..." for the pair as a whole), in `language`.
// The exported SCRIPT.TXT's header says them in English, for every builder.
std::string formatExportWarning(const ExportWarning& warning, Language language);

// A file that the language source's [ExtraNG] section names ("3: @ExtraNG_3.txt"), to
// be written beside it.
struct ExportedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct ExportedText {
    std::vector<std::uint8_t> script; // SCRIPT.TXT
    // The language source named by [Language] File= 0: the base name of the pair's
    // slot-0 language file + ".TXT" (e.g. "ENGLISH.TXT"), so that a build finds it.
    std::string languageFileName;
    std::vector<std::uint8_t> language;
    std::vector<ExportedFile> extraFiles; // beside the language source
    std::vector<ExportWarning> warnings;
};

// One string of the language file as a line that reads back as exactly its bytes
// ("S12:text", escapes where needed), as the export writes it.
std::string exportedStringLine(std::size_t index, std::string_view body, Engine engine);

// `scriptFileName` and `languageFileName` are the names of the files the document was
// read from, for the header comments; the latter also names the language source when
// the document has no usable slot-0 name. `plugins` are the constants of the plugins the
// extension block declares, so that the commands name their values (see
// pluginNamesOfBlock()); without them such values are written as numbers.
ExportedText exportScriptText(const ScriptDocument& document, std::string_view scriptFileName,
                              std::string_view languageFileName,
                              std::span<const ng::PluginNames> plugins = {});

} // namespace quillmark::text
