// quillmark-script export: a binary pair back to its text sources.

#include "cli/Common.h"
#include "files/FileNames.h"
#include "files/PluginFiles.h"
#include "text/DialectCommands.h"
#include "text/TextExporter.h"

#include <iostream>

namespace quillmark::cli {
namespace {

// Whether no file of `outputs` is in `folder` already under its name in any case: each
// one that is there is named on standard error. An export replaces an author's text
// sources only when told to.
bool replacesNoFile(const fs::path& folder, const Outputs& outputs) {
    bool none = true;
    for (const auto& output : outputs)
        if (const auto target =
                files::findIgnoringCase(folder, files::fromSourceName(output.first))) {
            std::cerr << "quillmark-script: " << shownPath(*target)
                      << " exists; --force replaces it.\n";
            none = false;
        }
    if (!none)
        std::cerr << "quillmark-script: nothing was written.\n";
    return none;
}

} // namespace

int exportText(const fs::path& scriptPath, const fs::path& languagePath,
               const FileArguments& given) {
    const auto document = readPair(scriptPath, languagePath);
    if (!document) {
        std::cerr << "quillmark-script: nothing written\n";
        return kFailure;
    }
    const auto folders = files::pluginFolders(scriptPath, given.pluginFolders);
    const auto plugins = text::pluginNamesOfBlock(
        *document, [&](std::string_view name) { return files::pluginScript(folders, name); });
    const text::ExportedText exported = text::exportScriptText(
        *document, shownPath(scriptPath.filename()), shownPath(languagePath.filename()), plugins);
    for (const auto& warning : exported.warnings)
        std::cerr << "warning: " << text::formatExportWarning(warning, Language::English) << "\n";
    const fs::path folder = given.outputFolder.value_or(
        scriptPath.has_parent_path() ? scriptPath.parent_path() : fs::path("."));
    // The files that [ExtraNG] names go beside the language source.
    Outputs outputs = {{"SCRIPT.TXT", &exported.script},
                       {exported.languageFileName, &exported.language}};
    for (const auto& file : exported.extraFiles)
        outputs.emplace_back(file.name, &file.bytes);
    if (!given.force && !replacesNoFile(folder, outputs))
        return kFailure;
    return writeAll(folder, outputs) ? kSuccess : kFailure;
}

} // namespace quillmark::cli
