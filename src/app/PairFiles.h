#pragma once

// Loading and saving a script pair on disk, over the byte readers and writers of the
// script core. Both commands are all-or-nothing: a load that fails returns only the
// reason, and a save that fails leaves both files on disk, and the document, as they
// were.

#include "files/ReplaceFiles.h"
#include "project/WriteBack.h"
#include "script/ReplacementLoss.h"
#include "script/ScriptDocument.h"
#include "text/TextExporter.h"
#include "ui/Failure.h"
#include "ui/Report.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace quillmark::app {

// Why SCRIPT.DAT alone cannot be read (the file, or its format as far as a script can be
// read without its language file); nothing when it reads.
std::optional<ui::Failure> scriptFileFault(const QString& scriptPath);

std::variant<ScriptDocument, ui::Failure> loadPair(const QString& scriptPath,
                                                   const QString& languagePath);

// A pair's text sources (SCRIPT.TXT and its language .TXT) rather than its binary
// files, told by the suffix.
bool isTextSource(const QString& path);

// What the language dialog of "Carica" proposes after `scriptPath`: the language file
// (or, for SCRIPT.TXT, the language source) that the script names for its first slot,
// found in the script's own folder whatever the case of its name. When the script names
// none, cannot be read, or the named file is not there, the script's folder alone: a
// pair is never completed with a file of another project.
QString languageBeside(const QString& scriptPath);

// The files an export writes: SCRIPT.TXT, the language source, and beside the latter the
// files its [ExtraNG] section names, each the file already there whatever the case of
// its name (an author's Script.txt is replaced, after the question, not joined by a
// SCRIPT.TXT).
QStringList exportedFilePaths(const text::ExportedText& exported, const QString& scriptPath,
                              const QString& languagePath);

// Those of `paths` that are files on disk, each once.
QStringList existingFiles(const QStringList& paths);

// The binary files a SCRIPT.TXT compiles to, in its folder, as `build` writes them:
// SCRIPT.DAT and the language file the compiled `document` names for its first slot,
// each the file already there whatever the case of its name, so that a save replaces
// the project's own files (with their checks) rather than writing a second pair.
struct PairPaths {
    QString script;
    QString language;
};
PairPaths compiledFilesBeside(const QString& sourcePath, const ScriptDocument& document);

// Where saving to `path` would write a second file beside one whose name differs only in
// case (a file system that tells case apart): that other file; empty otherwise.
QString sameNameInOtherCase(const QString& path);

struct CompiledPair {
    ScriptDocument document;
    // The compiler's, one line each ("SCRIPT.TXT:12: avviso: ..."), with their kinds.
    std::vector<ui::ReportLine> warnings;
    // Every file the compile read, as a project's sources, when the language file is the
    // one SCRIPT.TXT names (so that edits can be written back into them); nothing when
    // another file stands in for it.
    std::optional<project::Sources> sources;
};

// Compiles SCRIPT.TXT in memory with `languagePath` as the language of slot 0; the
// other languages it names, and the files its #INCLUDE and [ExtraNG] lines name, are
// looked up beside it (below it for a name with folders), whatever the case of their
// names. A source in the engine extension's dialect is compiled as that extension's
// compiler compiles it; its plugins' .script files are looked for in `pluginFolders`
// (see PluginFolders.h). A source the compiler refuses gives a refusal that lists the
// compiler's errors.
std::variant<CompiledPair, ui::Failure> compileTextPair(const QString& scriptPath,
                                                        const QString& languagePath,
                                                        const QStringList& pluginFolders = {});

// Whether two paths name one file: the same path once ".", ".." and symbolic links are
// resolved, or two names (hard links) of one existing file.
bool sameFile(const QString& first, const QString& second);

// What saving `document` over the files now at the two paths would lose that the user
// may not know of (the extension's block, every level), file by file; empty when
// nothing, when a target does not exist yet, or when the save would be refused anyway.
struct FileLoss {
    QString path;
    ReplacementLoss loss;
};
std::vector<FileLoss> lossesOfSave(const ScriptDocument& document, const QString& scriptPath,
                                   const QString& languagePath);

// Builds both files in memory first, so every check of the format runs before the
// disk is touched, then replaces both together, all or nothing (files/ReplaceFiles.h),
// with "<path>.bak" backups when `backup`. Two targets that are one file are refused
// before anything is written: the second file would replace the first, and the pair on
// disk would be neither old nor new. Only a save that succeeds stores what it recomputed
// (item tables, offsets, lengths, the encoded blocks) into the document.
std::optional<ui::Failure> savePair(ScriptDocument& document, const QString& scriptPath,
                                    const QString& languagePath, bool backup,
                                    files::DiskFaults* faults = nullptr);

// Writes `files` (each a path and its bytes) together, all or nothing, as a save writes a
// pair (backups included).
std::optional<ui::Failure> writeTogether(const std::vector<std::pair<QString, QByteArray>>& files,
                                         bool backup, files::DiskFaults* faults = nullptr);

// Writes the text sources an export made, together and all or nothing as a save
// writes a pair (backups included); two targets that are one file are refused first.
std::optional<ui::Failure> writeTextPair(const text::ExportedText& exported,
                                         const QString& scriptPath, const QString& languagePath,
                                         bool backup, files::DiskFaults* faults = nullptr);

// The text source beside a binary file: the same name with ".TXT" (or ".txt").
QString textBeside(const QString& binaryPath);

// Leaves the last level's encoded block in "scriptdata.tmp" in `folder`, as the
// program always has after a save. A folder that cannot take it is no failure.
void leaveScratchFile(const ScriptDocument& document, const QString& folder,
                      files::DiskFaults* faults = nullptr);

} // namespace quillmark::app
