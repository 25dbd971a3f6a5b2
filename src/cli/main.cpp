// quillmark-script: the command line over the script core and the text compiler.
//
//   quillmark-script build SCRIPT.TXT [-o DIR] [--force]
//                                     SCRIPT.TXT + language .TXT -> .DAT files
//                                     (a missing DIR is created)
//   quillmark-script check SCRIPT.DAT LANGUAGE.DAT
//   quillmark-script export SCRIPT.DAT LANGUAGE.DAT [-o DIR] [--force]
//                                     the pair -> its .TXT files
//
// Exit status: 0 success (warnings allowed), 1 the files could not be built or read,
// 2 a usage error.

#include "files/FileNames.h"
#include "files/PluginFiles.h"
#include "files/ReplaceFiles.h"
#include "ng/BlockSummary.h"
#include "script/PairMessages.h"
#include "script/ReplacementLoss.h"
#include "script/ScriptError.h"
#include "script/ScriptIo.h"
#include "text/DialectCommands.h"
#include "text/TextCompiler.h"
#include "text/TextExporter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "Usage: quillmark-script build SCRIPT.TXT [-o DIR] [--force] [--engine classic|ng]\n"
    "                                [--plugins DIR]...\n"
    "       quillmark-script check SCRIPT.DAT LANGUAGE.DAT\n"
    "       quillmark-script export SCRIPT.DAT LANGUAGE.DAT [-o DIR] [--force]\n"
    "                                [--plugins DIR]...\n"
    "       quillmark-script --help | --version\n"
    "\n"
    "build  compiles SCRIPT.TXT and the language files its [Language] section names\n"
    "       (looked up beside it, in any case) into SCRIPT.DAT and one .DAT per\n"
    "       language, written into DIR (created when missing; default: the folder of\n"
    "       SCRIPT.TXT). Nothing is written (nor DIR created) when there is an error;\n"
    "       warnings and errors go to standard error.\n"
    "       Nor when a file it would replace holds more than the build writes (the\n"
    "       engine extension's block, levels where the build has none, more levels,\n"
    "       extension commands or strings), unless --force is given.\n"
    "       --engine ng compiles the engine extension's dialect (#INCLUDE, #DEFINE, '>'\n"
    "       continuations, its commands, [ExtraNG]) into the files its compiler\n"
    "       writes, block included; classic compiles as SCRIPT.EXE does. Without it:\n"
    "       ng when the source uses anything of the extension, else classic. Plugin\n"
    "       constants come from .script files in SCRIPT.TXT's folder, its parent or a\n"
    "       folder given with --plugins, searched in that order.\n"
    "check  reads a script pair and tells its levels, strings and extension block\n"
    "       (its layout and chunks, the commands of each section by command word, the\n"
    "       plugins it declares, the language file's extension strings), or why it\n"
    "       cannot be read.\n"
    "export writes the text sources of a pair, SCRIPT.TXT and the language .TXT that\n"
    "       its [Language] section names for slot 0, into DIR (created when missing;\n"
    "       default: the folder of SCRIPT.DAT). What the text form cannot say is told on\n"
    "       standard error and in the header of SCRIPT.TXT. Nothing is written (nor DIR\n"
    "       created) when the pair cannot be read. Nor when a file it would write is\n"
    "       in DIR already under that name in any case (each one is named), unless\n"
    "       --force is given: --force replaces them. The engine extension's commands\n"
    "       name the constants of the plugins the pair declares when their .script\n"
    "       files (any case) are in the folder of SCRIPT.DAT, its parent, or a folder\n"
    "       given with --plugins (which may be repeated), searched in that order.\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 wrong usage.\n";

// Everything the libraries tell is worded in English here.
std::string english(const quillmark::Message& message) {
    return quillmark::render(message, quillmark::Language::English);
}

std::optional<Bytes> readFile(const fs::path& path, std::string& why) {
    // A folder opens as a stream on some systems and then fails in the middle of the
    // read, by an exception.
    std::error_code error;
    if (fs::is_directory(path, error)) {
        why = "it is a folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    try {
        Bytes bytes((std::istreambuf_iterator<char>(in)), {});
        if (in.bad()) {
            why = "read error";
            return std::nullopt;
        }
        return bytes;
    } catch (const std::ios_base::failure& failure) {
        why = failure.what();
        return std::nullopt;
    }
}

// Writes every file into `folder`, all or nothing (ReplaceFiles.h); a file already there
// under the name in another case is the one replaced. False (and the reason on standard
// error) when something failed.
bool writeAll(const fs::path& folder,
              const std::vector<std::pair<std::string, const Bytes*>>& outputs) {
    std::vector<quillmark::files::NewFile> files;
    for (const auto& [name, bytes] : outputs)
        files.push_back(
            {quillmark::files::findIgnoringCase(folder, quillmark::files::fromSourceName(name))
                 .value_or(folder / quillmark::files::fromSourceName(name)),
             *bytes});
    // A target marked read-only is kept, whoever runs the program (root may rename over
    // it): the user marked it so to keep it.
    for (const auto& file : files) {
        std::error_code error;
        const fs::file_status status = fs::status(file.Target, error);
        constexpr auto anyWrite =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if (!error && fs::is_regular_file(status) &&
            (status.permissions() & anyWrite) == fs::perms::none) {
            std::cerr << "quillmark-script: " << file.Target.string()
                      << " is read-only; nothing was written.\n";
            return false;
        }
    }
    // A folder given with -o that does not exist yet is made now, when there is
    // something to write, and taken away again (if still empty) when the writing fails.
    std::error_code folderError;
    const bool madeFolder = fs::create_directories(folder, folderError);
    if (folderError) {
        std::cerr << "quillmark-script: cannot create the folder " << folder.string() << ": "
                  << folderError.message() << "; nothing was written.\n";
        return false;
    }
    if (const auto failure = quillmark::files::replaceFiles(files)) {
        std::cerr << "quillmark-script: cannot write " << failure->File.string() << ": "
                  << failure->Error.message() << "\n";
        for (const auto& kept : failure->NotRestored) {
            std::cerr << "quillmark-script: " << kept.Target.string()
                      << " is already replaced and could not be put back (" << kept.Error.message()
                      << ")";
            if (!kept.Copy.empty())
                std::cerr << "; its old bytes are in " << kept.Copy.string();
            std::cerr << "\n";
        }
        if (failure->NotRestored.empty())
            std::cerr << "quillmark-script: nothing was written.\n";
        std::error_code ignored;
        if (madeFolder)
            fs::remove(folder, ignored);
        return false;
    }
    for (const auto& file : files)
        std::cout << "wrote " << file.Target.string() << "\n";
    return true;
}

// Whether every file of the build may replace the file now at its target: each one that
// would lose what the build does not write is named on standard error.
bool replacementsLoseNothing(const fs::path& folder,
                             const std::vector<std::pair<std::string, const Bytes*>>& outputs) {
    std::size_t filesLosing = 0;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const auto& [name, bytes] = outputs[i];
        const auto target =
            quillmark::files::findIgnoringCase(folder, quillmark::files::fromSourceName(name));
        if (!target)
            continue;
        std::string ignored;
        // A file that cannot be read has nothing to lose here; writing it will say why
        // it fails, if it does.
        const auto old = readFile(*target, ignored);
        if (!old)
            continue;
        // The build's first file is SCRIPT.DAT, the others its language files.
        const auto kind = i == 0 ? quillmark::PairFile::Script : quillmark::PairFile::Language;
        const auto losses = quillmark::replacementLosses(kind, *old, *bytes);
        for (const auto& loss : losses)
            std::cerr << "quillmark-script: "
                      << english(quillmark::messageOf(loss, target->string())) << ".\n";
        if (!losses.empty())
            ++filesLosing;
    }
    if (filesLosing == 0)
        return true;
    std::cerr << "quillmark-script: nothing was written. Use --force to replace "
              << (filesLosing == 1 ? "it" : "them") << " anyway.\n";
    return false;
}

// What follows a command word that takes files: "-o FOLDER", for build "--engine", for
// build and export "--force" and "--plugins FOLDER".
struct FileArguments {
    std::vector<fs::path> files;
    std::optional<fs::path> outputFolder;
    bool force = false;
    std::vector<fs::path> pluginFolders;
    std::optional<quillmark::text::Engine> engine; // given with --engine
};

int build(const fs::path& scriptPath, const FileArguments& given) {
    std::string why;
    const auto source = readFile(scriptPath, why);
    if (!source) {
        std::cerr << "quillmark-script: cannot read " << scriptPath.string() << ": " << why << "\n";
        return kFailure;
    }
    const fs::path sourceFolder =
        scriptPath.has_parent_path() ? scriptPath.parent_path() : fs::path(".");
    const auto findFile = [&](std::string_view name) -> std::optional<Bytes> {
        const auto path = quillmark::files::findBelow(sourceFolder, name);
        if (!path)
            return std::nullopt;
        std::string ignored;
        return readFile(*path, ignored);
    };
    const auto folders = quillmark::files::pluginFolders(scriptPath, given.pluginFolders);
    const quillmark::text::SourceFiles files{findFile, findFile, [&](std::string_view name) {
                                                 return quillmark::files::pluginScript(folders,
                                                                                       name);
                                             }};
    const auto engine = given.engine.value_or(quillmark::text::engineOf(*source, findFile));
    const quillmark::text::CompileResult result =
        quillmark::text::compileScriptText(*source, files, engine, scriptPath.filename().string());
    for (const auto& diagnostic : result.diagnostics)
        std::cerr << quillmark::text::formatDiagnostic(diagnostic, quillmark::Language::English)
                  << "\n";
    if (!result.ok()) {
        std::cerr << "quillmark-script: nothing written\n";
        return kFailure;
    }

    const fs::path folder = given.outputFolder.value_or(sourceFolder);
    std::vector<std::pair<std::string, const Bytes*>> outputs = {{"SCRIPT.DAT", &result.script}};
    for (const auto& language : result.languages)
        outputs.emplace_back(language.fileName, &language.bytes);
    if (!given.force && !replacementsLoseNothing(folder, outputs))
        return kFailure;
    if (!writeAll(folder, outputs))
        return kFailure;
    return kSuccess;
}

// A text of the files without its terminating zero, for display.
std::string shown(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

// A binary pair, or nothing when it cannot be read: the reason is on standard error, and
// so are the bytes the load kept without reading them.
std::optional<quillmark::ScriptDocument> readPair(const fs::path& scriptPath,
                                                  const fs::path& languagePath) {
    std::string why;
    const auto script = readFile(scriptPath, why);
    if (!script) {
        std::cerr << "quillmark-script: cannot read " << scriptPath.string() << ": " << why << "\n";
        return std::nullopt;
    }
    const auto language = readFile(languagePath, why);
    if (!language) {
        std::cerr << "quillmark-script: cannot read " << languagePath.string() << ": " << why
                  << "\n";
        return std::nullopt;
    }
    try {
        auto document = quillmark::readScriptPair(*script, *language);
        for (const auto& notice : document.LoadNotices)
            std::cerr << "warning: "
                      << english(quillmark::messageOf(
                             notice, (notice.File == quillmark::PairFile::Script ? scriptPath
                                                                                 : languagePath)
                                         .filename()
                                         .string()))
                      << "\n";
        return document;
    } catch (const quillmark::ScriptError& error) {
        std::cerr << "quillmark-script: the pair cannot be read (error " << error.number()
                  << "): " << error.description(quillmark::Language::English) << "\n";
        return std::nullopt;
    }
}

// A level's name for check's lines: its string, quoted, or why there is none.
std::string levelName(const quillmark::ScriptDocument& document, std::size_t level) {
    const auto id = document.Levels[level].Info.StringID;
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on `"x" + std::string&&` in
    // optimised builds.
    std::string name;
    if (id < document.Texts.Strings.size()) {
        name = '"';
        name += shown(document.Texts.Strings[id]);
        name += '"';
    } else {
        name = "name ";
        name += std::to_string(int{id});
        name += " (no such string)";
    }
    return name;
}

std::string hex(std::uint16_t value) {
    std::ostringstream out;
    out << "0x" << std::uppercase << std::hex << std::setw(4) << std::setfill('0') << value;
    return out.str();
}

std::string chunkKind(std::uint16_t tag) {
    switch (tag) {
    case quillmark::ExtensionTag::Options:
        return "options";
    case quillmark::ExtensionTag::Control:
        return "control record";
    case quillmark::ExtensionTag::Level:
        return "level";
    case quillmark::ExtensionTag::ImportedFile:
        return "imported file";
    case quillmark::ng::kExtraStringsTag:
        return "extension strings";
    default:
        return "unknown tag " + hex(tag);
    }
}

// A chunk kept as read without being understood, so that a builder sees it.
void reportRawChunks(const std::vector<quillmark::ng::RawChunk>& raw, std::size_t chunkCount) {
    for (const auto& chunk : raw)
        std::cout << "raw chunk " << chunk.Position + 1 << " of " << chunkCount << " ("
                  << chunkKind(chunk.Tag) << ", tag " << hex(chunk.Tag) << "): " << chunk.Bytes
                  << " bytes kept as read, not decoded\n";
}

// "[Options]: 3 commands", then the count of each command word on one line.
void reportSection(const std::string& name, const quillmark::ng::SectionSummary& section) {
    std::cout << name << ": ";
    if (section.Raw) {
        std::cout << "not decoded (its chunk is kept as read)\n";
        return;
    }
    std::cout << section.Commands << (section.Commands == 1 ? " command\n" : " commands\n");
    if (section.Words.empty())
        return;
    std::cout << "    ";
    for (std::size_t i = 0; i < section.Words.size(); ++i)
        std::cout << (i == 0 ? "" : ", ") << section.Words[i].Word << " " << section.Words[i].Count;
    std::cout << "\n";
}

// SCRIPT.DAT's extension block: its chunks, the commands of each section, the plugins.
void reportExtensionBlock(const quillmark::ScriptDocument& document) {
    std::cout << "extension block: ";
    if (document.ExtensionBlock.empty()) {
        std::cout << "none\n";
        return;
    }
    std::vector<std::string> strings;
    for (const auto& text : document.Texts.Strings)
        strings.push_back(shown(text));
    const auto language = quillmark::ng::summarizeLanguageBlock(document.Texts.ExtensionBlock);
    const auto summary =
        quillmark::ng::summarizeBlock(document.ExtensionBlock, strings, language.Strings);
    std::cout << summary.Bytes << " bytes";
    if (!summary.Splits) {
        std::cout << " that do not split into chunks; kept as read, not decoded\n";
        return;
    }
    std::cout << ", "
              << (summary.BlockLayout == quillmark::ng::Layout::Newer
                      ? "newer layout (extension 1.3 and later)"
                      : "older layout (extension before 1.3)")
              << "\n";
    std::size_t chunkCount = 0;
    std::cout << "chunks:";
    for (std::size_t i = 0; i < summary.Chunks.size(); ++i) {
        std::cout << (i == 0 ? " " : ", ") << chunkKind(summary.Chunks[i].Tag) << " "
                  << summary.Chunks[i].Count;
        chunkCount += summary.Chunks[i].Count;
    }
    std::cout << "\n";
    for (const std::size_t bytes : summary.ImportedFiles)
        std::cout << "imported file: " << bytes << " bytes\n";
    reportRawChunks(summary.Raw, chunkCount);

    for (const auto& options : summary.Options)
        reportSection("[Options]", options);
    for (std::size_t k = 0; k < summary.Levels.size(); ++k) {
        std::string name;
        if (k >= document.Levels.size())
            name = "level chunk " + std::to_string(k) + " (no such level)";
        else if (k == 0)
            name = "[Title]";
        else if (!document.Levels[k].InfoEx)
            name = "level " + std::to_string(k) + " (no level record)";
        else
            name = "level " + std::to_string(k) + " " + levelName(document, k);
        reportSection(name, summary.Levels[k]);
    }
    // Level chunks follow the levels by position: with a different count, levels run
    // the commands of their neighbours.
    if (summary.Levels.size() != document.Levels.size())
        std::cout << "warning: " << summary.Levels.size() << " level chunks for "
                  << document.Levels.size()
                  << " levels (the title included); each level needs its own\n";

    std::cout << "plugins: " << summary.Plugins.size() << "\n";
    for (const auto& plugin : summary.Plugins) {
        std::cout << "    plugin " << plugin.Id << ": ";
        if (plugin.Name)
            std::cout << "\"" << *plugin.Name << "\"\n";
        else if (plugin.NameString >= 0x8000)
            std::cout << "extension string " << plugin.NameString - 0x8000
                      << " (the language file has no such string)\n";
        else
            std::cout << "string " << plugin.NameString << " (no such string)\n";
    }
}

// The language file's extension block: its extension strings.
void reportLanguageBlock(const std::vector<std::uint8_t>& block, const std::string& fileName) {
    std::cout << fileName << " extension strings: ";
    if (block.empty()) {
        std::cout << "none (no extension block)\n";
        return;
    }
    const auto summary = quillmark::ng::summarizeLanguageBlock(block);
    if (!summary.Splits) {
        std::cout << "unknown: its extension block of " << summary.Bytes
                  << " bytes does not split into chunks; kept as read, not decoded\n";
        return;
    }
    if (summary.Decoded)
        std::cout << summary.Strings.size() << ", block of " << summary.Bytes << " bytes decoded\n";
    else
        std::cout << "unknown: its block of " << summary.Bytes
                  << " bytes has no chunk of extension strings that decodes exactly\n";
    reportRawChunks(summary.Raw, summary.Raw.size() + (summary.Decoded ? 1 : 0));
}

int check(const fs::path& scriptPath, const fs::path& languagePath) {
    const auto read = readPair(scriptPath, languagePath);
    if (!read)
        return kFailure;
    const quillmark::ScriptDocument& document = *read;
    const auto& texts = document.Texts;
    std::cout << scriptPath.filename().string() << ": " << document.Levels.size()
              << " levels (the title included), " << document.FileNames.size()
              << " level file names\n";
    std::cout << "language files:";
    for (const auto& name : document.LanguageFiles)
        std::cout << " " << shown(name);
    std::cout << "\n";
    std::cout << languagePath.filename().string() << ": " << texts.NumGeneric << " strings, "
              << texts.NumPSX << " PlayStation strings, " << texts.NumPC << " PC strings\n";
    for (std::size_t i = 0; i < document.Levels.size(); ++i) {
        const auto& level = document.Levels[i];
        std::cout << "level " << i << ": ";
        if (!level.InfoEx) {
            std::cout << "(no level record)\n";
            continue;
        }
        std::cout << (i == 0 ? std::string("title") : levelName(document, i));
        if (level.Info.FileNameID < document.FileNames.size())
            std::cout << ", " << shown(document.FileNames[level.Info.FileNameID]);
        std::cout << ", audio " << int{level.Info.AudioTrack} << "\n";
    }
    reportExtensionBlock(document);
    reportLanguageBlock(document.Texts.ExtensionBlock, languagePath.filename().string());
    return kSuccess;
}

// Whether no file of `outputs` is in `folder` already under its name in any case: each
// one that is there is named on standard error. An export replaces an author's text
// sources only when told to.
bool replacesNoFile(const fs::path& folder,
                    const std::vector<std::pair<std::string, const Bytes*>>& outputs) {
    bool none = true;
    for (const auto& output : outputs)
        if (const auto target = quillmark::files::findIgnoringCase(
                folder, quillmark::files::fromSourceName(output.first))) {
            std::cerr << "quillmark-script: " << target->string()
                      << " exists; --force replaces it.\n";
            none = false;
        }
    if (!none)
        std::cerr << "quillmark-script: nothing was written.\n";
    return none;
}

int exportText(const fs::path& scriptPath, const fs::path& languagePath,
               const FileArguments& given) {
    const auto document = readPair(scriptPath, languagePath);
    if (!document) {
        std::cerr << "quillmark-script: nothing written\n";
        return kFailure;
    }
    const auto folders = quillmark::files::pluginFolders(scriptPath, given.pluginFolders);
    const auto plugins = quillmark::text::pluginNamesOfBlock(*document, [&](std::string_view name) {
        return quillmark::files::pluginScript(folders, name);
    });
    const quillmark::text::ExportedText exported = quillmark::text::exportScriptText(
        *document, scriptPath.filename().string(), languagePath.filename().string(), plugins);
    for (const auto& warning : exported.warnings)
        std::cerr << "warning: "
                  << quillmark::text::formatExportWarning(warning, quillmark::Language::English)
                  << "\n";
    const fs::path folder = given.outputFolder.value_or(
        scriptPath.has_parent_path() ? scriptPath.parent_path() : fs::path("."));
    // The files that [ExtraNG] names go beside the language source.
    std::vector<std::pair<std::string, const Bytes*>> outputs = {
        {"SCRIPT.TXT", &exported.script}, {exported.languageFileName, &exported.language}};
    for (const auto& file : exported.extraFiles)
        outputs.emplace_back(file.name, &file.bytes);
    if (!given.force && !replacesNoFile(folder, outputs))
        return kFailure;
    return writeAll(folder, outputs) ? kSuccess : kFailure;
}

int usage(const std::string& problem) {
    std::cerr << "quillmark-script: " << problem << "\n\n" << kUsageText;
    return kUsage;
}

// The options a command word takes beside -o.
struct AllowedOptions {
    bool force = false;
    bool engine = false;
    bool plugins = false;
};

// The `count` files after the command word, the folder after -o if given and the options
// `allowed`; or what is wrong with them, `missing` when there are fewer files.
std::variant<FileArguments, std::string> fileArguments(const std::vector<std::string>& args,
                                                       std::size_t count,
                                                       const std::string& missing,
                                                       AllowedOptions allowed) {
    FileArguments read;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (allowed.force && args[i] == "--force") {
            read.force = true;
        } else if (args[i] == "-o") {
            if (i + 1 == args.size())
                return std::string("-o needs a folder");
            read.outputFolder = args[++i];
        } else if (allowed.engine && args[i] == "--engine") {
            if (i + 1 == args.size())
                return std::string("--engine needs classic or ng");
            const std::string& name = args[++i];
            if (name == "classic")
                read.engine = quillmark::text::Engine::Classic;
            else if (name == "ng")
                read.engine = quillmark::text::Engine::Extension;
            else
                return "--engine takes classic or ng, not '" + name + "'";
        } else if (allowed.plugins && args[i] == "--plugins") {
            if (i + 1 == args.size())
                return std::string("--plugins needs a folder");
            read.pluginFolders.emplace_back(args[++i]);
        } else if (read.files.size() < count && !args[i].starts_with("-")) {
            read.files.emplace_back(args[i]);
        } else {
            return "unexpected argument '" + args[i] + "'";
        }
    }
    if (read.files.size() != count)
        return missing;
    // A missing folder is created when the files are written; a file is no folder.
    std::error_code error;
    if (read.outputFolder && fs::exists(*read.outputFolder, error) &&
        !fs::is_directory(*read.outputFolder, error))
        return "not a folder: " + read.outputFolder->string();
    for (const fs::path& folder : read.pluginFolders)
        if (!fs::is_directory(folder, error))
            return "not a folder: " + folder.string();
    return read;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::cout << kUsageText;
        return kSuccess;
    }
    if (command == "--version") {
        std::cout << "quillmark-script " << QUILLMARK_VERSION << "\n";
        return kSuccess;
    }
    if (command == "build") {
        const auto read = fileArguments(args, 1, "build needs SCRIPT.TXT", {true, true, true});
        if (const auto* problem = std::get_if<std::string>(&read))
            return usage(*problem);
        const FileArguments& given = std::get<FileArguments>(read);
        return build(given.files[0], given);
    }
    if (command == "export") {
        const auto read =
            fileArguments(args, 2, "export needs SCRIPT.DAT and LANGUAGE.DAT", {true, false, true});
        if (const auto* problem = std::get_if<std::string>(&read))
            return usage(*problem);
        const FileArguments& given = std::get<FileArguments>(read);
        return exportText(given.files[0], given.files[1], given);
    }
    if (command == "check") {
        if (args.size() != 3)
            return usage("check needs SCRIPT.DAT and LANGUAGE.DAT");
        return check(args[1], args[2]);
    }
    return usage("unknown command '" + command + "'");
}
