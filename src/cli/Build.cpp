// quillmark-script build: SCRIPT.TXT and its language sources into the binary pair.

#include "cli/Common.h"
#include "files/FileNames.h"
#include "files/PluginFiles.h"
#include "files/Sources.h"
#include "script/PairMessages.h"
#include "script/ReplacementLoss.h"

#include <iostream>

namespace quillmark::cli {
namespace {

// Whether every file of the build may replace the file now at its target: each one that
// would lose what the build does not write is named on standard error.
bool replacementsLoseNothing(const fs::path& folder, const Outputs& outputs) {
    std::size_t filesLosing = 0;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const auto& [name, bytes] = outputs[i];
        const auto target = files::findIgnoringCase(folder, files::fromSourceName(name));
        if (!target)
            continue;
        std::string ignored;
        // A file that cannot be read has nothing to lose here; writing it will say why
        // it fails, if it does.
        const auto old = readFile(*target, ignored);
        if (!old)
            continue;
        // The build's first file is SCRIPT.DAT, the others its language files.
        const auto kind = i == 0 ? PairFile::Script : PairFile::Language;
        const auto losses = replacementLosses(kind, *old, *bytes);
        for (const auto& loss : losses)
            std::cerr << "quillmark-script: " << english(messageOf(loss, shownPath(*target)))
                      << ".\n";
        if (!losses.empty())
            ++filesLosing;
    }
    if (filesLosing == 0)
        return true;
    std::cerr << "quillmark-script: nothing was written. Use --force to replace "
              << (filesLosing == 1 ? "it" : "them") << " anyway.\n";
    return false;
}

} // namespace

int build(const fs::path& scriptPath, const FileArguments& given) {
    std::string why;
    const auto source = readFile(scriptPath, why);
    if (!source) {
        std::cerr << "quillmark-script: cannot read " << shownPath(scriptPath) << ": " << why
                  << "\n";
        return kFailure;
    }
    const auto folders = files::pluginFolders(scriptPath, given.pluginFolders);
    const text::CompileResult result =
        files::compileSources({scriptPath, *source, std::nullopt, folders, given.engine});
    for (const auto& diagnostic : result.diagnostics)
        std::cerr << text::formatDiagnostic(diagnostic, Language::English) << "\n";
    if (!result.ok()) {
        std::cerr << "quillmark-script: nothing written\n";
        return kFailure;
    }

    const fs::path folder = given.outputFolder.value_or(
        scriptPath.has_parent_path() ? scriptPath.parent_path() : fs::path("."));
    Outputs outputs = {{"SCRIPT.DAT", &result.script}};
    for (const auto& language : result.languages)
        outputs.emplace_back(language.fileName, &language.bytes);
    if (!given.force && !replacementsLoseNothing(folder, outputs))
        return kFailure;
    if (!writeAll(folder, outputs))
        return kFailure;
    return kSuccess;
}

} // namespace quillmark::cli
