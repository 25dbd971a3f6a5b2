#include "app/PairFiles.h"

#include "app/Paths.h"
#include "app/PluginFolders.h"
#include "files/FileNames.h"
#include "files/ProjectFiles.h"
#include "files/ReplaceFiles.h"
#include "files/Sources.h"
#include "script/ScriptIo.h"
#include "text/TextCompiler.h"
#include "ui/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <memory>
#include <span>
#include <vector>
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace quillmark::app {
namespace {

using ui::Failure;

// The system's text for an error number, as Qt words it (in Italian once Qt's own
// translation is loaded), so that it matches what QFileDevice reports.
QString systemErrorText(int systemError) {
    return qt_error_string(systemError);
}

// The number of the system's last fault: errno, on Windows GetLastError() (Qt's file
// functions call Windows itself there, not the C library).
void clearSystemError() {
#ifdef Q_OS_WIN
    SetLastError(ERROR_SUCCESS);
#else
    errno = 0;
#endif
}

int lastSystemError() {
#ifdef Q_OS_WIN
    return static_cast<int>(GetLastError());
#else
    return errno;
#endif
}

// QFileDevice keeps the system's text of a fault but not its number. The system holds
// the number right after the failing call, but only when the system reported the
// fault; when Qt found it itself the number is stale. So the system's number is used
// only when its text is the one QFileDevice reports, else the QFileDevice error code
// stands in.
Failure fileFailure(const QString& sentence, const QString& path, int systemError,
                    const QFileDevice& file) {
    const bool fromSystem =
        systemError != 0 && file.errorString().contains(systemErrorText(systemError));
    const int number = fromSystem ? systemError : static_cast<int>(file.error());
    Failure failure{number, sentence.arg(QDir::toNativeSeparators(path), file.errorString())};
    failure.file = path;
    return failure;
}

std::variant<QByteArray, Failure> readWholeFile(const QString& path) {
    QFile file(path);
    clearSystemError();
    if (!file.open(QIODevice::ReadOnly)) {
        const int systemError = lastSystemError();
        return fileFailure(QStringLiteral("Impossibile aprire il file %1: %2"), path, systemError,
                           file);
    }
    clearSystemError();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const int systemError = lastSystemError();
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

const QString kCannotWrite = QStringLiteral("Impossibile scrivere il file %1: %2");

// The system's words for a fault the files layer reports, as Qt words them (in Italian,
// with Qt's translation, for the faults it knows). On Windows Qt's numbers are Windows'
// own: an errno number from the C library is worded by Qt only where Qt knows it as one.
QString reasonOf(const std::error_code& error) {
#ifdef Q_OS_WIN
    constexpr int kQtWordsErrno[] = {EACCES, EMFILE, ENOENT, ENOSPC};
    if (error.category() != std::system_category() &&
        std::find(std::begin(kQtWordsErrno), std::end(kQtWordsErrno), error.value()) ==
            std::end(kQtWordsErrno))
        return QString::fromLocal8Bit(error.message());
#endif
    return qt_error_string(error.value());
}

// Why a replace of files failed, as the user reads it: the file and the system's reason;
// a read-only target named as such; a temporary file the system refused for want of
// permission (the target itself is not read-only) names the folder, which is at fault;
// and every target already replaced that could not be put back, with where its old
// bytes are.
Failure replaceFailureOf(const files::ReplaceFailure& failed) {
    const QString path = qtPathOf(failed.File);
    const QString file = QDir::toNativeSeparators(path);
    const QString reason = reasonOf(failed.Error);
    const std::error_condition condition = failed.Error.default_error_condition();
    const bool folderRefused =
        failed.Step == files::DiskStep::Open && (condition == std::errc::permission_denied ||
                                                 condition == std::errc::operation_not_permitted ||
                                                 condition == std::errc::read_only_file_system);
    QString description;
    if (failed.ReadOnly)
        description = kCannotWrite.arg(file, QStringLiteral("il file è di sola lettura"));
    else if (failed.Step == files::DiskStep::Read)
        description = QStringLiteral("Impossibile leggere il file %1: %2").arg(file, reason);
    else if (folderRefused)
        description = QStringLiteral("Impossibile scrivere nella cartella %1: %2")
                          .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), reason);
    else
        description = kCannotWrite.arg(file, reason);
    // The pair on disk is now mixed: the user must know which file is new.
    for (const files::KeptCopy& kept : failed.NotRestored) {
        const QString target = QDir::toNativeSeparators(qtPathOf(kept.Target));
        description += QStringLiteral("\n\nIl file %1 è già stato sostituito e non è stato "
                                      "possibile ripristinarlo.\n")
                           .arg(target);
        if (kept.Copy.empty()) {
            description += QStringLiteral("Impossibile eliminare il file %1: %2")
                               .arg(target, reasonOf(kept.Error));
        } else {
            description += QStringLiteral("Impossibile scrivere il file %1: %2\nIl suo contenuto "
                                          "precedente è nel file %3.")
                               .arg(target, reasonOf(kept.Error),
                                    QDir::toNativeSeparators(qtPathOf(kept.Copy)));
        }
    }
    Failure failure{failed.ReadOnly ? EACCES : failed.Error.value(), description};
    failure.file = path;
    return failure;
}

// Both (or all) files replaced together, all or nothing, by the files layer; the backups
// with `backup`.
std::optional<Failure> replaceTogether(std::span<const Target> targets, bool backup,
                                       files::DiskFaults* faults) {
    std::vector<files::NewFile> newFiles;
    for (const Target& target : targets)
        newFiles.push_back({pathOf(target.path),
                            {reinterpret_cast<const std::uint8_t*>(target.bytes.constData()),
                             static_cast<std::size_t>(target.bytes.size())}});
    if (const auto failed = files::replaceFiles(newFiles, {backup, faults}))
        return replaceFailureOf(*failed);
    return std::nullopt;
}

} // namespace

namespace {

struct PairBytes {
    QByteArray script;
    QByteArray language;
};

// Both files of a pair, whole; the first that cannot be read is the failure.
std::variant<PairBytes, Failure> readBothFiles(const QString& scriptPath,
                                               const QString& languagePath) {
    auto script = readWholeFile(scriptPath);
    if (auto* failure = std::get_if<Failure>(&script))
        return *failure;
    auto language = readWholeFile(languagePath);
    if (auto* failure = std::get_if<Failure>(&language))
        return *failure;
    return PairBytes{std::get<QByteArray>(std::move(script)),
                     std::get<QByteArray>(std::move(language))};
}

// The document the readers make of a pair's bytes, or why they refused them.
std::variant<ScriptDocument, Failure> documentOf(std::span<const std::uint8_t> script,
                                                 std::span<const std::uint8_t> language) {
    try {
        return readScriptPair(script, language);
    } catch (const ScriptError& error) {
        return ui::failureOf(error);
    } catch (const std::exception& error) {
        // The readers face bytes from anywhere; a fault they did not foresee is still
        // reported, never a crash.
        return Failure{0, QString::fromStdString(error.what())};
    }
}

} // namespace

std::optional<Failure> scriptFileFault(const QString& scriptPath) {
    auto bytes = readWholeFile(scriptPath);
    if (auto* failure = std::get_if<Failure>(&bytes)) {
        failure->file = scriptPath;
        return *failure;
    }
    try {
        readScriptFile(asBytes(std::get<QByteArray>(bytes)));
    } catch (const ScriptError& error) {
        Failure failure = ui::failureOf(error);
        failure.file = scriptPath;
        return failure;
    } catch (const std::exception& error) {
        Failure failure{0, QString::fromStdString(error.what())};
        failure.file = scriptPath;
        return failure;
    }
    return std::nullopt;
}

std::variant<ScriptDocument, Failure> loadPair(const QString& scriptPath,
                                               const QString& languagePath) {
    const auto files = readBothFiles(scriptPath, languagePath);
    if (const auto* failure = std::get_if<Failure>(&files))
        return *failure;
    const auto& pair = std::get<PairBytes>(files);
    auto document = documentOf(asBytes(pair.script), asBytes(pair.language));
    if (auto* failure = std::get_if<Failure>(&document)) {
        // Which file is at fault: SCRIPT.DAT when it fails alone, else the language
        // file. Only a failed load pays for reading SCRIPT.DAT a second time.
        bool scriptReads = true;
        try {
            readScriptFile(asBytes(pair.script));
        } catch (const std::exception&) {
            scriptReads = false;
        }
        failure->file = scriptReads ? languagePath : scriptPath;
    }
    return document;
}

bool sameFile(const QString& first, const QString& second) {
    namespace fs = std::filesystem;
    const fs::path a(first.toStdU16String());
    const fs::path b(second.toStdU16String());
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true;
    // One of them does not exist yet: compare where each would be created.
    std::error_code errorA;
    std::error_code errorB;
    const fs::path whereA = fs::weakly_canonical(fs::absolute(a, errorA), errorA);
    const fs::path whereB = fs::weakly_canonical(fs::absolute(b, errorB), errorB);
#ifdef Q_OS_WIN
    // Windows' file names ignore case: NEW.DAT and new.dat would be one file.
    return !errorA && !errorB &&
           QString::fromStdU16String(whereA.generic_u16string())
                   .compare(QString::fromStdU16String(whereB.generic_u16string()),
                            Qt::CaseInsensitive) == 0;
#else
    return !errorA && !errorB && whereA == whereB;
#endif
}

namespace {

// Two targets of one write that are one file: the second would replace the first.
std::optional<Failure> oneFileRefusal(const QString& scriptPath, const QString& languagePath,
                                      const QString& scriptName) {
    if (!sameFile(scriptPath, languagePath))
        return std::nullopt;
    return ui::refusalOf(QStringLiteral("%1 e il file della lingua non possono essere salvati "
                                        "nello stesso file:\n%2\n\nScegliere due file diversi. "
                                        "Nessun file è stato scritto.")
                             .arg(scriptName, QDir::toNativeSeparators(scriptPath)));
}

// `name` in `folder`, matched without regard to case as the DOS tools did (src/files);
// the name as given when no file matches.
QString findBeside(const QDir& folder, const QString& name) {
    if (const auto found = files::findIgnoringCase(pathOf(folder.path()), pathOf(name)))
        return qtPathOf(*found);
    return folder.filePath(name);
}

// `path` with its suffix replaced by `suffix`, in the letter case of the old one.
QString withSuffix(const QString& path, const QString& suffix) {
    const QString old = QFileInfo(path).suffix();
    if (old.isEmpty())
        return path + u'.' + suffix.toUpper();
    const bool upper = old == old.toUpper();
    return path.left(path.size() - old.size()) + (upper ? suffix.toUpper() : suffix.toLower());
}

} // namespace

std::optional<Failure> writeTogether(const std::vector<std::pair<QString, QByteArray>>& files,
                                     bool backup, files::DiskFaults* faults) {
    std::vector<Target> targets;
    for (const auto& [path, bytes] : files)
        targets.push_back({path, bytes});
    return replaceTogether(targets, backup, faults);
}

std::optional<Failure> writeTextPair(const text::ExportedText& exported, const QString& scriptPath,
                                     const QString& languagePath, bool backup,
                                     files::DiskFaults* faults) {
    if (auto refusal = oneFileRefusal(scriptPath, languagePath, QStringLiteral("SCRIPT.TXT")))
        return refusal;
    // The files that [ExtraNG] names go beside the language source, as its lines name
    // them; one that would replace the script or the language source is refused.
    const QStringList paths = exportedFilePaths(exported, scriptPath, languagePath);
    std::vector<Target> targets = {{paths[0], toByteArray(exported.script)},
                                   {paths[1], toByteArray(exported.language)}};
    for (std::size_t i = 0; i < exported.extraFiles.size(); ++i) {
        const text::ExportedFile& file = exported.extraFiles[i];
        const QString& path = paths[static_cast<qsizetype>(i) + 2];
        if (sameFile(scriptPath, path) || sameFile(languagePath, path))
            return ui::refusalOf(
                QStringLiteral("%1 è il nome di un file che la sezione [ExtraNG] "
                               "dell'esportazione scrive accanto al file della lingua:\n%2\n\n"
                               "Scegliere un altro nome. Nessun file è stato scritto.")
                    .arg(QString::fromStdString(file.name), QDir::toNativeSeparators(path)));
        targets.push_back({path, toByteArray(file.bytes)});
    }
    return replaceTogether(targets, backup, faults);
}

QStringList exportedFilePaths(const text::ExportedText& exported, const QString& scriptPath,
                              const QString& languagePath) {
    const auto beside = [](const QString& path) {
        return findBeside(QFileInfo(path).dir(), QFileInfo(path).fileName());
    };
    QStringList paths = {beside(scriptPath), beside(languagePath)};
    const QDir languageFolder = QFileInfo(languagePath).dir();
    for (const text::ExportedFile& file : exported.extraFiles)
        paths << findBeside(languageFolder, QString::fromStdString(file.name));
    return paths;
}

QStringList existingFiles(const QStringList& paths) {
    QStringList existing;
    for (const QString& path : paths)
        if (QFileInfo(path).isFile())
            existing << path;
    existing.removeDuplicates();
    return existing;
}

QString textBeside(const QString& binaryPath) {
    return withSuffix(binaryPath, QStringLiteral("txt"));
}

std::vector<FileLoss> lossesOfSave(const ScriptDocument& document, const QString& scriptPath,
                                   const QString& languagePath) {
    ScriptDocument copy = document;
    ScriptPairBytes bytes;
    try {
        bytes = writeScriptPair(copy);
    } catch (const ScriptError&) {
        return {}; // the save itself refuses, and says why
    }
    std::vector<FileLoss> losses;
    const auto check = [&](const QString& path, PairFile file,
                           const std::vector<std::uint8_t>& written) {
        if (!QFileInfo(path).isFile())
            return;
        auto old = readWholeFile(path);
        if (std::holds_alternative<Failure>(old))
            return; // the save reads it too, and says why it cannot
        for (const ReplacementLoss& loss :
             replacementLosses(file, asBytes(std::get<QByteArray>(old)), written))
            losses.push_back({path, loss});
    };
    check(scriptPath, PairFile::Script, bytes.script);
    check(languagePath, PairFile::Language, bytes.language);
    return losses;
}

std::optional<Failure> savePair(ScriptDocument& document, const QString& scriptPath,
                                const QString& languagePath, bool backup,
                                files::DiskFaults* faults) {
    if (auto refusal = oneFileRefusal(scriptPath, languagePath, QStringLiteral("SCRIPT.DAT")))
        return refusal;
    // The core stores what it recomputes into the document it writes; that must
    // happen only when the files on disk hold it too.
    ScriptDocument saved = document;
    ScriptPairBytes bytes;
    try {
        bytes = writeScriptPair(saved);
    } catch (const ScriptError& error) {
        return ui::failureOf(error);
    }
    const Target targets[] = {{scriptPath, toByteArray(bytes.script)},
                              {languagePath, toByteArray(bytes.language)}};
    if (auto failure = replaceTogether(targets, backup, faults))
        return failure;
    document = std::move(saved);
    return std::nullopt;
}

bool isTextSource(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0;
}

QString languageBeside(const QString& scriptPath) {
    const QDir folder = QFileInfo(scriptPath).dir();
    const QString onlyFolder = folder.path() + u'/';
    auto script = readWholeFile(scriptPath);
    if (std::holds_alternative<Failure>(script))
        return onlyFolder;
    const auto bytes = asBytes(std::get<QByteArray>(script));
    QString name;
    if (isTextSource(scriptPath)) {
        if (const auto source = text::firstLanguageSource(bytes))
            name = ui::fromCp1252(*source); // a source's names are Windows-1252 bytes
    } else {
        try {
            const ScriptDocument document = readScriptFile(bytes);
            if (!document.LanguageFiles.empty())
                name = ui::shownText(document.LanguageFiles.front());
        } catch (const std::exception&) {
            // A SCRIPT.DAT the reader refuses names no language file; the load says why.
        }
    }
    if (name.isEmpty())
        return onlyFolder;
    const QString found = findBeside(folder, name);
    return QFileInfo::exists(found) ? found : onlyFolder;
}

PairPaths compiledFilesBeside(const QString& sourcePath, const ScriptDocument& document) {
    const QDir folder = QFileInfo(sourcePath).dir();
    const QString language = document.LanguageFiles.empty()
                                 ? QStringLiteral("ENGLISH.DAT")
                                 : ui::shownText(document.LanguageFiles.front());
    return {findBeside(folder, QStringLiteral("SCRIPT.DAT")), findBeside(folder, language)};
}

QString sameNameInOtherCase(const QString& path) {
    const auto found = files::sameNameInOtherCase(pathOf(path));
    return found ? qtPathOf(*found) : QString();
}

namespace {

// Where names are unknown and the source declares plugins: which plugin files were found
// and which not, where they were looked for, and how to choose their folder.
QString pluginHint(const std::vector<text::CompileResult::PluginUse>& plugins,
                   const QStringList& folders) {
    QStringList found;
    QStringList missing;
    for (const auto& plugin : plugins)
        (plugin.found ? found : missing)
            << QString::fromStdString(plugin.name) + QStringLiteral(".script");
    QStringList places;
    for (const QString& folder : folders)
        places << QStringLiteral("- ") + QDir::toNativeSeparators(folder);
    QString hint = QStringLiteral("I nomi sconosciuti possono essere costanti dei plugin che il "
                                  "sorgente dichiara. ");
    if (!missing.isEmpty())
        hint += QStringLiteral("Non trovati: %1. ").arg(missing.join(QStringLiteral(", ")));
    if (!found.isEmpty())
        hint += QStringLiteral("Trovati: %1. ").arg(found.join(QStringLiteral(", ")));
    return hint + QStringLiteral("I file .script sono stati cercati in:\n") + places.join(u'\n') +
           QStringLiteral("\n\nLa cartella che li contiene si sceglie con \"Cartella dei "
                          "plugin...\" nel menu Strumenti.");
}

} // namespace

std::variant<CompiledPair, Failure> compileTextPair(const QString& scriptPath,
                                                    const QString& languagePath,
                                                    const QStringList& pluginFolders) {
    const auto files = readBothFiles(scriptPath, languagePath);
    if (const auto* failure = std::get_if<Failure>(&files))
        return *failure;
    const PairBytes& pair = std::get<PairBytes>(files);
    const auto folders = pathsOf(pluginFolders);
    std::map<std::string, std::vector<std::uint8_t>> read;
    text::CompileResult compiled =
        files::compileSources({pathOf(scriptPath), asBytes(pair.script), asBytes(pair.language),
                               folders, std::nullopt, &read});
    // A file that several sections include gives its messages once per section: each is
    // said once, with how many levels read it.
    std::vector<std::pair<const text::Diagnostic*, int>> said;
    for (const text::Diagnostic& diagnostic : compiled.diagnostics) {
        const auto same = std::ranges::find_if(said, [&](const auto& entry) {
            const text::Diagnostic& other = *entry.first;
            return other.file == diagnostic.file && other.line == diagnostic.line &&
                   other.severity == diagnostic.severity && other.message == diagnostic.message;
        });
        if (same != said.end())
            ++same->second;
        else
            said.emplace_back(&diagnostic, 1);
    }
    std::vector<ui::ReportLine> warnings;
    QStringList errors;
    bool unknownNames = false;
    for (const auto& [diagnostic, times] : said) {
        QString line =
            QString::fromStdString(text::formatDiagnostic(*diagnostic, Language::Italian));
        if (times > 1)
            line += QStringLiteral(" (in %1 livelli)").arg(times);
        if (diagnostic->severity == text::Severity::Error) {
            errors << line;
            unknownNames = unknownNames || diagnostic->message.id == MessageId::NgBadNumber;
        } else {
            warnings.push_back({diagnostic->message.id, line});
        }
    }
    if (!compiled.ok()) {
        QString refusal =
            QStringLiteral("Il compilatore ha rifiutato i sorgenti:\n\n") + errors.join(u'\n');
        if (unknownNames && !compiled.plugins.empty())
            refusal += QStringLiteral("\n\n") + pluginHint(compiled.plugins, pluginFolders);
        return ui::refusalOf(refusal);
    }
    // Shown exactly as the compiled files would load: read back from their bytes.
    auto document = documentOf(compiled.script, compiled.languages.front().bytes);
    if (auto* failure = std::get_if<Failure>(&document))
        return *failure;
    CompiledPair result{std::get<ScriptDocument>(std::move(document)), warnings, std::nullopt};
    // The project's own language source, not one chosen in its place: its edits can go
    // back into the files read.
    const QString named = languageBeside(scriptPath);
    if (QFileInfo(named).isFile() && sameFile(named, languagePath))
        result.sources = files::sourcesOf(pathOf(scriptPath), asBytes(pair.script), std::move(read),
                                          folders, std::nullopt);
    return result;
}

void leaveScratchFile(const ScriptDocument& document, const QString& folder,
                      files::DiskFaults* faults) {
    if (document.LevelBlocks.empty())
        return;
    const auto& block = document.LevelBlocks.back();
    const QString path = QDir(folder).filePath(QStringLiteral("scriptdata.tmp"));
    const auto injected = [&](files::DiskStep step) {
        return faults != nullptr && faults->before(step, pathOf(path));
    };
    if (injected(files::DiskStep::Open))
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || injected(files::DiskStep::Write))
        return;
    file.write(toByteArray(block));
}

} // namespace quillmark::app
