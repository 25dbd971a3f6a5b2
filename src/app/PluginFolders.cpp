#include "app/PluginFolders.h"

#include "app/Paths.h"
#include "files/PluginFiles.h"
#include "text/DialectCommands.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace quillmark::app {
namespace {

const QString kFileName = QStringLiteral("quillmark-plugins.ini");
const QString kKey = QStringLiteral("plugins/folder");

} // namespace

QString readPluginFolder(const QString& settingsFolder) {
    const QSettings settings(QDir(settingsFolder).filePath(kFileName), QSettings::IniFormat);
    return settings.value(kKey).toString();
}

bool writePluginFolder(const QString& settingsFolder, const QString& folder) {
    QSettings settings(QDir(settingsFolder).filePath(kFileName), QSettings::IniFormat);
    if (folder.isEmpty())
        settings.remove(kKey);
    else
        settings.setValue(kKey, folder);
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
    const auto paths = pathsOf(folders);
    return text::pluginNamesOfBlock(
        document, [&](std::string_view name) { return files::pluginScript(paths, name); });
}

} // namespace quillmark::app
