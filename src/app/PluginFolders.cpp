/*
 * Stores the chosen plugin folder in an ini file and turns that choice into the folders searched
 * for plugin scripts. A value stored for the project decides before the common one. Paths go into
 * the ini in the system's notation and come back with '/' separators. The files layer does the
 * searching, so Qt paths are converted on the way in and back on the way out.
 */
#include "app/PluginFolders.h"

#include "app/Paths.h"
#include "files/PluginFiles.h"
#include "text/DialectCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace quillmark::app {
namespace {

const QString kFileName = QStringLiteral("quillmark-plugins.ini");
const QString kKey = QStringLiteral("plugins/folder");

// A project's own folder, under its SCRIPT.TXT's full path (encoded: a key holds no '/').
QString projectKey(const QString& scriptPath) {
    // Made absolute first, so that a relative and a full spelling of one script share a key:
    // /home/a/SCRIPT.TXT gives projects/%2Fhome%2Fa%2FSCRIPT.TXT. Links are not resolved, so a
    // script reached through one has a key of its own.
    const QString path = QFileInfo(scriptPath).absoluteFilePath();
    return QStringLiteral("projects/") + QString::fromLatin1(path.toUtf8().toPercentEncoding());
}

} // namespace

QString readPluginFolder(const QString& settingsFolder, const QString& projectScript) {
    const QSettings settings(QDir(settingsFolder).filePath(kFileName), QSettings::IniFormat);
    if (!projectScript.isEmpty()) {
        const QVariant own = settings.value(projectKey(projectScript));
        // Tests that the key exists, not that it holds text: a stored empty string is valid and
        // returned as it is.
        if (own.isValid())
            return QDir::fromNativeSeparators(own.toString());
    }
    return QDir::fromNativeSeparators(settings.value(kKey).toString());
}

bool writePluginFolder(const QString& settingsFolder, const QString& folder,
                       const QString& projectScript) {
    QSettings settings(QDir(settingsFolder).filePath(kFileName), QSettings::IniFormat);
    // Written as the user reads paths on the system ('\' on Windows).
    const QString shown = QDir::toNativeSeparators(folder);
    // A project's own choice, an empty one included (it then uses no other folder).
    if (!projectScript.isEmpty())
        settings.setValue(projectKey(projectScript), shown);
    else if (folder.isEmpty())
        settings.remove(kKey);
    else
        settings.setValue(kKey, shown);
    // Forces the write now, so that the status read next covers it.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QStringList pluginFolders(const QString& chosen, const QString& scriptPath) {
    std::vector<std::filesystem::path> chosenFolders;
    if (!chosen.isEmpty())
        chosenFolders.push_back(pathOf(chosen));
    QStringList folders;
    for (const auto& folder : files::pluginFolders(pathOf(scriptPath), chosenFolders))
        folders << qtPathOf(folder);
    return folders;
}

std::vector<ng::PluginNames> pluginNamesFor(const ScriptDocument& document,
                                            const QStringList& folders) {
    // Converted once for all lookups. The callback holds them by reference, so it must not outlive
    // this call.
    const auto paths = pathsOf(folders);
    return text::pluginNamesOfBlock(
        document, [&](std::string_view name) { return files::pluginScript(paths, name); });
}

} // namespace quillmark::app
