/*
 * Turns edits of a script document into new bytes for the project's text sources and lists the
 * files to write, leaving the writing to the caller. prepareProjectSave checks the document, then
 * that the sources on disk are still those it knows, and only then has project::writeBack place
 * the edits; it ends in a save, a question or a failure. syncProject takes no open project: it
 * reads and compiles the sources on the spot and uses the result as the base for the comparison.
 */
#include "app/ProjectSave.h"

#include "app/Paths.h"
#include "files/FileNames.h"
#include "files/ProjectFiles.h"
#include "files/Sources.h"
#include "script/ScriptIo.h"
#include "text/Diagnostic.h"
#include "ui/Cp1252.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace quillmark::app {
namespace {

// Copies the bytes by length, so zero bytes are kept and the result does not depend on the vector.
QByteArray bytesOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// A source line (Windows-1252 bytes) as the user reads it.
QString textOf(const std::optional<std::string>& line, const QString& none) {
    // No value means that the line does not exist on that side; an empty line is a value and shows
    // as empty text.
    return line ? ui::fromCp1252(*line) : none;
}

// Each reason at its file and line, one per line.
QString reasonLines(const project::Refusal& refusal) {
    QStringList reasons;
    for (const text::Diagnostic& reason : refusal.Reasons)
        reasons << QStringLiteral("- ") +
                       QString::fromStdString(text::formatDiagnostic(reason, Language::Italian));
    return reasons.join(u'\n');
}

// Why edits cannot go into the sources, each reason at its file and line.
ui::Failure refusalOf(const project::Refusal& refusal) {
    return ui::refusalOf(
        QStringLiteral("Le modifiche non possono essere scritte nei sorgenti del progetto:\n\n") +
        reasonLines(refusal) + QStringLiteral("\n\nNessun file è stato scritto."));
}

// "Script.txt:12: old -> new", one per line changed.
QStringList changeLines(const std::vector<project::LineChange>& changes) {
    // A line without an old text reads "Script.txt:12: (riga nuova) -> text". Both texts go into
    // one arg call, so that a "%4" inside the old line is not replaced by the new one.
    QStringList lines;
    for (const project::LineChange& change : changes)
        lines << QStringLiteral("%1:%2: %3 -> %4")
                     .arg(QString::fromStdString(change.File))
                     .arg(change.Line)
                     .arg(textOf(change.Old, QStringLiteral("(riga nuova)")),
                          textOf(change.New, QStringLiteral("(tolta)")));
    return lines;
}

} // namespace

std::variant<ProjectSave, SharedLinesQuestion, ui::Failure>
prepareProjectSave(const OpenProject& project, const ScriptDocument& document,
                   const QString& scriptDat, const QString& languageDat,
                   project::SharedLines shared) {
    // The pair's own checks first, worded as a save of the pair words them.
    try {
        // Written from a copy, because writing may store recomputed values in the document it is
        // given. Only whether it throws matters here; the bytes to save come later from the
        // compiled sources.
        ScriptDocument copy = document;
        writeScriptPair(copy);
    } catch (const ScriptError& error) {
        return ui::failureOf(error);
    }
    const std::filesystem::path script = pathOf(project.scriptPath);
    const std::filesystem::path folder = script.parent_path();
    // Where each source file is: SCRIPT.TXT, and below its folder the others.
    const auto sourcePath = [&](const std::string& key) {
        // The script is project.scriptPath itself, whatever its name on disk; another source may
        // not be found, and then there is no path.
        return key == project::fileKey(project.onDisk.ScriptName) ? std::optional(script)
                                                                  : files::findBelow(folder, key);
    };
    // A file changed by another program since: the save would overwrite that change.
    for (const auto& [key, bytes] : project.onDisk.Files) {
        const auto path = sourcePath(key);
        std::error_code error;
        // A file that is missing or unreadable counts as changed, like one whose bytes differ. The
        // steps below take project.onDisk for the true state of the disk, which holds only once
        // every file has passed here.
        const auto now = path ? files::readWholeFile(*path, error) : std::nullopt;
        if (!now || *now != bytes)
            return ui::refusalOf(
                QStringLiteral("%1 è cambiato sul disco dopo il caricamento del progetto: "
                               "salvare ora cancellerebbe quelle modifiche.\n\nRicaricare il "
                               "progetto con \"Carica\". Nessun file è stato scritto.")
                    .arg(QDir::toNativeSeparators(path ? qtPathOf(*path)
                                                       : QString::fromStdString(key))));
    }
    // The base is the project as loaded, not as last saved, so each save works out the whole
    // difference since loading. project.onDisk serves to tell which files and lines that changes
    // on disk.
    auto result = project::writeBack(project.loaded, project.loadedDocument, document, shared);
    if (const auto* refusal = std::get_if<project::Refusal>(&result)) {
        // Only lines other levels read too: a question, not a refusal.
        const bool onlyShared = std::ranges::all_of(refusal->Reasons, [](const auto& reason) {
            return reason.message.id == MessageId::ProjectSharedFile;
        });
        // One reason of another kind among several shared lines refuses the whole save, since no
        // answer to the question would settle it.
        if (!onlyShared)
            return refusalOf(*refusal);
        // Each entry reads like "- Script.txt:12 (in 3 livelli)". The count is the message's first
        // argument, which has to be present and a string.
        SharedLinesQuestion question;
        for (const text::Diagnostic& reason : refusal->Reasons)
            question.lines << QStringLiteral("- %1:%2 (in %3 livelli)")
                                  .arg(QString::fromStdString(reason.file))
                                  .arg(reason.line)
                                  .arg(QString::fromStdString(
                                      std::get<std::string>(reason.message.args.front().value)));
        // Several reasons can name the same line with the same count; the user sees it once.
        question.lines.removeDuplicates();
        // A trial run, to show what moving the lines into the level's own section would do. Its
        // edited files are dropped; only the preview is kept, or the reasons when this way is
        // refused too.
        const auto own = project::writeBack(project.loaded, project.loadedDocument, document,
                                            project::SharedLines::IntoOwnSection);
        if (const auto* written = std::get_if<project::WrittenBack>(&own)) {
            for (const project::OwnSectionLine& line : written->IntoOwnSections)
                question.intoOwnSections << QStringLiteral("- %1, dopo la riga %2: %3")
                                                .arg(QString::fromStdString(line.File))
                                                .arg(line.AfterLine)
                                                .arg(ui::fromCp1252(line.Text));
        } else {
            question.notIntoOwnSections = reasonLines(std::get<project::Refusal>(own));
        }
        return question;
    }
    project::WrittenBack& written = std::get<project::WrittenBack>(result);
    // The loop below uses sourcePath without testing it, because the check against the disk has
    // already returned for a file that was not found. It also needs written.Edited to hold every
    // key of project.onDisk.
    ProjectSave save;
    // The sources that differ from what is on disk: an edit undone since the last save
    // puts the author's lines back.
    for (const auto& [key, bytes] : project.onDisk.Files)
        if (written.Edited.Files.at(key) != bytes)
            save.files.emplace_back(qtPathOf(*sourcePath(key)),
                                    bytesOf(written.Edited.Files.at(key)));
    // The pair compiled from the saved sources (the same as the document's, but for the
    // control record's filler, which follows the sources).
    save.files.emplace_back(scriptDat, bytesOf(written.Compiled.script));
    // Of the compiled languages only the first is saved. Both binary files are listed even when no
    // source differs.
    save.files.emplace_back(languageDat, bytesOf(written.Compiled.languages.front().bytes));
    // Compared with the sources on disk rather than those loaded, so the user is shown the lines
    // this save really changes.
    save.changes = changeLines(project::linesChanged(project.onDisk, written.Edited));
    if (!written.LevelsChangedWithThem.empty())
        save.document =
            readScriptPair(written.Compiled.script, written.Compiled.languages.front().bytes);
    // Moved out last, since the file list, the change lines and the comparison above still read
    // it.
    save.saved = std::move(written.Edited);
    return save;
}

std::optional<std::variant<ProjectSave, ui::Failure>> syncProject(const QString& scriptPath,
                                                                  const QStringList& pluginFolders,
                                                                  const ScriptDocument& document) {
    std::error_code error;
    const auto folders = pathsOf(pluginFolders);
    const std::filesystem::path script = app::pathOf(scriptPath);
    const auto project = files::readProject(script, folders, std::nullopt, error);
    // Sources that cannot be read or do not compile give no result at all, not a failure. The test
    // for a language comes first because front() is used below.
    if (!project || !project->Compiled.ok() || project->Compiled.languages.empty())
        return std::nullopt;
    ScriptDocument compiled;
    try {
        compiled =
            readScriptPair(project->Compiled.script, project->Compiled.languages.front().bytes);
        // As in prepareProjectSave, the copy is written only to run the format's checks on the
        // document.
        ScriptDocument copy = document;
        writeScriptPair(copy);
    } catch (const ScriptError& fault) {
        return ui::failureOf(fault);
    }
    // No choice about shared lines is passed, so writeBack's default applies, and a refusal for
    // whatever reason becomes a failure, never a question.
    const auto result = project::writeBack(project->Sources, compiled, document);
    if (const auto* refusal = std::get_if<project::Refusal>(&result))
        return refusalOf(*refusal);
    const project::WrittenBack& written = std::get<project::WrittenBack>(result);
    ProjectSave save;
    // The paths run in step with written.ChangedFiles: entry i of one is the place of entry i of
    // the other. Only sources are listed here, not the binary pair.
    const auto paths = files::changedPaths(script, written);
    for (std::size_t i = 0; i < paths.size(); ++i)
        save.files.emplace_back(qtPathOf(paths[i]),
                                bytesOf(written.Edited.Files.at(written.ChangedFiles[i])));
    save.changes = changeLines(written.Changes);
    save.saved = written.Edited;
    return save;
}

} // namespace quillmark::app
