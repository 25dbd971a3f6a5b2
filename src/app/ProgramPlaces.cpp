/*
 * Decides which folders a running copy uses for its settings and scratch files, and finds its
 * manual. A writable program folder outside the system's install folders serves for both files;
 * otherwise two per-user folders are created and used.
 */
#include "app/ProgramPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quillmark::app {
namespace {

// Folders that programs are installed into: the system's, whoever runs the program.
QStringList systemFolders() {
#ifdef Q_OS_WIN
    // Program Files (both of a 64-bit Windows) and Windows itself, wherever they are.
    QStringList folders;
    // A folder that does not exist has an empty canonical path, which is why isSystemFolder passes
    // over empty entries: one would equal the empty path of a missing program folder.
    for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "SystemRoot"})
        if (const QString folder = qEnvironmentVariable(variable); !folder.isEmpty())
            folders.append(QFileInfo(folder).canonicalFilePath());
    return folders;
#else
    return {QStringLiteral("/usr"), QStringLiteral("/bin"), QStringLiteral("/sbin"),
            QStringLiteral("/opt")};
#endif
}

bool isSystemFolder(const QString& folder) {
#ifdef Q_OS_WIN
    constexpr auto kFileNameCase = Qt::CaseInsensitive;
#else
    constexpr auto kFileNameCase = Qt::CaseSensitive;
#endif
    // Links are resolved before comparing, so a link in a home folder that leads to /opt/app
    // counts as a system folder. The '/' added to each prefix keeps /usr from matching /usrlocal
    // while /usr/bin still matches.
    const QString path = QFileInfo(folder).canonicalFilePath();
    for (const QString& system : systemFolders())
        if (!system.isEmpty() && (path.compare(system, kFileNameCase) == 0 ||
                                  path.startsWith(system + u'/', kFileNameCase)))
            return true;
    return false;
}

QString userFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString manualPath(const QString& programFolder) {
    const QDir folder(programFolder);
    for (const QString& candidate : {folder.filePath(QStringLiteral("Manuale.pdf")),
                                     folder.filePath(QStringLiteral(QUILLMARK_INSTALLED_MANUAL)),
                                     QStringLiteral(QUILLMARK_BUILT_MANUAL)}) {
        // The first candidate that is a regular file wins, so the order of the list matters. A
        // relative candidate is taken from the program folder, and cleanPath folds any ".." it
        // brings.
        const QFileInfo manual(candidate);
        if (manual.isFile())
            return QDir::cleanPath(manual.absoluteFilePath());
    }
    return {};
}

ProgramPlaces programPlaces(const QString& programFolder) {
    const QFileInfo folder(programFolder);
    if (folder.isDir() && folder.isWritable() && !isSystemFolder(programFolder))
        return {programFolder, programFolder};
    return {userFolder(kUserSettingsLocation), userFolder(kUserScratchLocation)};
}

} // namespace quillmark::app
