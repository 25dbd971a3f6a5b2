#pragma once

// The engine extension's commands of a source read by readDialectSource(): each section's
// lines whose command word is one of the extension's (the others are the classic
// compiler's) read through the extension's line reader, into the chunk they compile to.
//
// The plugins first: a Plugin= line of [Options] ("Plugin= 2, Plugin_FLEP, IGNORE")
// gives a plugin its id; the constants of the plugin's .script file (found by its name)
// then stand for their values, with that id in the high word where the command takes one.

#include "ng/CommandChunk.h"
#include "ng/CommandText.h"
#include "script/ScriptDocument.h"
#include "text/DialectSource.h"
#include "text/LanguageText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::text {

struct PluginDeclaration {
    std::uint16_t Id = 0;
    std::string Name; // the text of its name argument, e.g. "Plugin_FLEP"
    std::string File;
    int Line = 0;
};

// Every Plugin= line of the source, in order; a line whose id is no number is left out
// (reading it as a command says why).
std::vector<PluginDeclaration> declaredPlugins(const DialectSource& source);

// The text of the .script file of the plugin named so (e.g. "Plugin_FLEP" for
// Plugin_FLEP.script), or nothing when none is at hand.
using PluginScriptLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The constants of each declared plugin whose .script file the lookup finds, under the
// plugin's id.
std::vector<ng::PluginNames> pluginNamesOf(std::span<const PluginDeclaration> plugins,
                                           const PluginScriptLookup& findScript);

// The constants of each plugin that the Plugin= commands of a pair's extension block
// declare and whose .script file the lookup finds (by the name the command gives it).
std::vector<ng::PluginNames> pluginNamesOfBlock(const ScriptDocument& document,
                                                const PluginScriptLookup& findScript);

// Whether the line's command word ("Customize" in "Customize= ...") is the extension's.
bool isExtensionLine(std::string_view text);

// The chunk that `section`'s extension commands compile to: an options chunk for
// [Options], a level chunk otherwise. The stored commands keep their order; the on/off
// commands set their bits of the flags word (the last line of a command counts). A line
// that cannot be read is an error in `diagnostics`, and left out. `context` gives the
// strings, plugins and layout; the #DEFINEs each line sees are added here.
ng::CommandChunk sectionChunk(const DialectSource& source, const DialectSection& section,
                              const ng::DialectContext& context,
                              std::vector<Diagnostic>& diagnostics);

// The lines of the extension's commands that a compile found in each section: those of
// [Options], then the title's and each level's, in the order of the pair's levels.
struct SectionLines {
    std::vector<DialectLine> Options;
    std::vector<std::vector<DialectLine>> Levels;
};

// SCRIPT.DAT's extension block as the extension's compiler writes it: the options
// chunk, the control record, one level chunk per level. The record's filler, random in
// that compiler, is drawn from `seed` here, so that the same sources give the same bytes;
// its level count, options byte (`options`) and Settings byte are the pair's. Empty, with
// an error in `diagnostics`, when a line cannot be read or a chunk cannot be encoded.
std::vector<std::uint8_t> compileScriptBlock(const DialectSource& source,
                                             const SectionLines& sections,
                                             const ng::DialectContext& context,
                                             std::uint8_t options, std::uint64_t seed,
                                             std::vector<Diagnostic>& diagnostics);

// One section's chunk of the block, with what names the section in a message: its name
// as the source writes it ("Options", "Title", "Level") and where its first command of
// the extension stands (no file and line 0 when it has none).
struct SectionChunk {
    std::string Name;
    std::string File;
    int Line = 0;
    ng::CommandChunk Chunk;
};

// The block of compileScriptBlock() for chunks already read: `options`, then the
// control record, then `levels` (the title's first). Empty when a chunk cannot be
// encoded (a command its row cannot store, an on/off command of the other flags word),
// with an error naming its section in `diagnostics`: a block without that chunk would
// give every later level the commands of its neighbour, and a pair without its block
// would lose them all.
std::vector<std::uint8_t> joinScriptBlock(const SectionChunk& options,
                                          std::span<const SectionChunk> levels,
                                          std::uint8_t optionsByte, std::uint64_t seed,
                                          std::vector<Diagnostic>& diagnostics);

// The language file's extension block for the [ExtraNG] lines of its source: a "@file"
// line's text is that file's (read through `findFile`, its CR LF as LF). Empty when
// there are no lines.
std::vector<std::uint8_t> compileLanguageBlock(std::span<const ExtraNgLine> lines,
                                               const IncludeLookup& findFile, DiagnosticSink& sink);

} // namespace quillmark::text
