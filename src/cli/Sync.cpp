// quillmark-script sync: the text sources changed, as little as can be, so that they
// compile to a given pair (one edited in the window's binary mode, or by another program).

#include "cli/Common.h"
#include "files/PluginFiles.h"
#include "files/ProjectFiles.h"
#include "project/WriteBack.h"
#include "script/ScriptIo.h"

#include <iostream>

namespace quillmark::cli {
namespace {

// "Levels.txt:12: Fog= 10,10,10 -> Fog= 20,10,10"; a line added or removed says so.
void printChange(const project::LineChange& change) {
    std::cout << change.File << ":" << change.Line << ": "
              << (change.Old ? *change.Old : std::string("(new line)")) << " -> "
              << (change.New ? *change.New : std::string("(removed)")) << "\n";
}

} // namespace

// Reads `given.files` at 0, 1 and 2 without checking, so the caller must have made sure of three
// files. Nothing on disk changes before the last statement; every earlier return leaves the
// sources as they were.
int sync(const FileArguments& given, bool dryRun) {
    const fs::path& scriptText = given.files[0];
    const auto folders = files::pluginFolders(scriptText, given.pluginFolders);
    std::error_code error;
    const auto project = files::readProject(scriptText, folders, given.engine, error);
    if (!project) {
        std::cerr << "quillmark-script: cannot read " << shownPath(scriptText) << ": "
                  << error.message() << "\n";
        return kFailure;
    }
    bool failed = false;
    // Warnings are passed over here; one error is enough to stop, after all of them have been
    // printed.
    for (const text::Diagnostic& diagnostic : project->Compiled.diagnostics) {
        if (diagnostic.severity != text::Severity::Error)
            continue;
        std::cerr << text::formatDiagnostic(diagnostic, Language::English) << "\n";
        failed = true;
    }
    // The test for an empty list guards the call of front() further down, which needs at least one
    // language.
    if (failed || !project->Compiled.ok() || project->Compiled.languages.empty()) {
        std::cerr << "quillmark-script: the sources do not compile; nothing written\n";
        return kFailure;
    }
    const auto pair = readPair(given.files[1], given.files[2]);
    if (!pair)
        return kFailure;
    // The compiled sources are read back as a pair, so that writeBack gets two ScriptDocuments to
    // compare. Only the first language takes part.
    const ScriptDocument sources =
        readScriptPair(project->Compiled.script, project->Compiled.languages.front().bytes);
    const auto result = project::writeBack(project->Sources, sources, *pair);
    // The result holds either a Refusal or a WrittenBack; returning here is what lets std::get
    // below take the other one without throwing.
    if (const auto* refusal = std::get_if<project::Refusal>(&result)) {
        for (const text::Diagnostic& reason : refusal->Reasons)
            std::cerr << text::formatDiagnostic(reason, Language::English) << "\n";
        std::cerr << "quillmark-script: the sources cannot be made to compile to the pair "
                     "without the changes above; nothing written\n";
        return kFailure;
    }
    const project::WrittenBack& written = std::get<project::WrittenBack>(result);
    // Changes are printed before anything is written, so a dry run shows the same lines as a real
    // one.
    for (const project::LineChange& change : written.Changes)
        printChange(change);
    if (written.Changes.empty())
        std::cout << "the sources already compile to the pair\n";
    // A dry run exits with 0 even when it has listed changes.
    if (dryRun || written.ChangedFiles.empty())
        return kSuccess;
    const auto paths = files::changedPaths(scriptText, written);
    std::vector<files::NewFile> changed;
    // Paths and contents are matched by index, so changedPaths has to give one path for each entry
    // of ChangedFiles, in the same order.
    for (std::size_t i = 0; i < paths.size(); ++i)
        changed.push_back({paths[i], written.Edited.Files.at(written.ChangedFiles[i])});
    return replaceAll(changed) ? kSuccess : kFailure;
}

} // namespace quillmark::cli
