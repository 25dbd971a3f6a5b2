#pragma once

// A text project opened in the window ("Carica" of a SCRIPT.TXT whose own language
// source was chosen): "Salva" writes the edits back into the author's sources, as little
// as can be (src/project), and the pair compiled from them beside SCRIPT.TXT, together.

#include "files/ReplaceFiles.h"
#include "project/WriteBack.h"
#include "script/ScriptDocument.h"
#include "ui/Failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace quillmark::app {

struct OpenProject {
    QString scriptPath;            // SCRIPT.TXT
    project::Sources loaded;       // the sources as loaded: every save writes into them
    ScriptDocument loadedDocument; // what they compiled to
    project::Sources onDisk;       // what the files hold, as last loaded or saved
};

// What "Salva" of a project writes.
struct ProjectSave {
    project::Sources saved; // the sources after the save
    // Path and bytes: the sources changed, then SCRIPT.DAT and the language file.
    std::vector<std::pair<QString, QByteArray>> files;
    QStringList changes; // "SCRIPT.TXT:12: old -> new", one per line changed
    // With lines of shared files changed for all: the pair as the saved sources give it
    // (the other levels that read those lines changed with them), for the window to show.
    std::optional<ScriptDocument> document;
};

// Lines the save would change in files several levels include: "General.txt:38 (in 13
// livelli)", one each. Asked about before they are changed for all those levels, or
// written into the edited levels' own sections instead: where each would go ("Script.txt,
// dopo la riga 75: Fog= 17,24,32"), or why that cannot be.
struct SharedLinesQuestion {
    QStringList lines;
    QStringList intoOwnSections;
    QString notIntoOwnSections;
};

// The save of `document` into `project`, the pair compiled from the saved sources going to
// `scriptDat` and `languageDat`; or why it cannot be made: a source file that changed on
// disk since it was loaded or saved (it would be overwritten), or edits that cannot be
// written back exactly (each named).
// Lines of files several levels include: asked about (SharedLinesQuestion) unless `shared`
// says what to do with them.
std::variant<ProjectSave, SharedLinesQuestion, ui::Failure>
prepareProjectSave(const OpenProject& project, const ScriptDocument& document,
                   const QString& scriptDat, const QString& languageDat,
                   project::SharedLines shared = project::SharedLines::Refuse);

// The author's sources at `scriptPath` (a SCRIPT.TXT that compiles, its plugins in
// `pluginFolders`) changed as little as can be to compile to `document`: the source files
// to write (no pair) and the lines changed; or why they cannot be. Nothing when
// `scriptPath` holds no project that compiles.
std::optional<std::variant<ProjectSave, ui::Failure>> syncProject(const QString& scriptPath,
                                                                  const QStringList& pluginFolders,
                                                                  const ScriptDocument& document);

} // namespace quillmark::app
