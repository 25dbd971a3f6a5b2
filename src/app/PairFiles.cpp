#include "app/PairFiles.h"

#include "script/ScriptIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace quillmark::app {
namespace {

using ui::Failure;

// QFileDevice keeps the system's text of a fault but not its number. errno holds the
// number right after the failing call, but only when the system reported the fault;
// when Qt found it itself errno is stale. So errno is used only when its text is the
// one QFileDevice reports, else the QFileDevice error code stands in.
Failure fileFailure(const QString& sentence, const QString& path, int systemError,
                    const QFileDevice& file) {
    const bool fromSystem =
        systemError != 0 &&
        file.errorString().contains(QString::fromLocal8Bit(std::strerror(systemError)));
    const int number = fromSystem ? systemError : static_cast<int>(file.error());
    return {number, sentence.arg(QDir::toNativeSeparators(path), file.errorString())};
}

std::variant<QByteArray, Failure> readWholeFile(const QString& path) {
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int systemError = errno;
        return fileFailure(QStringLiteral("Impossibile aprire il file %1: %2"), path, systemError,
                           file);
    }
    errno = 0;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const int systemError = errno;
        return fileFailure(QStringLiteral("Impossibile leggere il file %1: %2"), path, systemError,
                           file);
    }
    return bytes;
}

std::span<const std::uint8_t> asBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

struct Target {
    QString path;
    QByteArray bytes;
};

QByteArray toByteArray(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// Opens a temporary file beside the target and fills it; nothing is renamed yet.
std::variant<std::unique_ptr<QSaveFile>, Failure> prepare(const Target& target) {
    auto file = std::make_unique<QSaveFile>(target.path);
    errno = 0;
    if (!file->open(QIODevice::WriteOnly) || file->write(target.bytes) != target.bytes.size()) {
        const int systemError = errno;
        return fileFailure(QStringLiteral("Impossibile scrivere il file %1: %2"), target.path,
                           systemError, *file);
    }
    return file;
}

std::optional<Failure> copyToBackup(const QString& path) {
    auto original = readWholeFile(path);
    if (auto* failure = std::get_if<Failure>(&original))
        return *failure;
    auto prepared = prepare({path + QStringLiteral(".bak"), std::get<QByteArray>(original)});
    if (auto* failure = std::get_if<Failure>(&prepared))
        return *failure;
    auto& file = *std::get<std::unique_ptr<QSaveFile>>(prepared);
    errno = 0;
    if (!file.commit()) {
        const int systemError = errno;
        return fileFailure(QStringLiteral("Impossibile scrivere il file %1: %2"),
                           path + QStringLiteral(".bak"), systemError, file);
    }
    return std::nullopt;
}

// Puts back what a target held before, when a later target of the same save could
// not be renamed into place: a pair is saved whole or not at all.
void restore(const QString& path, const std::optional<QByteArray>& before) {
    if (!before) {
        QFile::remove(path);
        return;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(*before) == before->size())
        file.commit();
}

// Both files are written to temporary files first; only when both are complete are
// the backups made and the temporary files renamed over the targets, one right after
// the other. A failure before the renaming leaves no trace on disk.
std::optional<Failure> replaceTogether(std::span<const Target> targets, bool backup) {
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const Target& target : targets) {
        auto prepared = prepare(target);
        if (auto* failure = std::get_if<Failure>(&prepared))
            return *failure; // the temporary files made so far are discarded unrenamed
        files.push_back(std::move(std::get<std::unique_ptr<QSaveFile>>(prepared)));
    }
    std::vector<std::optional<QByteArray>> before;
    for (const Target& target : targets) {
        std::optional<QByteArray> old;
        if (QFileInfo::exists(target.path)) {
            if (backup) {
                if (auto failure = copyToBackup(target.path))
                    return failure;
            }
            if (auto read = readWholeFile(target.path);
                auto* bytes = std::get_if<QByteArray>(&read))
                old = std::move(*bytes);
        }
        before.push_back(std::move(old));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        errno = 0;
        if (!files[i]->commit()) {
            const int systemError = errno;
            for (std::size_t done = 0; done < i; ++done)
                restore(targets[done].path, before[done]);
            return fileFailure(QStringLiteral("Impossibile scrivere il file %1: %2"),
                               targets[i].path, systemError, *files[i]);
        }
    }
    return std::nullopt;
}

} // namespace

std::variant<ScriptDocument, Failure> loadPair(const QString& scriptPath,
                                               const QString& languagePath) {
    auto script = readWholeFile(scriptPath);
    if (auto* failure = std::get_if<Failure>(&script))
        return *failure;
    auto language = readWholeFile(languagePath);
    if (auto* failure = std::get_if<Failure>(&language))
        return *failure;
    try {
        return readScriptPair(asBytes(std::get<QByteArray>(script)),
                              asBytes(std::get<QByteArray>(language)));
    } catch (const ScriptError& error) {
        return ui::failureOf(error);
    } catch (const std::exception& error) {
        // The readers face bytes from anywhere; a fault they did not foresee is still
        // reported, never a crash.
        return Failure{0, QString::fromStdString(error.what())};
    }
}

std::optional<Failure> savePair(ScriptDocument& document, const QString& scriptPath,
                                const QString& languagePath, bool backup) {
    ScriptPairBytes bytes;
    try {
        bytes = writeScriptPair(document);
    } catch (const ScriptError& error) {
        return ui::failureOf(error);
    }
    const Target targets[] = {{scriptPath, toByteArray(bytes.script)},
                              {languagePath, toByteArray(bytes.language)}};
    return replaceTogether(targets, backup);
}

void leaveScratchFile(const ScriptDocument& document, const QString& folder) {
    if (document.LevelBlocks.empty())
        return;
    const auto& block = document.LevelBlocks.back();
    QFile file(QDir(folder).filePath(QStringLiteral("scriptdata.tmp")));
    if (file.open(QIODevice::WriteOnly))
        file.write(toByteArray(block));
}

} // namespace quillmark::app
