/*
 * Loads and stores one flag in a small binary file. readSettingsFile finds the file, has
 * readSettingsRecord check its bytes, and returns the flag, or true when none can be had. A
 * missing file is created without a word; one with unusable content is reported, deleted and
 * created anew. writeSettingsFile later overwrites just the head of the record. Both find the file
 * through settingsPath.
 */
#include "app/SettingsFile.h"

#include "script/SettingsRecord.h"
#include "ui/ProgramVersion.h"

#include <QDir>
#include <QFile>

namespace quillmark::app {
namespace {

const QString kFileName = QStringLiteral("settings.dat");

// The existing settings file, whatever the case of its name, or the path of a new one.
QString settingsPath(const QString& folder) {
    const QDir dir(folder);
    // Hidden files are listed too, or a hidden settings file would pass for missing. If several
    // names differ only in case, the first in name order is taken.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (name.compare(kFileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return dir.filePath(kFileName);
}

void writeBytes(QFile& file, const std::uint8_t* data, std::size_t size) {
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

void create(const QString& folder) {
    QFile file(QDir(folder).filePath(kFileName));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const auto record = newSettingsRecord(ui::kProgramVersion);
    writeBytes(file, record.data(), record.size());
}

void error(ui::Prompter& prompter, const QString& text) {
    prompter.message(ui::MessageIcon::Error, QStringLiteral("Errore"), text);
}

} // namespace

bool readSettingsFile(const QString& folder, ui::Prompter& prompter) {
    const QString path = settingsPath(folder);
    QFile file(path);
    if (!file.exists()) {
        create(folder);
        return true;
    }
    // A file that exists but cannot be opened is left as it is, with no message.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = file.readAll();
    // Closed before the removal below: Windows refuses to delete a file still held open.
    file.close();

    const auto reading =
        readSettingsRecord({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size())},
                           ui::kProgramVersion);
    switch (reading.problem) {
    case SettingsProblem::None:
        return reading.backup;
    case SettingsProblem::WrongSize:
        error(prompter, QStringLiteral("Il file SETTINGS.DAT ha una dimensione errata"));
        break;
    case SettingsProblem::LaterVersion:
        error(prompter, QStringLiteral("Il file SETTINGS.DAT è stato creato con una versione "
                                       "successiva di Quillmark"));
        break;
    // Shows only the shared message after the switch; a wrong size or later version shows its own
    // first, so two boxes.
    case SettingsProblem::Damaged:
        break;
    }
    error(prompter,
          QStringLiteral(
              "Il file di impostazioni SETTINGS.DAT è danneggiato. Il file verrà ricreato"));
    QFile::remove(path);
    // The new file is settings.dat even if the one removed was SETTINGS.DAT.
    create(folder);
    return true;
}

void writeSettingsFile(const QString& folder, bool backup) {
    QFile file(settingsPath(folder));
    // Read-write opens without truncating, so the version entries stay.
    if (!file.open(QIODevice::ReadWrite))
        return;
    const auto head = settingsRecordHead(backup);
    writeBytes(file, head.data(), head.size());
}

} // namespace quillmark::app
