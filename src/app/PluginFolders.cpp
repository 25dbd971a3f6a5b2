#include "app/PluginFolders.h"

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
    QStringList folders;
    if (!scriptPath.isEmpty()) {
        QDir folder = QFileInfo(scriptPath).dir();
        folders << folder.path();
        if (folder.cdUp())
            folders << folder.path();
    }
    if (!chosen.isEmpty())
        folders << chosen;
    return folders;
}

std::optional<std::string> pluginScript(const QStringList& folders, std::string_view name) {
    const QString wanted =
        QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())) +
        QStringLiteral(".script");
    for (const QString& place : folders) {
        const QDir folder(place);
        for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden)) {
            if (entry.compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            QFile file(folder.filePath(entry));
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            }
        }
    }
    return std::nullopt;
}

std::vector<ng::PluginNames> pluginNamesFor(const ScriptDocument& document,
                                            const QStringList& folders) {
    return text::pluginNamesOfBlock(
        document, [&](std::string_view name) { return pluginScript(folders, name); });
}

} // namespace quillmark::app
