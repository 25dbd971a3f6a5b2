#pragma once

// The text form of a script pair: SCRIPT.TXT and the language .TXT files it names,
// compiled into SCRIPT.DAT and one .DAT per language, byte for byte as SCRIPT.EXE (the
// level editor's DOS compiler) writes them, except where that program is plainly wrong
// (see README.md); or, in the engine extension's dialect, as the extension's own
// compiler writes them, its block included. Bytes in, bytes out: the caller finds and
// reads the files.

#include "script/ScriptDocument.h"
#include "text/Diagnostic.h"
#include "text/DialectCommands.h"
#include "text/DialectSource.h"
#include "text/LanguageText.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::text {

// The bytes of the language source that [Language] names (as written there, e.g.
// "english.txt"), or nothing when there is no such file. Callers match the name
// without regard to case, as the DOS tools did.
using LanguageSourceLookup =
    std::function<std::optional<std::vector<std::uint8_t>>(std::string_view name)>;

struct CompiledLanguage {
    std::string fileName; // the .DAT name written into SCRIPT.DAT, e.g. "ENGLISH.DAT"
    std::vector<std::uint8_t> bytes;
};

struct CompileResult {
    std::vector<Diagnostic> diagnostics; // warnings, and the errors when it failed
    // The rest is filled only when there is no error.
    std::optional<ScriptDocument> document; // Texts holds the language file of slot 0
    std::vector<std::uint8_t> script;       // SCRIPT.DAT
    // One per listed language whose source was found, in slot order; the first is the
    // language of slot 0.
    std::vector<CompiledLanguage> languages;
    // The plugins the source declares (its Plugin= lines) and whether each one's .script
    // file was found; filled whether the compile succeeds or not, for where names are
    // unknown: they may be constants of a plugin whose file was not found.
    struct PluginUse {
        std::string name;
        bool found = false;
    };
    std::vector<PluginUse> plugins;

    bool ok() const { return document.has_value(); }
};

// Every file a compile may read besides SCRIPT.TXT.
struct SourceFiles {
    LanguageSourceLookup findLanguageSource;
    // #INCLUDE and [ExtraNG] "@file" names, relative to SCRIPT.TXT's folder.
    IncludeLookup findFile;
    // A plugin's .script file by the plugin's name, for its constants.
    PluginScriptLookup findPluginScript;
};

CompileResult compileScriptText(std::span<const std::uint8_t> scriptSource,
                                const SourceFiles& files, Engine engine,
                                std::string_view scriptFileName = "SCRIPT.TXT");

// The classic compile, which reads no other file than the language sources.
CompileResult compileScriptText(std::span<const std::uint8_t> scriptSource,
                                const LanguageSourceLookup& findLanguageSource,
                                std::string_view scriptFileName = "SCRIPT.TXT");

// The engine a source is written for: the extension when SCRIPT.TXT uses anything of
// its dialect (one of its commands, #INCLUDE, #DEFINE) or the language source of slot 0
// has an [ExtraNG] section; otherwise the classic one.
Engine engineOf(std::span<const std::uint8_t> scriptSource,
                const LanguageSourceLookup& findLanguageSource);

// The language source that [Language] names for slot 0 (as written, e.g. "english.txt"),
// or nothing when there is none: the one whose strings the names of the levels use.
std::optional<std::string> firstLanguageSource(std::span<const std::uint8_t> scriptSource);

} // namespace quillmark::text
