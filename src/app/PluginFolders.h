#pragma once

// Where the editor looks for the engine extension's plugin files (`<plugin>.script`,
// which give the plugins' constants their names): the folder of the loaded script and
// the folder above it, where a builder keeps them with the level editor, then the folder
// the user chose (for the project open, or for every pair), remembered across starts in
// quillmark-plugins.ini beside settings.dat (whose own format has no room for it). A project's own
// plugin files come first: the remembered folder may hold another version of a plugin, whose
// constants differ.

#include "ng/Names.h"
#include "script/ScriptDocument.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quillmark::app {

// The chosen folder: the one chosen for the project of `projectScript` (its SCRIPT.TXT)
// when one was, else the one chosen for every pair; empty when none was chosen (or the
// file cannot be read).
QString readPluginFolder(const QString& settingsFolder, const QString& projectScript = {});

// Remembers `folder` (empty: none) for the project of `projectScript`, or for every pair
// without one. False when the file cannot be written.
bool writePluginFolder(const QString& settingsFolder, const QString& folder,
                       const QString& projectScript = {});

// The folders to search for a script at `scriptPath`, in order: the script's folder, the
// one above it, and `chosen` (when set).
QStringList pluginFolders(const QString& chosen, const QString& scriptPath);

// The constants of the plugins that `document`'s block declares, from the first of
// `folders` that has each plugin's .script file (its name in any case).
std::vector<ng::PluginNames> pluginNamesFor(const ScriptDocument& document,
                                            const QStringList& folders);

} // namespace quillmark::app
