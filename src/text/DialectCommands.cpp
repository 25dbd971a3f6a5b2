/*
 * Turns the extension's commands of a source into the bytes of the extension blocks, and gathers
 * the constants of the plugins it declares. compileScriptBlock() has sectionChunk() parse each
 * section into commands, then joinScriptBlock() encodes and joins them; compileLanguageBlock()
 * does the extra strings on its own. Faults in single lines are reported and the work goes on, so
 * a block that is not empty may still lack commands or strings: the diagnostics decide whether it
 * is complete.
 */
#include "text/DialectCommands.h"

#include "ng/BlockSummary.h"
#include "ng/BlockText.h"
#include "ng/CommandLine.h"
#include "ng/Dialect.h"
#include "ng/SectionEdit.h"
#include "text/SourceLines.h"

#include <algorithm>
#include <map>

namespace quillmark::text {
namespace {

// "Customize=" for "Customize= CUST_BAR, ..."; empty for a line without '='.
std::string commandWord(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return {};
    // The '=' is put back because the words this is compared with carry it; "Plugin = 1" also
    // gives "Plugin=".
    return std::string(trimBlanks(text.substr(0, equals))) + "=";
}

bool isOptions(const DialectSection& section) {
    return equalsIgnoringCase(section.Name, "Options");
}

} // namespace

// Starts from a finished block instead of a source. The plugins are turned into declarations
// without file or line, so that pluginNamesOf() serves both cases; one without a name is skipped,
// having nothing to look up.
std::vector<ng::PluginNames> pluginNamesOfBlock(const ScriptDocument& document,
                                                const PluginScriptLookup& findScript) {
    const auto extra = ng::extraStringsOfBlock(document.Texts.ExtensionBlock);
    const ng::BlockSummary summary = ng::summarizeBlock(
        document.ExtensionBlock, document.Texts.Strings,
        extra ? std::span<const ng::ExtraString>(*extra) : std::span<const ng::ExtraString>());
    std::vector<PluginDeclaration> declared;
    for (const ng::DeclaredPlugin& plugin : summary.Plugins) {
        if (!plugin.Name)
            continue;
        const std::string_view name = *plugin.Name; // a language string ends with its zero
        declared.push_back(
            {plugin.Id, std::string(ng::trimmed(name.substr(0, name.find('\0')))), {}, 0});
    }
    return pluginNamesOf(declared, findScript);
}

// Judges by the word before the '=' alone, against the newer layout's table. Bad arguments still
// make an extension line; sectionChunk() reports them when it parses the line.
bool isExtensionLine(std::string_view text) {
    const std::string word = commandWord(text);
    return !word.empty() && ng::rowForWord(word, ng::Layout::Newer) != nullptr;
}

// Reads "Plugin= 3, Foo, x" as id 3 and name "Foo". A line without a comma, or whose id is
// unreadable or outside 0 to 65535, is passed over without a diagnostic.
std::vector<PluginDeclaration> declaredPlugins(const DialectSource& source) {
    std::vector<PluginDeclaration> plugins;
    for (const DialectSection& section : source.Sections) {
        if (!isOptions(section))
            continue;
        for (const DialectLine& line : section.Lines) {
            if (!equalsIgnoringCase(commandWord(line.Text), "Plugin="))
                continue;
            // The '=' is sure to be there: without one, commandWord() would have been empty and
            // the line skipped.
            const std::string_view arguments =
                std::string_view(line.Text).substr(line.Text.find('=') + 1);
            const std::size_t comma = arguments.find(',');
            if (comma == std::string_view::npos)
                continue;
            ng::DialectContext context;
            context.Defines = source.definesFor(line);
            const auto id = ng::readNumber(arguments.substr(0, comma), context);
            if (!id || *id < 0 || *id > 0xFFFF)
                continue;
            std::string_view name = arguments.substr(comma + 1);
            name = trimBlanks(name.substr(0, std::min(name.find(','), name.size())));
            plugins.push_back(
                {static_cast<std::uint16_t>(*id), std::string(name), line.File, line.Line});
        }
    }
    return plugins;
}

// Keeps the order of the declarations and leaves out a plugin whose script is not found. An unset
// findScript counts as finding nothing.
std::vector<ng::PluginNames> pluginNamesOf(std::span<const PluginDeclaration> plugins,
                                           const PluginScriptLookup& findScript) {
    std::vector<ng::PluginNames> names;
    for (const PluginDeclaration& plugin : plugins)
        if (const auto script = findScript ? findScript(plugin.Name) : std::nullopt)
            names.push_back({plugin.Id, ng::pluginScriptConstants(*script)});
    return names;
}

// A line that fails to parse or is refused adds an error and is left out of the chunk, so one pass
// reports the faults of the whole section.
ng::CommandChunk sectionChunk(const DialectSource& source, const DialectSection& section,
                              const ng::DialectContext& context,
                              std::vector<Diagnostic>& diagnostics) {
    const bool options = isOptions(section);
    ng::CommandChunk chunk;
    chunk.Tag = options ? ExtensionTag::Options : ExtensionTag::Level;
    // One object for the whole section, asked about each parsed command in source order.
    ng::SectionRules rules(options, section.Name, context.BlockLayout);
    std::map<const ng::CommandRow*, bool> switches; // the last value of each on/off command
    const auto fail = [&](const DialectLine& line, Message message) {
        diagnostics.push_back({line.File, line.Line, Severity::Error, std::move(message)});
    };
    for (const DialectLine& line : section.Lines) {
        if (!isExtensionLine(line.Text))
            continue;
        ng::DialectContext lineContext = context;
        lineContext.Defines = source.definesFor(line);
        ng::ParsedLine parsed = ng::parseCommandLine(line.Text, lineContext);
        if (!parsed.Parsed) {
            fail(line, std::move(parsed.Error));
            continue;
        }
        ng::Command& command = *parsed.Parsed;
        if (auto why = rules.refusal(command)) {
            fail(line, std::move(*why));
            continue;
        }
        // On/off commands are held back until the end. A repeated one overwrites its entry, so
        // ENABLED followed by DISABLED leaves only the latter.
        if (command.Row->isSwitch())
            switches[command.Row] = command.Arguments.front().Value == 1;
        else
            chunk.Commands.push_back(std::move(command));
    }
    // The flags word holds what the on/off commands set; the decoder lists them in
    // table order, and so does this.
    for (const ng::CommandRow* row :
         ng::switchesOf(options ? ng::kOptionsFlagsCode : ng::kLevelFlagsCode)) {
        // The map is ordered by row address, which says nothing about table order, so the table is
        // walked and the map only looked up.
        const auto it = switches.find(row);
        if (it == switches.end())
            continue;
        // A state without a bit cannot be told in the flags word, so it yields no command: a row
        // whose DisabledBit is 0 adds nothing when it is last switched off.
        if ((it->second ? row->EnabledBit : row->DisabledBit) != 0)
            chunk.Commands.push_back({row, {{ng::ArgKind::Bool, it->second ? 1u : 0u, {}}}});
    }
    return chunk;
}

namespace {

// A small generator of the control record's filler: the same seed, the same bytes.
class Filler {
public:
    // The shifts and XORs would keep a state of 0 at 0 for good, so the lowest bit is forced on.
    // Seeds 6 and 7 therefore give the same bytes.
    explicit Filler(std::uint64_t seed) : state_(seed | 1) {}
    std::uint8_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint8_t>(state_ >> 24);
    }

private:
    std::uint64_t state_;
};

// A record of filler drawn from `seed`; extensionBlockInStep() fills in what it repeats.
std::vector<std::uint8_t> controlRecordFor(std::uint64_t seed) {
    Filler filler(seed);
    // Counts the sizes from minimum to maximum in steps of two, both ends included: limits of 10
    // and 20 would give 6, and the remainder 0 to 5 picks one.
    const std::size_t words = (kMaxControlRecordBytes - kMinControlRecordBytes) / 2 + 1;
    std::vector<std::uint8_t> bytes(kMinControlRecordBytes + 2 * (filler.next() % words));
    // Drawn in the shape of every real record's filler: 4 or 6 at even positions,
    // 0 to 15 at odd ones.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = i % 2 == 0 ? static_cast<std::uint8_t>(4 + 2 * (filler.next() & 1))
                              : static_cast<std::uint8_t>(filler.next() & 0x0F);
    return makeControlRecord(bytes, 0, 0, 0);
}

} // namespace

// Compiles the options section and then the levels, the first of which is the title. The same
// source, context, options and seed give the same control filler.
std::vector<std::uint8_t> compileScriptBlock(const DialectSource& source,
                                             const SectionLines& sections,
                                             const ng::DialectContext& context,
                                             std::uint8_t options, std::uint64_t seed,
                                             std::vector<Diagnostic>& diagnostics) {
    const auto chunkOf = [&](std::string name, const std::vector<DialectLine>& lines) {
        // Made before `name` is moved from, since sectionChunk() still needs the section's name to
        // choose its rules.
        const DialectSection section{name, {}, 0, lines};
        SectionChunk chunk{
            std::move(name), {}, 0, sectionChunk(source, section, context, diagnostics)};
        const auto first = std::ranges::find_if(
            lines, [](const DialectLine& line) { return isExtensionLine(line.Text); });
        if (first != lines.end()) {
            chunk.File = first->File;
            chunk.Line = first->Line;
        }
        return chunk;
    };
    const SectionChunk optionsChunk = chunkOf("Options", sections.Options);
    std::vector<SectionChunk> levelChunks;
    for (std::size_t i = 0; i < sections.Levels.size(); ++i)
        levelChunks.push_back(chunkOf(i == 0 ? "Title" : "Level", sections.Levels[i]));
    return joinScriptBlock(optionsChunk, levelChunks, options, seed, diagnostics);
}

// Lays the chunks out as options, control record, then levels in the given order. The first chunk
// that cannot be encoded ends the work with one error and an empty result, never a partial block.
std::vector<std::uint8_t> joinScriptBlock(const SectionChunk& options,
                                          std::span<const SectionChunk> levels,
                                          std::uint8_t optionsByte, std::uint64_t seed,
                                          std::vector<Diagnostic>& diagnostics) {
    const auto encoded = [&](const SectionChunk& section) {
        auto chunk = ng::encodeCommandChunk(section.Chunk);
        if (!chunk)
            diagnostics.push_back({section.File, section.Line, Severity::Error,
                                   Message{MessageId::NgBlockNotEncoded, {section.Name}}});
        return chunk;
    };
    std::vector<ExtensionChunk> chunks;
    const auto optionsBytes = encoded(options);
    if (!optionsBytes)
        return {};
    chunks.push_back(*optionsBytes);
    chunks.push_back({ExtensionTag::Control, false, controlRecordFor(seed)});
    for (const SectionChunk& level : levels) {
        const auto levelBytes = encoded(level);
        if (!levelBytes)
            return {};
        chunks.push_back(*levelBytes);
    }
    // Comes last because it works on the joined block, completing the control record that was made
    // with zeros for the values it repeats.
    return extensionBlockInStep(
        joinExtensionBlock(chunks),
        ClassicCounts{static_cast<std::uint8_t>(levels.size()), optionsByte});
}

// No lines give an empty block and no error. A file that is not found costs only its own string:
// the others are still stored.
std::vector<std::uint8_t> compileLanguageBlock(std::span<const ExtraNgLine> lines,
                                               const IncludeLookup& findFile,
                                               DiagnosticSink& sink) {
    if (lines.empty())
        return {};
    std::vector<ng::ExtraString> strings;
    for (const ExtraNgLine& line : lines) {
        std::string text = line.Text;
        // "@notes.txt" stands for the content of notes.txt. The name is all that follows the '@',
        // blanks included.
        if (text.starts_with('@')) {
            const std::string name = text.substr(1);
            const auto bytes = findFile ? findFile(name) : std::nullopt;
            if (!bytes) {
                sink.error(line.Line, Message{MessageId::NgExtraFileNotFound, {name}});
                continue;
            }
            text.assign(bytes->begin(), bytes->end());
            std::erase(text, '\r'); // CR LF is stored as LF
        }
        // The padding is worked out from the final text, so this has to follow the file's loading
        // and the removal of its CRs.
        strings.push_back({line.Index, text, ng::standardPadding(text)});
    }
    const auto chunk = ng::encodeExtraStrings(strings);
    if (!chunk) {
        sink.error(0, Message{MessageId::NgExtraStringsUnstorable, {}});
        return {};
    }
    return joinExtensionBlock({*chunk});
}

} // namespace quillmark::text
